// The data-table window: set-up, layout, caption and scrolling.
#include "app/files/frmTable.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

#include "app/shell/ChData.h"
#include "app/shell/FormLayout.h"
#include "app/shell/Format.h"
#include "app/shell/Language.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/Tables.h"
#include "app/shell/frmMain.h"

namespace {

constexpr int kWindowWidthTwips = 4500;
constexpr int kWindowHeightTwips = 6330;
// Number, date, time and value, then a narrow filler column that stretches to the grid's right
// edge.
constexpr std::array<int, 5> kColumnTwips = {600, 1350, 900, 900, 45};

// Gives nullptr for an index out of range as well as for an empty slot, so callers need a single
// check. ChData keeps ownership; callers look the channel up afresh in each call instead of
// storing the pointer.
const ClassData* channelOf(int16_t ch) {
  if (!isChIndex(ch)) return nullptr;
  return ChData[static_cast<size_t>(ch)].get();
}

// Logger kinds whose panel shows the alarm rows.
bool hasAlarmLayout(const ClassData* data) {
  // An empty slot gets the short panel.
  if (data == nullptr) return false;
  switch (data->SensorKind) {
    case 2:
    case 4:
    case 5:
    case 6:
    case 10:
      return true;
    default:
      return false;
  }
}

// A number in sign-position form: one blank before a number that is not
// negative.
QString signedNumber(int n) {
  // 5 gives " 5" and -3 gives "-3", so slot 0 is captioned "CH 1".
  return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n);
}

}  // namespace

// Creates the controls and leaves texts, fonts and data to Form_Load, which comes last because it
// measures the scroll bar and fills the grid. An invalid ch leaves the window on slot 0.
frmTable::frmTable(int16_t ch, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmTable"));
  setChNo(ch);

  // The fonts follow in Form_Load, once it has made the font choice.
  Frame1 = addControl<QGroupBox>(this, QStringLiteral("Frame1"), kInheritedFont);
  static const int kLabel2Place[3][2] = {{120, 960}, {1920, 960}, {120, 1200}};
  for (int i = 0; i < 3; ++i) {
    QLabel* first = plainLabel(Frame1, QStringLiteral("Label1_%1").arg(i), 120, 240 + 240 * i, 3300,
                               255, kInheritedFont);
    first->setAttribute(Qt::WA_TranslucentBackground);
    Label1[static_cast<size_t>(i)] = first;
    QLabel* second = plainLabel(Frame1, QStringLiteral("Label2_%1").arg(i), kLabel2Place[i][0],
                                kLabel2Place[i][1], 3300, 255, kInheritedFont);
    // Stays hidden until layoutWindow finds a channel whose kind has alarm rows.
    second->hide();
    Label2[static_cast<size_t>(i)] = second;
  }

  MSFlexGrid1 = addControl<QTableWidget>(this, QStringLiteral("MSFlexGrid1"), kInheritedFont);
  MSFlexGrid1->horizontalHeader()->hide();
  MSFlexGrid1->verticalHeader()->hide();
  // The grid never holds more rows than fit, so its own bars have nothing to scroll; VScrollTable
  // stands in for the vertical one.
  MSFlexGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MSFlexGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFlexGrid1->setSelectionMode(QAbstractItemView::NoSelection);
  MSFlexGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The narrow last column takes what the others leave of the grid's width:
  // were it held at the header's minimum size instead, the columns would
  // outgrow the grid and the grid would scroll sideways.
  MSFlexGrid1->horizontalHeader()->setMinimumSectionSize(1);
  MSFlexGrid1->horizontalHeader()->setStretchLastSection(true);
  // Key presses arrive at the grid itself but wheel events at its viewport, so eventFilter has to
  // watch both.
  MSFlexGrid1->installEventFilter(this);
  MSFlexGrid1->viewport()->installEventFilter(this);
  // Takes over a cell the user picked: with firstShown_ 100, grid row 3 is sample 102. Moves made
  // by the window itself, the heading row and empty rows past the last sample are ignored, so
  // currentSample_ keeps its value.
  connect(MSFlexGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    if (placingCurrent_ || row < 1 || column < 0) return;
    const ClassData* data = channelOf(ChNo_);
    if (data == nullptr || firstShown_ + row - 1 >= data->DataNum) return;
    currentSample_ = firstShown_ + row - 1;
    currentColumn_ = column;
  });

  VScrollTable = new QScrollBar(Qt::Vertical, this);
  nameControl(VScrollTable, QStringLiteral("VScrollTable"), kInheritedFont);
  connect(VScrollTable, &QScrollBar::valueChanged, this, [this] { dispTableVScroll(); });

  resize(twipsToPixelsX(kWindowWidthTwips), twipsToPixelsY(kWindowHeightTwips));
  Form_Load();
}

frmTable::~frmTable() = default;

void frmTable::setChNo(int16_t ch) {
  if (isChIndex(ch)) ChNo_ = ch;
}

QSize frmTable::sizeHint() const {
  return QSize(twipsToPixelsX(kWindowWidthTwips), twipsToPixelsY(kWindowHeightTwips));
}

int frmTable::rows() const { return MSFlexGrid1->rowCount(); }

// Sets the starting state, measures rows and columns, shows the data and only then lets resize
// events lay out the window, by setting DispNow_.
void frmTable::Form_Load() {
  initUiSettings();
  MaxMarked = false;
  MinMarked = false;
  MaxMarks.assign(2, false);
  MinMarks.assign(2, false);
  // The grid's top is never 0, so these zeros make the first layoutWindow differ from the
  // remembered geometry and fill the rows.
  LastGridTop = LastGridLeft = LastGridHeight = LastGridRow = 0;
  firstShown_ = 0;
  currentSample_ = 0;
  currentColumn_ = 1;

  Frame1->setTitle(QString());
  Frame1->setFont(uiFont());
  for (size_t i = 0; i < 3; ++i) {
    Label1[i]->setText(QString());
    Label2[i]->setText(QString());
    Label1[i]->setFont(uiFixedFont());
    Label2[i]->setFont(uiFixedFont());
  }

  MSFlexGrid1->setFont(uiFont());
  MSFlexGrid1->setColumnCount(static_cast<int>(kColumnTwips.size()));
  for (size_t c = 0; c < kColumnTwips.size(); ++c)
    MSFlexGrid1->setColumnWidth(static_cast<int>(c), twipsToPixelsX(kColumnTwips[c]));
  // layoutWindow derives the row count and grid height from this height, so the rows must really
  // have it; the minimum section size is lowered first so that it cannot hold them taller.
  const int rowPx = MSFlexGrid1->fontMetrics().height() + 4;
  MSFlexGrid1->verticalHeader()->setMinimumSectionSize(1);
  MSFlexGrid1->verticalHeader()->setDefaultSectionSize(rowPx);
  // The first four column widths, 6 pixels of margin and the scroll bar that lies over the filler
  // column. The widths repeat kColumnTwips, so a change there has to be made here too.
  designGridWidth_ = twipsToPixelsX(600 + 1350 + 900 + 900) + 6 + VScrollTable->sizeHint().width();
  MSFlexGrid1->resize(designGridWidth_, MSFlexGrid1->height());
  MSFlexGrid1->clearContents();
  // One heading row and one data row for now; layoutWindow sets the number that fits.
  MSFlexGrid1->setRowCount(2);
  // The heading cells are made here with their alignment; setCell later finds them and changes
  // only the text. The grid owns the items.
  for (int c = 0; c < MSFlexGrid1->columnCount(); ++c) {
    auto* item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    MSFlexGrid1->setItem(0, c, item);
  }
  MSFlexGrid1->setCurrentCell(1, 1);
  setCell(0, 0, QStringLiteral("No."));
  setCell(0, 1, QStringLiteral("Date"));
  setCell(0, 2, QStringLiteral("Time"));

  dispMeasData();

  // The window opens at its design width and may grow wider, never narrower.
  setMinimumWidth(twipsToPixelsX(kWindowWidthTwips));
  resize(twipsToPixelsX(kWindowWidthTwips), height());
  // Resize events up to this point were ignored, so the layout is run once by hand after the flag
  // is set.
  DispNow_ = true;
  layoutWindow();
}

// Cells of newly added rows hold no item yet, so one is created on first use and handed to the
// grid, which owns it.
void frmTable::setCell(int row, int column, const QString& text) {
  QTableWidgetItem* item = MSFlexGrid1->item(row, column);
  if (item == nullptr) {
    item = new QTableWidgetItem;
    MSFlexGrid1->setItem(row, column, item);
  }
  item->setText(text);
}

// Slot 0 with separator " : " gives "CH 1 : " followed by the title; an empty slot ends after the
// separator.
void frmTable::setCaption(const QString& separator) {
  QString caption = QStringLiteral("CH") + signedNumber(ChNo_ + 1) + separator;
  if (const ClassData* data = channelOf(ChNo_)) caption += truncateText(data->Title);
  setWindowTitle(caption);
}

void frmTable::setValueHeading() { setCell(0, 3, QStringLiteral("Value")); }

// Fits the bar to the channel and the current row count: 100 samples in 20 data rows give a range
// of 0 to 80 and a page of 20. Signals are blocked because a shrinking range can change the value;
// refilling the rows is left to the caller.
void frmTable::setScrollRange() {
  const int visible = rows() - 1;
  const QSignalBlocker block(VScrollTable);
  VScrollTable->setMinimum(0);
  VScrollTable->setSingleStep(1);
  if (const ClassData* data = channelOf(ChNo_)) {
    const int rest = data->DataNum - visible;
    // The maximum is at least 1 even when everything fits, since dispTableVScroll divides by it.
    VScrollTable->setMaximum(rest > 0 ? rest : 1);
    if (visible >= data->DataNum) {
      VScrollTable->setPageStep(32767);
    } else if (visible <= 0) {
      // Only the heading fits; a page of 1 still lets the bar move.
      VScrollTable->setPageStep(1);
    } else {
      VScrollTable->setPageStep(visible);
    }
  } else {
    VScrollTable->setMaximum(1);
    VScrollTable->setPageStep(32767);
  }
}

void frmTable::dispMeasData() {
  setCaption(QStringLiteral(" : "));
  dispChInfo(*this, ChNo_);
  setValueHeading();
  // The range has to be set before the rows are filled, because dispTableVScroll works out the
  // first sample from value and maximum.
  setScrollRange();
  dispTableVScroll();
}

void frmTable::refreshTableData() {
  setCaption(QStringLiteral(":"));
  dispChInfo(*this, ChNo_);
  setValueHeading();
  setScrollRange();
  {
    // With the signal blocked, moving to the end does not fill the rows; the call below does it
    // exactly once, even if the value was already at the maximum.
    const QSignalBlocker block(VScrollTable);
    VScrollTable->setValue(VScrollTable->maximum());
  }
  dispTableVScroll();
}

// Turns the bar's position into the first shown sample and refills the rows. With 100 samples, 20
// data rows and value 40 of 80 the share is 0.5, and 0.5 * 80 gives sample 40. An empty slot
// leaves the rows as they are.
void frmTable::dispTableVScroll() {
  const ClassData* data = channelOf(ChNo_);
  if (data == nullptr) return;
  const int visible = rows() - 1;
  const double position = static_cast<double>(VScrollTable->value()) / VScrollTable->maximum();
  double first = std::nearbyint(position * (data->DataNum - visible));
  // With fewer samples than rows the difference is negative, so the table starts at sample 0.
  if (first < 0) first = 0;
  const auto start = static_cast<int16_t>(first);
  firstShown_ = start;
  {
    // The colouring moves the current cell to the cells it paints.
    const QScopedValueRollback<bool> placing(placingCurrent_, true);
    if (TableColorMode != 0) {
      dispTable2(start);
    } else {
      dispTable(start);
    }
  }
  // The same grid row now holds another sample, so the current cell must be placed again.
  showCurrentSample();
}

void frmTable::showCurrentSample() {
  const ClassData* data = channelOf(ChNo_);
  if (data == nullptr) return;
  // The channel may hold fewer samples than before: current sample 50 of a channel now 30 long
  // becomes 29.
  if (currentSample_ >= data->DataNum) currentSample_ = std::max(0, data->DataNum - 1);
  // Grid row 0 is the heading, so with firstShown_ 100 sample 102 belongs in row 3.
  const int row = currentSample_ - firstShown_ + 1;
  const QScopedValueRollback<bool> placing(placingCurrent_, true);
  if (row >= 1 && row < rows() && currentSample_ < data->DataNum) {
    MSFlexGrid1->setCurrentCell(row, currentColumn_);
  } else {
    // No cell is current while the sample is out of sight, but currentSample_ is kept, so
    // scrolling back or pressing a key carries on from it.
    MSFlexGrid1->setCurrentCell(-1, -1);
  }
}

// Clamps both arguments to the channel, then shifts `first` just far enough to show the sample.
// With 100 samples and 20 data rows, sample 20 with first 0 becomes first 1, which puts the sample
// in the last row.
void frmTable::moveToSample(int sample, int first) {
  const ClassData* data = channelOf(ChNo_);
  const int visible = rows() - 1;
  if (data == nullptr || data->DataNum <= 0 || visible <= 0) return;
  const int lastFirst = std::max(0, data->DataNum - visible);
  sample = std::clamp(sample, 0, data->DataNum - 1);
  first = std::clamp(first, 0, lastFirst);
  if (sample < first) {
    first = sample;
  } else if (sample >= first + visible) {
    first = sample - visible + 1;
  }
  // Stored before the bar moves, because setValue runs dispTableVScroll at once and that reads
  // currentSample_ to place the cell.
  currentSample_ = sample;
  // With more samples than rows the scroll bar's value is the first shown
  // sample; a change of value refills the rows and places the current cell.
  if (lastFirst > 0 && VScrollTable->value() != first) {
    VScrollTable->setValue(first);
  } else {
    showCurrentSample();
  }
}

// Translates a key into a target sample and first row for moveToSample, which does the clamping,
// so sums past either end are fine. False leaves the key to the grid.
bool frmTable::navigationKey(const QKeyEvent& key) {
  const ClassData* data = channelOf(ChNo_);
  const int visible = rows() - 1;
  if (data == nullptr || data->DataNum <= 0 || visible <= 0) return false;
  // With nothing to select, Shift moves as the bare key does; Ctrl matters
  // to Home and End only.
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  // Combinations with other modifiers, such as Alt, are left alone.
  if ((modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier)) != Qt::NoModifier) return false;
  const bool control = modifiers.testFlag(Qt::ControlModifier);
  // The current sample when the key comes; the grid's current row may be
  // the heading or an empty row the mouse put it on.
  const int sample = currentSample_;
  const int first = firstShown_;
  switch (key.key()) {
    case Qt::Key_Up:
      moveToSample(sample - 1, first);
      return true;
    case Qt::Key_Down:
      moveToSample(sample + 1, first);
      return true;
    case Qt::Key_PageUp:
      // Sample and first row shift by the same amount, so the current cell stays in its grid row
      // until an end of the data stops the move.
      moveToSample(sample - visible, first - visible);
      return true;
    case Qt::Key_PageDown:
      moveToSample(sample + visible, first + visible);
      return true;
    case Qt::Key_Home:
      // Without Ctrl the grid handles Home and End itself, moving along the row; the new column
      // then reaches currentColumn_ through currentCellChanged.
      if (!control) return false;
      moveToSample(0, 0);
      return true;
    case Qt::Key_End:
      if (!control) return false;
      // DataNum as first row is deliberately too large; moveToSample cuts it to the last full
      // page.
      moveToSample(data->DataNum - 1, data->DataNum);
      return true;
    default:
      return false;
  }
}

bool frmTable::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MSFlexGrid1 && event->type() == QEvent::KeyPress) {
    // A handled key is swallowed, or the grid would move its current cell a second time.
    if (navigationKey(*static_cast<QKeyEvent*>(event))) return true;
  } else if (watched == MSFlexGrid1->viewport() && event->type() == QEvent::Wheel) {
    // The grid holds no rows to scroll: the wheel turns the scroll bar.
    QCoreApplication::sendEvent(VScrollTable, event);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Works from top to bottom: panel height, then the rows left for the grid, then the scroll bar and
// its range. The rows are refilled only if the grid's place, height or current row changed.
void frmTable::layoutWindow() {
  if (height() == 0) return;
  const ClassData* data = channelOf(ChNo_);

  // A window wider than designed widens the grid and its date column.
  const int extraWidth = std::max(0, width() - twipsToPixelsX(kWindowWidthTwips));
  const int gridWidth = designGridWidth_ + extraWidth;
  MSFlexGrid1->setColumnWidth(1, twipsToPixelsX(kColumnTwips[1]) + extraWidth);

  // Panel.
  const int frameTop = 10;
  const int frameWidth = gridWidth;
  int frameHeight = 0;
  const int labelWidth = frameWidth - twipsToPixelsX(120) - 4;
  for (QLabel* label : Label1) label->resize(labelWidth, label->height());
  // Alarm kinds get a panel of 1800 twips instead of 1050, and the three extra labels are stacked
  // 240 twips apart under the first, replacing the places given in the constructor.
  if (hasAlarmLayout(data)) {
    for (QLabel* label : Label2) label->show();
    frameHeight = twipsToPixelsY(1800);
    for (QLabel* label : Label2) label->resize(labelWidth - 4, label->height());
    Label2[1]->move(Label2[0]->x(), Label2[0]->y() + twipsToPixelsY(240));
    Label2[2]->move(Label2[0]->x(), Label2[0]->y() + twipsToPixelsY(480));
  } else {
    frameHeight = twipsToPixelsY(1050);
  }
  Frame1->setGeometry(8, frameTop, frameWidth, frameHeight);

  // Grid: as many whole rows as fit under the panel.
  const int gridTop = frameTop + frameHeight + 10;
  const int gridLeft = 8;
  const int rowPx = MSFlexGrid1->verticalHeader()->defaultSectionSize();
  // The heading counts as a row: with height 400, gridTop 90 and rows of 20 pixels, 300 / 20 gives
  // 15 rows, 14 of them samples. If not even one fits, the heading alone remains.
  int gridRows = 1;
  if (rowPx + gridTop + 10 < height()) gridRows = (height() - gridTop - 10) / rowPx;
  if (gridRows < 1) gridRows = 1;
  if (MSFlexGrid1->rowCount() != gridRows) MSFlexGrid1->setRowCount(gridRows);
  const int gridHeight = rowPx * gridRows + 6;
  MSFlexGrid1->setGeometry(gridLeft, gridTop, gridWidth, gridHeight);

  // The scroll bar lies over the grid's right edge.
  const int barWidth = VScrollTable->sizeHint().width();
  // Inset by 3 pixels at the top, right and bottom, which matches the 6 added to the grid's height
  // and design width.
  VScrollTable->setGeometry(gridLeft + gridWidth - barWidth - 3, gridTop + 3, barWidth,
                            gridHeight - 6);

  // Depends on the new row count, and must be done before dispTableVScroll uses the maximum.
  setScrollRange();

  const int currentRow = MSFlexGrid1->currentRow();
  // A change of width alone moves no sample to another row, so the rows are not filled again.
  if (gridTop == LastGridTop && gridLeft == LastGridLeft && gridHeight == LastGridHeight &&
      currentRow == LastGridRow) {
    return;
  }
  dispTableVScroll();
  LastGridTop = static_cast<int16_t>(gridTop);
  LastGridLeft = static_cast<int16_t>(gridLeft);
  LastGridHeight = static_cast<int16_t>(gridHeight);
  // Read again after the refill, because dispTableVScroll may have moved the current cell.
  LastGridRow = static_cast<int16_t>(MSFlexGrid1->currentRow());
}

void frmTable::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Ignores resizes while the window is still being set up or has been closed.
  if (MSFlexGrid1 != nullptr && DispNow_) layoutWindow();
}

void frmTable::closeEvent(QCloseEvent* event) {
  // The clean-up runs on the first close only; a repeated close must not touch the menu again.
  if (!unloaded_) {
    unloaded_ = true;
    DispNow_ = false;
    // The main window may no longer exist, hence the check. setChNo keeps ChNo_ within 0 to 15, so
    // it can index the menu list.
    if (frmMain* main = frmMain::instance())
      main->menus().mnuDataList[static_cast<size_t>(ChNo_)]->setEnabled(true);
  }
  QWidget::closeEvent(event);
}

// Writes the panel texts only; whether the alarm labels are visible is decided by layoutWindow. An
// empty slot shows dashes throughout.
void dispChInfo(frmTable& window, int16_t ch) {
  const ClassData* data = channelOf(ch);
  window.Frame1->setTitle(QStringLiteral("Channel information"));
  const auto dashedAlarm = [&window] {
    window.Label2[0]->setText(QStringLiteral("Alarm limit"));
    window.Label2[1]->setText(QStringLiteral("  Upper : ----- ,Lower : -----"));
    window.Label2[2]->setText(QStringLiteral("Result : ---------"));
  };
  if (data == nullptr) {
    window.Label1[0]->setText(QStringLiteral("Serial number : ------------"));
    window.Label1[1]->setText(QStringLiteral("Unit : ----"));
    window.Label1[2]->setText(QStringLiteral("Data number : -----"));
    dashedAlarm();
    return;
  }
  window.Label1[0]->setText(QStringLiteral("Serial number : ") + data->SerialNoStr);
  window.Label1[1]->setText(QStringLiteral("Unit : ") + data->getSUnitStr());
  window.Label1[2]->setText(QStringLiteral("Data number : ") + signedNumber(data->DataNum));
  // A channel with AlarmDp -1 keeps its serial number, unit and count but shows dashes for the
  // alarm.
  if (data->AlarmDp == -1) {
    dashedAlarm();
    return;
  }
  window.Label2[0]->setText(QStringLiteral("Alarm limit"));
  QString limits = QStringLiteral("  Upper : ") + data->AlarmHiStr;
  // Of the kinds with alarm rows, 5 and 10 show the upper limit alone.
  if (data->SensorKind == 2 || data->SensorKind == 4 || data->SensorKind == 6)
    limits += QStringLiteral(" ,Lower : ") + data->AlarmLoStr;
  window.Label2[1]->setText(limits);
  // The judgement is checked before it indexes the text table; a value outside it leaves the
  // result blank.
  const QString judge = isAlarmJudge(data->AlarmJudge)
                            ? AlarmJudgeStr[static_cast<size_t>(data->AlarmJudge)]
                            : QString();
  window.Label2[2]->setText(QStringLiteral("Result : ") + judge);
}
