#include "app/files/ChannelMove.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <array>
#include <memory>

#include "app/files/FileJob.h"
#include "app/files/TableCommands.h"
#include "app/files/frmFileAccess.h"
#include "app/files/frmSelectDeleteCh.h"
#include "app/files/frmSelectLoadCh.h"
#include "app/shell/ChData.h"
#include "app/shell/GraphService.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/frmMain.h"
#include "platform/Modal.h"

namespace {

void processEventsTimes(int n) {
  for (int i = 0; i < n; ++i) QCoreApplication::processEvents();
}

bool anySelected() {
  for (const ChSelection& s : ChSelections) {
    if (s.Selected != 0) return true;
  }
  return false;
}

int selectedCount() {
  int n = 0;
  for (const ChSelection& s : ChSelections) {
    if (s.Selected != 0) ++n;
  }
  return n;
}

void startJobBar(const QString& status) {
  frmFileAccess* window = frmFileAccess::current();
  if (window == nullptr) return;
  window->Label1->setText(status);
  window->ProgressBar1->setMaximum(selectedCount());
  window->ProgressBar1->setValue(0);
}

void stepJobBar() {
  if (frmFileAccess* window = frmFileAccess::current()) {
    QProgressBar* bar = window->ProgressBar1;
    if (bar->value() < bar->maximum()) bar->setValue(bar->value() + 1);
  }
  QCoreApplication::processEvents();
}

// What both commands do once the dialog has made its choice.
void runChannelJob(int16_t mode, bool pumpAfterGraphCheck) {
  if (!anySelected()) return;
  // Closing the tables brackets itself in the main window's menu bracket,
  // which leaves the menus enabled from here on.
  frmMain* main = frmMain::instance();
  if (main) main->SetAllMenuEnabled(false);
  mnuDataAllUnloadSub();
  if (main) main->SetAllMenuEnabled(true);
  // The graph window is loaded (hidden) when it is not; a loaded one is left
  // as it is.
  if (!graphService().isGraphLoaded()) graphService().loadGraph();
  if (pumpAfterGraphCheck) processEventsTimes(2);
  FileJobMode = mode;
  showFileJobWindow(frmMain::instance());
  processEventsTimes(2);
  reinitGraphChannels();
  graphService().autosetTYAxis();
}

}  // namespace

void mnuProcessMoveSub() {
  LoadChDialogMode = 1;
  {
    frmSelectLoadCh dialog(frmMain::instance());
    platform::execModal(dialog);
  }
  processEventsTimes(2);
  runChannelJob(FileJobOrder, true);
}

void mnuProcessDeleteSub() {
  {
    frmSelectDeleteCh dialog(frmMain::instance());
    platform::execModal(dialog);
  }
  processEventsTimes(2);
  runChannelJob(FileJobDelete, false);
}

void reinitGraphChannels() {
  GraphService& graph = graphService();
  for (int16_t c = 0; c < ChannelCount; ++c) {
    const ChSelection& s = ChSelections[static_cast<size_t>(c)];
    if (s.Selected == 0) continue;
    graph.initGraphCh(c, 1);
    if (FileJobMode == FileJobOrder && isChIndex(s.DestCh)) graph.initGraphCh(s.DestCh, 0);
  }
  graph.chSetJob(1);
}

bool OrderChannels() {
  startJobBar(QStringLiteral("Transferring channel."));
  QCoreApplication::processEvents();

  // Every moved channel is copied into a new object first; the slots change
  // only once all copies are made, so an error leaves them as they were.
  // Copying refreshes the destination's header, which is put back then too.
  const std::array<ChannelHeader, ChannelCount> headers = ChHeader;
  std::array<std::unique_ptr<ClassData>, ChannelCount> moved;
  std::array<bool, ChannelCount> vacated{};
  try {
    for (int j = 0; j < ChannelCount; ++j) {
      const ChSelection& s = ChSelections[static_cast<size_t>(j)];
      if (s.Selected == 0) continue;
      const int d = s.DestCh;
      if (!isChIndex(d)) throw ChannelDataError(ErrSubscriptRange);
      const ClassData* source = ChData[static_cast<size_t>(j)].get();
      // A channel moved onto its own slot stays as it is.
      if (d != j) {
        if (source == nullptr) throw ChannelDataError(ErrObjectNotSet);
        auto copy = std::make_unique<ClassData>();
        copyChData(*source, *copy, d);
        moved[static_cast<size_t>(d)] = std::move(copy);
        vacated[static_cast<size_t>(j)] = true;
      }
      stepJobBar();
    }
  } catch (...) {
    ChHeader = headers;
    throw;
  }

  // The new arrangement in one step: sources emptied, destinations filled.
  for (int j = 0; j < ChannelCount; ++j) {
    if (vacated[static_cast<size_t>(j)]) ChData[static_cast<size_t>(j)].reset();
  }
  for (int d = 0; d < ChannelCount; ++d) {
    if (moved[static_cast<size_t>(d)])
      ChData[static_cast<size_t>(d)] = std::move(moved[static_cast<size_t>(d)]);
  }
  return true;
}

bool DeleteChannels() {
  startJobBar(QStringLiteral("Deleting channel."));
  QCoreApplication::processEvents();
  for (int i = 0; i < ChannelCount; ++i) {
    if (ChSelections[static_cast<size_t>(i)].Selected == 0) continue;
    ChData[static_cast<size_t>(i)].reset();
    stepJobBar();
  }
  return true;
}
