/*
 * Builds the graph window's menu bar and the plot's context menu and carries out what the user
 * picks there. Entries copied from the main window go through runMain to the main window's
 * commands, while the graph's own entries change the view through GraphCore and redraw it. build
 * has to run before connectItems, which attaches handlers to the actions made there. Before a
 * copied menu opens, its enabled states and check marks are read from the main window, so the two
 * menu bars agree. Longer commands run inside locked, which disables the menu bar's menus until
 * they end.
 */
#include "app/graph/GraphMenus.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>

#include <cmath>

#include "app/graph/ClassSelect.h"
#include "app/graph/FormGraph.h"
#include "app/graph/GraphDialogs.h"
#include "app/graph/GraphReadoutGrid.h"
#include "app/graph/GridSteps.h"
#include "app/shell/Help.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/MainMenus.h"
#include "app/shell/ProcessingService.h"
#include "app/shell/frmMain.h"

namespace {

// Gives names of the form "MenuGraphItem(3)", the array name with the index in brackets.
QString indexed(const char* name, int index) {
  return QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(index);
}

// The menu and its action get the same object name, because the item arrays hold the action while
// further entries are added to the menu.
QMenu* subMenu(QMenu* parent, const QString& name, const QString& caption) {
  QMenu* menu = parent->addMenu(caption);
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  return menu;
}

// The menu owns the action that addAction creates, so deleting the menu in the destructor frees
// its items too.
QAction* item(QMenu* menu, const QString& name, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  return action;
}

QAction* item(QMenu* menu, const char* name, const char* caption) {
  return item(menu, QString::fromLatin1(name), QString::fromUtf8(caption));
}

QAction* separator(QMenu* menu, const QString& name) {
  QAction* action = menu->addSeparator();
  action->setObjectName(name);
  return action;
}

// Seconds per time division of the time-span items.
constexpr std::array<int32_t, 17> kTimeSpanSeconds = {1,     5,      10,     30,      60,     300,
                                                      600,   1800,   3600,   7200,    21600,  43200,
                                                      86400, 172800, 604800, 2592000, 8640000};
// Same order as kTimeSpanSeconds: one index picks both the caption and the seconds, so an entry
// added to one list needs its partner in the other.
const char* const kTimeSpanCaptions[17] = {"1Sec",  "5Sec",  "10Sec", "30Sec", "1Min",  "5Min",
                                           "10Min", "30Min", "1Hour", "2Hour", "6Hour", "12Hour",
                                           "1Day",  "2Day",  "7Day",  "30Day", "100Day"};
const char* const kZoomCaptions[4] = {"100%", "200%", "400%", "800%"};

// A value of the 1-2-5 series in plain decimal notation.
QString plainValue(int k) {
  // Three indices make a decade, and index 12 is 1. Index 11 gives exponent -1 and mantissa 5,
  // written 0.5; index 1 gives exponent -4 and mantissa 2, written 0.0002; index 33 gives
  // 10000000.
  const int exponent = k / 3 - 4;
  const int mantissa = k % 3 == 0 ? 1 : (k % 3 == 1 ? 2 : 5);
  if (exponent >= 0) {
    QString s = QString::number(mantissa);
    for (int i = 0; i < exponent; ++i) s += QLatin1Char('0');
    return s;
  }
  QString s = QStringLiteral("0.");
  for (int i = 0; i < -exponent - 1; ++i) s += QLatin1Char('0');
  return s + QString::number(mantissa);
}

}  // namespace

// Returns the first i whose valueLadder(i + 2) lies above v, and at most 32. A value below
// valueLadder(2) gives 0.
int16_t getYStepIndex(float v) {
  int16_t i = 0;
  while (i < 32 && v >= valueLadder(i + 2)) ++i;
  return i;
}

// Null while there is no main window; the sync methods then leave the copied states as they are.
MainMenus* GraphMenus::mainMenus() {
  frmMain* m = frmMain::instance();
  return m ? &m->menus() : nullptr;
}

GraphMenus::GraphMenus(FormGraph& window) : QObject(&window), w_(window) {
  // The default looks up the main window at each call instead of keeping a pointer from
  // construction. Because runMain is a replaceable function, the copied entries can also be run
  // without a main window.
  runMain = [](MainCommand command, int arg, bool bracketed) {
    runMainMenuCommand(frmMain::instance(), command, arg, bracketed);
  };
  build();
  connectItems();
}

GraphMenus::~GraphMenus() {
  // The menus are top-level widgets: they go with this object.
  for (QMenu* menu :
       {mnuFile, MenuItem1, mnuComm, mnuData, MenuItemG, mnuProcess, mnuWindow, mnuHelp, MenuMul})
    delete menu;
  // mnuOption is a plain action that stands in the menu bar itself, not a menu, so it is deleted
  // apart from the loop above.
  delete mnuOption;
}

void GraphMenus::build() {
  // These menus have no parent, so each one made here has to be deleted in the destructor as well.
  const auto top = [](const char* name, const char* caption) {
    auto* menu = new QMenu(QString::fromUtf8(caption));
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
  };

  // The copy of the main window's menus.
  buildMenuEntries(*this, nullptr, MenuSide::GraphCopy);
  // The copy lists the old conditions entry first.
  mnuComm->removeAction(mnuCommStart_Old);
  // The entry is removed first, so that value(0) finds the first of the others. If none were left,
  // value(0) would be null and insertAction would append.
  mnuComm->insertAction(mnuComm->actions().value(0), mnuCommStart_Old);

  // Edit: only Copy is ever shown.
  MenuItem1 = top("MenuItem(1)", "&Edit");
  const char* const editCaptions[4] = {"Cu&t", "&Copy", "&Paste", "Clear"};
  for (int i = 0; i < 4; ++i)
    MenuEditItem[i] =
        item(MenuItem1, indexed("MenuEditItem", i), QString::fromUtf8(editCaptions[i]));
  MenuEditItem[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  MenuEditItem[1]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  MenuEditItem[2]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  // Disabled as well as hidden, so that Ctrl+X and Ctrl+V trigger nothing here.
  for (int i : {0, 2, 3}) {
    MenuEditItem[i]->setVisible(false);
    MenuEditItem[i]->setEnabled(false);
  }

  // Graph
  MenuItemG = top("MenuItemG", "&Graph");
  const char* const graphCaptions[13] = {"&Auto Set",
                                         "&Zoom Selected Area",
                                         "Set &Time Axis",
                                         "Set &Y Axis",
                                         "Zoom &Back",
                                         "-",
                                         "&CH Settings...",
                                         "-",
                                         "&Move Time Axis...",
                                         "&Move Cursor",
                                         "-",
                                         "Y Axis Grid Setting...",
                                         "&Grid"};
  // The index is the position in graphCaptions and also the case number in MenuGraphItem_Click, so
  // moving a caption means changing both, along with the submenu indices 2, 3 and 9. Submenus are
  // stored by their menu action and separators fill their slots too, which leaves no null entry in
  // the array.
  for (int i = 0; i < 13; ++i) {
    const QString name = indexed("MenuGraphItem", i);
    const QString caption = QString::fromUtf8(graphCaptions[i]);
    if (i == 2) {
      MenuGraphTime = subMenu(MenuItemG, name, caption);
      MenuGraphItem[i] = MenuGraphTime->menuAction();
    } else if (i == 3) {
      MenuGraphY = subMenu(MenuItemG, name, caption);
      MenuGraphItem[i] = MenuGraphY->menuAction();
    } else if (i == 9) {
      MenuCurMove = subMenu(MenuItemG, name, caption);
      MenuGraphItem[i] = MenuCurMove->menuAction();
    } else if (caption == QStringLiteral("-")) {
      MenuGraphItem[i] = separator(MenuItemG, name);
    } else {
      MenuGraphItem[i] = item(MenuItemG, name, caption);
    }
  }
  MenuGraphItem[12]->setCheckable(true);
  MenuGraphItem[12]->setChecked(true);
  MenuGraphTimeItem0[0] =
      item(MenuGraphTime, indexed("MenuGraphTimeItem0", 0), QStringLiteral("&Auto Set"));
  MenuGraphTimeItem0[1] = item(MenuGraphTime, indexed("MenuGraphTimeItem0", 1),
                               QStringLiteral("&Display Between A and B"));
  MenuGraphTimeItem0[2] = separator(MenuGraphTime, indexed("MenuGraphTimeItem0", 2));
  for (int i = 0; i < 17; ++i) {
    MenuGraphTimeItem[i] = item(MenuGraphTime, indexed("MenuGraphTimeItem", i),
                                QString::fromLatin1(kTimeSpanCaptions[i]));
    MenuGraphTimeItem[i]->setCheckable(true);
  }
  MenuGraphYItem0[0] = item(MenuGraphY, indexed("MenuGraphYItem0", 0), QStringLiteral("&Auto Set"));
  MenuGraphYItem0[1] =
      item(MenuGraphY, indexed("MenuGraphYItem0", 1), QStringLiteral("Y Axis Display &Range..."));
  MenuGraphYItem0[2] = separator(MenuGraphY, indexed("MenuGraphYItem0", 2));
  for (int i = 0; i < 34; ++i) {
    MenuGraphYItem[i] = item(MenuGraphY, indexed("MenuGraphYItem", i), plainValue(i));
    MenuGraphYItem[i]->setCheckable(true);
    // Items 31 to 33, which are 2000000, 5000000 and 10000000, exist but stay hidden; loops over
    // the 34 items need no special case for them.
    if (i > 30) MenuGraphYItem[i]->setVisible(false);
  }
  MenuCurMoveItem[0] =
      item(MenuCurMove, indexed("MenuCurMoveItem", 0), QStringLiteral("Cursor &A..."));
  MenuCurMoveItem[1] =
      item(MenuCurMove, indexed("MenuCurMoveItem", 1), QStringLiteral("Cursor &B..."));

  // The plot's context menu.
  MenuMul = new QMenu(QStringLiteral("MenuMul"));
  MenuMul->setObjectName(QStringLiteral("MenuMul"));
  MenuMul->menuAction()->setObjectName(QStringLiteral("MenuMul"));
  MenuMulTime = subMenu(MenuMul, indexed("MenuMulItem", 0), QStringLiteral("Zoom Time Axis"));
  MenuMulItem[0] = MenuMulTime->menuAction();
  MenuMulY = subMenu(MenuMul, indexed("MenuMulItem", 1), QStringLiteral("Zoom Y Axis"));
  MenuMulItem[1] = MenuMulY->menuAction();
  MenuMulItem[2] = item(MenuMul, indexed("MenuMulItem", 2), QStringLiteral("Zoom Selected Area"));
  MenuMulItem[3] = item(MenuMul, indexed("MenuMulItem", 3), QStringLiteral("Zoom Back"));
  MenuMulItem[4] = separator(MenuMul, indexed("MenuMulItem", 4));
  for (int i = 0; i < 4; ++i) {
    MenuMulTimeItem[i] =
        item(MenuMulTime, indexed("MenuMulTimeItem", i), QString::fromLatin1(kZoomCaptions[i]));
    MenuMulTimeItem[i]->setCheckable(true);
    MenuMulYItem[i] =
        item(MenuMulY, indexed("MenuMulYItem", i), QString::fromLatin1(kZoomCaptions[i]));
    MenuMulYItem[i]->setCheckable(true);
  }
  MenuMulTimeItem[0]->setChecked(true);
  // The scale memories start hidden and without text; refreshScaleMemoryItems takes caption and
  // visibility from the core, and so can run only after these items and MenuMulAddBuff exist.
  for (int i = 0; i < 5; ++i) {
    MenuMulBuff[i] = item(MenuMul, indexed("MenuMulBuff", i), QString());
    MenuMulBuff[i]->setVisible(false);
  }
  MenuMulAddBuff = item(MenuMul, "MenuMulAddBuff", "");
  refreshScaleMemoryItems();
}

// MenuMul is left out because it is the plot's context menu, and mnuOption goes in directly
// because it has no menu behind it.
QList<QAction*> GraphMenus::menuBarActions() const {
  return {mnuFile->menuAction(),
          MenuItem1->menuAction(),
          mnuComm->menuAction(),
          mnuData->menuAction(),
          MenuItemG->menuAction(),
          mnuProcess->menuAction(),
          mnuOption,
          mnuWindow->menuAction(),
          mnuHelp->menuAction()};
}

// Runs the command with the menus disabled and the wait cursor shown. Calls are not counted: when
// one runs inside another, the end of the inner one already enables the menus again. An empty
// function is skipped.
void GraphMenus::locked(const std::function<void()>& command) {
  setAllGraphMenuEnabled(false);
  // The lock is released however the command ends.
  struct Unlock {
    GraphMenus* menus;
    ~Unlock() { menus->setAllGraphMenuEnabled(true); }
  } unlock{this};
  if (command) command();
}

// Leaves mnuOption and the context menu untouched. The cursor changes together with the menus, so
// both calls of a pair are needed to get the normal cursor back.
void GraphMenus::setAllGraphMenuEnabled(bool enabled) {
  for (QMenu* menu :
       {mnuFile, MenuItem1, mnuComm, mnuData, MenuItemG, mnuHelp, mnuWindow, mnuProcess})
    menu->menuAction()->setEnabled(enabled);
  if (enabled)
    w_.unsetCursor();
  else
    w_.setCursor(Qt::WaitCursor);
}

void GraphMenus::connectItems() {
  const auto on = [this](QAction* action, auto handler) {
    connect(action, &QAction::triggered, this, handler);
  };
  // The handlers capture this reference and run long after this function has returned; they refer
  // to the core itself, which therefore has to live as long as the connections.
  GraphCore& core = w_.core();

  // The copied entries run the main window's commands; the Option entry has
  // no action here.
  forEachMenuEntry(*this, [this](const MainMenuEntry& e, QAction* action, int arg) {
    if (e.command == MainCommand::None || e.kind == MainMenuEntry::BarItem) return;
    // An entry can name a command of its own for the graph window, which then takes the place of
    // the main window's.
    const MainCommand command = e.graphCommand != MainCommand::None ? e.graphCommand : e.command;
    const bool bracketed = (e.flags & MainMenuEntry::GraphBracket) != 0;
    const bool lock = (e.flags & MainMenuEntry::GraphLock) != 0;
    // The values are copied into the handler, because the entry e is only at hand during this
    // walk.
    connect(action, &QAction::triggered, this, [this, command, arg, bracketed, lock] {
      const auto run = [this, command, arg, bracketed] {
        if (runMain) runMain(command, arg, bracketed);
      };
      if (lock)
        locked(run);
      else
        run();
    });
  });

  // File
  connect(mnuFile, &QMenu::aboutToShow, this, [this] {
    // The main window's own handler runs first, so that the states copied by mirrorFileMenu are
    // current ones.
    if (frmMain* m = frmMain::instance()) m->mnuFile_Click();
    mirrorFileMenu();
    w_.readoutGrid().endCommentEdit();
  });
  // onPrintGraph is read when the entry is picked, so it may be set after the menus are built.
  on(mnuFilePrintGraph, [this] { locked(w_.onPrintGraph); });

  // Edit
  on(MenuEditItem[1], [this] { w_.copyGraphToClipboard(); });

  // Communications: the port marks follow the main window's after a port change.
  connect(mnuComm, &QMenu::aboutToShow, this, [this] { syncCommMenu(); });
  // Qt calls handlers in the order they were connected. The port command was connected in the walk
  // above, so the marks are read after it has run; connecting this one earlier would copy the old
  // port.
  on(mnuCommSelectUSB, [this] { syncPortChecks(); });
  for (QAction* port : mnuCommSelectCom) on(port, [this] { syncPortChecks(); });

  // Data Tables
  connect(mnuData, &QMenu::aboutToShow, this, [this] {
    if (frmMain* m = frmMain::instance()) m->mnuData_Click();
    syncDataMenu();
  });
  for (QAction* channel : mnuDataList) on(channel, [this] { syncDataMenu(); });

  // Graph
  connect(MenuItemG, &QMenu::aboutToShow, this, [this] { setYItemEnabled(); });
  // Submenu and separator actions are connected too, but their indices fall into the default case
  // and change nothing.
  for (int i = 0; i < 13; ++i) on(MenuGraphItem[i], [this, i] { MenuGraphItem_Click(i); });
  on(MenuGraphTimeItem0[0], [&core] { core.autosetTAxis(); });
  on(MenuGraphTimeItem0[1], [&core] { core.zoomCursorAB(); });
  for (int i = 0; i < 17; ++i)
    on(MenuGraphTimeItem[i], [this, i] { MenuGraphTimeItem_Click(static_cast<int16_t>(i)); });
  on(MenuGraphYItem0[0], [&core] {
    core.autosetYAxis();
    core.pushUndo();
  });
  // pushUndo runs however the dialog was left, as its result is not looked at.
  on(MenuGraphYItem0[1], [this, &core] {
    showDispRangeDialog(w_);
    core.pushUndo();
  });
  for (int i = 0; i < 34; ++i) {
    on(MenuGraphYItem[i], [this, i] {
      // MenuGraphYItem_Click takes its index by non-const reference, so it needs a variable of the
      // right type.
      int16_t index = static_cast<int16_t>(i);
      MenuGraphYItem_Click(index);
    });
  }
  for (int i = 0; i < 2; ++i) on(MenuCurMoveItem[i], [this, i] { moveCursorByDialog(w_, i); });

  // Window: the list of the open child windows.
  connect(mnuWindow, &QMenu::aboutToShow, this, [this] {
    if (frmMain* m = frmMain::instance()) m->listChildWindows(mnuWindow);
  });

  // The plot's context menu.
  for (int i = 0; i < 4; ++i) {
    on(MenuMulTimeItem[i], [this, i] { MenuMulTimeItem_Click(static_cast<int16_t>(i)); });
    on(MenuMulYItem[i], [this, i] { MenuMulYItem_Click(static_cast<int16_t>(i)); });
  }
  // Goes through the Graph menu's handler, so it shares the end of the comment edit and the check
  // for a visible selection.
  on(MenuMulItem[2], [this] { MenuGraphItem_Click(1); });
  on(MenuMulItem[3], [&core] { core.popUndo(); });
  for (int i = 0; i < 5; ++i)
    on(MenuMulBuff[i], [&core, i] { core.recallScaleMemory(static_cast<int16_t>(i)); });
  on(MenuMulAddBuff, [this, &core] {
    core.storeScaleMemory();
    refreshScaleMemoryItems();
  });
}

// An open comment edit is ended before any of the commands runs, since several of them open a
// dialog or redraw the graph.
void GraphMenus::MenuGraphItem_Click(int index) {
  w_.readoutGrid().endCommentEdit();
  GraphCore& core = w_.core();
  switch (index) {
    case 0:
      locked([&core] { core.autosetTYAxis(); });
      break;
    case 1: {
      const ClassSelect& s = w_.selection();
      // Without a visible selection the entry does nothing; the rectangle's numbers are not used
      // then.
      if (s.Visible() != 0) core.zoomSelection(s.Left(), s.Top(), s.Width(), s.Height());
      break;
    }
    case 4:
      core.popUndo();
      break;
    case 6:
      showChSetDialog(w_);
      // Lets pending events run, such as the repaint of what the dialog covered, before the longer
      // redraw starts.
      QCoreApplication::processEvents();
      core.chSetJob(0);
      core.gamenRefreshJob();
      break;
    case 8:
      // The lock covers the dialog too, so the menus stay disabled until it is closed and the
      // graph redrawn.
      locked([this, &core] {
        showGraphMoveDialog(w_);
        core.gamenRefreshJob();
      });
      break;
    case 11:
      showGridSizeDialog(w_);
      QCoreApplication::processEvents();
      // The marks follow the value grid step, which may differ after the dialog, so they are
      // worked out again before the redraw.
      refreshYItemChecks();
      core.gamenRefreshJob();
      break;
    case 12:
      // Qt has already toggled the checkable item when triggered arrives, so isChecked is the new
      // state. GridOn uses -1 for on and 0 for off.
      core.view.GridOn = MenuGraphItem[12]->isChecked() ? -1 : 0;
      core.gamenRefreshJob();
      break;
    default:
      break;
  }
}

void GraphMenus::MenuGraphTimeItem_Click(int16_t index) {
  if (index < 0 || index > 16) return;
  GraphCore& core = w_.core();
  GraphView& v = core.view;
  const int32_t s = kTimeSpanSeconds[static_cast<size_t>(index)];
  for (int i = 0; i < 17; ++i) MenuGraphTimeItem[i]->setChecked(i == index);
  // A division is 60 pixels wide at 100% zoom: the 5Min item has 300 seconds, which gives 0.2
  // pixels per second.
  v.BaseTimeScale = static_cast<float>(60.0 / s);
  // The zoom is reset before TimeScale is formed from it; the other way round, the old zoom would
  // stay in the scale. Scroll range and redraw come last because they work with the finished
  // scale.
  core.resetTimeZoom();
  v.TimeScale = v.TimeZoom * v.BaseTimeScale;
  core.normalizeTimeScale();
  core.pushUndo();
  core.setHScrollRange();
  core.gamenRefreshJob();
}

void GraphMenus::MenuGraphYItem_Click(int16_t& index) {
  GraphCore& core = w_.core();
  GraphView& v = core.view;
  if (index >= 0 && index <= 33) {
    // One division is GridSize times 60 pixels: with a GridSize of 1 and a ladder value of 2, the
    // scale is 30 pixels per unit.
    v.BaseYScale = static_cast<float>(static_cast<double>(v.GridSize) * 60.0 / valueLadder(index));
    core.resetYZoom();
    v.YScale = v.YZoom * v.BaseYScale;
    core.calcYRange();
    core.setVScrollRange();
    core.gamenRefreshJob();
    // Set after the redraw, so that the picked item ends up as the one marked item.
    for (int i = 0; i < 34; ++i) MenuGraphYItem[i]->setChecked(i == index);
  }
  core.pushUndo();
}

// Unlike the time-span items, this keeps BaseTimeScale and leaves the new scale to setTimeZoom,
// which gets the zoom item's number 0 to 3, not its percentage.
void GraphMenus::MenuMulTimeItem_Click(int16_t n) {
  GraphCore& core = w_.core();
  core.setTimeZoom(n);
  core.normalizeTimeScale();
  core.pushUndo();
  core.setHScrollRange();
  core.gamenRefreshJob();
}

void GraphMenus::MenuMulYItem_Click(int16_t n) {
  GraphCore& core = w_.core();
  core.setYZoom(n);
  core.pushUndo();
  core.setVScrollRange();
  core.gamenRefreshJob();
}

void GraphMenus::setYItemEnabled() {
  // Each reach step takes the three finest Y scales off the menu.
  const int n = 3 * w_.core().view.yReachStep();
  // A reach step of 2 gives n = 6 and disables items 0 to 5, from 0.0001 to 0.005. It is worked
  // out anew each time the Graph menu opens.
  for (int i = 0; i < 34; ++i) MenuGraphYItem[i]->setEnabled(i >= n);
}

void GraphMenus::syncCommMenu() {
  MainMenus* m = mainMenus();
  if (!m) return;
  // Either side may be null, as the main window's menus need not hold every entry; such an entry
  // keeps its state.
  const auto copyEnabled = [](QAction* to, QAction* from) {
    if (to && from) to->setEnabled(from->isEnabled());
  };
  copyEnabled(mnuCommStart->menuAction(),
              m->mnuCommStart ? m->mnuCommStart->menuAction() : nullptr);
  copyEnabled(mnuLoadVesk, m->mnuLoadVesk);
  copyEnabled(mnuLoadLogger, m->mnuLoadLogger);
  copyEnabled(menuCommBar1, m->menuCommBar1);
  copyEnabled(mnuCommSelect->menuAction(),
              m->mnuCommSelect ? m->mnuCommSelect->menuAction() : nullptr);
  copyEnabled(mnuCommSelectUSB, m->mnuCommSelectUSB);
  for (int i = 0; i < 6; ++i) copyEnabled(mnuCommSelectCom[i], m->mnuCommSelectCom[i]);
  // setChecked does not emit triggered, so copying a mark does not start the port command again.
  if (m->mnuCommSelectUSB) mnuCommSelectUSB->setChecked(m->mnuCommSelectUSB->isChecked());
  for (int i = 0; i < 6; ++i)
    if (m->mnuCommSelectCom[i])
      mnuCommSelectCom[i]->setChecked(m->mnuCommSelectCom[i]->isChecked());
  copyEnabled(menuCommBar2, m->menuCommBar2);
  copyEnabled(mnuCommClear, m->mnuCommClear);
}

// Copies the marks alone and undoes the toggle that Qt made on the clicked item if the main window
// did not take over the port.
void GraphMenus::syncPortChecks() {
  MainMenus* m = mainMenus();
  if (!m) return;
  for (int i = 0; i < 6; ++i)
    if (m->mnuCommSelectCom[i])
      mnuCommSelectCom[i]->setChecked(m->mnuCommSelectCom[i]->isChecked());
  if (m->mnuCommSelectUSB) mnuCommSelectUSB->setChecked(m->mnuCommSelectUSB->isChecked());
}

void GraphMenus::mirrorFileMenu() {
  MainMenus* m = mainMenus();
  if (m) {
    if (m->mnuFileOpen) mnuFileOpen->setEnabled(m->mnuFileOpen->isEnabled());
    if (m->mnuFileSave) mnuFileSave->setEnabled(m->mnuFileSave->isEnabled());
  }
  // Printing the graph does not depend on the main window's state, so it is enabled even when
  // there is no main window.
  mnuFilePrintGraph->setEnabled(true);
  if (m) {
    if (m->mnuFilePrintData) mnuFilePrintData->setEnabled(m->mnuFilePrintData->isEnabled());
    if (m->mnuFileExit) mnuFileExit->setEnabled(m->mnuFileExit->isEnabled());
  }
}

void GraphMenus::syncDataMenu() {
  MainMenus* m = mainMenus();
  if (!m) return;
  for (int i = 0; i < 16; ++i) {
    QAction* from = m->mnuDataList[static_cast<size_t>(i)];
    if (!from) continue;
    mnuDataList[i]->setEnabled(from->isEnabled());
    mnuDataList[i]->setChecked(from->isChecked());
  }
}

void GraphMenus::refreshScaleMemoryItems() {
  const GraphCore& core = w_.core();
  for (int i = 0; i < 5; ++i) {
    // An item without a stored scale keeps its place in the array but is hidden, so the index
    // passed to recallScaleMemory stays the same.
    MenuMulBuff[i]->setText(core.ScaleMemoryCaption[static_cast<size_t>(i)]);
    MenuMulBuff[i]->setVisible(core.ScaleMemoryShown[static_cast<size_t>(i)]);
  }
  MenuMulAddBuff->setText(core.scaleMemoryAddCaption());
}

void GraphMenus::setGridChecked(bool checked) { MenuGraphItem[12]->setChecked(checked); }

void GraphMenus::refreshYItemChecks() {
  GraphView& v = w_.core().view;
  // Called for its side effect: it brings YGridStepNo up to date, which is read next, and the
  // returned step is not needed.
  getYGridStep(v);
  const int step = static_cast<int>(v.YGridStepNo);
  for (int i = 0; i < 34; ++i) MenuGraphYItem[i]->setChecked(i == step);
}

void GraphMenus::clearTimeItemChecks() {
  for (QAction* a : MenuGraphTimeItem) a->setChecked(false);
}

// The marks behave as a group of which one is set; an n outside 0 to 3 clears all four.
void GraphMenus::setTimeZoomChecks(int16_t n) {
  for (int i = 0; i < 4; ++i) MenuMulTimeItem[i]->setChecked(i == n);
}

void GraphMenus::setYZoomChecks(int16_t n) {
  for (int i = 0; i < 4; ++i) MenuMulYItem[i]->setChecked(i == n);
}
