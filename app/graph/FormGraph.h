#pragma once
// The one graph window: the plot with its scroll bars, the two cursor scroll
// bars, the readout grid with its colour swatches, and the repaint snapshot
// timer. Its engine (view, surfaces, traces, drawing, scrolling, channel
// settings) is the GraphCore it owns; this class lays out the controls, feeds
// the widgets' events to the engine and mirrors its scroll bars.
#include <QWidget>

#include <QList>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/graph/GraphCore.h"
#include "app/graph/GraphLayers.h"
#include "app/shell/ChildMenuBar.h"

class ClassSelect;
class GamenWidget;
class GraphCursors;
class GraphReadoutGrid;
class GraphLabels;
class GraphMenus;
class GraphMouse;
class QAction;
class QMenu;
class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QTableWidget;
class QTimer;

class FormGraph : public QWidget, public GraphReadout, public ChildMenuBar {
  Q_OBJECT
 public:
  // Runs the window's Load. mainInner: the main window's inner size (the
  // window is placed at 50 twips and sized 50 twips smaller); empty: a
  // default size.
  explicit FormGraph(QWidget* parent = nullptr, QSize mainInner = QSize());
  ~FormGraph() override;

  GraphCore& core() { return core_; }

  // Controls.
  GamenWidget* gamen = nullptr;
  QScrollBar* VScrollGraph = nullptr;
  QScrollBar* HScrollGraph = nullptr;
  QScrollBar* HScrollA = nullptr;
  QScrollBar* HScrollB = nullptr;
  QLabel* LabelScrollWave = nullptr;
  QLabel* LabelScrollA = nullptr;
  QLabel* LabelScrollB = nullptr;
  std::array<QLabel*, 2> LabelCursorN{};
  std::array<QLabel*, 2> LabelCursor{};
  QCheckBox* CheckStatMode = nullptr;
  QTableWidget* CurDataTable = nullptr;
  std::array<QWidget*, 8> PictureLine{};
  QLineEdit* Text1 = nullptr;
  QTimer* Timer1 = nullptr;

  // The layout of the controls (the Resize event).
  void layoutWindow();
  // Tear-down: the view into the kept settings, surfaces freed.
  void unloadGraph();
  // Activate / Deactivate: the snapshot timer runs only while the window is
  // the active one (a child of the MDI area hears it from the area) and a
  // snapshot is due.
  void setWindowActive(bool active);

  // The slot index of the (n+1)-th slot that holds data; 16 when fewer do.
  static int16_t getNthDataSlot(int n);
  // Forgets the view and drawing state that the next graph window takes over
  // from the last one, as at the program's start.
  static void forgetKeptState();

  // GraphReadout.
  void setChannelRow(int row, const QString& ch, const QString& title, const QString& serial,
                     const QString& unit) override;
  void placeColorSwatches() override;

  // ---- Cursors and readout ----
  void refreshCursorValues() override;
  void refreshStatistics() override;
  GraphCursors& cursors() { return *cursors_; }
  GraphReadoutGrid& readoutGrid() { return *readoutGrid_; }
  // The line above the grid: each cursor caption with its time, then the
  // statistics box.
  void placeCursorLabels();

  // Row and column geometry of the readout grid in window pixels.
  int readoutRowHeight() const { return rowHeight_; }
  int swatchSize() const { return swatchSize_; }

  // ---- Selection, plot mouse, axis labels and the clipboard image ----
  ClassSelect& selection() { return *selection_; }
  GraphMouse& plotMouse() { return *mouse_; }
  GraphLabels& axisLabels() { return *labels_; }
  // The menu items that zoom to the selection (the Graph menu's and the
  // context menu's "Zoom Selected Area") register here; setMulSelectMenu
  // enables them exactly while a selection is shown.
  void addZoomSelectionItem(QAction* item);
  void setMulSelectMenu();
  // Edit > Copy: the graph with its legend and labels onto the clipboard.
  void copyGraphToClipboard();
  // The plot's context menu, which the right button shows at the mouse;
  // none until the window has one.
  QMenu* MenuMul = nullptr;

  // ---- Menus ----
  // The window's menu bar (with the copy of the main window's menus) and the
  // context menu.
  GraphMenus& menus() { return *menus_; }
  QList<QAction*> menuBarActions() const override;
  // The value-span items' Click, also the display-range dialog's step.
  void MenuGraphYItem_Click(int16_t& index);
  // Print Graph (the File item and Ctrl+P): runs between the graph menu
  // lock and its release; nothing while empty.
  std::function<void()> onPrintGraph;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void createControls();
  void setUpReadoutGrid();
  void applyScrollBars();
  void connectScrollBars();
  void connectCursorBars();
  bool isMinimisedNow() const;
  // Height of the readout grid showing rows rows (header included), with a
  // horizontal scroll bar of that height (0: none).
  int readoutHeight(int rows, int scrollBar) const;
  // The window's height that is neither plot nor readout grid.
  static int heightBesidePlot();
  // The smallest size at which the layout keeps its minimum plot, the
  // grid's fewest rows and every label whole.
  void setMinimumFromControls();

  GraphCore core_;
  // Cursors and readout.
  std::unique_ptr<GraphCursors> cursors_;
  GraphReadoutGrid* readoutGrid_ = nullptr;  // child of the window
  // Selection, plot mouse and axis labels (made after the controls).
  void setUpPlotInteraction();
  bool plotMouseEvent(QEvent* event);
  std::unique_ptr<ClassSelect> selection_;
  std::unique_ptr<GraphMouse> mouse_;
  std::unique_ptr<GraphLabels> labels_;
  QList<QPointer<QAction>> zoomSelectionItems_;
  GraphMenus* menus_ = nullptr;  // child of the window

  int rowHeight_ = 16;
  int swatchSize_ = 12;
  bool inLayout_ = false;
  bool unloaded_ = false;
  bool windowActive_ = false;     // the window is the active one
  bool relayoutPending_ = false;  // a layout for the value labels is asked for
};
