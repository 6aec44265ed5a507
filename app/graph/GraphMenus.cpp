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

QString indexed(const char* name, int index) {
  return QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(index);
}

QMenu* subMenu(QMenu* parent, const QString& name, const QString& caption) {
  QMenu* menu = parent->addMenu(caption);
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  return menu;
}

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
const char* const kTimeSpanCaptions[17] = {"1Sec",  "5Sec",  "10Sec", "30Sec", "1Min",  "5Min",
                                           "10Min", "30Min", "1Hour", "2Hour", "6Hour", "12Hour",
                                           "1Day",  "2Day",  "7Day",  "30Day", "100Day"};
const char* const kZoomCaptions[4] = {"100%", "200%", "400%", "800%"};

// A value of the 1-2-5 series in plain decimal notation.
QString plainValue(int k) {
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

int16_t getYStepIndex(float v) {
  int16_t i = 0;
  while (i < 32 && v >= valueLadder(i + 2)) ++i;
  return i;
}

GraphMainCommands mainWindowCommands() {
  GraphMainCommands c;
  // Each procedure finds the main window when it runs.
  const auto on = [](void (frmMain::*procedure)()) {
    return [procedure] {
      if (frmMain* m = frmMain::instance()) (m->*procedure)();
    };
  };
  c.mnuFile_Click = on(&frmMain::mnuFile_Click);
  c.mnuFileOpenSub = on(&frmMain::mnuFileOpenSub);
  c.mnuFileSaveSub = on(&frmMain::mnuFileSaveSub);
  c.mnuFilePrintData_Click = on(&frmMain::mnuFilePrintData_Click);
  c.mnuFileExit_Click = on(&frmMain::mnuFileExit_Click);
  c.mnuCommStartSub = on(&frmMain::mnuCommStartSub);
  c.mnuCommStartMoxxSub = on(&frmMain::mnuCommStartMoxxSub);
  c.mnuCommStartWexaSub = on(&frmMain::mnuCommStartWexaSub);
  c.mnuLoadVeskSub = on(&frmMain::mnuLoadVeskSub);
  c.mnuLoadLoggerSub = on(&frmMain::mnuLoadLoggerSub);
  c.mnuCommSelect_Click = [](int16_t port) {
    if (frmMain* m = frmMain::instance()) m->mnuCommSelect_Click(port);
  };
  c.mnuCommSetTimeSub = on(&frmMain::mnuCommSetTimeSub);
  c.mnuCommClearSub = on(&frmMain::mnuCommClearSub);
  c.APSOn = on(&frmMain::APSOn);
  c.APSOff = on(&frmMain::APSOff);
  c.mnuData_Click = on(&frmMain::mnuData_Click);
  c.mnuDataAllLoadSub = on(&frmMain::mnuDataAllLoadSub);
  c.mnuDataAllUnloadSub = on(&frmMain::mnuDataAllUnloadSub);
  c.mnuDataList_Click = [](int16_t index) {
    if (frmMain* m = frmMain::instance()) m->mnuDataList_Click(index);
  };
  c.processingWindow = [](int which) {
    processingService().LoadGraphIniFile();
    processingService().showProcessingWindow(static_cast<ProcessingWindow>(which),
                                             frmMain::instance());
    processingService().SaveGraphIniFile();
  };
  c.processingWindowOnly = [](int which) {
    processingService().showProcessingWindow(static_cast<ProcessingWindow>(which),
                                             frmMain::instance());
  };
  c.mnuProcessMove_Click = on(&frmMain::mnuProcessMove_Click);
  c.mnuProcessDeleteSub = on(&frmMain::mnuProcessDeleteSub);
  c.mnuWindowArrange = [](int how) {
    if (frmMain* m = frmMain::instance()) m->mnuWindowArrange(how);
  };
  c.listChildWindows = [](QMenu* menu) {
    if (frmMain* m = frmMain::instance()) m->listChildWindows(menu);
  };
  c.helpDefaultTopic = [] { showHelpTopic(); };
  c.mnuHelpAboutSub = on(&frmMain::mnuHelpAboutSub);
  c.mainMenus = []() -> MainMenus* {
    frmMain* m = frmMain::instance();
    return m ? &m->menus() : nullptr;
  };
  return c;
}

GraphMenus::GraphMenus(FormGraph& window) : QObject(&window), w_(window) {
  commands = mainWindowCommands();
  build();
  connectItems();
}

GraphMenus::~GraphMenus() {
  // The menus are top-level widgets: they go with this object.
  for (QMenu* menu :
       {mnuFile, MenuItem1, mnuComm, mnuData, MenuItemG, mnuProcess, mnuWindow, mnuHelp, MenuMul})
    delete menu;
  delete mnuOption;
}

void GraphMenus::build() {
  const auto top = [](const char* name, const char* caption) {
    auto* menu = new QMenu(QString::fromUtf8(caption));
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
  };

  // File
  mnuFile = top("mnuFile", "&File");
  mnuFileOpen = item(mnuFile, "mnuFileOpen", "&Open");
  mnuFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  mnuFileSave = item(mnuFile, "mnuFileSave", "&Save");
  mnuFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  mnuFilePrintGraph = item(mnuFile, "mnuFilePrintGraph", "&Print Graph");
  mnuFilePrintGraph->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  mnuFilePrintData = item(mnuFile, "mnuFilePrintData", "Print &Data");
  mnuFileBar6 = separator(mnuFile, QStringLiteral("mnuFileBar6"));
  mnuFileExit = item(mnuFile, "mnuFileExit", "E&xit");

  // Edit: only Copy is ever shown.
  MenuItem1 = top("MenuItem(1)", "&Edit");
  const char* const editCaptions[4] = {"Cu&t", "&Copy", "&Paste", "Clear"};
  for (int i = 0; i < 4; ++i)
    MenuEditItem[i] =
        item(MenuItem1, indexed("MenuEditItem", i), QString::fromUtf8(editCaptions[i]));
  MenuEditItem[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  MenuEditItem[1]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  MenuEditItem[2]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  for (int i : {0, 2, 3}) {
    MenuEditItem[i]->setVisible(false);
    MenuEditItem[i]->setEnabled(false);
  }

  // Communications
  mnuComm = top("mnuComm", "&Communications");
  mnuCommStart_Old = item(mnuComm, "mnuCommStart_Old", "&Set Measurement Conditions");
  mnuCommStart = subMenu(mnuComm, QStringLiteral("mnuCommStart"),
                         QStringLiteral("&Set Measurement Conditions"));
  mnuCommStartLoxx_2 = item(mnuCommStart, "mnuCommStartLoxx_2", "Loxx");
  mnuCommStartMoxx_2 = item(mnuCommStart, "mnuCommStartMoxx_2", "Moxx");
  mnuCommStartWexa_2 = item(mnuCommStart, "mnuCommStartWexa_2", "Wexa");
  mnuCommStartLoxx = item(mnuComm, "mnuCommStartLoxx", "Loxx");
  mnuCommStartMoxx = item(mnuComm, "mnuCommStartMoxx", "Moxx");
  mnuCommStartWexa = item(mnuComm, "mnuCommStartWexa", "Wexa");
  menuCommBar0 = separator(mnuComm, QStringLiteral("menuCommBar0"));
  mnuLoadVesk = item(mnuComm, "mnuLoadVesk", "&Load Data from COMMUNICATION BASE");
  mnuLoadLogger = item(mnuComm, "mnuLoadLogger", "Load Data &from Logger");
  menuCommBar1 = separator(mnuComm, QStringLiteral("menuCommBar1"));
  mnuCommSelect = subMenu(mnuComm, QStringLiteral("mnuCommSelect"),
                          QStringLiteral("Select Communication Port"));
  mnuCommSelectUSB = item(mnuCommSelect, "mnuCommSelectUSB", "USB");
  mnuCommSelectUSB->setCheckable(true);
  for (int i = 0; i < 6; ++i) {
    mnuCommSelectCom[i] = item(mnuCommSelect, QStringLiteral("mnuCommSelectCom%1").arg(i + 1),
                               QStringLiteral("COM%1").arg(i + 1));
    mnuCommSelectCom[i]->setCheckable(true);
  }
  menuCommBar2 = separator(mnuComm, QStringLiteral("menuCommBar2"));
  mnuCommSetTime = item(mnuComm, "mnuCommSetTime", "Set &Time");
  mnuCommClear = item(mnuComm, "mnuCommClear", "&Clear COMMUNICATION BASE Memory");
  mnuCommClear->setEnabled(false);
  mnuCommAPS =
      subMenu(mnuComm, QStringLiteral("mnuCommAPS"), QStringLiteral("&Power Save Options"));
  mnuCommAPSOn = item(mnuCommAPS, "mnuCommAPSOn", "On");
  mnuCommAPSOff = item(mnuCommAPS, "mnuCommAPSOff", "Off");
  for (QAction* hidden :
       {mnuCommStart->menuAction(), mnuCommStartLoxx, mnuCommStartMoxx, mnuCommStartWexa})
    hidden->setVisible(false);

  // Data Tables
  mnuData = top("mnuData", "Data &Tables");
  mnuDataAllLoad = item(mnuData, "mnuDataAllLoad", "&Open All");
  mnuDataAllUnload = item(mnuData, "mnuDataAllUnload", "&Close All");
  mnuDataBar1 = separator(mnuData, QStringLiteral("mnuDataBar1"));
  for (int i = 0; i < 16; ++i) {
    mnuDataList[i] = item(mnuData, indexed("mnuDataList", i), QStringLiteral("CH%1").arg(i + 1));
    mnuDataList[i]->setCheckable(true);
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
    if (i > 30) MenuGraphYItem[i]->setVisible(false);
  }
  MenuCurMoveItem[0] =
      item(MenuCurMove, indexed("MenuCurMoveItem", 0), QStringLiteral("Cursor &A..."));
  MenuCurMoveItem[1] =
      item(MenuCurMove, indexed("MenuCurMoveItem", 1), QStringLiteral("Cursor &B..."));

  // Process Data
  mnuProcess = top("mnuProcess", "Process &Data");
  mnuProcessScale = item(mnuProcess, "mnuProcessScale", "&Scalling...");
  mnuProcessOF = item(mnuProcess, "mnuProcessOF", "OF Filter...");
  mnuProcessPower = item(mnuProcess, "mnuProcessPower", "Calculate &Power...");
  mnuProcessWh = item(mnuProcess, "mnuProcessWh", "Electric &Charges...");
  mnuProcessOperation = item(mnuProcess, "mnuProcessOperation", "Rate of &Operation...");
  mnuProcessIntegration = item(mnuProcess, "mnuProcessIntegration", "&Integration...");
  mnuProcessDewPoint = item(mnuProcess, "mnuProcessDewPoint", "Dew Point...");
  mnuProcessMove = item(mnuProcess, "mnuProcessMove", "&Order Channels...");
  mnuProcessDelete = item(mnuProcess, "mnuProcessDelete", "&Delete Channels...");
  for (QAction* hidden : {mnuProcessOF, mnuProcessWh, mnuProcessDewPoint})
    hidden->setVisible(false);

  // Option: a top entry without a menu, hidden and without an action.
  mnuOption = new QAction(QStringLiteral("Option..."), nullptr);
  mnuOption->setObjectName(QStringLiteral("mnuOption"));
  mnuOption->setVisible(false);

  // Window
  mnuWindow = top("mnuWindow", "&Window");
  mnuWindowCascade = item(mnuWindow, "mnuWindowCascade", "&Cascade");
  mnuWindowTileHorizontal = item(mnuWindow, "mnuWindowTileHorizontal", "Tile &Horizontally");
  mnuWindowTileVertical = item(mnuWindow, "mnuWindowTileVertical", "Tile &Vertically");
  mnuWindowArrangeIcons = item(mnuWindow, "mnuWindowArrangeIcons", "&Arrange Icons");

  // Help
  mnuHelp = top("mnuHelp", "&Help");
  mnuHelpContents = item(mnuHelp, "mnuHelpContents", "&Contents...");
  mnuHelpBar1 = separator(mnuHelp, QStringLiteral("mnuHelpBar1"));
  mnuHelpAbout = item(mnuHelp, "mnuHelpAbout", "&About...");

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
  for (int i = 0; i < 5; ++i) {
    MenuMulBuff[i] = item(MenuMul, indexed("MenuMulBuff", i), QString());
    MenuMulBuff[i]->setVisible(false);
  }
  MenuMulAddBuff = item(MenuMul, "MenuMulAddBuff", "");
  refreshScaleMemoryItems();
}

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

void GraphMenus::locked(const std::function<void()>& command) {
  setAllGraphMenuEnabled(false);
  // The lock is released however the command ends.
  struct Unlock {
    GraphMenus* menus;
    ~Unlock() { menus->setAllGraphMenuEnabled(true); }
  } unlock{this};
  if (command) command();
}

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
  GraphCore& core = w_.core();

  // File
  connect(mnuFile, &QMenu::aboutToShow, this, [this] {
    if (commands.mnuFile_Click) commands.mnuFile_Click();
    mirrorFileMenu();
    w_.readoutGrid().endCommentEdit();
  });
  on(mnuFileOpen, [this] { locked(commands.mnuFileOpenSub); });
  on(mnuFileSave, [this] { locked(commands.mnuFileSaveSub); });
  on(mnuFilePrintGraph, [this] { locked(w_.onPrintGraph); });
  on(mnuFilePrintData, [this] { locked(commands.mnuFilePrintData_Click); });
  on(mnuFileExit, [this] {
    if (commands.mnuFileExit_Click) commands.mnuFileExit_Click();
  });

  // Edit
  on(MenuEditItem[1], [this] { w_.copyGraphToClipboard(); });

  // Communications
  connect(mnuComm, &QMenu::aboutToShow, this, [this] { syncCommMenu(); });
  const auto start = [this] { locked(commands.mnuCommStartSub); };
  const auto moxx = [this] { locked(commands.mnuCommStartMoxxSub); };
  const auto wexa = [this] { locked(commands.mnuCommStartWexaSub); };
  on(mnuCommStart_Old, start);
  on(mnuCommStartLoxx, start);
  on(mnuCommStartLoxx_2, start);
  on(mnuCommStartMoxx, moxx);
  on(mnuCommStartMoxx_2, moxx);
  on(mnuCommStartWexa, wexa);
  on(mnuCommStartWexa_2, wexa);
  on(mnuLoadVesk, [this] { locked(commands.mnuLoadVeskSub); });
  on(mnuLoadLogger, [this] { locked(commands.mnuLoadLoggerSub); });
  const auto port = [this](int16_t p) {
    if (commands.mnuCommSelect_Click) commands.mnuCommSelect_Click(p);
    syncPortChecks();
  };
  on(mnuCommSelectUSB, [port] { port(CommPortUsb); });
  for (int i = 0; i < 6; ++i) on(mnuCommSelectCom[i], [port, i] { port(static_cast<int16_t>(i)); });
  on(mnuCommSetTime, [this] { locked(commands.mnuCommSetTimeSub); });
  on(mnuCommClear, [this] { locked(commands.mnuCommClearSub); });
  on(mnuCommAPSOn, [this] { locked(commands.APSOn); });
  on(mnuCommAPSOff, [this] { locked(commands.APSOff); });

  // Data Tables
  connect(mnuData, &QMenu::aboutToShow, this, [this] {
    if (commands.mnuData_Click) commands.mnuData_Click();
    syncDataMenu();
  });
  on(mnuDataAllLoad, [this] { locked(commands.mnuDataAllLoadSub); });
  on(mnuDataAllUnload, [this] { locked(commands.mnuDataAllUnloadSub); });
  for (int i = 0; i < 16; ++i) {
    on(mnuDataList[i], [this, i] {
      if (commands.mnuDataList_Click) commands.mnuDataList_Click(static_cast<int16_t>(i));
      syncDataMenu();
    });
  }

  // Graph
  connect(MenuItemG, &QMenu::aboutToShow, this, [this] { setYItemEnabled(); });
  for (int i = 0; i < 13; ++i) on(MenuGraphItem[i], [this, i] { MenuGraphItem_Click(i); });
  on(MenuGraphTimeItem0[0], [&core] { core.autosetTAxis(); });
  on(MenuGraphTimeItem0[1], [&core] { core.zoomCursorAB(); });
  for (int i = 0; i < 17; ++i)
    on(MenuGraphTimeItem[i], [this, i] { MenuGraphTimeItem_Click(static_cast<int16_t>(i)); });
  on(MenuGraphYItem0[0], [&core] {
    core.autosetYAxis();
    core.pushUndo();
  });
  on(MenuGraphYItem0[1], [this, &core] {
    showDispRangeDialog(w_);
    core.pushUndo();
  });
  for (int i = 0; i < 34; ++i) {
    on(MenuGraphYItem[i], [this, i] {
      int16_t index = static_cast<int16_t>(i);
      MenuGraphYItem_Click(index);
    });
  }
  for (int i = 0; i < 2; ++i) on(MenuCurMoveItem[i], [this, i] { moveCursorByDialog(w_, i); });

  // Process Data
  const auto processing = [this](int which) {
    locked([this, which] {
      if (commands.processingWindow) commands.processingWindow(which);
    });
  };
  on(mnuProcessScale, [processing] { processing(int(ProcessingWindow::Scale)); });
  on(mnuProcessOF, [processing] { processing(int(ProcessingWindow::OFFilter)); });
  on(mnuProcessPower, [processing] { processing(int(ProcessingWindow::Power3P)); });
  on(mnuProcessWh, [processing] { processing(int(ProcessingWindow::Wh)); });
  on(mnuProcessOperation, [processing] { processing(int(ProcessingWindow::Ope)); });
  on(mnuProcessIntegration, [this] {
    if (commands.processingWindowOnly) commands.processingWindowOnly(int(ProcessingWindow::Intg));
  });
  on(mnuProcessDewPoint, [this] {
    locked([this] {
      if (commands.processingWindowOnly)
        commands.processingWindowOnly(int(ProcessingWindow::DewPoint));
    });
  });
  on(mnuProcessMove, [this] { locked(commands.mnuProcessMove_Click); });
  on(mnuProcessDelete, [this] { locked(commands.mnuProcessDeleteSub); });

  // Window
  connect(mnuWindow, &QMenu::aboutToShow, this, [this] {
    if (commands.listChildWindows) commands.listChildWindows(mnuWindow);
  });
  const auto arrange = [this](int how) {
    if (commands.mnuWindowArrange) commands.mnuWindowArrange(how);
  };
  on(mnuWindowCascade, [arrange] { arrange(0); });
  on(mnuWindowTileHorizontal, [arrange] { arrange(1); });
  on(mnuWindowTileVertical, [arrange] { arrange(2); });
  on(mnuWindowArrangeIcons, [arrange] { arrange(3); });

  // Help
  on(mnuHelpContents, [this] {
    if (commands.helpDefaultTopic) commands.helpDefaultTopic();
  });
  on(mnuHelpAbout, [this] {
    if (commands.mnuHelpAboutSub) commands.mnuHelpAboutSub();
  });

  // The plot's context menu.
  for (int i = 0; i < 4; ++i) {
    on(MenuMulTimeItem[i], [this, i] { MenuMulTimeItem_Click(static_cast<int16_t>(i)); });
    on(MenuMulYItem[i], [this, i] { MenuMulYItem_Click(static_cast<int16_t>(i)); });
  }
  on(MenuMulItem[2], [this] { MenuGraphItem_Click(1); });
  on(MenuMulItem[3], [&core] { core.popUndo(); });
  for (int i = 0; i < 5; ++i)
    on(MenuMulBuff[i], [&core, i] { core.recallScaleMemory(static_cast<int16_t>(i)); });
  on(MenuMulAddBuff, [this, &core] {
    core.storeScaleMemory();
    refreshScaleMemoryItems();
  });
}

void GraphMenus::MenuGraphItem_Click(int index) {
  w_.readoutGrid().endCommentEdit();
  GraphCore& core = w_.core();
  switch (index) {
    case 0:
      locked([&core] { core.autosetTYAxis(); });
      break;
    case 1: {
      const ClassSelect& s = w_.selection();
      if (s.Visible() != 0) core.zoomSelection(s.Left(), s.Top(), s.Width(), s.Height());
      break;
    }
    case 4:
      core.popUndo();
      break;
    case 6:
      showChSetDialog(w_);
      QCoreApplication::processEvents();
      core.chSetJob(0);
      core.gamenRefreshJob();
      break;
    case 8:
      locked([this, &core] {
        showGraphMoveDialog(w_);
        core.gamenRefreshJob();
      });
      break;
    case 11:
      showGridSizeDialog(w_);
      QCoreApplication::processEvents();
      refreshYItemChecks();
      core.gamenRefreshJob();
      break;
    case 12:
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
  v.BaseTimeScale = static_cast<float>(60.0 / s);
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
    v.BaseYScale = static_cast<float>(static_cast<double>(v.GridSize) * 60.0 / valueLadder(index));
    core.resetYZoom();
    v.YScale = v.YZoom * v.BaseYScale;
    core.calcYRange();
    core.setVScrollRange();
    core.gamenRefreshJob();
    for (int i = 0; i < 34; ++i) MenuGraphYItem[i]->setChecked(i == index);
  }
  core.pushUndo();
}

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
  const GraphView& v = w_.core().view;
  float m = v.YMaxGraph - v.YMinGraph;
  if (v.YMaxGraph > m) m = v.YMaxGraph;
  if (std::fabs(v.YMinGraph) > m) m = std::fabs(v.YMinGraph);
  int n = 0;
  if (m > 100000.0f)
    n = 12;
  else if (m > 10000.0f)
    n = 9;
  else if (m > 1000.0f)
    n = 6;
  else if (m > 100.0f)
    n = 3;
  for (int i = 0; i < 34; ++i) MenuGraphYItem[i]->setEnabled(i >= n);
}

void GraphMenus::syncCommMenu() {
  MainMenus* m = commands.mainMenus ? commands.mainMenus() : nullptr;
  if (!m) return;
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
  if (m->mnuCommSelectUSB) mnuCommSelectUSB->setChecked(m->mnuCommSelectUSB->isChecked());
  for (int i = 0; i < 6; ++i)
    if (m->mnuCommSelectCom[i])
      mnuCommSelectCom[i]->setChecked(m->mnuCommSelectCom[i]->isChecked());
  copyEnabled(menuCommBar2, m->menuCommBar2);
  copyEnabled(mnuCommClear, m->mnuCommClear);
}

void GraphMenus::syncPortChecks() {
  MainMenus* m = commands.mainMenus ? commands.mainMenus() : nullptr;
  if (!m) return;
  for (int i = 0; i < 6; ++i)
    if (m->mnuCommSelectCom[i])
      mnuCommSelectCom[i]->setChecked(m->mnuCommSelectCom[i]->isChecked());
  if (m->mnuCommSelectUSB) mnuCommSelectUSB->setChecked(m->mnuCommSelectUSB->isChecked());
}

void GraphMenus::mirrorFileMenu() {
  MainMenus* m = commands.mainMenus ? commands.mainMenus() : nullptr;
  if (m) {
    if (m->mnuFileOpen) mnuFileOpen->setEnabled(m->mnuFileOpen->isEnabled());
    if (m->mnuFileSave) mnuFileSave->setEnabled(m->mnuFileSave->isEnabled());
  }
  mnuFilePrintGraph->setEnabled(true);
  if (m) {
    if (m->mnuFilePrintData) mnuFilePrintData->setEnabled(m->mnuFilePrintData->isEnabled());
    if (m->mnuFileExit) mnuFileExit->setEnabled(m->mnuFileExit->isEnabled());
  }
}

void GraphMenus::syncDataMenu() {
  MainMenus* m = commands.mainMenus ? commands.mainMenus() : nullptr;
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
    MenuMulBuff[i]->setText(core.ScaleMemoryCaption[static_cast<size_t>(i)]);
    MenuMulBuff[i]->setVisible(core.ScaleMemoryShown[static_cast<size_t>(i)]);
  }
  MenuMulAddBuff->setText(core.scaleMemoryAddCaption());
}

void GraphMenus::setGridChecked(bool checked) { MenuGraphItem[12]->setChecked(checked); }

void GraphMenus::refreshYItemChecks() {
  GraphView& v = w_.core().view;
  getYGridStep(v);
  const int step = static_cast<int>(v.YGridStepNo);
  for (int i = 0; i < 34; ++i) MenuGraphYItem[i]->setChecked(i == step);
}

void GraphMenus::clearTimeItemChecks() {
  for (QAction* a : MenuGraphTimeItem) a->setChecked(false);
}

void GraphMenus::setTimeZoomChecks(int16_t n) {
  for (int i = 0; i < 4; ++i) MenuMulTimeItem[i]->setChecked(i == n);
}

void GraphMenus::setYZoomChecks(int16_t n) {
  for (int i = 0; i < 4; ++i) MenuMulYItem[i]->setChecked(i == n);
}
