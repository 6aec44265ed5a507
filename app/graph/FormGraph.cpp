#include "app/graph/FormGraph.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "app/graph/ClassCursor.h"
#include "app/graph/ClassSelect.h"
#include "app/graph/GamenWidget.h"
#include "app/graph/GraphClipboard.h"
#include "app/graph/GraphFileDrop.h"
#include "app/graph/GraphGlobals.h"
#include "app/graph/GraphLabels.h"
#include "app/graph/GraphMenus.h"
#include "app/graph/GraphMouse.h"
#include "app/graph/GraphPrinting.h"
#include "app/graph/GraphReadoutCells.h"
#include "app/graph/GraphReadoutGrid.h"
#include "app/graph/PixelMath.h"
#include "app/shell/ChData.h"
#include "app/shell/FormLayout.h"
#include "app/shell/GraphRecordIO.h"
#include "app/shell/GraphRecords.h"
#include "app/shell/Language.h"

using graphmath::toLong;

namespace {

// What the window object keeps between one load and the next: the view with
// its scale-memory and undo rings, and the drawing state.
struct KeptState {
  GraphView view;
  int32_t LastDrawIndex = 0;
  float ScrollRest = 0.0f;
};
KeptState& keptState() {
  static KeptState state;
  return state;
}

// The readout grid shows its header and eight rows while the window has
// room; a low window takes rows from it, down to two, before the plot goes
// below kMinPlotHeight. The window's minimum size keeps that plot, the two
// rows and every label whole.
constexpr int kReadoutRows = 9;  // header included
constexpr int kMinReadoutRows = 3;
constexpr int kMinPlotHeight = 120;
constexpr int kMinPlotWidth = 200;
// The longest serial the readout shows from a file: the 15-character field
// less the five characters that the readout's shortening drops.
constexpr int kSerialChars = 10;

// The plot's top edge, and the heights of the graph's scroll bar and of the
// two cursor bars below it.
constexpr int kPlotTop = 20;
int graphBarHeight() { return std::max(1, roundTwipsToPixelsY(250)); }
int cursorBarHeight() { return std::max(1, roundTwipsToPixelsY(135)); }

// A cursor time label keeps the width of the longest time with a gap after
// it, so the line above the grid does not shift while a cursor moves.
int cursorTimeWidth(const QLabel* label) {
  return std::max(label->fontMetrics().horizontalAdvance(label->text()),
                  label->fontMetrics().horizontalAdvance(QStringLiteral("88/88/88 88:88:88"))) +
         label->fontMetrics().horizontalAdvance(QStringLiteral("  "));
}

const char* const kTitles[9] = {"CH",  "Comment", "Serial", "CursorA", "CursorB",
                                "Max", "Min",     "Ave",    "Unit"};
const char* const kSamples[9] = {"8",
                                 "8",
                                 "8",
                                 "888.8E-88",
                                 "888.8E-88",
                                 "8/88/88 88:88:88 -888.8E-88",
                                 "8/88/88 88:88:88 -888.8E-88",
                                 "888.8E-88",
                                 "8888888"};

}  // namespace

void FormGraph::forgetKeptState() { keptState() = KeptState{}; }

FormGraph::FormGraph(QWidget* parent, QSize mainInner) : QWidget(parent) {
  setObjectName(QStringLiteral("FormGraph"));
  // Drawing waits until the window is built; the view, with its scale memory
  // and undo rings, comes back from the window's last use.
  GraphDrawEnabled = 0;
  core_.SnapshotTicks = 0;
  initUiSettings();
  core_.view = keptState().view;
  core_.LastDrawIndex = keptState().LastDrawIndex;
  core_.ScrollRest = keptState().ScrollRest;

  // Caption, labels, readout grid and colour swatches.
  setWindowTitle(QStringLiteral("Graph"));
  createControls();
  setUpReadoutGrid();
  setMinimumFromControls();

  core_.setLayers({nullptr, this, nullptr, nullptr, nullptr});
  setUpPlotInteraction();
  // The window's Print Graph (Ctrl+P) prints this window's page.
  onPrintGraph = [this] { printGraphJob(*this); };
  core_.onPlotChanged = [this] {
    if (gamen) gamen->update();
  };
  core_.onScrollBarsChanged = [this] { applyScrollBars(); };
  connectScrollBars();

  // Cursors A (red) and B (blue) with their scroll bars, and the readout
  // grid's cursor values, statistics and editing.
  {
    cursors_ = std::make_unique<GraphCursors>(core_);
    readoutGrid_ = new GraphReadoutGrid(*this, *cursors_);
    GraphLayers layers = core_.layers();
    layers.cursors = cursors_.get();
    core_.setLayers(layers);
    connectCursorBars();
  }

  // The menu bar and the context menu; their check marks follow the view.
  {
    menus_ = new GraphMenus(*this);
    MenuMul = menus_->MenuMul;
    addZoomSelectionItem(menus_->MenuGraphItem[1]);
    addZoomSelectionItem(menus_->MenuMulItem[2]);
    GraphLayers layers = core_.layers();
    layers.menus = menus_;
    core_.setLayers(layers);
  }

  // The sixteen traces start hidden and black.
  for (int i = 0; i < 16; ++i) {
    ClassGraph& t = core_.traces[static_cast<size_t>(i)];
    t.Color = 0;
    t.setChNo(i);
    t.setLastDataNo(31999);
    t.Enabled = 0;
  }

  // A new view: grid on, no zoom, the time axis at the first sample.
  GraphView& v = core_.view;
  v.GridOn = -1;
  v.GridSize = 1.0f;
  v.BaseTimeScale = 1.0f;
  core_.setTimeZoom(0);
  v.TimeScale = v.TimeZoom * v.BaseTimeScale;
  v.IndexTime = 0;
  v.BaseYScale = 1.0f;
  core_.setYZoom(0);
  v.YScale = v.YZoom * v.BaseYScale;

  // The value axis starts at the lowest value of the channels; the undo ring
  // starts with this view twice, so that the first undo has something to
  // return to.
  core_.initGraphChInit();
  v.YPosition = v.YMinGraph;
  core_.pushUndo();
  core_.pushUndo();
  core_.setVScrollRange();

  // Placed 50 twips into the main window's area, 50 twips smaller than it.
  const QSize inner = mainInner.isValid() ? mainInner : QSize(900, 650);
  move(roundTwipsToPixelsX(50), roundTwipsToPixelsY(50));
  resize(std::max(1, inner.width() - roundTwipsToPixelsX(50)),
         std::max(1, inner.height() - roundTwipsToPixelsY(50)));
  layoutWindow();
}

FormGraph::~FormGraph() {
  // The menus go first, and the view stops reporting to them.
  GraphLayers layers = core_.layers();
  layers.menus = nullptr;
  core_.setLayers(layers);
  delete menus_;
  menus_ = nullptr;
  // The grid's event filters go before the controls they watch.
  delete readoutGrid_;
  readoutGrid_ = nullptr;
  unloadGraph();
}

void FormGraph::createControls() {
  gamen = new GamenWidget(&core_.surfaces.plot, this);
  gamen->installEventFilter(this);
  VScrollGraph = new QScrollBar(Qt::Vertical, this);
  nameControl(VScrollGraph, QStringLiteral("VScrollGraph"), kInheritedFont);
  HScrollGraph = new QScrollBar(Qt::Horizontal, this);
  nameControl(HScrollGraph, QStringLiteral("HScrollGraph"), kInheritedFont);
  HScrollA = new QScrollBar(Qt::Horizontal, this);
  nameControl(HScrollA, QStringLiteral("HScrollA"), kInheritedFont);
  HScrollB = new QScrollBar(Qt::Horizontal, this);
  nameControl(HScrollB, QStringLiteral("HScrollB"), kInheritedFont);
  for (QScrollBar* bar : {HScrollA, HScrollB}) {
    bar->setSingleStep(1);
    bar->setPageStep(1);
  }

  const auto makeLabel = [&](const char* name, const QString& text, Qt::Alignment align) {
    QLabel* label = plainLabel(this, QString::fromLatin1(name), text);
    label->setAlignment(align);
    return label;
  };
  LabelScrollWave = makeLabel("LabelScrollWave", QStringLiteral("Graph"), Qt::AlignRight);
  LabelScrollA = makeLabel("LabelScrollA", QStringLiteral("A"), Qt::AlignRight);
  LabelScrollB = makeLabel("LabelScrollB", QStringLiteral("B"), Qt::AlignRight);
  for (QLabel* label : {LabelScrollWave, LabelScrollA, LabelScrollB})
    label->setFixedWidth(label->fontMetrics().horizontalAdvance(label->text()));
  LabelCursorN[0] = makeLabel("LabelCursorN0", QStringLiteral("CursorA"), Qt::AlignLeft);
  LabelCursorN[1] = makeLabel("LabelCursorN1", QStringLiteral("CursorB"), Qt::AlignLeft);
  LabelCursor[0] = makeLabel("LabelCursor0", QString(), Qt::AlignLeft);
  LabelCursor[1] = makeLabel("LabelCursor1", QString(), Qt::AlignLeft);
  CheckStatMode = addControl<QCheckBox>(this, QStringLiteral("CheckStatMode"),
                                        QStringLiteral("Statistics between A and B Cursors"));
  connect(CheckStatMode, &QCheckBox::clicked, this, [this] { refreshStatistics(); });

  CurDataTable = new QTableWidget(16, 9, this);
  nameControl(CurDataTable, QStringLiteral("CurDataTable"), kInheritedFont);
  CurDataTable->viewport()->installEventFilter(this);
  CurDataTable->viewport()->setAcceptDrops(true);
  CurDataTable->setDragDropMode(QAbstractItemView::NoDragDrop);
  // CurDataTable_Scroll: the swatches follow the rows.
  connect(CurDataTable->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { placeColorSwatches(); });
  connect(CurDataTable->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { placeColorSwatches(); });

  for (size_t k = 0; k < PictureLine.size(); ++k) {
    auto* swatch =
        addControl<QWidget>(this, QStringLiteral("PictureLine%1").arg(k), kInheritedFont);
    swatch->setAutoFillBackground(true);
    swatch->hide();
    PictureLine[k] = swatch;
  }
  Text1 = addControl<QLineEdit>(this, QStringLiteral("Text1"), kInheritedFont);
  limitTypedLength(Text1, 20);
  Text1->hide();

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(300);
  // The timer runs only while a snapshot is due: a window at rest wakes no
  // one up.
  connect(Timer1, &QTimer::timeout, this, [this] {
    core_.snapshotTick();
    if (!core_.snapshotPending()) Timer1->stop();
  });
  core_.onSnapshotStale = [this] {
    if (windowActive_ && !unloaded_ && !Timer1->isActive()) Timer1->start();
  };
  setAcceptDrops(true);
}

void FormGraph::setUpReadoutGrid() {
  // Where the fixed-pitch face is missing, the readout falls back on another
  // fixed-pitch face.
  QFont fixed = uiFixedFont();
  fixed.setStyleHint(QFont::TypeWriter);
  CurDataTable->setFont(fixed);
  CurDataTable->horizontalHeader()->setFont(fixed);
  CurDataTable->verticalHeader()->hide();
  CurDataTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  CurDataTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  const QFontMetrics fm(fixed);
  rowHeight_ = fm.height() + 3;
  CurDataTable->verticalHeader()->setMinimumSectionSize(1);
  CurDataTable->verticalHeader()->setDefaultSectionSize(rowHeight_);
  CurDataTable->horizontalHeader()->setMinimumSectionSize(1);
  CurDataTable->horizontalHeader()->setFixedHeight(rowHeight_);
  for (int r = 0; r < 16; ++r) CurDataTable->setRowHeight(r, rowHeight_);

  QStringList titles;
  for (const char* t : kTitles) titles << QString::fromLatin1(t);
  CurDataTable->setHorizontalHeaderLabels(titles);
  for (int c = 0; c < 9; ++c) {
    if (QTableWidgetItem* h = CurDataTable->horizontalHeaderItem(c))
      h->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    CurDataTable->setColumnWidth(c, fm.horizontalAdvance(QString::fromLatin1(kSamples[c])) + 8);
  }
  CurDataTable->setColumnWidth(0, roundTwipsToPixelsX(900));
  CurDataTable->setColumnWidth(1, roundTwipsToPixelsX(2250));
  // The serial column fits the widest serial of digits in this font; the
  // cells do not wrap, so a longer text ends in a visible ellipsis instead of
  // being cut at the cell's edge.
  int digit = 0;
  for (char c = '0'; c <= '9'; ++c) digit = std::max(digit, fm.horizontalAdvance(QLatin1Char(c)));
  const int textMargins =
      2 *
      (CurDataTable->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, CurDataTable) + 1);
  CurDataTable->setColumnWidth(
      2, std::max(roundTwipsToPixelsX(1125), kSerialChars * digit + textMargins + 1));
  CurDataTable->setWordWrap(false);
  CurDataTable->setTextElideMode(Qt::ElideRight);
  CurDataTable->setCurrentCell(0, 1);

  swatchSize_ = std::max(1, rowHeight_ - 4);
  for (QWidget* swatch : PictureLine) swatch->setFixedSize(swatchSize_, swatchSize_);
}

void FormGraph::connectScrollBars() {
  // A dragged thumb scrolls as it goes; any other move, and the thumb's
  // release, changes the position.
  const auto follow = [this](QScrollBar* bar, ScrollBarState& state, void (GraphCore::*scroll)(),
                             void (GraphCore::*change)()) {
    connect(bar, &QScrollBar::valueChanged, this, [this, bar, &state, scroll, change](int value) {
      state.value = static_cast<int16_t>(value);
      (core_.*(bar->isSliderDown() ? scroll : change))();
    });
    connect(bar, &QScrollBar::sliderReleased, this, [this, bar, &state, change] {
      state.value = static_cast<int16_t>(bar->value());
      (core_.*change)();
    });
  };
  follow(HScrollGraph, core_.HScrollGraph, &GraphCore::hScrollScroll, &GraphCore::hScrollChange);
  follow(VScrollGraph, core_.VScrollGraph, &GraphCore::vScrollScroll, &GraphCore::vScrollChange);
}

void FormGraph::connectCursorBars() {
  const std::array<QScrollBar*, 2> bars{HScrollA, HScrollB};
  for (int n = 0; n < 2; ++n) {
    QScrollBar* bar = bars[static_cast<size_t>(n)];
    connect(bar, &QScrollBar::valueChanged, this, [this, bar, n](int value) {
      if (bar->isSliderDown())
        cursors_->scrollScroll(n, static_cast<int16_t>(value));
      else
        cursors_->scrollChange(n, static_cast<int16_t>(value));
    });
    connect(bar, &QScrollBar::sliderReleased, this,
            [this, bar, n] { cursors_->scrollChange(n, static_cast<int16_t>(bar->value())); });
  }
  cursors_->onBarChanged = [this, bars](int n) {
    QScrollBar* bar = bars[static_cast<size_t>(n)];
    const ScrollBarState& s = cursors_->bars[static_cast<size_t>(n)];
    bar->setMaximum(s.max);
    bar->setValue(s.value);
  };
}

void FormGraph::refreshCursorValues() {
  if (readoutGrid_) readoutGrid_->refreshCursorValues();
}

void FormGraph::refreshStatistics() {
  if (readoutGrid_) readoutGrid_->refreshStatistics();
}

void FormGraph::placeCursorLabels() {
  if (!CurDataTable) return;
  const int textH = LabelCursorN[0]->fontMetrics().height();
  const int labelTop = CurDataTable->y() - textH - 2;
  const auto fitLabel = [&](QLabel* label, int left, int width) {
    label->setGeometry(left, labelTop, width, textH);
  };
  const auto textWidth = [](const QLabel* label) {
    return label->fontMetrics().horizontalAdvance(label->text());
  };
  fitLabel(LabelCursorN[0], CurDataTable->x() + 10, textWidth(LabelCursorN[0]));
  fitLabel(LabelCursor[0], LabelCursorN[0]->x() + LabelCursorN[0]->width() + 2,
           cursorTimeWidth(LabelCursor[0]));
  fitLabel(LabelCursorN[1], LabelCursor[0]->x() + LabelCursor[0]->width(),
           textWidth(LabelCursorN[1]));
  fitLabel(LabelCursor[1], LabelCursorN[1]->x() + LabelCursorN[1]->width() + 2,
           cursorTimeWidth(LabelCursor[1]));
  CheckStatMode->adjustSize();
  CheckStatMode->move(LabelCursor[1]->x() + LabelCursor[1]->width(), labelTop - 2);
}

void FormGraph::applyScrollBars() {
  const auto apply = [](QScrollBar* bar, const ScrollBarState& s) {
    if (!bar) return;
    bar->setVisible(s.visible);
    bar->setRange(0, s.max);
    bar->setPageStep(s.largeChange);
    bar->setSingleStep(s.smallChange);
    bar->setValue(s.value);
  };
  apply(HScrollGraph, core_.HScrollGraph);
  apply(VScrollGraph, core_.VScrollGraph);
}

bool FormGraph::isMinimisedNow() const {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub->isMinimized();
  return isMinimized();
}

void FormGraph::layoutWindow() {
  if (inLayout_ || unloaded_) return;
  inLayout_ = true;
  GraphDrawEnabled = 0;
  if (isMinimisedNow()) {
    inLayout_ = false;
    return;
  }
  update();
  CurDataTable->hide();

  const double innerW = width();
  const double innerH = height();
  const int gamenTop = kPlotTop;
  // 50 pixels from the left edge, or further right when a value label needs
  // more room; the plot's right edge stays where it is.
  const int gamenLeft = labels_->plotLeft();
  const int gamenW = std::max(
      20, toLong(innerW - 80.0 - static_cast<double>(gamenLeft - GraphLabels::PlotLeftLeast)));

  // Readout width: the columns plus borders and the vertical scroll bar, at
  // most a little wider than the plot.
  const int vBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int hBarHeight = vBarWidth;
  double columnTwips = 0.0;
  for (int c = 0; c < 9; ++c)
    columnTwips += static_cast<double>(CurDataTable->columnWidth(c)) * TwipsPerPixelX;
  const int natural = roundTwipsToPixelsX(columnTwips) + 2 * 3 + vBarWidth;
  const int limit = gamenW + 65;
  int gridW = 0;
  int gridBar = 0;
  if (natural >= limit) {
    gridW = limit;
    gridBar = hBarHeight;
    CurDataTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  } else {
    gridW = natural;
    CurDataTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CurDataTable->horizontalScrollBar()->setValue(0);
  }

  const int hScrollGraphH = graphBarHeight();
  const int hScrollAH = cursorBarHeight();
  const double besidePlot = heightBesidePlot();
  int rows = kReadoutRows;
  while (rows > kMinReadoutRows &&
         innerH - besidePlot - readoutHeight(rows, gridBar) < kMinPlotHeight)
    --rows;
  const int gridH = readoutHeight(rows, gridBar);
  const int gamenH = std::max(20, toLong(innerH - besidePlot - gridH));
  gamen->setGeometry(gamenLeft, gamenTop, gamenW, gamenH);
  VScrollGraph->setGeometry(gamenLeft + gamenW, gamenTop, vBarWidth, gamenH);
  const int barLeft = gamenLeft;
  const int innerWidth = gamen->scaleWidth();
  const int hTop = gamenTop + gamenH + roundTwipsToPixelsY(450);
  HScrollGraph->setGeometry(barLeft, hTop, innerWidth, hScrollGraphH);
  HScrollA->setGeometry(barLeft, hTop + hScrollGraphH + 2, innerWidth, hScrollAH);
  HScrollB->setGeometry(barLeft, HScrollA->y() + hScrollAH + 1, innerWidth, hScrollAH);
  const auto placeLeftOf = [](QLabel* label, const QScrollBar* bar, int dy) {
    label->setGeometry(bar->x() - label->width() - 3, bar->y() + dy, label->width(),
                       label->fontMetrics().height());
  };
  placeLeftOf(LabelScrollWave, HScrollGraph, 3);
  placeLeftOf(LabelScrollA, HScrollA, 0);
  placeLeftOf(LabelScrollB, HScrollB, 0);

  // Plot surfaces at the new inner size; then the ranges that depend on it.
  core_.setPlotSize(gamen->scaleWidth(), gamen->scaleHeight(), gamen->width(), gamen->height());
  core_.layers().cursors->recomputeGeometry();
  core_.setHScrollRange();
  core_.setVScrollRange();
  HScrollA->setMaximum(toLong(static_cast<double>(gamen->scaleWidth()) - 1.0));
  HScrollB->setMaximum(HScrollA->maximum());

  for (int r = 0; r < 16; ++r) CurDataTable->setRowHeight(r, rowHeight_);
  CurDataTable->setGeometry(gamenLeft - 40, HScrollB->y() + hScrollAH + 21, gridW, gridH);
  placeColorSwatches();

  placeCursorLabels();
  CurDataTable->show();

  GraphDrawEnabled = -1;
  inLayout_ = false;
  core_.gamenRefreshJob();
  // No event loop here: the layout runs inside the resize of the MDI area,
  // which runs inside the main window's layout. Letting events run at this
  // point delivers the next resize of the main window into that layout while
  // it is still under way, and the toolkit's geometry animation of the
  // central area is then deleted under its own feet. The repaint that update()
  // and the plot's refresh asked for comes with the next pass of the loop.
}

int FormGraph::readoutHeight(int rows, int scrollBar) const {
  return rowHeight_ * rows + 6 + 1 + scrollBar;
}

int FormGraph::heightBesidePlot() {
  // The plot's top, the three bars below it, the line of cursor labels and
  // the gaps and margin that layoutWindow leaves.
  return kPlotTop + graphBarHeight() + 2 * cursorBarHeight() +
         std::max(1, roundTwipsToPixelsY(255)) + 52;
}

void FormGraph::setMinimumFromControls() {
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int minHeight = heightBesidePlot() + kMinPlotHeight + readoutHeight(kMinReadoutRows, bar);
  // The line above the grid: both cursor captions with their values and the
  // statistics box, from the grid's left edge plus 10, and a margin after it.
  int line = 10 + 10;
  for (int k = 0; k < 2; ++k) {
    line += LabelCursorN[static_cast<size_t>(k)]->fontMetrics().horizontalAdvance(
                LabelCursorN[static_cast<size_t>(k)]->text()) +
            2 + cursorTimeWidth(LabelCursor[static_cast<size_t>(k)]);
  }
  line += CheckStatMode->sizeHint().width() + 10;
  setMinimumSize(std::max(80 + kMinPlotWidth, line), minHeight);
}

int16_t FormGraph::getNthDataSlot(int n) { return rowToChannel(n); }

void FormGraph::setChannelRow(int row, const QString& ch, const QString& title,
                              const QString& serial, const QString& unit) {
  if (row < 1 || row > 16) return;
  const auto put = [&](int column, const QString& text, Qt::Alignment align) {
    auto* item = CurDataTable->item(row - 1, column);
    if (!item) {
      item = new QTableWidgetItem;
      CurDataTable->setItem(row - 1, column, item);
    }
    item->setText(text);
    item->setTextAlignment(align);
  };
  put(0, ch, Qt::AlignLeft | Qt::AlignTop);
  put(1, title, Qt::AlignLeft | Qt::AlignTop);
  put(2, serial, Qt::AlignRight | Qt::AlignTop);
  put(8, unit, Qt::AlignHCenter | Qt::AlignTop);
}

void FormGraph::placeColorSwatches() {
  if (!CurDataTable) return;
  const int t = std::max(0, CurDataTable->rowAt(0));
  const int first = getNthDataSlot(t);
  int d = t;
  int e = t;
  int k = 0;
  const int headerH = CurDataTable->horizontalHeader()->height();
  const int frame = CurDataTable->frameWidth();
  for (int i = first; i < 16; ++i) {
    k = e - d;
    if (k > 7) break;
    QWidget* swatch = PictureLine[static_cast<size_t>(k)];
    if (!ChData[static_cast<size_t>(i)]) {
      swatch->hide();
      continue;
    }
    ++e;
    const ClassGraph& trace = core_.traces[static_cast<size_t>(i)];
    if (trace.Enabled != -1) {
      swatch->hide();
      continue;
    }
    const int left = CurDataTable->x() + frame + CurDataTable->columnViewportPosition(0) +
                     (CurDataTable->columnWidth(0) - swatch->width() - 2);
    const int rowPos = headerH + CurDataTable->rowViewportPosition(e - 1);
    const int top = CurDataTable->y() + rowPos + 2 + (rowHeight_ - swatch->height()) / 2 + 1;
    swatch->move(left, top);
    QPalette pal = swatch->palette();
    pal.setColor(QPalette::Window, QColor(rgbFromLong(trace.Color)));
    swatch->setPalette(pal);
    swatch->show();
    swatch->raise();
  }
  for (int j = (first >= 16 ? 0 : k + 1); j < 8; ++j) PictureLine[static_cast<size_t>(j)]->hide();
}

// ---- Selection, plot mouse, axis labels and the clipboard image ----

void FormGraph::setUpPlotInteraction() {
  selection_ = std::make_unique<ClassSelect>(core_);
  labels_ = std::make_unique<GraphLabels>(core_, *this, *gamen);
  // A value label that needs the plot elsewhere lays the window out again,
  // once the drawing or the paint that found it has ended.
  labels_->onPlotLeftChanged = [this] {
    if (relayoutPending_) return;
    relayoutPending_ = true;
    QTimer::singleShot(0, this, [this] {
      relayoutPending_ = false;
      if (!unloaded_ && gamen->x() != labels_->plotLeft()) layoutWindow();
    });
  };
  mouse_ = std::make_unique<GraphMouse>(core_, *selection_);
  GraphLayers layers = core_.layers();
  layers.selection = selection_.get();
  layers.labels = labels_.get();
  core_.setLayers(layers);
  selection_->onVisibleChanged = [this] { setMulSelectMenu(); };
  mouse_->onPointerChanged = [this](Qt::CursorShape shape) {
    if (shape == Qt::ArrowCursor)
      gamen->unsetCursor();
    else
      gamen->setCursor(shape);
  };
  mouse_->showContextMenu = [this](QPoint at) {
    if (MenuMul) MenuMul->popup(at);
  };
  // The pointer changes near a cursor line with no button held.
  gamen->setMouseTracking(true);
}

bool FormGraph::plotMouseEvent(QEvent* event) {
  const auto plotPos = [](const QMouseEvent* e) {
    return e->position() - QPointF(GamenWidget::Border, GamenWidget::Border);
  };
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPointF p = plotPos(e);
      mouse_->mouseDown(e->button(), static_cast<float>(p.x()), static_cast<float>(p.y()),
                        e->globalPosition().toPoint());
      return true;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPointF p = plotPos(e);
      mouse_->mouseMove(e->buttons(), static_cast<float>(p.x()), static_cast<float>(p.y()));
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPointF p = plotPos(e);
      mouse_->mouseUp(e->button(), static_cast<float>(p.x()), static_cast<float>(p.y()));
      return true;
    }
    case QEvent::Leave:
      mouse_->mouseLeft();
      return false;
    default:
      return false;
  }
}

void FormGraph::addZoomSelectionItem(QAction* item) {
  if (!item) return;
  zoomSelectionItems_.append(item);
  item->setEnabled(selection_->Visible() == -1);
}

void FormGraph::setMulSelectMenu() {
  const bool enabled = selection_->Visible() == -1;
  for (const QPointer<QAction>& item : zoomSelectionItems_)
    if (item) item->setEnabled(enabled);
}

void FormGraph::copyGraphToClipboard() { ::copyGraphToClipboard(core_); }

QList<QAction*> FormGraph::menuBarActions() const { return menus_->menuBarActions(); }

void FormGraph::MenuGraphYItem_Click(int16_t& index) { menus_->MenuGraphYItem_Click(index); }

void FormGraph::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutWindow();
}

void FormGraph::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (GraphDrawEnabled != 0) {
    core_.layers().labels->drawTimeLabels(core_.view.IndexTime, 0);
    core_.layers().labels->drawYLabels();
  }
  // The axis labels as last drawn, in their bands around the plot.
  if (GraphDrawEnabled != 0 && labels_) {
    QPainter painter(this);
    labels_->paint(painter);
  }
}

void FormGraph::setWindowActive(bool active) {
  windowActive_ = active;
  if (!Timer1) return;
  if (active && core_.snapshotPending() && !unloaded_)
    Timer1->start();
  else
    Timer1->stop();
}

void FormGraph::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    if (isMinimisedNow())
      GraphDrawEnabled = 0;
    else
      layoutWindow();
  }
}

bool FormGraph::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowActivate:
      setWindowActive(true);
      break;
    case QEvent::WindowDeactivate:
      setWindowActive(false);
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

bool FormGraph::eventFilter(QObject* watched, QEvent* event) {
  if (watched == gamen && mouse_ && plotMouseEvent(event)) return true;
  const bool dropTarget = watched == gamen || (CurDataTable && watched == CurDataTable->viewport());
  if (dropTarget) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      auto* drag = static_cast<QDropEvent*>(event);
      if (drag->mimeData()->hasUrls()) drag->acceptProposedAction();
      return true;
    }
    if (event->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(event);
      if (openDroppedFile(drop->mimeData())) drop->acceptProposedAction();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FormGraph::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void FormGraph::dropEvent(QDropEvent* event) {
  if (openDroppedFile(event->mimeData())) event->acceptProposedAction();
}

void FormGraph::closeEvent(QCloseEvent* event) {
  hide();
  event->accept();
  unloadGraph();
}

void FormGraph::unloadGraph() {
  if (unloaded_) return;
  unloaded_ = true;
  if (Timer1) Timer1->stop();
  core_.saveGraphSettings();
  core_.surfaces.release();
  keptState().view = core_.view;
  keptState().LastDrawIndex = core_.LastDrawIndex;
  keptState().ScrollRest = core_.ScrollRest;
}
