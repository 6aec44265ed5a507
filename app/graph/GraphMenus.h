#pragma once
// The graph window's menus: its menu bar (the copy of the main window's File,
// Communications, Data Tables, Process Data, Window and Help menus around its
// own Edit and Graph menus) and the plot's context menu MenuMul, every entry
// a QAction named as the window definition names it. The main window shows
// this bar in place of its own while the graph window is the active child.
// The copied items forward to the main window's command procedures through
// GraphMainCommands; the graph's own items drive the view operations.
#include <QObject>

#include <array>
#include <cstdint>
#include <functional>

#include "app/graph/GraphLayers.h"

class FormGraph;
class QAction;
class QMenu;
struct MainMenus;

// The main window's procedures that the copied items run. Each is bound to
// the main window of the program when it runs (nothing when there is none);
// tests replace them with recorders.
struct GraphMainCommands {
  std::function<void()> mnuFile_Click;
  std::function<void()> mnuFileOpenSub;
  std::function<void()> mnuFileSaveSub;
  std::function<void()> mnuFilePrintData_Click;
  std::function<void()> mnuFileExit_Click;
  std::function<void()> mnuCommStartSub;
  std::function<void()> mnuCommStartMoxxSub;
  std::function<void()> mnuCommStartWexaSub;
  std::function<void()> mnuLoadVeskSub;
  std::function<void()> mnuLoadLoggerSub;
  std::function<void(int16_t)> mnuCommSelect_Click;  // 0..5 COM1..COM6, 100 USB
  std::function<void()> mnuCommSetTimeSub;
  std::function<void()> mnuCommClearSub;
  std::function<void()> APSOn;
  std::function<void()> APSOff;
  std::function<void()> mnuData_Click;
  std::function<void()> mnuDataAllLoadSub;
  std::function<void()> mnuDataAllUnloadSub;
  std::function<void(int16_t)> mnuDataList_Click;
  // A processing window with the registered settings read before and
  // written after it (ProcessingWindow numbers).
  std::function<void(int)> processingWindow;
  // A processing window on its own, without the registered settings.
  std::function<void(int)> processingWindowOnly;
  std::function<void()> mnuProcessMove_Click;
  std::function<void()> mnuProcessDeleteSub;
  std::function<void(int)> mnuWindowArrange;
  std::function<void(QMenu*)> listChildWindows;
  std::function<void()> helpDefaultTopic;
  std::function<void()> mnuHelpAboutSub;
  // The main window's menu entries whose states the copy mirrors.
  std::function<MainMenus*()> mainMenus;
};

// The procedures of the program's main window.
GraphMainCommands mainWindowCommands();

class GraphMenus : public QObject, public GraphMenuChecks {
 public:
  explicit GraphMenus(FormGraph& window);
  ~GraphMenus() override;

  GraphMainCommands commands;

  // ---- The menu bar, in its order ----
  QMenu* mnuFile = nullptr;
  QAction* mnuFileOpen = nullptr;
  QAction* mnuFileSave = nullptr;
  QAction* mnuFilePrintGraph = nullptr;
  QAction* mnuFilePrintData = nullptr;
  QAction* mnuFileBar6 = nullptr;
  QAction* mnuFileExit = nullptr;

  QMenu* MenuItem1 = nullptr;  // MenuItem(1): Edit
  std::array<QAction*, 4> MenuEditItem{};

  QMenu* mnuComm = nullptr;
  QAction* mnuCommStart_Old = nullptr;
  QMenu* mnuCommStart = nullptr;
  QAction* mnuCommStartLoxx_2 = nullptr;
  QAction* mnuCommStartMoxx_2 = nullptr;
  QAction* mnuCommStartWexa_2 = nullptr;
  QAction* mnuCommStartLoxx = nullptr;
  QAction* mnuCommStartMoxx = nullptr;
  QAction* mnuCommStartWexa = nullptr;
  QAction* menuCommBar0 = nullptr;
  QAction* mnuLoadVesk = nullptr;
  QAction* mnuLoadLogger = nullptr;
  QAction* menuCommBar1 = nullptr;
  QMenu* mnuCommSelect = nullptr;
  QAction* mnuCommSelectUSB = nullptr;
  std::array<QAction*, 6> mnuCommSelectCom{};
  QAction* menuCommBar2 = nullptr;
  QAction* mnuCommSetTime = nullptr;
  QAction* mnuCommClear = nullptr;
  QMenu* mnuCommAPS = nullptr;
  QAction* mnuCommAPSOn = nullptr;
  QAction* mnuCommAPSOff = nullptr;

  QMenu* mnuData = nullptr;
  QAction* mnuDataAllLoad = nullptr;
  QAction* mnuDataAllUnload = nullptr;
  QAction* mnuDataBar1 = nullptr;
  std::array<QAction*, 16> mnuDataList{};

  QMenu* MenuItemG = nullptr;  // Graph
  std::array<QAction*, 13> MenuGraphItem{};
  QMenu* MenuGraphTime = nullptr;  // under MenuGraphItem(2)
  std::array<QAction*, 3> MenuGraphTimeItem0{};
  std::array<QAction*, 17> MenuGraphTimeItem{};
  QMenu* MenuGraphY = nullptr;  // under MenuGraphItem(3)
  std::array<QAction*, 3> MenuGraphYItem0{};
  std::array<QAction*, 34> MenuGraphYItem{};
  QMenu* MenuCurMove = nullptr;  // under MenuGraphItem(9)
  std::array<QAction*, 2> MenuCurMoveItem{};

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

  QAction* mnuOption = nullptr;

  QMenu* mnuWindow = nullptr;
  QAction* mnuWindowCascade = nullptr;
  QAction* mnuWindowTileHorizontal = nullptr;
  QAction* mnuWindowTileVertical = nullptr;
  QAction* mnuWindowArrangeIcons = nullptr;

  QMenu* mnuHelp = nullptr;
  QAction* mnuHelpContents = nullptr;
  QAction* mnuHelpBar1 = nullptr;
  QAction* mnuHelpAbout = nullptr;

  // ---- The plot's context menu ----
  QMenu* MenuMul = nullptr;
  std::array<QAction*, 5> MenuMulItem{};
  QMenu* MenuMulTime = nullptr;  // under MenuMulItem(0)
  std::array<QAction*, 4> MenuMulTimeItem{};
  QMenu* MenuMulY = nullptr;  // under MenuMulItem(1)
  std::array<QAction*, 4> MenuMulYItem{};
  std::array<QAction*, 5> MenuMulBuff{};
  QAction* MenuMulAddBuff = nullptr;

  // The top entries of the menu bar in their order (hidden ones included).
  QList<QAction*> menuBarActions() const;

  // ---- Operations ----
  // The graph menu lock: the eight top menus enabled or disabled, the
  // window's pointer the default one or the hourglass.
  void setAllGraphMenuEnabled(bool enabled);
  // Value-span items enabled for the magnitude of the data.
  void setYItemEnabled();
  // Click of a value-span item (also the display-range dialog's step).
  void MenuGraphYItem_Click(int16_t& index);
  void MenuGraphTimeItem_Click(int16_t index);
  void MenuMulTimeItem_Click(int16_t n);
  void MenuMulYItem_Click(int16_t n);
  // The Communications, File and Data Tables mirrors of the main window.
  void syncCommMenu();
  void mirrorFileMenu();
  void syncDataMenu();
  // Port check marks copied from the main window (after a port change).
  void syncPortChecks();
  // The stored-scale items from the graph's scale memory.
  void refreshScaleMemoryItems();

  // GraphMenuChecks.
  void setGridChecked(bool checked) override;
  void refreshYItemChecks() override;
  void clearTimeItemChecks() override;
  void setTimeZoomChecks(int16_t n) override;
  void setYZoomChecks(int16_t n) override;

 private:
  void build();
  void connectItems();
  // Runs a command between the graph menu lock and its release.
  void locked(const std::function<void()>& command);
  void MenuGraphItem_Click(int index);

  FormGraph& w_;
};

// Index of the value-span item for a typed value range: one less than the
// index of the largest step not above v, 0 .. 32.
int16_t getYStepIndex(float v);
