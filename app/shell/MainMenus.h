#pragma once
// The main window's menu bar: every entry as a QAction (or a QMenu for the
// entries that open a submenu), named as the window definition names it.
#include <array>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

struct MainMenus {
  // File
  QMenu* mnuFile = nullptr;
  QAction* mnuFileOpen = nullptr;
  QAction* mnuFileSave = nullptr;
  QAction* mnuFileSaveAs = nullptr;
  QAction* mnuFileSaveAll = nullptr;
  QAction* mnuFilePrintGraph = nullptr;
  QAction* mnuFilePrintData = nullptr;
  QAction* mnuFilePageSetup = nullptr;
  QAction* mnuFilePrintPreview = nullptr;
  QAction* mnuFilePrint = nullptr;
  QAction* mnuFileBar4 = nullptr;
  QAction* mnuFileBar6 = nullptr;
  std::array<QAction*, 4> mnuFileMRU{};
  QAction* mnuFileExit = nullptr;
  // Edit (disabled for good)
  QMenu* mnuEdit = nullptr;
  QAction* mnuEditUndo = nullptr;
  QAction* mnuEditCut = nullptr;
  QAction* mnuEditCopy = nullptr;
  // Communications
  QMenu* mnuComm = nullptr;
  QMenu* mnuCommStart = nullptr;
  QAction* mnuCommStartLoxx_2 = nullptr;
  QAction* mnuCommStartMoxx_2 = nullptr;
  QAction* mnuCommStartWexa_2 = nullptr;
  QAction* mnuCommStartLoxx = nullptr;
  QAction* mnuCommStartMoxx = nullptr;
  QAction* mnuCommStartWexa = nullptr;
  QAction* menuCommBar0 = nullptr;
  QAction* mnuCommStart_Old = nullptr;
  QAction* mnuLoadVesk = nullptr;
  QAction* mnuLoadLogger = nullptr;
  QAction* menuCommBar1 = nullptr;
  QMenu* mnuCommSelect = nullptr;
  QAction* mnuCommSelectUSB = nullptr;
  std::array<QAction*, 6> mnuCommSelectCom{};  // COM1..COM6
  QAction* menuCommBar2 = nullptr;
  QAction* mnuCommSetTime = nullptr;
  QAction* mnuCommClear = nullptr;
  QMenu* mnuCommAPS = nullptr;
  QAction* mnuCommAPSOn = nullptr;
  QAction* mnuCommAPSOff = nullptr;
  QAction* mnuCommSetComment = nullptr;
  // Data Tables
  QMenu* mnuData = nullptr;
  QAction* mnuDataAllLoad = nullptr;
  QAction* mnuDataAllUnload = nullptr;
  QAction* mnuDataBar1 = nullptr;
  std::array<QAction*, 16> mnuDataList{};
  QAction* mnuDataBar2 = nullptr;
  QMenu* mnuDataColor = nullptr;
  std::array<QAction*, 3> mnuDataColorMethod{};
  // Graph
  QMenu* mnuGraph = nullptr;
  QAction* mnuGraphDisp = nullptr;
  // Process Data
  QMenu* mnuProcess = nullptr;
  QAction* mnuProcessScale = nullptr;
  QAction* mnuProcessOF = nullptr;
  QAction* mnuProcessPower = nullptr;
  QAction* mnuProcessWh = nullptr;
  QAction* mnuProcessOperation = nullptr;
  QAction* mnuProcessIntegration = nullptr;
  QAction* mnuProcessDewPoint = nullptr;
  QAction* mnuProcessMove = nullptr;
  QAction* mnuProcessDelete = nullptr;
  // Option (a top-level entry without submenu)
  QAction* mnuOption = nullptr;
  // Window
  QMenu* mnuWindow = nullptr;
  QAction* mnuWindowCascade = nullptr;
  QAction* mnuWindowTileHorizontal = nullptr;
  QAction* mnuWindowTileVertical = nullptr;
  QAction* mnuWindowArrangeIcons = nullptr;
  // Help
  QMenu* mnuHelp = nullptr;
  QAction* mnuHelpContents = nullptr;
  QAction* mnuHelpBar1 = nullptr;
  QAction* mnuHelpAbout = nullptr;
  // Test (hidden and disabled)
  QMenu* mnuTest = nullptr;
  QAction* mnuCommTest = nullptr;
  QAction* mnuTestAskStopDate = nullptr;
  QAction* mnuTestBar2 = nullptr;
  QAction* mnuTestDebugSet = nullptr;
  QAction* mnuClearAllCh = nullptr;

  // The seven top menus that the bracket of long commands disables.
  std::array<QMenu*, 7> bracketMenus() const {
    return {mnuFile, mnuComm, mnuData, mnuGraph, mnuHelp, mnuWindow, mnuProcess};
  }
};

// Builds the menu tree into the bar as the window definition gives it:
// captions, shortcuts, and the entries that the definition hides or disables.
MainMenus buildMainMenus(QMenuBar* bar);

// Sets the English captions of the shown entries and hides the over-range
// correction and electricity-charge entries.
void setMenuCaptions(MainMenus& menus);

// Hides the seven entries that the start-up takes out of this build.
void hideStartupEntries(MainMenus& menus);

// The action of a top menu (its entry on the bar).
QAction* topEntry(QMenu* menu);
