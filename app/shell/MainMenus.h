#pragma once
// The main window's menu bar: every entry as a QAction (or a QMenu for the
// entries that open a submenu), named as the window definition names it.
// One description (mainMenuEntries) gives the entries, their captions, marks
// and the commands they run; the main window builds its bar from it and the
// graph window its copy of the shared menus.
#include <array>
#include <cstdint>
#include <functional>
#include <span>

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class frmMain;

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

// The command an entry runs on the main window, without the bracket of long
// commands (the entry's marks say who brackets it).
enum class MainCommand : uint8_t {
  None,
  FileOpen,
  FileSave,
  FilePrintData,
  FilePageSetup,
  FilePrint,
  FileExit,
  CommStart,
  CommStartMoxx,
  CommStartWexa,
  LoadVesk,
  LoadLogger,
  CommSelect,  // the argument is the port: 0..5 COM1..COM6, 100 USB
  CommSetTime,
  CommClear,
  APSOn,
  APSOff,
  DataAllLoad,
  DataAllUnload,
  DataList,         // the argument is the channel slot
  DataColorMethod,  // the argument is the method
  GraphDisp,
  // A processing window (the argument, ProcessingWindow) with the registered
  // settings read before and written after it.
  Processing,
  ProcessingOnly,  // a processing window on its own
  ProcessMove,
  ProcessDelete,
  Option,
  WindowArrange,  // the argument: 0 cascade, 1 tile horizontally, 2 vertically, 3 icons
  HelpContents,
  HelpTopic,
  HelpAbout,
  CommTest,
  TestAskStopDate,
  TestDebugSet,
  ClearAllCh,
};

// One entry of the main menu description. A Menu entry opens a submenu (or a
// top menu) that the next End closes; a Row is `count` items whose name and
// caption take the number of the item (name from `first`, caption from 1) and
// whose command takes its index as the argument.
struct MainMenuEntry {
  enum Kind : uint8_t { Menu, End, Item, Bar, Row, BarItem };
  enum Flag : uint16_t {
    Checkable = 1 << 0,
    GraphCheckable = 1 << 1,  // checkable in the graph window's copy only
    Hidden = 1 << 2,          // hidden in the main window from the start
    Disabled = 1 << 3,        // disabled in the main window from the start
    CaptionHidden = 1 << 4,   // hidden when the captions are set
    StartupHidden = 1 << 5,   // hidden by the start-up
    GraphHidden = 1 << 6,
    GraphDisabled = 1 << 7,
    MainOnly = 1 << 8,      // not in the graph window's copy
    MainBracket = 1 << 9,   // the main window runs it in the bracket of long commands
    GraphLock = 1 << 10,    // the graph window runs it under its menu lock
    GraphBracket = 1 << 11  // the graph window also opens the main window's bracket
  };
  static constexpr uint16_t Long = MainBracket | GraphLock;

  Kind kind = Item;
  const char* name = nullptr;
  const char* defined = nullptr;       // the caption the entry is built with
  const char* caption = nullptr;       // the English caption setMenuCaptions gives
  const char* graphCaption = nullptr;  // the copy's caption where it differs
  char ctrl = 0;                       // Ctrl+letter shortcut
  uint16_t flags = 0;
  MainCommand command = MainCommand::None;
  int arg = 0;
  MainCommand graphCommand = MainCommand::None;  // the copy's command where it differs
  int count = 0;
  int first = 0;
  QMenu* MainMenus::*menu = nullptr;
  QAction* MainMenus::*action = nullptr;
  std::span<QAction*> (*row)(MainMenus&) = nullptr;
};

// The main menu bar's description, in its order.
std::span<const MainMenuEntry> mainMenuEntries();

enum class MenuSide { Main, GraphCopy };

// Builds the entries of the description into m: the main window's into the
// bar, the graph window's copy (bar nullptr) as top menus of their own,
// without the main-only entries.
void buildMenuEntries(MainMenus& m, QMenuBar* bar, MenuSide side);

// Calls visit for every action of the description built into m, with the
// argument its command takes.
void forEachMenuEntry(MainMenus& m,
                      const std::function<void(const MainMenuEntry&, QAction*, int)>& visit);

// Runs a command on the main window (nullptr when there is none: only the
// commands that need no main window run then), bracketed when asked.
void runMainMenuCommand(frmMain* main, MainCommand command, int arg, bool bracketed);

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
