#include "app/shell/MainMenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

QMenu* topMenu(QMenuBar* bar, const char* name, const QString& caption = QString()) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(QString::fromLatin1(name));
  menu->menuAction()->setObjectName(QString::fromLatin1(name));
  return menu;
}

QMenu* subMenu(QMenu* parent, const char* name, const QString& caption = QString()) {
  QMenu* menu = parent->addMenu(caption);
  menu->setObjectName(QString::fromLatin1(name));
  menu->menuAction()->setObjectName(QString::fromLatin1(name));
  return menu;
}

QAction* item(QMenu* menu, const QString& name, const QString& caption = QString()) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  return action;
}

QAction* item(QMenu* menu, const char* name, const QString& caption = QString()) {
  return item(menu, QString::fromLatin1(name), caption);
}

QAction* separator(QMenu* menu, const char* name) {
  QAction* action = menu->addSeparator();
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

QString indexed(const char* name, int index) {
  return QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(index);
}

}  // namespace

QAction* topEntry(QMenu* menu) { return menu ? menu->menuAction() : nullptr; }

MainMenus buildMainMenus(QMenuBar* bar) {
  MainMenus m;

  // File
  m.mnuFile = topMenu(bar, "mnuFile");
  m.mnuFileOpen = item(m.mnuFile, "mnuFileOpen");
  m.mnuFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  m.mnuFileSave = item(m.mnuFile, "mnuFileSave");
  m.mnuFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  m.mnuFileSaveAs = item(m.mnuFile, "mnuFileSaveAs", QStringLiteral("Save &As..."));
  m.mnuFileSaveAll = item(m.mnuFile, "mnuFileSaveAll", QStringLiteral("Save A&ll"));
  m.mnuFilePrintGraph = item(m.mnuFile, "mnuFilePrintGraph");
  m.mnuFilePrintGraph->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  m.mnuFilePrintGraph->setEnabled(false);
  m.mnuFilePrintData = item(m.mnuFile, "mnuFilePrintData");
  m.mnuFilePageSetup = item(m.mnuFile, "mnuFilePageSetup", QStringLiteral("Page Set&up..."));
  m.mnuFilePrintPreview = item(m.mnuFile, "mnuFilePrintPreview", QStringLiteral("Print Pre&view"));
  m.mnuFilePrint = item(m.mnuFile, "mnuFilePrint", QStringLiteral("&Print..."));
  m.mnuFileBar4 = separator(m.mnuFile, "mnuFileBar4");
  for (int i = 0; i < 4; ++i) {
    m.mnuFileMRU[i] = item(m.mnuFile, indexed("mnuFileMRU", i));
  }
  m.mnuFileBar6 = separator(m.mnuFile, "mnuFileBar6");
  m.mnuFileExit = item(m.mnuFile, "mnuFileExit");
  for (QAction* hidden : {m.mnuFileSaveAs, m.mnuFileSaveAll, m.mnuFilePageSetup,
                          m.mnuFilePrintPreview, m.mnuFilePrint, m.mnuFileBar6}) {
    hidden->setVisible(false);
  }
  for (QAction* mru : m.mnuFileMRU) mru->setVisible(false);

  // Edit: disabled by the definition and never enabled.
  m.mnuEdit = topMenu(bar, "mnuEdit", QStringLiteral("Edit"));
  m.mnuEditUndo = item(m.mnuEdit, "mnuEditUndo", QStringLiteral("&Undo"));
  m.mnuEditCut = item(m.mnuEdit, "mnuEditCut", QStringLiteral("Cu&t"));
  m.mnuEditCopy = item(m.mnuEdit, "mnuEditCopy", QStringLiteral("Copy"));
  m.mnuEdit->menuAction()->setEnabled(false);

  // Communications
  m.mnuComm = topMenu(bar, "mnuComm");
  m.mnuCommStart = subMenu(m.mnuComm, "mnuCommStart");
  m.mnuCommStartLoxx_2 = item(m.mnuCommStart, "mnuCommStartLoxx_2", QStringLiteral("Loxx"));
  m.mnuCommStartMoxx_2 = item(m.mnuCommStart, "mnuCommStartMoxx_2", QStringLiteral("Moxx"));
  m.mnuCommStartWexa_2 = item(m.mnuCommStart, "mnuCommStartWexa_2", QStringLiteral("Wexa"));
  m.mnuCommStartLoxx = item(m.mnuComm, "mnuCommStartLoxx", QStringLiteral("Loxx"));
  m.mnuCommStartMoxx = item(m.mnuComm, "mnuCommStartMoxx", QStringLiteral("Moxx"));
  m.mnuCommStartWexa = item(m.mnuComm, "mnuCommStartWexa", QStringLiteral("Wexa"));
  m.menuCommBar0 = separator(m.mnuComm, "menuCommBar0");
  m.mnuCommStart_Old = item(m.mnuComm, "mnuCommStart_Old");
  m.mnuLoadVesk = item(m.mnuComm, "mnuLoadVesk");
  m.mnuLoadLogger = item(m.mnuComm, "mnuLoadLogger");
  m.menuCommBar1 = separator(m.mnuComm, "menuCommBar1");
  m.mnuCommSelect = subMenu(m.mnuComm, "mnuCommSelect");
  m.mnuCommSelectUSB = item(m.mnuCommSelect, "mnuCommSelectUSB", QStringLiteral("USB"));
  m.mnuCommSelectUSB->setCheckable(true);
  for (int i = 0; i < 6; ++i) {
    m.mnuCommSelectCom[i] = item(m.mnuCommSelect, QStringLiteral("mnuCommSelectCom%1").arg(i + 1),
                                 QStringLiteral("COM%1").arg(i + 1));
    m.mnuCommSelectCom[i]->setCheckable(true);
  }
  m.menuCommBar2 = separator(m.mnuComm, "menuCommBar2");
  m.mnuCommSetTime = item(m.mnuComm, "mnuCommSetTime");
  m.mnuCommClear = item(m.mnuComm, "mnuCommClear");
  m.mnuCommAPS = subMenu(m.mnuComm, "mnuCommAPS");
  m.mnuCommAPSOn = item(m.mnuCommAPS, "mnuCommAPSOn");
  m.mnuCommAPSOff = item(m.mnuCommAPS, "mnuCommAPSOff");
  m.mnuCommSetComment = item(m.mnuComm, "mnuCommSetComment", QStringLiteral("Set Co&mment..."));
  m.mnuCommSetComment->setVisible(false);
  m.mnuCommSetComment->setEnabled(false);

  // Data Tables
  m.mnuData = topMenu(bar, "mnuData");
  m.mnuDataAllLoad = item(m.mnuData, "mnuDataAllLoad");
  m.mnuDataAllUnload = item(m.mnuData, "mnuDataAllUnload");
  m.mnuDataBar1 = separator(m.mnuData, "mnuDataBar1");
  for (int i = 0; i < 16; ++i) {
    m.mnuDataList[i] =
        item(m.mnuData, indexed("mnuDataList", i), QStringLiteral("CH%1").arg(i + 1));
  }
  m.mnuDataBar2 = separator(m.mnuData, "mnuDataBar2");
  m.mnuDataColor = subMenu(m.mnuData, "mnuDataColor", QStringLiteral("Co&lour"));
  const QString methods[3] = {QStringLiteral("None"), QStringLiteral("Text Colour"),
                              QStringLiteral("Cell Colour")};
  for (int i = 0; i < 3; ++i) {
    m.mnuDataColorMethod[i] = item(m.mnuDataColor, indexed("mnuDataColorMethod", i), methods[i]);
  }
  m.mnuDataBar2->setVisible(false);
  m.mnuDataColor->menuAction()->setVisible(false);

  // Graph
  m.mnuGraph = topMenu(bar, "mnuGraph");
  m.mnuGraphDisp = item(m.mnuGraph, "mnuGraphDisp", QStringLiteral("Open"));

  // Process Data
  m.mnuProcess = topMenu(bar, "mnuProcess");
  m.mnuProcessScale = item(m.mnuProcess, "mnuProcessScale");
  m.mnuProcessOF = item(m.mnuProcess, "mnuProcessOF", QStringLiteral("&Over-range Correction..."));
  m.mnuProcessPower = item(m.mnuProcess, "mnuProcessPower");
  m.mnuProcessWh = item(m.mnuProcess, "mnuProcessWh");
  m.mnuProcessOperation = item(m.mnuProcess, "mnuProcessOperation");
  m.mnuProcessIntegration = item(m.mnuProcess, "mnuProcessIntegration");
  m.mnuProcessDewPoint = item(m.mnuProcess, "mnuProcessDewPoint", QStringLiteral("Dew &Point..."));
  m.mnuProcessMove = item(m.mnuProcess, "mnuProcessMove");
  m.mnuProcessDelete = item(m.mnuProcess, "mnuProcessDelete");

  // Option: an entry of the bar itself.
  m.mnuOption = bar->addAction(QStringLiteral("Option..."));
  m.mnuOption->setObjectName(QStringLiteral("mnuOption"));

  // Window
  m.mnuWindow = topMenu(bar, "mnuWindow");
  m.mnuWindowCascade = item(m.mnuWindow, "mnuWindowCascade");
  m.mnuWindowTileHorizontal = item(m.mnuWindow, "mnuWindowTileHorizontal");
  m.mnuWindowTileVertical = item(m.mnuWindow, "mnuWindowTileVertical");
  m.mnuWindowArrangeIcons = item(m.mnuWindow, "mnuWindowArrangeIcons");

  // Help
  m.mnuHelp = topMenu(bar, "mnuHelp");
  m.mnuHelpContents = item(m.mnuHelp, "mnuHelpContents");
  m.mnuHelpBar1 = separator(m.mnuHelp, "mnuHelpBar1");
  m.mnuHelpAbout = item(m.mnuHelp, "mnuHelpAbout");

  // Test: hidden and disabled by the definition.
  m.mnuTest = topMenu(bar, "mnuTest", QStringLiteral("Test"));
  m.mnuCommTest = item(m.mnuTest, "mnuCommTest", QStringLiteral("Communication Test"));
  m.mnuTestAskStopDate = item(m.mnuTest, "mnuTestAskStopDate", QStringLiteral("Stop Date..."));
  m.mnuTestBar2 = separator(m.mnuTest, "mnuTestBar2");
  m.mnuTestDebugSet = item(m.mnuTest, "mnuTestDebugSet", QStringLiteral("Debug Set"));
  m.mnuClearAllCh = item(m.mnuTest, "mnuClearAllCh", QStringLiteral("Clear All Channels"));
  m.mnuTest->menuAction()->setVisible(false);
  m.mnuTest->menuAction()->setEnabled(false);

  return m;
}

void setMenuCaptions(MainMenus& m) {
  const auto caption = [](QObject* entry, const char* text) {
    const QString t = QString::fromUtf8(text);
    if (auto* menu = qobject_cast<QMenu*>(entry)) {
      menu->setTitle(t);
    } else if (auto* action = qobject_cast<QAction*>(entry)) {
      action->setText(t);
    }
  };
  caption(m.mnuFile, "&File");
  caption(m.mnuFileOpen, "&Open");
  caption(m.mnuFileSave, "&Save");
  caption(m.mnuFilePrintGraph, "&Print Graph");
  caption(m.mnuFilePrintData, "Print &Data");
  caption(m.mnuFileExit, "E&xit");

  caption(m.mnuComm, "&Communications");
  caption(m.mnuCommStart, "&Set Measurement Conditions");
  caption(m.mnuCommStart_Old, "&Set Measurement Conditions");
  caption(m.mnuLoadVesk, "&Load Data from COMMUNICATION BASE");
  caption(m.mnuLoadLogger, "Load Data &from Logger");
  caption(m.mnuCommSelect, "Select Communication Port");
  caption(m.mnuCommSelectCom[0], "COM1");
  caption(m.mnuCommSelectCom[1], "COM2");
  caption(m.mnuCommSetTime, "Set &Time");
  caption(m.mnuCommClear, "&Clear COMMUNICATION BASE Memory");
  caption(m.mnuCommAPS, "&Power Save Options");
  caption(m.mnuCommAPSOn, "On");
  caption(m.mnuCommAPSOff, "Off");

  caption(m.mnuData, "Data &Tables");
  caption(m.mnuDataAllLoad, "&Open All");
  caption(m.mnuDataAllUnload, "&Close All");

  caption(m.mnuGraph, "&Graph");

  caption(m.mnuProcess, "Process &Data");
  caption(m.mnuProcessScale, "&Scalling...");
  caption(m.mnuProcessPower, "Calculate &Power...");
  caption(m.mnuProcessWh, "Electric &Charges...");
  caption(m.mnuProcessOperation, "Rate of &Operation...");
  caption(m.mnuProcessIntegration, "&Integration...");
  caption(m.mnuProcessMove, "&Order Channels...");
  caption(m.mnuProcessDelete, "&Delete Channels...");
  // This build does not offer the over-range correction and the
  // electricity charge.
  m.mnuProcessWh->setVisible(false);
  m.mnuProcessOF->setVisible(false);

  caption(m.mnuOption, "Option...");

  caption(m.mnuWindow, "&Window");
  caption(m.mnuWindowCascade, "&Cascade");
  caption(m.mnuWindowTileHorizontal, "Tile &Horizontally");
  caption(m.mnuWindowTileVertical, "Tile &Vertically");
  caption(m.mnuWindowArrangeIcons, "&Arrange Icons");

  caption(m.mnuHelp, "&Help");
  caption(m.mnuHelpContents, "&Contents...");
  caption(m.mnuHelpAbout, "&About...");
}

void hideStartupEntries(MainMenus& m) {
  m.mnuCommStart->menuAction()->setVisible(false);
  m.mnuCommStartLoxx->setVisible(false);
  m.mnuCommStartMoxx->setVisible(false);
  m.mnuCommStartWexa->setVisible(false);
  m.menuCommBar0->setVisible(false);
  m.mnuProcessDewPoint->setVisible(false);
  m.mnuOption->setVisible(false);
}
