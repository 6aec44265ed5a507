// The main window's menu tree, its enable rules, the bracket of long
// commands and the commands that open other windows.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>

#include "tests/shell/MainWindowFixture.h"

namespace {

// Captions of the shown entries of a menu (separators as "-").
QStringList shownEntries(QMenu* menu) {
  // Follows the order of the menu's actions, so comparing with a literal list checks order as well
  // as presence; hidden separators drop out like other hidden entries.
  QStringList out;
  for (QAction* a : menu->actions()) {
    if (!a->isVisible()) continue;
    out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  }
  return out;
}

// The graph window's set-up steps go into calls, its showing and redrawing
// into shown.
class FakeGraph : public QuietGraphService {
 public:
  // Set by loadGraph() and read back through isGraphLoaded(); a test puts it back to false to act
  // out a window that was unloaded.
  bool loaded = false;
  QStringList calls;
  QStringList shown;
  bool isGraphLoaded() override { return loaded; }
  void loadGraph() override {
    loaded = true;
    calls << "load";
  }
  // One line stands for a pass over the channels: other channel numbers are ignored, so "init mode
  // 1" twice means that channel 0 was set up twice, not that two channels were.
  void initGraphCh(int16_t ch, int16_t mode) override {
    if (ch == 0) calls << QStringLiteral("init mode %1").arg(mode);
  }
  void chSetJob(int16_t mode) override { calls << QStringLiteral("chSetJob %1").arg(mode); }
  void showGraph() override { shown << "show"; }
  void gamenRefreshJob() override { shown << "refresh"; }
};

// The Open command of the file module runs onOpen.
class FakeOpen : public QuietFileService {
 public:
  // Has to be set before Open is triggered: calling an empty std::function throws.
  std::function<void()> onOpen;
  void mnuFileOpenSub() override { onOpen(); }
};

// The processing windows and their settings file write what they are asked
// into log, with the main window's bracket depth.
class FakeProcessing : public ProcessingService {
 public:
  // Must point to the main window before a command runs, as showProcessingWindow() reads the
  // bracket depth through it. It is not owned.
  frmMain* window = nullptr;
  QStringList log;
  void showProcessingWindow(ProcessingWindow w, QWidget* owner) override {
    EXPECT_EQ(owner, window);
    log << QStringLiteral("window %1 depth %2").arg(int(w)).arg(window->menuBracketDepth());
  }
  void LoadGraphIniFile() override { log << "load ini"; }
  void SaveGraphIniFile() override { log << "save ini"; }
};

// Each command of the link, of the file module and of the condition window
// goes into one log under a short name, with the main window's bracket depth.
class CommandLog {
 public:
  explicit CommandLog(frmMain& window) : window_(window) {}
  QStringList lines;
  // A string literal picks this overload and gets the depth at that moment appended, as in "save
  // 1"; a QString goes in unchanged through the other one.
  void add(const char* name) {
    lines << QStringLiteral("%1 %2").arg(name).arg(window_.menuBracketDepth());
  }
  void add(const QString& line) { lines << line; }
  frmMain& window() { return window_; }

 private:
  frmMain& window_;
};

// Calls not overridden here fall to the quiet base class and leave no line. The log is shared by
// reference with the other fakes, which keeps the order across services.
class LoggedLink : public QuietLinkService {
 public:
  explicit LoggedLink(CommandLog& log) : log_(log) {}
  void mnuLoadVeskSub() override { log_.add("vesk"); }
  void mnuLoadLoggerSub() override { log_.add("logger"); }
  void mnuCommSetTimeSub() override { log_.add("time"); }
  void mnuCommClearSub() override { log_.add("clear"); }
  void APSOn() override { log_.add("on"); }
  void APSOff() override { log_.add("off"); }

 private:
  CommandLog& log_;
};

class LoggedFiles : public QuietFileService {
 public:
  explicit LoggedFiles(CommandLog& log) : log_(log) {}
  void mnuFileSaveSub() override { log_.add("save"); }
  void mnuFilePrintDataSub() override { log_.add("print"); }
  void mnuProcessMoveSub() override { log_.add("move"); }
  void mnuProcessDeleteSub() override { log_.add("delete"); }
  void mnuDataAllLoadSub() override { log_.add("all"); }
  void mnuDataAllUnloadSub() override { log_.add("none"); }
  void mnuDataList_Click(int16_t ch) override { log_.add(QStringLiteral("table %1").arg(ch)); }

 private:
  CommandLog& log_;
};

class LoggedConditionWindow : public ConditionWindowService {
 public:
  explicit LoggedConditionWindow(CommandLog& log) : log_(log) {}
  void showConditionWindow(QWidget* owner) override {
    // The owner has to be the main window itself, checked here because the log line does not show
    // it.
    EXPECT_EQ(owner, &log_.window());
    log_.add("conditions");
  }

 private:
  CommandLog& log_;
};

}  // namespace

TEST_F(MainWindowTest, MenuBarShowsTheEntriesOfThisBuild) {
  ASSERT_EQ(start(), StartUpResult::Show);
  MainMenus& m = window->menus();
  QStringList bar;
  for (QAction* a : window->menuBar()->actions()) {
    if (a->isVisible()) bar << a->text();
  }
  EXPECT_EQ(bar, QStringList({"&File", "Edit", "&Communications", "Data &Tables", "&Graph",
                              "Process &Data", "&Window", "&Help"}));
  EXPECT_FALSE(topEntry(m.mnuEdit)->isEnabled());

  EXPECT_EQ(shownEntries(m.mnuFile),
            QStringList({"&Open", "&Save", "&Print Graph", "Print &Data", "-", "E&xit"}));
  EXPECT_EQ(m.mnuFileOpen->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(m.mnuFileSave->shortcut(), QKeySequence("Ctrl+S"));
  EXPECT_EQ(m.mnuFilePrintGraph->shortcut(), QKeySequence("Ctrl+P"));
  EXPECT_FALSE(m.mnuFilePrintGraph->isEnabled());

  EXPECT_EQ(shownEntries(m.mnuComm),
            QStringList({"&Set Measurement Conditions", "&Load Data from COMMUNICATION BASE",
                         "Load Data &from Logger", "-", "Select Communication Port", "-",
                         "Set &Time", "&Clear COMMUNICATION BASE Memory", "&Power Save Options"}));
  EXPECT_EQ(shownEntries(m.mnuCommSelect),
            QStringList({"USB", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6"}));
  EXPECT_EQ(shownEntries(m.mnuCommAPS), QStringList({"On", "Off"}));

  QStringList data = {"&Open All", "&Close All", "-"};
  // Captions run from 1 to 16, while mnuDataList and the channel numbers in the other tests run
  // from 0 to 15.
  for (int i = 1; i <= 16; ++i) data << QStringLiteral("CH%1").arg(i);
  EXPECT_EQ(shownEntries(m.mnuData), data);
  EXPECT_EQ(shownEntries(m.mnuGraph), QStringList({"Open"}));
  EXPECT_EQ(shownEntries(m.mnuProcess),
            QStringList({"&Scalling...", "Calculate &Power...", "Rate of &Operation...",
                         "&Integration...", "&Order Channels...", "&Delete Channels..."}));
  EXPECT_EQ(shownEntries(m.mnuWindow),
            QStringList({"&Cascade", "Tile &Horizontally", "Tile &Vertically", "&Arrange Icons"}));
  EXPECT_EQ(shownEntries(m.mnuHelp), QStringList({"&Contents...", "-", "&About..."}));

  // The seven entries the start-up hides, and the two setMenuCaptions hides.
  for (QAction* hidden :
       {topEntry(m.mnuCommStart), m.mnuCommStartLoxx, m.mnuCommStartMoxx, m.mnuCommStartWexa,
        m.menuCommBar0, m.mnuProcessDewPoint, m.mnuOption, m.mnuProcessWh, m.mnuProcessOF}) {
    EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
  }
  EXPECT_EQ(m.mnuProcessWh->text(), "Electric &Charges...");
  EXPECT_EQ(m.mnuOption->text(), "Option...");
}

TEST_F(MainWindowTest, EntriesThatNeedDataAreEnabledOnlyWithData) {
  ASSERT_EQ(start(), StartUpResult::Show);
  MainMenus& m = window->menus();
  const QList<QAction*> process = {
      m.mnuProcessScale,    m.mnuProcessOF,        m.mnuProcessPower,
      m.mnuProcessWh,       m.mnuProcessOperation, m.mnuProcessIntegration,
      m.mnuProcessDewPoint, m.mnuProcessMove,      m.mnuProcessDelete};
  // The rules are worked out when a menu is about to open, so the signal is sent by hand after the
  // data has changed, without popping up a menu.
  const auto open = [](QMenu* menu) { emit menu->aboutToShow(); };

  for (QMenu* menu : {m.mnuFile, m.mnuData, m.mnuGraph, m.mnuProcess}) open(menu);
  EXPECT_FALSE(m.mnuFileSave->isEnabled());
  EXPECT_FALSE(m.mnuFilePrintData->isEnabled());
  EXPECT_TRUE(m.mnuFileOpen->isEnabled());
  EXPECT_FALSE(m.mnuDataAllLoad->isEnabled());
  EXPECT_FALSE(m.mnuDataAllUnload->isEnabled());
  for (QAction* ch : m.mnuDataList) EXPECT_FALSE(ch->isEnabled());
  EXPECT_FALSE(m.mnuGraphDisp->isEnabled());
  for (QAction* entry : process) EXPECT_FALSE(entry->isEnabled());

  // Channels 2 and 15 both count as having data although their second argument differs, 1 against
  // 0. Entry 15 is the last of the sixteen, so the upper end of the range is covered too.
  putChannel(2, 1);
  putChannel(15, 0);
  for (QMenu* menu : {m.mnuFile, m.mnuData, m.mnuGraph, m.mnuProcess}) open(menu);
  EXPECT_TRUE(m.mnuFileSave->isEnabled());
  EXPECT_TRUE(m.mnuFilePrintData->isEnabled());
  EXPECT_FALSE(m.mnuFilePrintGraph->isEnabled());
  EXPECT_TRUE(m.mnuDataAllLoad->isEnabled());
  EXPECT_TRUE(m.mnuDataAllUnload->isEnabled());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.mnuDataList[i]->isEnabled(), i == 2 || i == 15);
  EXPECT_TRUE(m.mnuGraphDisp->isEnabled());
  // A hidden entry reports itself disabled whatever it was set to.
  for (QAction* entry : process) EXPECT_EQ(entry->isEnabled(), entry->isVisible());

  // An index outside 0 to 15 answers false, just like a channel without data; -1 and 16 are the
  // nearest ones outside.
  EXPECT_TRUE(frmMain::checkMeasDataExist(15));
  EXPECT_FALSE(frmMain::checkMeasDataExist(0));
  EXPECT_FALSE(frmMain::checkMeasDataExist(-1));
  EXPECT_FALSE(frmMain::checkMeasDataExist(16));
}

// SetAllMenuEnabled(false) raises the depth and true lowers it; the menus return at depth 0. Here
// it goes 1, 2, 1, 0, and Ctrl+O is tried at 1 after the inner end and again at 0. Without the
// count, the inner end would switch the menus back on while the outer command still runs.
TEST_F(MainWindowTest, BracketNestsAndStopsShortcutsUntilTheOutermostEnds) {
  ASSERT_EQ(start(), StartUpResult::Show);
  int opens = 0;
  FakeOpen files;
  files.onOpen = [&opens] { ++opens; };
  testsupport::ScopedService<FileService> installed(installFileService, &files);
  window->showAfterLoad();
  window->activateWindow();
  // Shortcuts need an active window; without one the first key press would do nothing, and the
  // later refusal would prove nothing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  MainMenus& m = window->menus();
  const auto menusEnabled = [&m] {
    int n = 0;
    for (QMenu* menu : m.bracketMenus()) n += topEntry(menu)->isEnabled() ? 1 : 0;
    return n;
  };

  QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(opens, 1);

  window->SetAllMenuEnabled(false);
  EXPECT_EQ(menusEnabled(), 0);
  EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
  window->SetAllMenuEnabled(false);
  window->SetAllMenuEnabled(true);  // the inner command ends
  EXPECT_EQ(menusEnabled(), 0);
  QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(opens, 1);
  window->SetAllMenuEnabled(true);  // the outer command ends
  // Seven, not the eight shown in the bar: Edit stays off, as it was before the bracket.
  EXPECT_EQ(menusEnabled(), 7);
  EXPECT_FALSE(topEntry(m.mnuEdit)->isEnabled());
  EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
  QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(opens, 2);

  // The open command itself runs inside the bracket.
  files.onOpen = [&] {
    ++opens;
    EXPECT_EQ(window->menuBracketDepth(), 1);
    EXPECT_EQ(menusEnabled(), 0);
  };
  m.mnuFileOpen->trigger();
  EXPECT_EQ(opens, 3);
  EXPECT_EQ(menusEnabled(), 7);
}

TEST_F(MainWindowTest, GraphWindowOpenedInsideALongCommandLeavesTheMenusOff) {
  ASSERT_EQ(start(), StartUpResult::Show);
  FakeGraph graph;
  testsupport::ScopedService<GraphService> installed(installGraphService, &graph);
  QStringList& shown = graph.shown;

  window->SetAllMenuEnabled(false);
  GraphSettingsLoaded = -1;
  // Called at depth 1, so opening the graph window must not switch the menus back on; they return
  // with the outer SetAllMenuEnabled(true).
  window->ShowGraphWindow(true);
  EXPECT_FALSE(topEntry(window->menus().mnuFile)->isEnabled());
  window->SetAllMenuEnabled(true);
  EXPECT_TRUE(topEntry(window->menus().mnuFile)->isEnabled());
  EXPECT_EQ(graph.calls, QStringList({"load", "init mode 1", "init mode 1", "chSetJob 1"}));

  // Graph > Open on a loaded window shows it again without redrawing it.
  graph.calls.clear();
  shown.clear();
  window->menus().mnuGraphDisp->trigger();
  // A loaded window gets one set-up of channel 0 with mode 0 instead of two with mode 1, and it is
  // shown without a refresh.
  EXPECT_EQ(graph.calls, QStringList({"init mode 0", "chSetJob 1"}));
  EXPECT_EQ(shown, QStringList({"show"}));

  // On an unloaded one it loads it and draws it.
  graph.loaded = false;
  graph.calls.clear();
  shown.clear();
  window->menus().mnuGraphDisp->trigger();
  EXPECT_EQ(graph.calls, QStringList({"load", "init mode 1", "init mode 1", "chSetJob 1"}));
  EXPECT_EQ(shown, QStringList({"show", "refresh"}));
}

TEST_F(MainWindowTest, ProcessingEntriesReadAndWriteRegisteredSettingsAroundTheirWindow) {
  ASSERT_EQ(start(), StartUpResult::Show);
  FakeProcessing processing;
  processing.window = window.get();
  testsupport::ScopedService<ProcessingService> installed(installProcessingService, &processing);
  QStringList& log = processing.log;
  MainMenus& m = window->menus();
  struct Case {
    QAction* entry;
    QStringList expected;
  };
  // Scale, OF, power, Wh and operation share this pattern: settings read first, the window opened
  // at depth 1, settings written afterwards.
  const auto bracketed = [](ProcessingWindow w) {
    return QStringList({"load ini", QStringLiteral("window %1 depth 1").arg(int(w)), "save ini"});
  };
  // Integration and dew point stand apart: they expect a single line, at depth 0, with no settings
  // read or written.
  const Case cases[] = {
      {m.mnuProcessScale, bracketed(ProcessingWindow::Scale)},
      {m.mnuProcessOF, bracketed(ProcessingWindow::OFFilter)},
      {m.mnuProcessPower, bracketed(ProcessingWindow::Power3P)},
      {m.mnuProcessWh, bracketed(ProcessingWindow::Wh)},
      {m.mnuProcessOperation, bracketed(ProcessingWindow::Ope)},
      {m.mnuProcessIntegration,
       {QStringLiteral("window %1 depth 0").arg(int(ProcessingWindow::Intg))}},
      {m.mnuProcessDewPoint,
       {QStringLiteral("window %1 depth 0").arg(int(ProcessingWindow::DewPoint))}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry->objectName().toStdString());
    log.clear();
    // An action that was disabled ignores trigger(), and no channel data has been put in that
    // would enable it. Entries hidden at start-up run as well once enabled this way.
    c.entry->setEnabled(true);
    c.entry->trigger();
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(window->menuBracketDepth(), 0);
  }
}

TEST_F(MainWindowTest, EntriesOfSubsystemsStillToComeDoNothing) {
  // Comes before start(), so that start-up itself runs with the reset services as well.
  testsupport::resetServices();
  ASSERT_EQ(start(), StartUpResult::Show);
  window->showAfterLoad();
  MainMenus& m = window->menus();
  for (QAction* entry :
       {m.mnuFileOpen,           m.mnuFileSave,     m.mnuFilePrintData, m.mnuCommStart_Old,
        m.mnuLoadVesk,           m.mnuLoadLogger,   m.mnuCommSetTime,   m.mnuCommClear,
        m.mnuCommAPSOn,          m.mnuCommAPSOff,   m.mnuDataAllLoad,   m.mnuDataAllUnload,
        m.mnuDataList[3],        m.mnuProcessScale, m.mnuProcessPower,  m.mnuProcessOperation,
        m.mnuProcessIntegration, m.mnuProcessMove,  m.mnuProcessDelete, m.mnuCommStartMoxx,
        m.mnuCommStartWexa}) {
    entry->setEnabled(true);
    entry->trigger();
  }
  // A bracket opened by one of these commands has to be closed even when the command does nothing.
  // One left open would keep the depth above 0 and the File menu off.
  EXPECT_EQ(window->menuBracketDepth(), 0);
  EXPECT_TRUE(topEntry(m.mnuFile)->isEnabled());
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
}

TEST_F(MainWindowTest, PortEntryLeavesTheMarksToThePortCommand) {
  // Settings go in before start(), because start-up takes the port from them: "com" set to 1 puts
  // the tick on port 1.
  writeSettingsFile();
  setRegistryValue("com", "1");
  ASSERT_EQ(start(), StartUpResult::Show);
  MainMenus& m = window->menus();
  const QList<int16_t>& chosen = link.chosenPorts;
  m.mnuCommSelectCom[3]->trigger();
  m.mnuCommSelectUSB->trigger();
  // Qt flips the tick of a checkable action when it is triggered. The fake link records the port
  // and sets no ticks, so the marks must end where they began, on port 1, even after port 1 itself
  // was chosen. USB is passed on as 100.
  m.mnuCommSelectCom[1]->trigger();  // the port in force: not unticked
  EXPECT_EQ(chosen, QList<int16_t>({3, 100, 1}));
  EXPECT_TRUE(m.mnuCommSelectCom[1]->isChecked());
  EXPECT_FALSE(m.mnuCommSelectCom[3]->isChecked());
  EXPECT_FALSE(m.mnuCommSelectUSB->isChecked());
}

TEST_F(MainWindowTest, HelpContentsOpensContextTwo) {
  ASSERT_EQ(start(), StartUpResult::Show);
  // Drops requests made so far, so that the count below belongs to the Contents entry.
  help.clear();
  window->menus().mnuHelpContents->trigger();
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].command, platform::HelpCommand::HelpContext);
  EXPECT_EQ(help[0].context, 2);
  // The end of the path is compared because the folder depends on where the program runs.
  EXPECT_TRUE(help[0].file.endsWith("/QvVurie.chm"));
}

TEST_F(MainWindowTest, WindowEntriesArrangeTheChildWindows) {
  ASSERT_EQ(start(), StartUpResult::Show);
  window->showAfterLoad();
  window->resize(800, 600);
  QMdiArea* mdi = window->mdiArea();
  QMdiSubWindow* a = mdi->addSubWindow(new QWidget);
  QMdiSubWindow* b = mdi->addSubWindow(new QWidget);
  a->setWindowTitle("A");
  b->setWindowTitle("B");
  a->show();
  b->show();
  // Measured after show() and resize(), and from the viewport, since child windows are placed in
  // its coordinates.
  const QRect area = mdi->viewport()->rect();

  window->menus().mnuWindowTileHorizontal->trigger();
  // Horizontal tiling stacks the windows at full width. Halving the height drops a remainder: 501
  // gives 250, and b then starts at 250.
  EXPECT_EQ(a->geometry(), QRect(0, 0, area.width(), area.height() / 2));
  EXPECT_EQ(b->geometry().top(), area.height() / 2);
  EXPECT_EQ(b->width(), area.width());

  window->menus().mnuWindowTileVertical->trigger();
  EXPECT_EQ(a->geometry(), QRect(0, 0, area.width() / 2, area.height()));
  EXPECT_EQ(b->geometry().left(), area.width() / 2);
  EXPECT_EQ(b->height(), area.height());

  // The Window menu lists the open child windows.
  emit window->menus().mnuWindow->aboutToShow();
  const QStringList entries = shownEntries(window->menus().mnuWindow);
  // mid(4) passes over the four fixed entries. The separator and the numbered titles follow, here
  // in the order in which the windows were added.
  EXPECT_EQ(entries.mid(4), QStringList({"-", "&1 A", "&2 B"}));

  EXPECT_TRUE(window->CheckFormExist("frmMain"));
  EXPECT_FALSE(window->CheckFormExist("FormGraph"));
  EXPECT_FALSE(window->CheckFormExist("frmmain"));
}

TEST_F(MainWindowTest, LongCommandsAndOpenAllCloseAllRunInsideTheBracketATableEntryDoesNot) {
  ASSERT_EQ(start(), StartUpResult::Show);
  MainMenus& m = window->menus();
  // The fakes refer to the log, and the scoped services to the fakes, hence this order.
  // Destruction runs in reverse, so the services are taken back before the objects they point to
  // are gone.
  CommandLog commands(*window);
  LoggedLink loggedLink(commands);
  LoggedFiles loggedFiles(commands);
  LoggedConditionWindow conditions(commands);
  testsupport::ScopedService<LinkService> linkInstalled(installLinkService, &loggedLink);
  testsupport::ScopedService<FileService> filesInstalled(installFileService, &loggedFiles);
  testsupport::ScopedService<ConditionWindowService> conditionsInstalled(
      installConditionWindowService, &conditions);
  const QStringList& log = commands.lines;
  for (QAction* entry :
       {m.mnuLoadVesk, m.mnuLoadLogger, m.mnuCommSetTime, m.mnuCommClear, m.mnuCommAPSOn,
        m.mnuCommAPSOff, m.mnuFileSave, m.mnuFilePrintData, m.mnuProcessMove, m.mnuProcessDelete,
        m.mnuDataAllLoad, m.mnuDataAllUnload, m.mnuDataList[4], m.mnuCommStart_Old}) {
    entry->setEnabled(true);
    entry->trigger();
  }
  // The number is the depth, 1 for a command run inside the bracket; in "table 4" it is the
  // channel index passed for mnuDataList[4]. Lines follow the order of the triggers, one per
  // entry, so a command run twice or sent to the wrong service would show.
  EXPECT_EQ(log, QStringList({"vesk 1", "logger 1", "time 1", "clear 1", "on 1", "off 1", "save 1",
                              "print 1", "move 1", "delete 1", "all 1", "none 1", "table 4",
                              "conditions 1"}));
  EXPECT_EQ(window->menuBracketDepth(), 0);
  EXPECT_TRUE(topEntry(m.mnuData)->isEnabled());
}
