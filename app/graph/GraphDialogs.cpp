/*
 * Builds the graph window's modal dialogs at twip positions and carries what the user enters back
 * to the graph. Each show function makes its dialog on the stack and runs it with
 * platform::execModal; the OK handlers check the input and hand it to GraphCore or ChData, while
 * the cursor dialog leaves its result in fields that its caller reads afterwards. Both date
 * dialogs share one set of boxes and one path, from checkedTime to typedGraphTime.
 * GraphDrawEnabled is shared with the graph: 0 holds drawing off, and it has to be -1 again once a
 * dialog is done.
 */
#include "app/graph/GraphDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <cmath>

#include "app/graph/ClassCursor.h"
#include "app/graph/FormGraph.h"
#include "app/graph/FormSelectColor.h"
#include "app/graph/GraphGlobals.h"
#include "app/graph/GraphMenus.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/FormLayout.h"
#include "app/shell/Format.h"
#include "app/shell/InputHelpers.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"

namespace {

// A fixed dialog without a control box, centred on its owner.
void fixedDialog(QDialog* d, const QString& caption, int widthTwips, int heightTwips) {
  d->setWindowTitle(caption);
  // CustomizeWindowHint drops the default title bar buttons, so just the caption stays. This call
  // replaces the whole flag set; a dialog that needs another flag must add it afterwards, as
  // FormGridSize does with Qt::Tool.
  d->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  d->setFixedSize(twipsToPixelsX(widthTwips), twipsToPixelsY(heightTwips));
}

QPushButton* button(QDialog* d, const char* name, const char* text, int left, int top) {
  auto* b = addControl<QPushButton>(d, QString::fromLatin1(name), QString::fromLatin1(text), left,
                                    top, 1215, 375);
  // Qt turns autoDefault on for push buttons in a dialog, and a focused button then takes over
  // Enter. With it off, Enter goes to the button that setDefault names.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// ---- Grid size ----

float gridSizeOfPosition(int v) {
  // The size grows with the square of the position, which gives fine steps at the low end: 0 gives
  // 0.1, 5 gives (1 + 1) * 0.1 = 0.2, and 21 gives (17.64 + 1) * 0.1 = 1.864.
  const double q = v / 5.0;
  return static_cast<float>((q * q + 1.0) * 0.1);
}

// Solves the formula of gridSizeOfPosition for v and rounds to the nearest position. For 0.2, r is
// 1 and the result is floor(5 + 0.5) = 5. The result can lie above 21, which the caller has to
// handle.
int positionOfGridSize(float g) {
  const double r = 10.0 * static_cast<double>(g) - 1.0;
  // Sizes of 0.1 and less map to position 0, which also keeps sqrt away from negative input.
  // Written as a negation so that NaN ends here too.
  if (!(r > 0.0)) return 0;
  const double v = std::floor(5.0 * std::sqrt(r) + 0.5);
  // The cap comes before the cast, because converting a double that does not fit an int is
  // undefined.
  return v > 1000.0 ? 1000 : static_cast<int>(v);
}

FormGridSize::FormGridSize(FormGraph& graph) : QDialog(&graph), graph_(graph) {
  setObjectName(QStringLiteral("FormGridSize"));
  fixedDialog(this, QStringLiteral("Y Axis Grid Setting"), 3150, 1245);
  // Has to follow fixedDialog, whose setWindowFlags call would wipe it out.
  setWindowFlag(Qt::Tool, true);
  Label1[0] = plainLabel(this, QStringLiteral("Label1(0)"), 240, 285, 615, 255);
  Label1[0]->setText(QStringLiteral("Fine"));
  Slider1 = addControl<QSlider>(this, QStringLiteral("Slider1"), 840, 240, 1455, 255);
  Slider1->setOrientation(Qt::Horizontal);
  Slider1->setRange(0, 21);
  Slider1->setSingleStep(1);
  Slider1->setPageStep(5);
  Slider1->setTickPosition(QSlider::TicksBelow);
  Label1[1] = plainLabel(this, QStringLiteral("Label1(1)"), 2400, 285, 615, 255);
  Label1[1]->setText(QStringLiteral("Coarse"));
  Command1 = button(this, "Command1", "OK", 240, 720);
  Command1->setDefault(true);
  Command2 = button(this, "Command2", "Cancel", 1680, 720);

  // A stored size beyond the slider's range shows at its coarse end and is
  // kept unless the slider moves.
  openedAt_ = positionOfGridSize(graph_.core().view.GridSize);
  // Remembered separately because the slider cannot show such a size: a GridSize of 5 gives
  // position 35, which is displayed as 21.
  beyondRange_ = openedAt_ > 21;
  Slider1->setValue(beyondRange_ ? 21 : openedAt_);

  connect(Command1, &QPushButton::clicked, this, [this] {
    // The test looks at the final position, so moving the slider away and back to 21 still keeps
    // the stored size. Within the range, OK stores the size of the position itself: 0.25 opens at
    // position 6 and is written back as 0.244.
    if (!(beyondRange_ && Slider1->value() == 21))
      graph_.core().view.GridSize = gridSizeOfPosition(Slider1->value());
    accept();
  });
  connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void showGridSizeDialog(FormGraph& graph) {
  FormGridSize dialog(graph);
  platform::execModal(dialog);
}

// ---- Typed date and time ----

TypedTime typedGraphTime(const QString& year, const QString& month, const QString& day,
                         const QString& hour, const QString& minute) {
  // Exactly one half of the result is filled: t on success, refusal when the typed parts are
  // rejected.
  TypedTime r;
  ScheduleTimeFault fault{};
  const std::optional<DateParts> parts = typedScheduleTime({year, month, day, hour, minute}, fault);
  if (!parts) {
    r.refusal = scheduleTimeFaultText(fault, u"\n");
    return r;
  }
  double date = makeDateTime(*parts);
  // A valid date outside the recording is moved to the nearer end and not refused, so a time
  // before the start gives t = 0.
  if (date < GraphStartDate) date = GraphStartDate;
  if (date > GraphStopDate) date = GraphStopDate;
  // Dates count in days, so the difference times 86400 is seconds; 1.5 days give 129600. Fractions
  // of a day such as one minute are not exact in binary, and without rounding the cast could land
  // one second short.
  const double seconds = std::nearbyint((date - GraphStartDate) * 86400.0);
  // An int32_t holds about 68 years of seconds. A longer distance stops at the largest value,
  // since the cast would otherwise be undefined.
  r.t = static_cast<int32_t>(seconds > 2147483647.0 ? 2147483647.0 : seconds);
  return r;
}

DateMoveDialog::DateMoveDialog(QWidget* parent) : QDialog(parent) {}

// Creates the boxes and labels that fillDateCombos, checkedTime and the derived dialogs use, so a
// derived constructor calls it before any of them.
void DateMoveDialog::makeDateBoxes(int rowTop) {
  // The longest typed text: 4 digits for the year, 2 for the others.
  const auto box = [this](const char* name, int left, int top, int width, int16_t maxLen) {
    auto* c = addControl<QComboBox>(this, QString::fromLatin1(name), left, top, width, 315);
    c->setEditable(true);
    // Without this, Enter in an editable combo box would add the typed text to its list.
    c->setInsertPolicy(QComboBox::NoInsert);
    useDateKeyFilter(c, maxLen);
    return c;
  };
  cboYear = box("cboYear", 480, rowTop, 1092, 4);
  cboMonth = box("cboMonth", 1920, rowTop, 732, 2);
  cboDay = box("cboDay", 3120, rowTop, 732, 2);
  cboHour = box("cboHour", 1920, rowTop + 600, 732, 2);
  cboMinute = box("cboMinute", 3120, rowTop + 600, 732, 2);
  const char* const captions[5] = {"Year", "Month", "Day", "Hour", "Min"};
  const std::array<QComboBox*, 5> boxes = {cboYear, cboMonth, cboDay, cboHour, cboMinute};
  for (int i = 0; i < 5; ++i) {
    QLabel* label = plainLabel(this, QStringLiteral("lblDateSeparate(%1)").arg(i));
    label->setText(QString::fromLatin1(captions[i]));
    // The label needs its final height here, because its top is worked out from that height below.
    label->adjustSize();
    // Above its box: label top = box top - label height + 30 twips.
    const QRect g = boxes[static_cast<size_t>(i)]->geometry();
    label->move(g.left(), g.top() - label->height() + twipsToPixelsY(30));
    lblDateSeparate[static_cast<size_t>(i)] = label;
  }
}

// Offers six years from the start year and selects the start time. A start of 2024-03-09 14:05
// selects index 2 for the month and 8 for the day, whose lists begin at 1, but 14 and 5 for hour
// and minute, whose lists begin at 0. Calling it twice would append every item again.
void DateMoveDialog::fillDateCombos() {
  // Seconds have no box. A start at 14:05:30 is offered as 14:05, which lies before the start, and
  // typedGraphTime brings it back to t = 0.
  const DateParts p = splitDate(GraphStartDate);
  for (int y = p.year; y <= p.year + 5; ++y) cboYear->addItem(QString::number(y));
  cboYear->setCurrentIndex(0);
  // The list has 31 days whatever the month; a day that the month lacks is caught when checkedTime
  // reads the boxes.
  for (int d = 1; d <= 31; ++d) cboDay->addItem(QString::number(d));
  for (int m = 1; m <= 12; ++m) cboMonth->addItem(QString::number(m));
  for (int m = 0; m <= 59; ++m) cboMinute->addItem(QString::number(m));
  for (int h = 0; h <= 23; ++h) cboHour->addItem(QString::number(h));
  cboMonth->setCurrentIndex(p.month - 1);
  cboDay->setCurrentIndex(p.day - 1);
  cboHour->setCurrentIndex(p.hour);
  cboMinute->setCurrentIndex(p.minute);
}

// Reads the current text, so picked and typed values take the same path. An empty result means
// that the user has already seen the reason, and the caller just returns and leaves the dialog
// open.
std::optional<int32_t> DateMoveDialog::checkedTime() {
  const TypedTime r =
      typedGraphTime(cboYear->currentText(), cboMonth->currentText(), cboDay->currentText(),
                     cboHour->currentText(), cboMinute->currentText());
  if (!r.t) warnBox(r.refusal);
  return r.t;
}

FormGraphMove::FormGraphMove(FormGraph& graph) : DateMoveDialog(&graph), graph_(graph) {
  setObjectName(QStringLiteral("FormGraphMove"));
  fixedDialog(this, QStringLiteral("Move Time Axis"), 4605, 3060);
  Label1 = plainLabel(this, QStringLiteral("Label1"), QStringLiteral("Move Time Axis"));
  Label1->hide();
  const char* const captions[3] = {"Specify by time", "To CursorA", "To CursorB"};
  const int tops[3] = {180, 1680, 2100};
  for (int i = 0; i < 3; ++i) {
    Option1[static_cast<size_t>(i)] =
        addControl<QRadioButton>(this, QStringLiteral("Option1(%1)").arg(i),
                                 QString::fromLatin1(captions[i]), 240, tops[i], 3000, 315);
    // The clicked signal comes from the user, not from setChecked. Selecting option 0 below
    // therefore does not run optionClicked, and the date boxes simply start enabled, which matches
    // that option.
    connect(Option1[static_cast<size_t>(i)], &QRadioButton::clicked, this,
            [this] { optionClicked(); });
  }
  makeDateBoxes(660);
  Command1 = button(this, "Command1", "OK", 960, 2520);
  Command1->setDefault(true);
  Command2 = button(this, "Command2", "Cancel", 2520, 2520);
  Option1[0]->setChecked(true);
  fillDateCombos();
  // The graph does not draw while the dialog is open.
  GraphDrawEnabled = 0;
  connect(Command1, &QPushButton::clicked, this, [this] { okClicked(); });
  connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

// Turns drawing on again however the dialog ends, including Cancel and Escape, which do not pass
// through okClicked.
FormGraphMove::~FormGraphMove() { GraphDrawEnabled = -1; }

// The date boxes count only for the first option, so they and their labels are greyed for the two
// cursor options. The typed text is kept.
void FormGraphMove::optionClicked() {
  const bool byTime = Option1[0]->isChecked();
  for (QComboBox* c : {cboYear, cboMonth, cboDay, cboHour, cboMinute}) c->setEnabled(byTime);
  for (QLabel* l : lblDateSeparate) l->setEnabled(byTime);
}

void FormGraphMove::okClicked() {
  int32_t t = 0;
  if (Option1[0]->isChecked()) {
    const std::optional<int32_t> typed = checkedTime();
    // Returns before anything is hidden or switched, so the user can correct the boxes.
    if (!typed) return;
    t = *typed;
  } else {
    t = Option1[1]->isChecked() ? graph_.cursors().getCursorATime()
                                : graph_.cursors().getCursorBTime();
  }
  // The target time is settled by now. The dialog disappears and pending events run while drawing
  // is still off, before the graph moves.
  hide();
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  // Cannot be left to the destructor: the dialog still exists during moveWave, and drawing would
  // be off for the move.
  GraphDrawEnabled = -1;
  float keep = static_cast<float>(KeepMarker);
  graph_.core().moveWave(t, keep);
  accept();
}

void showGraphMoveDialog(FormGraph& graph) {
  FormGraphMove dialog(graph);
  platform::execModal(dialog);
}

FormCurMove::FormCurMove(QWidget* parent) : DateMoveDialog(parent) {
  setObjectName(QStringLiteral("FormCurMove"));
  fixedDialog(this, QStringLiteral("Move Cursor"), 4605, 2415);
  Label1 = plainLabel(this, QStringLiteral("Label1"), 240, 135, 3000, 255);
  Label1->setText(QStringLiteral("Move To"));
  makeDateBoxes(600);
  Command1 = button(this, "Command1", "OK", 960, 1800);
  Command1->setDefault(true);
  Command2 = button(this, "Command2", "Cancel", 2520, 1800);
  fillDateCombos();
  connect(Command1, &QPushButton::clicked, this, [this] {
    const std::optional<int32_t> t = checkedTime();
    if (!t) return;
    // The time is only stored here; moveCursorByDialog applies it after the dialog has closed.
    // ButtonData 0 is what tells it that the time is valid.
    setCurTime = *t;
    ButtonData = 0;
    accept();
  });
  connect(Command2, &QPushButton::clicked, this, [this] {
    ButtonData = 1;
    reject();
  });
}

void moveCursorByDialog(FormGraph& graph, int n) {
  FormCurMove dialog(&graph);
  platform::execModal(dialog);
  // ButtonData starts at 1, so Escape, which rejects without the Cancel handler, also counts as
  // cancelled.
  if (dialog.ButtonData != 0) return;
  // An n of 0 picks the first cursor and any other value the second. The value and statistics
  // refreshes follow because they have to see the new time.
  graph.cursors().cursor(n == 0 ? 0 : 1).setTime(dialog.setCurTime);
  graph.refreshCursorValues();
  graph.refreshStatistics();
}

// ---- Channel settings ----

FormCHSet::FormCHSet(FormGraph& graph) : QDialog(&graph), graph_(graph) {
  setObjectName(QStringLiteral("FormCHSet"));
  fixedDialog(this, QStringLiteral("CH Settings"), 4815, 5565);
  Label1 = plainLabel(this, QStringLiteral("Label1"), QStringLiteral("CH Settings"));
  Label1->hide();
  // Centred over the bar boxes, wide enough for its text.
  Label2 = plainLabel(this, QStringLiteral("Label2"), 3840, 0, 960, 230);
  Label2->setText(QStringLiteral("Bar Graph"));
  Label2->setAlignment(Qt::AlignHCenter);
  const GraphCore& core = graph_.core();
  for (int i = 0; i < 16; ++i) {
    const size_t k = static_cast<size_t>(i);
    // Rows are 285 twips apart: channel 1 is at 230 and channel 16 at 230 + 285 * 15 = 4505, which
    // leaves room for the buttons at 5040.
    const int top = 230 + 285 * i;
    LabelCHName[k] = plainLabel(this, QStringLiteral("LabelCHName(%1)").arg(i), 720, top, 495, 255);
    LabelCHName[k]->setText(QStringLiteral("CH"));
    Check1[k] = addControl<QCheckBox>(this, QStringLiteral("Check1(%1)").arg(i),
                                      QStringLiteral("CH %1").arg(i + 1), 360, top, 855, 255);
    // The check box covers the label under it, as an opaque control does.
    Check1[k]->setAutoFillBackground(true);
    Check1[k]->raise();
    TextCHTitle[k] =
        addControl<QLineEdit>(this, QStringLiteral("TextCHTitle(%1)").arg(i), 1320, top, 2055, 255);
    limitTypedLength(TextCHTitle[k], TitleBytes);
    CHColor[k] = addControl<QWidget>(this, QStringLiteral("CHColor(%1)").arg(i), 3600, top + 50,
                                     450, 150, kInheritedFont);
    // The colour box is a plain QWidget with no painting or click handling of its own; eventFilter
    // supplies both.
    CHColor[k]->installEventFilter(this);
    Check2[k] = addControl<QCheckBox>(this, QStringLiteral("Check2(%1)").arg(i), QString(), 4320,
                                      top, 300, 255);

    // Only -1 counts as enabled, the same value that getEnabled returns.
    Check1[k]->setChecked(core.getWaveEnabled(static_cast<int16_t>(i)) == -1);
    // Read for channels without data as well, so that getColor hands their colour back unchanged
    // on OK.
    CHColorValue[k] = core.getWaveColor(static_cast<int16_t>(i));
    const ClassData* d = ChData[k].get();
    if (d) {
      Check1[k]->setEnabled(true);
      CHColor[k]->setEnabled(true);
      Check2[k]->setChecked(core.getGraphMode(static_cast<int16_t>(i)) == 1);
      TextCHTitle[k]->setEnabled(true);
      setLimitedText(TextCHTitle[k], d->Title);
    } else {
      // A channel without data cannot be switched on here. Its check box is cleared even if the
      // core had it enabled, so getEnabled gives 0 for it, and a disabled title box makes
      // okClicked skip the row.
      Check1[k]->setEnabled(false);
      Check1[k]->setChecked(false);
      CHColor[k]->setEnabled(false);
      TextCHTitle[k]->setEnabled(false);
      TextCHTitle[k]->clear();
    }
  }
  Command1 = button(this, "Command1", "OK", 960, 5040);
  Command1->setDefault(true);
  Command2 = button(this, "Command2", "Cancel", 2400, 5040);
  connect(Command1, &QPushButton::clicked, this, [this] { okClicked(); });
  connect(Command2, &QPushButton::clicked, this, [this] {
    // colorClick switches drawing off and leaves it off, so leaving the dialog has to restore it.
    GraphDrawEnabled = -1;
    reject();
  });
}

int32_t FormCHSet::getColor(int ch) const {
  return ch >= 0 && ch < 16 ? CHColorValue[static_cast<size_t>(ch)] : 0;
}
// Returns -1 for on, unlike getGraphMode, which returns 1. An index outside 0..15 reads as off.
int16_t FormCHSet::getEnabled(int ch) const {
  return ch >= 0 && ch < 16 && Check1[static_cast<size_t>(ch)]->isChecked() ? -1 : 0;
}
int16_t FormCHSet::getGraphMode(int ch) const {
  return ch >= 0 && ch < 16 && Check2[static_cast<size_t>(ch)]->isChecked() ? 1 : 0;
}

// Handles painting and clicks for the 16 colour boxes. Returning true on Paint keeps the widget
// from painting itself; a press on a disabled box falls through to QDialog, so no palette opens.
bool FormCHSet::eventFilter(QObject* watched, QEvent* event) {
  for (int i = 0; i < 16; ++i) {
    if (watched != CHColor[static_cast<size_t>(i)]) continue;
    if (event->type() == QEvent::Paint) {
      fillColor(i);
      return true;
    }
    if (event->type() == QEvent::MouseButtonPress && CHColor[static_cast<size_t>(i)]->isEnabled()) {
      colorClick(i);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FormCHSet::fillColor(int i) {
  QWidget* box = CHColor[static_cast<size_t>(i)];
  QPainter p(box);
  // The red part is in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue. QColor takes
  // red first, hence the shifts.
  const uint32_t c = static_cast<uint32_t>(CHColorValue[static_cast<size_t>(i)]);
  p.fillRect(box->rect(), QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
}

void FormCHSet::colorClick(int i) {
  // Stays 0 after the palette closes; okClicked, the Cancel handler or showChSetDialog sets it
  // back.
  GraphDrawEnabled = 0;
  QWidget* box = CHColor[static_cast<size_t>(i)];
  FormSelectColor palette(this);
  const QPoint at = box->mapToGlobal(QPoint(box->width() + twipsToPixelsX(100), 0));
  palette.move(at);
  platform::execModal(palette);
  activateWindow();
  const int32_t chosen = palette.SelectColor;
  QCoreApplication::processEvents();
  // Without a choice the old colour stays.
  if (chosen == FormSelectColor::NoChoice || chosen < 0) return;
  // Changes just the dialog's copy; the core gets it on OK. The update call then brings a Paint
  // event, which reaches fillColor through eventFilter.
  CHColorValue[static_cast<size_t>(i)] = chosen;
  box->update();
}

void FormCHSet::okClicked() {
  // A comment with a double quote cannot be stored in a file that loads
  // again: refused before anything changes.
  for (QLineEdit* box : TextCHTitle) {
    // Every enabled title is checked before the first one is stored, so a refusal leaves all
    // channels as they were. Disabled boxes are skipped because they are not stored either.
    if (box->isEnabled() && !checkNoQuote(box->text())) {
      warnBox(QStringLiteral("Cannot use the character of double quotation in comment."));
      box->setFocus();
      return;
    }
  }
  GraphDrawEnabled = -1;
  for (int i = 0; i < 16; ++i) {
    QLineEdit* box = TextCHTitle[static_cast<size_t>(i)];
    ClassData* d = ChData[static_cast<size_t>(i)].get();
    // The channel's data is looked up afresh, so a row whose data has gone since the dialog opened
    // is skipped.
    if (!box->isEnabled() || !d) continue;
    // At most what the file's comment field holds, cut at a character.
    QString text = box->text();
    while (platform::toCodePage(text).size() > TitleBytes) text.chop(1);
    d->Title = text;
    // Reset for each channel stored here, even if its title is the same as before.
    d->SaveStatus = 0;
  }
  refreshAllTables();
  GraphCore& core = graph_.core();
  // The core asks for each value through these getters, so it needs no knowledge of the controls.
  core.setWaveEnabled([this](int ch) { return getEnabled(ch); });
  core.setWaveColor([this](int ch) { return getColor(ch); },
                    [this](int ch) { return getGraphMode(ch); });
  accept();
}

void showChSetDialog(FormGraph& graph) {
  FormCHSet dialog(graph);
  platform::execModal(dialog);
  // Escape closes the dialog without running the Cancel handler, and colorClick may have left
  // drawing off.
  GraphDrawEnabled = -1;
}

// ---- Display range ----

FormDispRange::FormDispRange(FormGraph& graph) : QDialog(&graph), graph_(graph) {
  setObjectName(QStringLiteral("FormDispRange"));
  fixedDialog(this, QStringLiteral("Y Axis Display Range"), 3300, 1350);
  Text1[0] = addControl<QLineEdit>(this, QStringLiteral("Text1(0)"), 600, 240, 800, 300);
  Text1[1] = addControl<QLineEdit>(this, QStringLiteral("Text1(1)"), 1920, 240, 800, 300);
  for (QLineEdit* box : Text1) {
    limitTypedLength(box, 8);
    box->installEventFilter(this);
  }
  // Index 0 of Label1 is left null, so a loop over the array has to skip it.
  Label1[1] = plainLabel(this, QStringLiteral("Label1(1)"), 1320, 360, 240, 255);
  Label1[2] = plainLabel(this, QStringLiteral("Label1(2)"), 2760, 360, 400, 255);
  Label1[3] = plainLabel(this, QStringLiteral("Label1(3)"), 1560, 360, 240, 255);
  Label1[3]->setText(QStringLiteral("~"));
  Command1 = button(this, "Command1", "OK", 240, 840);
  Command1->setDefault(true);
  Command2 = button(this, "Command2", "Cancel", 1800, 840);

  GraphCore& core = graph_.core();
  core.checkYDispRange();
  const auto tenths = [](float v) {
    // Rounds down, not to nearest: 12.37 is shown as 12.3 and -0.25 as -0.3.
    return formatByDecimals(static_cast<float>(std::floor(static_cast<double>(v) * 10.0) / 10.0),
                            1);
  };
  setLimitedText(Text1[0], tenths(core.view.starty));
  setLimitedText(Text1[1], tenths(core.view.stopy));

  connect(Command1, &QPushButton::clicked, this, [this] { okClicked(); });
  connect(Command2, &QPushButton::clicked, this, [this] {
    hide();
    QCoreApplication::processEvents();
    reject();
  });
}

bool FormDispRange::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // Selects the old value on entry, so typing replaces it. The event still goes on to the box,
    // which needs it to take the focus.
    if (auto* box = qobject_cast<QLineEdit*>(watched)) selectAllText(box);
  } else if (event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Tab carries a one-character text and would otherwise reach the filter below; returning false
    // lets it move the focus.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
    // A character that the filter turns into 0 is swallowed here. Keys without text, such as the
    // arrows, pass.
    if (text.size() == 1 && filterEnterTab(static_cast<int16_t>(text.at(0).unicode())) == 0)
      return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Limits both ends to YMinGraph..YMaxGraph and returns true only if neither had to change. With
// limits 0 and 100, typing 5 and 150 shows the message, puts 5 and 100 in the boxes and returns
// false; the next OK then passes.
bool FormDispRange::clampDispRange() {
  const GraphView& v = graph_.core().view;
  float lo = static_cast<float>(strToValue(Text1[0]->text()));
  float hi = static_cast<float>(strToValue(Text1[1]->text()));
  bool ok = true;
  if (lo < v.YMinGraph) {
    lo = v.YMinGraph;
    ok = false;
  }
  if (hi < v.YMinGraph) {
    hi = v.YMinGraph;
    ok = false;
  }
  if (lo > v.YMaxGraph) {
    lo = v.YMaxGraph;
    ok = false;
  }
  if (hi > v.YMaxGraph) {
    hi = v.YMaxGraph;
    ok = false;
  }
  if (!ok) {
    const QString unit = graph_.core().GraphUnitStr;
    platform::messageBox(QStringLiteral("Out of range Y axis.") + QStringLiteral("\n") +
                             formatByDecimals(v.YMinGraph, -1) + unit + RangeSep +
                             formatByDecimals(v.YMaxGraph, -1) + unit,
                         platform::Buttons::Ok, platform::Icon::None, 0, AppTitle);
  }
  // The limits go back whole: a second OK applies exactly the limit that the
  // message named.
  setLimitedText(Text1[0], formatByDecimals(lo, -1));
  setLimitedText(Text1[1], formatByDecimals(hi, -1));
  return ok;
}

// Puts the smaller value in the first box, so 5 and 2 become 2 and 5. It works on the box texts,
// which okClicked reads again afterwards.
void FormDispRange::orderDispRange() {
  const float a = static_cast<float>(strToValue(Text1[0]->text()));
  const float b = static_cast<float>(strToValue(Text1[1]->text()));
  setLimitedText(Text1[0], formatByDecimals(a < b ? a : b, -1));
  setLimitedText(Text1[1], formatByDecimals(a < b ? b : a, -1));
}

void FormDispRange::okClicked() {
  const float lo = static_cast<float>(strToValue(Text1[0]->text()));
  const float hi = static_cast<float>(strToValue(Text1[1]->text()));
  // Equal ends are refused as well, so the span used below is above zero.
  if (!(lo < hi)) {
    warnBox(QStringLiteral("Check the size relation of a setting value."),
            platform::Icon::Information);
    return;
  }
  // The value grid step suits the typed span; it is set even when the range
  // is then limited and the dialog stays open for the limited values.
  int16_t index = getYStepIndex(hi - lo);
  graph_.MenuGraphYItem_Click(index);
  // The dialog stays open with the limited values, and the user confirms them with another OK.
  if (!clampDispRange()) return;
  orderDispRange();
  // Read again from the boxes, so the range applied is the one they show.
  const float y1 = static_cast<float>(strToValue(Text1[0]->text()));
  const float y2 = static_cast<float>(strToValue(Text1[1]->text()));
  // Drawing is held off while the dialog disappears and pending events run, and is on again before
  // setWave applies the range.
  GraphDrawEnabled = 0;
  hide();
  graph_.setFocus();
  QCoreApplication::processEvents();
  GraphDrawEnabled = -1;
  int32_t keepT = KeepMarker;
  float y = y1;
  int32_t keepSpan = KeepMarker;
  float height = y2 - y1;
  // The range goes over as a start and a height, not as two ends: 2 to 10 is passed as y = 2 and
  // height = 8. The other two arguments are KeepMarker, as this dialog has no time values to give.
  graph_.core().setWave(keepT, y, keepSpan, height);
  accept();
}

void showDispRangeDialog(FormGraph& graph) {
  FormDispRange dialog(graph);
  platform::execModal(dialog);
}
