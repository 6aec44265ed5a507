// The graph window's menus: the time and value spans, zoom, zoom back and the
// stored scales of the context menu, the grid item, the value-span items'
// enabled states, and the copy of the main window's menus: each item reaching
// the main window's procedure under the graph menu lock, the port marks in
// both windows, and the main window showing the graph window's bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <map>
#include <string>
#include <vector>

#include "app/graph/FormGraph.h"
#include "app/graph/GraphMenus.h"
#include "app/graph/GraphWindowHost.h"
#include "app/shell/LinkService.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/MainMenus.h"
#include "app/shell/ProcessingService.h"
#include "app/shell/frmMain.h"
#include "platform/Modal.h"
#include "tests/graph/GraphTestSupport.h"

namespace {

using graphtest::day0;
using graphtest::GraphFixture;
using graphtest::putRegular;

class GraphMenusTest : public GraphFixture {
 protected:
  void SetUp() override {
    GraphFixture::SetUp();
    putRegular(2, day0(), 601, 144, [](int i) { return 5.0f + 5.0f * (i % 2); });
    form = std::make_unique<FormGraph>(nullptr, QSize(900, 650));
    form->core().traces[2].Enabled = -1;
    form->core().chSetJob(0);
    form->core().autosetTYAxis();
  }
  void TearDown() override {
    form.reset();
    GraphFixture::TearDown();
  }
  GraphMenus& m() { return form->menus(); }
  GraphView& v() { return form->core().view; }
  int checkedCount(const auto& items) {
    int n = 0;
    for (QAction* a : items) n += a->isChecked();
    return n;
  }
  std::unique_ptr<FormGraph> form;
};

TEST_F(GraphMenusTest, TimeSpansSetTheScaleAndKeepTheLeftEdge) {
  struct Case {
    int item;
    const char* caption;
    float timeScale;
  };
  const Case cases[] = {{0, "1Sec", 60.0f},
                        {1, "5Sec", 12.0f},
                        {2, "10Sec", 6.0f},
                        {3, "30Sec", 2.0f},
                        {4, "1Min", 1.0f},
                        {5, "5Min", 1.0f / 5.0f},
                        {7, "30Min", 1.0f / 30.0f},
                        {12, "1Day", 1.0f / 1440.0f},
                        {16, "100Day", 1.0f / 144000.0f}};
  int32_t t = 5000;
  float keep = static_cast<float>(KeepMarker);
  form->core().moveWave(t, keep);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    QAction* item = m().MenuGraphTimeItem[static_cast<size_t>(c.item)];
    EXPECT_EQ(item->text(), QString::fromLatin1(c.caption));
    item->trigger();
    EXPECT_FLOAT_EQ(v().TimeScale, c.timeScale);
    EXPECT_EQ(v().TimeZoomNo, 0);
    EXPECT_EQ(v().TimeScale, v().TimeZoom * v().BaseTimeScale);
    EXPECT_EQ(v().IndexTime, 5000);
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(checkedCount(m().MenuGraphTimeItem), 1);
  }

  // "1Sec" then "200%": the scale stays at the cap of 60, the base halves,
  // and "100%" then gives 30 pixels per second. A zoom leaves the span mark.
  m().MenuGraphTimeItem[0]->trigger();
  m().MenuMulTimeItem[1]->trigger();
  EXPECT_EQ(v().TimeScale, 60.0f);
  EXPECT_EQ(v().BaseTimeScale, 30.0f);
  EXPECT_TRUE(m().MenuMulTimeItem[1]->isChecked());
  EXPECT_EQ(checkedCount(m().MenuMulTimeItem), 1);
  EXPECT_TRUE(m().MenuGraphTimeItem[0]->isChecked());
  m().MenuMulTimeItem[0]->trigger();
  EXPECT_EQ(v().TimeScale, 30.0f);
  // A view set by zoom back clears the span marks.
  m().MenuMulItem[3]->trigger();
  EXPECT_EQ(checkedCount(m().MenuGraphTimeItem), 0);
  EXPECT_EQ(v().TimeScale, 60.0f);
}

TEST_F(GraphMenusTest, ValueSpansAndTheirEnabledStates) {
  EXPECT_EQ(m().MenuGraphYItem[0]->text(), QStringLiteral("0.0001"));
  EXPECT_EQ(m().MenuGraphYItem[12]->text(), QStringLiteral("1"));
  EXPECT_EQ(m().MenuGraphYItem[30]->text(), QStringLiteral("1000000"));
  EXPECT_EQ(m().MenuGraphYItem[33]->text(), QStringLiteral("10000000"));
  for (int i = 0; i < 34; ++i) EXPECT_EQ(m().MenuGraphYItem[i]->isVisible(), i <= 30) << i;

  struct Span {
    float gridSize;
    int item;
    float baseYScale;
  };
  for (const Span s : {Span{1.0f, 12, 60.0f}, Span{0.5f, 12, 30.0f}, Span{1.0f, 9, 600.0f}}) {
    v().GridSize = s.gridSize;
    m().MenuGraphYItem[static_cast<size_t>(s.item)]->trigger();
    EXPECT_FLOAT_EQ(v().BaseYScale, s.baseYScale);
    EXPECT_EQ(v().YScale, v().BaseYScale * v().YZoom);
  }
  v().GridSize = 1.0f;
  for (int item : {28, 30}) {
    m().MenuGraphYItem[static_cast<size_t>(item)]->trigger();
    EXPECT_TRUE(m().MenuGraphYItem[static_cast<size_t>(item)]->isChecked());
    EXPECT_EQ(checkedCount(m().MenuGraphYItem), 1);
  }
  // An index outside the items changes nothing but pushes an undo step.
  const float base = v().BaseYScale;
  const int16_t undo = v().UndoNext;
  int16_t outside = 40;
  form->MenuGraphYItem_Click(outside);
  EXPECT_EQ(v().BaseYScale, base);
  EXPECT_NE(v().UndoNext, undo);

  struct Range {
    float min;
    float max;
    int disabled;
  };
  for (const Range r : {Range{-500.0f, 20.0f, 3}, Range{-200000.0f, -100000.0f, 12},
                        Range{0.0f, 50.0f, 0}, Range{0.0f, 5000.0f, 6}, Range{0.0f, 50000.0f, 9}}) {
    v().YMinGraph = r.min;
    v().YMaxGraph = r.max;
    emit m().MenuItemG->aboutToShow();
    // (A hidden item never reads as enabled, so the visible ones are asked.)
    for (int i = 0; i <= 30; ++i)
      EXPECT_EQ(m().MenuGraphYItem[i]->isEnabled(), i >= r.disabled) << r.min << " " << i;
  }
}

TEST_F(GraphMenusTest, ZoomBackScaleMemoryAndGridFromTheMenus) {
  const GraphView fitted = v();
  m().MenuGraphTimeItem[4]->trigger();  // 1Min
  m().MenuMulYItem[2]->trigger();       // 400 %
  EXPECT_EQ(v().YZoom, 4.0f);
  EXPECT_TRUE(m().MenuMulYItem[2]->isChecked());
  const GraphView zoomed = v();

  // The store item announces the next number; stores list newest first.
  EXPECT_EQ(m().MenuMulAddBuff->text(), QStringLiteral("Mem Scale(No. 1)"));
  EXPECT_FALSE(m().MenuMulBuff[0]->isVisible());
  m().MenuMulAddBuff->trigger();
  EXPECT_EQ(m().MenuMulAddBuff->text(), QStringLiteral("Mem Scale(No. 2)"));
  EXPECT_TRUE(m().MenuMulBuff[0]->isVisible());
  EXPECT_EQ(m().MenuMulBuff[0]->text(), QStringLiteral("No. 1"));
  EXPECT_FALSE(m().MenuMulBuff[1]->isVisible());

  // Zoom Back shows the view before the last change, twice returns.
  m().MenuGraphItem[4]->trigger();
  EXPECT_EQ(v().YZoomNo, 0);
  m().MenuMulItem[3]->trigger();
  EXPECT_EQ(v().YZoomNo, 2);
  EXPECT_EQ(v().YScale, zoomed.YScale);

  m().MenuGraphItem[0]->trigger();  // Auto Set
  EXPECT_EQ(v().TimeScale, fitted.TimeScale);
  EXPECT_EQ(v().YZoomNo, 0);
  EXPECT_TRUE(m().MenuMulYItem[0]->isChecked());
  m().MenuMulBuff[0]->trigger();
  EXPECT_EQ(v().TimeScale, zoomed.TimeScale);
  EXPECT_EQ(v().YScale, zoomed.YScale);
  EXPECT_TRUE(m().MenuMulYItem[2]->isChecked());

  // Grid: checked at start, toggled by each choice.
  EXPECT_TRUE(m().MenuGraphItem[12]->isChecked());
  m().MenuGraphItem[12]->trigger();
  EXPECT_EQ(v().GridOn, 0);
  EXPECT_FALSE(m().MenuGraphItem[12]->isChecked());
  m().MenuGraphItem[12]->trigger();
  EXPECT_EQ(v().GridOn, -1);
  EXPECT_TRUE(m().MenuGraphItem[12]->isChecked());

  // Zoom to the selection is enabled only with a selection shown.
  EXPECT_FALSE(m().MenuGraphItem[1]->isEnabled());
  EXPECT_FALSE(m().MenuMulItem[2]->isEnabled());
}

// Every copied item and the main window's command it runs, with the main
// window's bracket or without; a lock entry says whether the graph window's
// eight top menus are all locked while it runs (or all left usable), and all
// are usable again afterwards.
TEST_F(GraphMenusTest, CopiedItemsReachTheMainWindowsProcedures) {
  // The eight top menus of the lock, each "+" usable or "-" locked, then the
  // pointer: "--------wait" locked, "++++++++" unlocked.
  const auto lockState = [&] {
    std::string state;
    for (QMenu* menu : {m().mnuFile, m().MenuItem1, m().mnuComm, m().mnuData, m().MenuItemG,
                        m().mnuHelp, m().mnuWindow, m().mnuProcess})
      state += menu->menuAction()->isEnabled() ? '+' : '-';
    return state + (form->cursor().shape() == Qt::WaitCursor ? "wait" : "");
  };
  const std::string allLocked = "--------wait";
  const std::string allUsable = "++++++++";
  std::vector<std::string> calls;
  std::string duringCall;
  const auto note = [&](std::string name) {
    calls.push_back(name);
    duringCall = lockState();
  };
  m().runMain = [&](MainCommand command, int arg, bool bracketed) {
    note(std::to_string(int(command)) + " " + std::to_string(arg) +
         (bracketed ? " bracketed" : ""));
  };
  form->onPrintGraph = [&] { note("printGraph"); };
  // The graph menu's own long command: Move Time Axis shows its dialog.
  platform::setModalHandler([&](QDialog&) {
    note("moveTimeAxis");
    return 0;
  });
  struct ModalReset {
    ~ModalReset() { platform::setModalHandler(nullptr); }
  } modalReset;

  using C = MainCommand;
  const auto run = [](C command, int arg = 0, bool bracketed = false) {
    return std::to_string(int(command)) + " " + std::to_string(arg) +
           (bracketed ? " bracketed" : "");
  };
  const int scale = int(ProcessingWindow::Scale), power = int(ProcessingWindow::Power3P),
            ope = int(ProcessingWindow::Ope), intg = int(ProcessingWindow::Intg),
            dewPoint = int(ProcessingWindow::DewPoint);
  struct Row {
    QAction* item;
    std::string procedure;
    bool locked;
  };
  const Row rows[] = {
      {m().mnuFileOpen, run(C::FileOpen), true},
      {m().mnuFileSave, run(C::FileSave), true},
      {m().mnuFilePrintGraph, "printGraph", true},
      {m().mnuFilePrintData, run(C::FilePrintData, 0, true), true},
      {m().mnuFileExit, run(C::FileExit), false},
      {m().mnuCommStart_Old, run(C::CommStart), true},
      {m().mnuCommStartLoxx_2, run(C::CommStart), true},
      {m().mnuCommStartMoxx, run(C::CommStartMoxx), true},
      {m().mnuCommStartWexa_2, run(C::CommStartWexa), true},
      {m().mnuLoadVesk, run(C::LoadVesk), true},
      {m().mnuLoadLogger, run(C::LoadLogger), true},
      {m().mnuCommSelectCom[2], run(C::CommSelect, 2), false},
      {m().mnuCommSelectUSB, run(C::CommSelect, 100), false},
      {m().mnuCommSetTime, run(C::CommSetTime), true},
      {m().mnuCommClear, run(C::CommClear), true},
      {m().mnuCommAPSOn, run(C::APSOn), true},
      {m().mnuCommAPSOff, run(C::APSOff), true},
      {m().mnuDataAllLoad, run(C::DataAllLoad), true},
      {m().mnuDataAllUnload, run(C::DataAllUnload), true},
      {m().mnuDataList[15], run(C::DataList, 15), false},
      {m().mnuProcessScale, run(C::Processing, scale), true},
      {m().mnuProcessPower, run(C::Processing, power), true},
      {m().mnuProcessOperation, run(C::Processing, ope), true},
      {m().mnuProcessIntegration, run(C::ProcessingOnly, intg), false},
      {m().mnuProcessDewPoint, run(C::ProcessingOnly, dewPoint), true},
      {m().mnuProcessMove, run(C::ProcessMove, 0, true), true},
      {m().mnuProcessDelete, run(C::ProcessDelete), true},
      {m().mnuWindowTileVertical, run(C::WindowArrange, 2), false},
      {m().mnuWindowArrangeIcons, run(C::WindowArrange, 3), false},
      {m().mnuHelpContents, run(C::HelpTopic), false},
      {m().mnuHelpAbout, run(C::HelpAbout), false},
      {m().MenuGraphItem[8], "moveTimeAxis", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.procedure);
    calls.clear();
    r.item->setEnabled(true);
    r.item->trigger();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], r.procedure);
    EXPECT_EQ(duringCall, r.locked ? allLocked : allUsable);
    // The lock is released afterwards.
    EXPECT_EQ(lockState(), allUsable);
  }
}

// The link as the port command reaches it: the port is taken and the main
// window's marks follow.
class PortLink : public QuietLinkService {
 public:
  void mnuCommSelect_Click(int16_t port) override {
    CommPortNo = port;
    if (frmMain* m = frmMain::instance()) m->setPortCheck(port);
  }
};

TEST_F(GraphMenusTest, MainWindowShowsTheGraphBarAndThePortMarksFollowBothWays) {
  form.reset();
  PortLink link;
  installLinkService(&link);
  installGraphServices();
  {
    frmMain main;
    setGraphMdiArea(main.mdiArea());
    main.show();
    const QList<QAction*> own = main.menuBar()->actions();
    FormGraph* graph = showGraphWindow();
    ASSERT_NE(graph, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(main.menuBar()->actions(), graph->menuBarActions());
    GraphMenus& gm = graph->menus();
    // The bar's order, with the hidden options entry.
    QStringList names;
    for (QAction* a : main.menuBar()->actions()) names << a->objectName();
    EXPECT_EQ(names, QStringList({"mnuFile", "MenuItem(1)", "mnuComm", "mnuData", "MenuItemG",
                                  "mnuProcess", "mnuOption", "mnuWindow", "mnuHelp"}));
    EXPECT_FALSE(gm.mnuOption->isVisible());

    // COM3 chosen in the graph window: checked alone in both windows.
    gm.mnuCommSelectCom[2]->trigger();
    EXPECT_EQ(CommPortNo, 2);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(main.menus().mnuCommSelectCom[i]->isChecked(), i == 2) << i;
      EXPECT_EQ(gm.mnuCommSelectCom[i]->isChecked(), i == 2) << i;
    }
    // A port changed in the main window shows when the graph's menu opens,
    // with the enabled state of the clear item.
    main.menus().mnuCommSelectUSB->trigger();
    main.menus().mnuCommClear->setEnabled(true);
    EXPECT_FALSE(gm.mnuCommSelectUSB->isChecked());
    EXPECT_FALSE(gm.mnuCommClear->isEnabled());
    emit gm.mnuComm->aboutToShow();
    EXPECT_TRUE(gm.mnuCommSelectUSB->isChecked());
    EXPECT_FALSE(gm.mnuCommSelectCom[2]->isChecked());
    EXPECT_TRUE(gm.mnuCommClear->isEnabled());

    // The graph window gone, the main window's own bar comes back.
    unloadGraphWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(main.menuBar()->actions(), own);
    setGraphMdiArea(nullptr);
  }
  installGraphService(nullptr);
  installLinkService(nullptr);
}

}  // namespace
