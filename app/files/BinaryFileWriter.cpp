// SaveToBinaryFile: the chosen channels, their samples and the graph view
// into the job file, which takes the place of the target only when complete.
#include <QCoreApplication>
#include <QIODevice>
#include <QLabel>
#include <QProgressBar>

#include <vector>

#include "app/files/BinaryFile.h"
#include "app/files/FileJob.h"
#include "app/files/FileUi.h"
#include "app/files/frmFileAccess.h"
#include "app/shell/ChData.h"
#include "app/shell/GraphRecordIO.h"
#include "app/shell/GraphService.h"
#include "app/shell/MainGlobals.h"
#include "platform/MessageBox.h"

namespace {

bool cancelRequested() {
  const frmFileAccess* window = frmFileAccess::current();
  return window != nullptr && window->CancelRequested != 0;
}

// The end of a save that wrote nothing: the old file stays as it was.
bool cancelSave() {
  if (frmFileAccess* window = frmFileAccess::current()) {
    window->Label2->setText(QString());
    window->Label1->setText(QStringLiteral("Canceled processing."));
  }
  closeJobFile();
  return false;
}

bool failSave(const QString& description) {
  closeJobFile();
  platform::messageBox(
      QStringLiteral("Error occurred during file output.") + files_ui::CrLf + description,
      platform::Buttons::Ok, platform::Icon::Exclamation, 0, AppTitle);
  return false;
}

}  // namespace

bool SaveToBinaryFile(int16_t fileNo) {
  std::vector<int> list;
  int32_t total = 0;
  // A chosen channel without samples would give a file that cannot be read
  // back: nothing is written.
  if (!chosenChannelsWithSamples(list, total)) return cancelSave();

  QCoreApplication::processEvents();
  if (cancelRequested()) return cancelSave();
  if (frmFileAccess* window = frmFileAccess::current()) {
    window->ProgressBar1->setMaximum(static_cast<int>(total));
    window->ProgressBar1->setValue(0);
  }
  QCoreApplication::processEvents();
  if (cancelRequested()) return cancelSave();

  // The graph window reports its current view.
  graphService().saveGraphSettings();

  const auto count = static_cast<int16_t>(list.size());
  MeasFileHead = makeFileHeader(count);
  QByteArray out;
  out.reserve(MeasFileHeaderSize + count * (MeasChHeaderSize + GraphChSettingSize) +
              GraphSettingsRecordSize + static_cast<qsizetype>(total) * 4);
  out.append(packFileHeader(MeasFileHead));
  for (const int slot : list) {
    fillSaveRecord(static_cast<int16_t>(slot));
    out.append(packChHeader(MeasChHeads[static_cast<size_t>(slot)]));
  }
  for (const int slot : list) {
    fillSaveSamples(static_cast<int16_t>(slot));
    appendSamples(out, MeasSamples.data(), static_cast<int>(MeasSamples.size()));
  }
  out.append(packGraphSettings(SavedGraphSettings));
  for (const int slot : list)
    out.append(packGraphChSetting(GraphChSettings[static_cast<size_t>(slot)]));

  QIODevice* file = jobFile(fileNo);
  if (file == nullptr) return failSave(QStringLiteral("Bad file name or number"));
  if (file->write(out) != out.size()) return failSave(file->errorString());
  QString error;
  if (!commitJobFile(fileNo, error)) return failSave(error);
  // Only a file that is in place counts as saving the channels.
  for (const int slot : list) ChData[static_cast<size_t>(slot)]->SaveStatus = 1;
  closeJobFile();
  return true;
}
