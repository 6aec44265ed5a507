// The commands of the main window's menus.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <algorithm>
#include <optional>

#include "app/shell/ChData.h"
#include "app/shell/ConditionWindowService.h"
#include "app/shell/FileService.h"
#include "app/shell/GraphService.h"
#include "app/shell/Help.h"
#include "app/shell/LinkService.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProcessingService.h"
#include "app/shell/StopDateWindowService.h"
#include "app/shell/frmAbout.h"
#include "app/shell/frmMain.h"
#include "app/shell/frmOption.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"

namespace {

// Holds the menu bracket for the length of a command, so that a command that
// leaves early (or by an exception) still enables the menus again.
class MenuBracket {
 public:
  // The window is held by reference, so it must outlive the bracket. Copying is deleted because a
  // second object would enable the menus again at its own end.
  explicit MenuBracket(frmMain& window) : window_(window) { window_.SetAllMenuEnabled(false); }
  ~MenuBracket() { window_.SetAllMenuEnabled(true); }
  MenuBracket(const MenuBracket&) = delete;
  MenuBracket& operator=(const MenuBracket&) = delete;

 private:
  frmMain& window_;
};

}  // namespace

// Two switches share the work: the first takes the commands that need no main window, the second
// those that call one of its methods. With bracketed false the menus are left as they are, for a
// caller that does not want them touched here. Either way the call returns only after the chosen
// handler has returned.
void runMainMenuCommand(frmMain* m, MainCommand command, int arg, bool bracketed) {
  using C = MainCommand;
  // The narrowed copy serves the handlers that take an int16_t, for ports and for list and colour
  // indexes alike; the processing windows and the window arrangement use arg itself.
  const auto port = static_cast<int16_t>(arg);
  // The commands without a handler of their own hold the bracket here.
  std::optional<MenuBracket> bracket;
  // The bracket lives in the optional outside the lambda, so it lasts until this function returns,
  // not just until the lambda ends. Without a main window there are no menus to hold and it stays
  // empty.
  const auto bracketHere = [&] {
    if (bracketed && m) bracket.emplace(*m);
  };
  // These also run without a main window.
  switch (command) {
    case C::Processing:
      bracketHere();
      // The graph settings are loaded before the window opens and saved after showProcessingWindow
      // returns. ProcessingOnly below shows the same windows without either step.
      processingService().LoadGraphIniFile();
      processingService().showProcessingWindow(static_cast<ProcessingWindow>(arg), m);
      processingService().SaveGraphIniFile();
      return;
    case C::ProcessingOnly:
      bracketHere();
      processingService().showProcessingWindow(static_cast<ProcessingWindow>(arg), m);
      return;
    case C::HelpContents:
      bracketHere();
      showHelpContents();
      return;
    case C::HelpTopic:
      bracketHere();
      showHelpTopic();
      return;
    case C::TestDebugSet:
      bracketHere();
      linkService().mnuTestDebugSet_Click();
      return;
    default:
      break;
  }
  // Every command from here on needs the main window, so a null one ends the call quietly.
  if (!m) return;
  // A long command runs through its entry's own handler, which holds the
  // bracket, or without the bracket where the caller asks so.
  const auto run = [m, bracketed](void (frmMain::*click)(), void (frmMain::*sub)()) {
    (m->*(bracketed ? click : sub))();
  };
  // Entries that go through run must not call bracketHere as well, since their click handler
  // already makes a bracket. Entries with bracketHere call handlers that, apart from the graph
  // one, make none themselves.
  switch (command) {
    case C::FileOpen:
      run(&frmMain::mnuFileOpen_Click, &frmMain::mnuFileOpenSub);
      break;
    case C::FileSave:
      run(&frmMain::mnuFileSave_Click, &frmMain::mnuFileSaveSub);
      break;
    case C::FilePrintData:
      run(&frmMain::mnuFilePrintData_Click, &frmMain::mnuFilePrintDataSub);
      break;
    case C::FilePageSetup:
      run(&frmMain::mnuFilePageSetup_Click, &frmMain::mnuFilePageSetupSub);
      break;
    case C::FilePrint:
      run(&frmMain::mnuFilePrint_Click, &frmMain::mnuFilePrintSub);
      break;
    case C::FileExit:
      bracketHere();
      // The exit goes through close(), so the window's own close handling still decides whether it
      // really closes.
      m->mnuFileExit_Click();
      break;
    case C::CommStart:
      run(&frmMain::mnuCommStart_Old_Click, &frmMain::mnuCommStartSub);
      break;
    case C::CommStartMoxx:
      run(&frmMain::mnuCommStartMoxx_Click, &frmMain::mnuCommStartMoxxSub);
      break;
    case C::CommStartWexa:
      run(&frmMain::mnuCommStartWexa_Click, &frmMain::mnuCommStartWexaSub);
      break;
    case C::LoadVesk:
      run(&frmMain::mnuLoadVesk_Click, &frmMain::mnuLoadVeskSub);
      break;
    case C::LoadLogger:
      run(&frmMain::mnuLoadLogger_Click, &frmMain::mnuLoadLoggerSub);
      break;
    case C::CommSelect:
      bracketHere();
      m->mnuCommSelect_Click(port);
      break;
    case C::CommSetTime:
      run(&frmMain::mnuCommSetTime_Click, &frmMain::mnuCommSetTimeSub);
      break;
    case C::CommClear:
      run(&frmMain::mnuCommClear_Click, &frmMain::mnuCommClearSub);
      break;
    case C::APSOn:
      run(&frmMain::mnuCommAPSOn_Click, &frmMain::APSOn);
      break;
    case C::APSOff:
      run(&frmMain::mnuCommAPSOff_Click, &frmMain::APSOff);
      break;
    case C::DataAllLoad:
      run(&frmMain::mnuDataAllLoad_Click, &frmMain::mnuDataAllLoadSub);
      break;
    case C::DataAllUnload:
      run(&frmMain::mnuDataAllUnload_Click, &frmMain::mnuDataAllUnloadSub);
      break;
    case C::DataList:
      bracketHere();
      m->mnuDataList_Click(port);
      break;
    case C::DataColorMethod:
      bracketHere();
      m->mnuDataColorMethod_Click(port);
      break;
    case C::GraphDisp:
      bracketHere();
      m->mnuGraphDisp_Click();
      break;
    case C::ProcessMove:
      run(&frmMain::mnuProcessMove_Click, &frmMain::mnuProcessMoveSub);
      break;
    case C::ProcessDelete:
      run(&frmMain::mnuProcessDelete_Click, &frmMain::mnuProcessDeleteSub);
      break;
    case C::Option:
      bracketHere();
      m->mnuOption_Click();
      break;
    case C::WindowArrange:
      bracketHere();
      m->mnuWindowArrange(arg);
      break;
    case C::HelpAbout:
      run(&frmMain::mnuHelpAbout_Click, &frmMain::mnuHelpAboutSub);
      break;
    case C::CommTest:
      bracketHere();
      m->mnuCommTest_Click();
      break;
    case C::TestAskStopDate:
      bracketHere();
      // This one goes straight to the service with the main window as argument; no method of
      // frmMain stands between.
      stopDateWindowService().showStopDateWindow(m);
      break;
    case C::ClearAllCh:
      bracketHere();
      m->mnuClearAllCh_Click();
      break;
    default:
      break;
  }
}

// ---- Commands of other subsystems ----

void frmMain::OpenDropFile(const QString& fileName) { fileService().OpenDropFile(fileName); }
// The Sub methods hold the work without the menu bracket and pass it to the installed service.
// Their click handlers add the bracket, so code that already holds one can call the Sub directly.
void frmMain::mnuFileOpenSub() { fileService().mnuFileOpenSub(); }
void frmMain::mnuFileSaveSub() { fileService().mnuFileSaveSub(); }
void frmMain::mnuFilePrintDataSub() { fileService().mnuFilePrintDataSub(); }
void frmMain::mnuFilePageSetupSub() { fileService().mnuFilePageSetupSub(); }
void frmMain::mnuFilePrintSub() { fileService().mnuFilePrintSub(); }
void frmMain::mnuDataAllLoadSub() { fileService().mnuDataAllLoadSub(); }
void frmMain::mnuDataAllUnloadSub() { fileService().mnuDataAllUnloadSub(); }
void frmMain::mnuProcessMoveSub() { fileService().mnuProcessMoveSub(); }
void frmMain::mnuProcessDeleteSub() { fileService().mnuProcessDeleteSub(); }
void frmMain::mnuLoadVeskSub() { linkService().mnuLoadVeskSub(); }
void frmMain::mnuLoadLoggerSub() { linkService().mnuLoadLoggerSub(); }
void frmMain::mnuCommSetTimeSub() { linkService().mnuCommSetTimeSub(); }
void frmMain::mnuCommClearSub() { linkService().mnuCommClearSub(); }
void frmMain::APSOn() { linkService().APSOn(); }
void frmMain::APSOff() { linkService().APSOff(); }
void frmMain::RedrawAllCHData() { fileService().RedrawAllCHData(); }

// ---- On opening a menu ----

void frmMain::mnuFile_Click() {
  // The entries are set afresh from the channel slots each time this handler runs, so loading or
  // erasing data need not update the menu itself.
  const bool any = checkAnyMeasDataExist();
  menus_.mnuFileSave->setEnabled(any);
  menus_.mnuFilePrintData->setEnabled(any);
}

void frmMain::mnuData_Click() {
  // One entry stands for each of the 16 channel slots, in the same order, so entry i depends on
  // slot i alone. The two entries for all channels need just one channel with data.
  for (int i = 0; i < 16; ++i) menus_.mnuDataList[i]->setEnabled(checkMeasDataExist(i));
  const bool any = checkAnyMeasDataExist();
  menus_.mnuDataAllLoad->setEnabled(any);
  menus_.mnuDataAllUnload->setEnabled(any);
}

void frmMain::mnuGraph_Click() { menus_.mnuGraphDisp->setEnabled(checkAnyMeasDataExist()); }

void frmMain::mnuProcess_Click() {
  const bool any = checkAnyMeasDataExist();
  for (QAction* entry :
       {menus_.mnuProcessScale, menus_.mnuProcessOF, menus_.mnuProcessPower, menus_.mnuProcessWh,
        menus_.mnuProcessOperation, menus_.mnuProcessIntegration, menus_.mnuProcessDewPoint,
        menus_.mnuProcessMove, menus_.mnuProcessDelete}) {
    // All nine entries follow the same answer, so data in a single channel is enough to enable
    // every one of them.
    entry->setEnabled(any);
  }
}

void frmMain::mnuWindow_Click() { listChildWindows(menus_.mnuWindow); }

void frmMain::listChildWindows(QMenu* menu) {
  // The Window menu also lists the open child windows, the active one checked.
  if (!menu) return;
  // Entries from the last listing go first, or they would pile up at each opening. The property
  // marks those made here and leaves the fixed entries alone. The actions() list is a copy, so
  // removing from the menu does not disturb the loop, and deleteLater keeps each action alive
  // until control is back in the event loop.
  for (QAction* action : menu->actions()) {
    if (action->property("childWindowEntry").toBool()) {
      menu->removeAction(action);
      action->deleteLater();
    }
  }
  const QList<QMdiSubWindow*> children = mdi_->subWindowList();
  if (children.isEmpty()) return;
  QAction* bar = menu->addSeparator();
  // The separator carries the mark too, so it goes with the entries at the next opening and no
  // stray line is left when all child windows have closed.
  bar->setProperty("childWindowEntry", true);
  int n = 1;
  for (QMdiSubWindow* child : children) {
    const QString caption = child->windowTitle();
    // The first nine windows get a digit as access key, such as "&3 Graph" for the third if that
    // is its caption. From the tenth on the caption stands alone, as one digit no longer tells
    // them apart.
    QAction* entry =
        menu->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(caption) : caption);
    entry->setProperty("childWindowEntry", true);
    entry->setCheckable(true);
    entry->setChecked(child == mdi_->activeSubWindow());
    connect(entry, &QAction::triggered, this, [this, child] {
      // The child may have closed since the menu was filled. Only the pointer's value is compared
      // here, and it is used only once the list shows that the window still exists.
      if (!mdi_->subWindowList().contains(child)) return;
      // A minimised window is restored first, so that choosing it shows its contents and not just
      // an active title bar.
      if (child->isMinimized()) child->showNormal();
      mdi_->setActiveSubWindow(child);
    });
    ++n;
  }
}

// ---- File ----

void frmMain::mnuFileOpen_Click() {
  MenuBracket bracket(*this);
  mnuFileOpenSub();
}

void frmMain::mnuFileSave_Click() {
  MenuBracket bracket(*this);
  mnuFileSaveSub();
}

void frmMain::mnuFilePrintData_Click() {
  MenuBracket bracket(*this);
  mnuFilePrintDataSub();
}

void frmMain::mnuFilePageSetup_Click() {
  MenuBracket bracket(*this);
  mnuFilePageSetupSub();
}

void frmMain::mnuFilePrint_Click() {
  MenuBracket bracket(*this);
  mnuFilePrintSub();
}

// Takes no bracket itself; runMainMenuCommand adds one when asked.
void frmMain::mnuFileExit_Click() { close(); }

// ---- Communications ----

void frmMain::mnuCommStartSub() { conditionWindowService().showConditionWindow(this); }

void frmMain::mnuCommStart_Old_Click() {
  MenuBracket bracket(*this);
  mnuCommStartSub();
}

void frmMain::mnuCommStartMoxx_Click() {
  MenuBracket bracket(*this);
  mnuCommStartMoxxSub();
}

void frmMain::mnuCommStartWexa_Click() {
  MenuBracket bracket(*this);
  mnuCommStartWexaSub();
}

void frmMain::mnuCommSelect_Click(int16_t port) {
  // A checkable entry ticks itself when chosen; the port command decides the
  // marks, so they first show the port still in force.
  setPortCheck(CommPortNo);
  linkService().mnuCommSelect_Click(port);
}

void frmMain::mnuLoadVesk_Click() {
  MenuBracket bracket(*this);
  mnuLoadVeskSub();
}

void frmMain::mnuLoadLogger_Click() {
  MenuBracket bracket(*this);
  mnuLoadLoggerSub();
}

void frmMain::mnuCommSetTime_Click() {
  MenuBracket bracket(*this);
  mnuCommSetTimeSub();
}

void frmMain::mnuCommClear_Click() {
  MenuBracket bracket(*this);
  mnuCommClearSub();
}

void frmMain::mnuCommAPSOn_Click() {
  MenuBracket bracket(*this);
  APSOn();
}

void frmMain::mnuCommAPSOff_Click() {
  MenuBracket bracket(*this);
  APSOff();
}

// ---- Data Tables ----

void frmMain::mnuDataAllLoad_Click() {
  MenuBracket bracket(*this);
  mnuDataAllLoadSub();
}
void frmMain::mnuDataAllUnload_Click() {
  MenuBracket bracket(*this);
  mnuDataAllUnloadSub();
}
void frmMain::mnuDataList_Click(int16_t index) { fileService().mnuDataList_Click(index); }

void frmMain::mnuDataColorMethod_Click(int16_t index) {
  // The index is used as the new mode and picks one of three entries, so anything outside 0 to 2
  // is dropped before the global changes.
  if (index < 0 || index > 2) return;
  // The mode must be set before the redraw at the end, so that tables drawn from this global show
  // the new choice. The loop ticks exactly one of the three entries.
  TableColorMode = index;
  for (int i = 0; i < 3; ++i) {
    menus_.mnuDataColorMethod[i]->setCheckable(true);
    menus_.mnuDataColorMethod[i]->setChecked(i == index);
  }
  RedrawAllCHData();
}

// ---- Graph ----

void frmMain::ShowGraphWindow(bool restore) {
  MenuBracket bracket(*this);
  GraphService& graph = graphService();
  // Mode 1 asks for the saved view and needs both the caller's wish and a file load that read a
  // graph view; otherwise the channels start with mode 0.
  const int16_t mode = (restore && GraphSettingsLoaded != 0) ? 1 : 0;
  // A graph window that is already loaded skips this step and is only shown and set up again
  // below.
  if (!graph.isGraphLoaded()) {
    graph.loadGraph();
    for (int16_t ch = 0; ch < ChannelCount; ++ch) graph.initGraphCh(ch, mode);
  }
  // Asked again because loading may have left no graph window, as with a service that provides
  // none. On a first opening the channels are therefore set up twice, before and after the window
  // is shown.
  if (graph.isGraphLoaded()) {
    graph.showGraph();
    for (int16_t ch = 0; ch < ChannelCount; ++ch) graph.initGraphCh(ch, mode);
  }
  graph.chSetJob(1);
}

// The saved view is asked for only when the window is about to be loaded; a graph already open
// gets mode 0.
void frmMain::mnuGraphDispSub2() { ShowGraphWindow(!graphService().isGraphLoaded()); }

void frmMain::mnuGraphDisp_Click() {
  // The state is read before the call below, because that call loads the window and the answer
  // would then be lost. The extra refresh is thus for a first opening only.
  const bool wasLoaded = graphService().isGraphLoaded();
  mnuGraphDispSub2();
  if (!wasLoaded) graphService().gamenRefreshJob();
}

// ---- Process Data ----

void frmMain::mnuProcessMove_Click() {
  MenuBracket bracket(*this);
  mnuProcessMoveSub();
}

void frmMain::mnuProcessDelete_Click() {
  MenuBracket bracket(*this);
  mnuProcessDeleteSub();
}

void frmMain::mnuOption_Click() {
  frmOption window(nullptr);
  platform::execModal(window);
}

// ---- Window ----

void frmMain::mnuWindowArrange(int how) {
  const QList<QMdiSubWindow*> children = mdi_->subWindowList();
  QList<QMdiSubWindow*> shown;
  bool anyMinimised = false;
  for (QMdiSubWindow* child : children) {
    if (child->isMinimized()) anyMinimised = true;
    // Hidden and minimised windows take no share of the area when tiling; children keeps them all
    // for lining up the minimised ones.
    if (child->isVisible() && !child->isMinimized()) shown.append(child);
  }
  const QRect area = mdi_->viewport()->rect();
  switch (how) {
    case 0:
      mdi_->cascadeSubWindows();
      return;
    case 1:
    case 2: {
      // Horizontally: one above the other, each the full width; vertically:
      // side by side, each the full height.
      const int n = static_cast<int>(shown.size());
      if (n == 0) return;
      // The row of minimised windows stays free.
      const int minimisedRow = anyMinimised ? 30 : 0;
      // A very low main window could make the difference zero or negative, so the height is held
      // at 1 or more.
      const int height = std::max(1, area.height() - minimisedRow);
      for (int i = 0; i < n; ++i) {
        QMdiSubWindow* child = shown[i];
        // A maximised window goes back to its normal state first, so that the geometry set next is
        // the one it shows.
        if (child->isMaximized()) child->showNormal();
        if (how == 1) {
          // Each edge is worked out from the whole height, so rounding leaves no gap. With height
          // 500 and 3 windows the tops are 0, 166 and 333 and the heights 166, 167 and 167, which
          // add up to 500. The widths below follow the same rule.
          const int top = height * i / n;
          child->setGeometry(0, top, area.width(), height * (i + 1) / n - top);
        } else {
          const int left = area.width() * i / n;
          child->setGeometry(left, 0, area.width() * (i + 1) / n - left, height);
        }
      }
      return;
    }
    case 3: {
      // Lines the minimised windows up along the bottom edge.
      int left = 0;
      int row = 0;
      for (QMdiSubWindow* child : children) {
        if (!child->isMinimized()) continue;
        const QSize size = child->size();
        // A row wraps when the next window would pass the right edge. In an area 500 wide, windows
        // of 160 stand at 0, 160 and 320, and the fourth starts a new row. The test left > 0 lets
        // a window wider than the area keep the row it begins.
        if (left > 0 && left + size.width() > area.width()) {
          left = 0;
          ++row;
        }
        // Rows are counted upwards from the bottom: with an area 600 high and windows 30 high, row
        // 0 lies at 570 and row 1 at 540.
        child->move(left, area.height() - size.height() * (row + 1));
        left += size.width();
      }
      return;
    }
    default:
      return;
  }
}

// ---- Help ----

void frmMain::mnuHelpAboutSub() {
  frmAbout box(this);
  platform::execModal(box);
}

void frmMain::mnuHelpAbout_Click() {
  MenuBracket bracket(*this);
  mnuHelpAboutSub();
}

// ---- Test ----

void frmMain::mnuClearAllCh_Click() {
  for (int ch = 0; ch < ChannelCount; ++ch) {
    // Resetting the slot destroys the channel object and leaves it empty; the sample count in the
    // matching header is cleared with it, so the two agree. The other header fields stay as they
    // were.
    ChData[static_cast<size_t>(ch)].reset();
    ChHeader[static_cast<size_t>(ch)].DataNum = 0;
  }
  platform::messageBox(QStringLiteral("All channels erased."), platform::Buttons::Ok,
                       platform::Icon::Information, 0, AppTitle);
}
