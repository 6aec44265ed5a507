#pragma once
// The graph window's menus: its menu bar (the copy of the main window's File,
// Communications, Data Tables, Process Data, Window and Help menus around its
// own Edit and Graph menus) and the plot's context menu MenuMul, every entry
// a QAction named as the window definition names it. The main window shows
// this bar in place of its own while the graph window is the active child.
// The copied menus are built from the main window's menu description (their
// entries are the MainMenus members; those the copy leaves out stay null) and
// run the commands the description gives them on the main window; the
// graph's own items drive the view operations.
#include <QObject>

#include <array>
#include <cstdint>
#include <functional>

#include "app/graph/GraphLayers.h"
#include "app/shell/MainMenus.h"

class FormGraph;
class QAction;
class QMenu;

class GraphMenus : public QObject, public GraphMenuChecks, public MainMenus {
 public:
  explicit GraphMenus(FormGraph& window);
  ~GraphMenus() override;

  // Runs a copied entry's command on the program's main window (bracketed
  // when the copy keeps the main window's bracket); tests replace it.
  std::function<void(MainCommand, int arg, bool bracketed)> runMain;

  // ---- The graph window's own menus of the bar ----
  QMenu* MenuItem1 = nullptr;  // MenuItem(1): Edit
  std::array<QAction*, 4> MenuEditItem{};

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
  // The main window's menus whose states the copy mirrors (null without one).
  static MainMenus* mainMenus();
  void MenuGraphItem_Click(int index);

  FormGraph& w_;
};

// Index of the value-span item for a typed value range: one less than the
// index of the largest step not above v, 0 .. 32.
int16_t getYStepIndex(float v);
