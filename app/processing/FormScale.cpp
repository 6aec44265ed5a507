/*
 * Builds a window that writes A x + B of one channel into another, with two ways to enter the
 * line. ScaleMode is the shared switch: Option1_Click sets it and shows the matching boxes and
 * list, Registered reads it to know which list is current, and checkScaleInput and currentAB use
 * it to choose their boxes. A run goes from execScale through the input check and the confirmation
 * to currentAB, then passes A and B both to the channel's marks and to the function applied to the
 * samples.
 */
#include "app/processing/FormScale.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

#include "app/processing/DerivedValues.h"
#include "app/processing/RegisteredSettings.h"
#include "app/shell/ChData.h"
#include "app/shell/FormLayout.h"
#include "app/shell/InputHelpers.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"

namespace {

constexpr float kLimit = 10000.0f;

// The limits themselves are allowed: 10000 and -10000 pass, 10000.5 does not.
bool outOfRange(float a, float b) { return std::fabs(a) > kLimit || std::fabs(b) > kLimit; }

}  // namespace

FormScale::FormScale(QWidget* owner) : RegisteredRunWindow("FormScale", owner) {
  Label1[0] = plainLabel(this, QStringLiteral("Label1_0"), 240, 120, 1500, 255);
  cboInputCh = addControl<QComboBox>(this, QStringLiteral("cboInputCh"), 240, 400, 1500, 315);
  Label3 = plainLabel(this, QStringLiteral("Label3"), 1860, 440, 1320, 255);
  Label1[1] = plainLabel(this, QStringLiteral("Label1_1"), 3300, 120, 1500, 255);
  cboOutputCh = addControl<QComboBox>(this, QStringLiteral("cboOutputCh"), 3300, 400, 1500, 315);
  Option1[1] = addControl<QRadioButton>(this, QStringLiteral("Option1_1"), 240, 840, 1560, 300);
  Option1[0] = addControl<QRadioButton>(this, QStringLiteral("Option1_0"), 1920, 840, 1800, 300);

  Frame1 = addControl<QGroupBox>(this, QStringLiteral("Frame1"), 120, 1200, 6300, 2460);
  const int rowTop[2] = {300, 1000};
  for (int r = 0; r < 2; ++r) {
    // Source r+1 is Text5(r), its destination Text5(r + 2).
    Label6[r] = plainLabel(Frame1, QStringLiteral("Label6_%1").arg(r), 120, rowTop[r], 1300, 255);
    Text5[r] = addControl<QLineEdit>(Frame1, QStringLiteral("Text5_%1").arg(r), 120,
                                     rowTop[r] + 260, 1100, 300);
    textLabel(Frame1, QStringLiteral("Label2_%1").arg(8 + r), QStringLiteral("->"), 1300,
              rowTop[r] + 300, 300, 255);
    Label6[r + 2] =
        plainLabel(Frame1, QStringLiteral("Label6_%1").arg(r + 2), 1680, rowTop[r], 1500, 255);
    Text5[r + 2] = addControl<QLineEdit>(Frame1, QStringLiteral("Text5_%1").arg(r + 2), 1680,
                                         rowTop[r] + 260, 1100, 300);
  }
  Label6[4] = plainLabel(Frame1, QStringLiteral("Label6_4"), 120, 1700, 1300, 255);
  Text5[4] = addControl<QLineEdit>(Frame1, QStringLiteral("Text5_4"), 120, 1960, 1100, 300);

  // Lies over the area of the two-point boxes and carries the A, B and unit boxes. The filled
  // background hides the Text5 boxes beneath it while A x + B mode is shown.
  Picture1 = addControl<QWidget>(Frame1, QStringLiteral("Picture1"), 60, 240, 3600, 2100);
  Picture1->setAutoFillBackground(true);
  for (int i = 0; i < 3; ++i) {
    Label2[i] =
        plainLabel(Picture1, QStringLiteral("Label2_%1").arg(i), 60 + 1200 * i, 60, 1100, 255);
    Text1[i] = addControl<QLineEdit>(Picture1, QStringLiteral("Text1_%1").arg(i), 60 + 1200 * i,
                                     320, 1100, 300);
  }

  // Both lists take the same rectangle, so one has to be hidden whenever the other is in use.
  // Option1_Click does that.
  List1 = Registered.addList(Frame1, QStringLiteral("List1"), {3840, 300, 2300, 1320});
  List2 = Registered.addList(Frame1, QStringLiteral("List2"), {3840, 300, 2300, 1320});
  Registered.addButtons(Frame1, {3840, 1760}, {5040, 1760}, {3780, 200, 2440, 2160});

  keepProgressPanel(addProgressPanel(this, 120, 3780, 4000, 720, 120, 400, 3700, false));
  addExecCancel(3840);
  Command2->setAutoDefault(false);

  for (QLineEdit* box : Text1) box->installEventFilter(this);
  for (QLineEdit* box : Text5) box->installEventFilter(this);

  Registered.setWaiting(
      {cboInputCh, cboOutputCh, Command1, Command2, Command3, Command4, Option1[0], Option1[1]});
  Registered.setInputCheck([this] { return checkScaleInput(); });
  // ScaleMode doubles as the list index, so the order of the two bind calls below matters: the
  // first is list 0 (A x + B), the second list 1 (two-point). Swapping them would register entries
  // in the wrong list.
  Registered.setCurrentList([this] { return int{ScaleMode}; });
  Registered.setCloseRule(RegisteredListPanel::CloseRule::ByButtonOnly);
  Registered.setNameTabStopWhileOpen(true);
  Registered.bind<ScaleEntry>(
      List1, ScaleList, RegCount,
      [this](ScaleEntry& e) {
        e.A = boxSingle(Text1[0]);
        e.B = boxSingle(Text1[1]);
        e.Unit = Text1[2]->text();
      },
      [this](const ScaleEntry& e) {
        Text1[0]->setText(numberBoxText(e.A));
        Text1[1]->setText(numberBoxText(e.B));
        Text1[2]->setText(e.Unit);
      },
      [this] { return Text1[2]->text(); });
  Registered.bind<Scale2Entry>(
      List2, Scale2List, RegCount2,
      [this](Scale2Entry& e) {
        // X is a source value and Y its destination. The boxes are numbered by column, not by
        // pair, so the first pair is boxes 0 and 2 and the second is boxes 1 and 3.
        e.X1 = boxSingle(Text5[0]);
        e.Y1 = boxSingle(Text5[2]);
        e.X2 = boxSingle(Text5[1]);
        e.Y2 = boxSingle(Text5[3]);
        e.Unit = Text5[4]->text();
      },
      [this](const Scale2Entry& e) {
        Text5[0]->setText(numberBoxText(e.X1));
        Text5[1]->setText(numberBoxText(e.X2));
        Text5[2]->setText(numberBoxText(e.Y1));
        Text5[3]->setText(numberBoxText(e.Y2));
        Text5[4]->setText(e.Unit);
      },
      [this] { return Text5[4]->text(); });

  connect(Option1[0], &QRadioButton::clicked, this, [this] { Option1_Click(0); });
  connect(Option1[1], &QRadioButton::clicked, this, [this] { Option1_Click(1); });

  setFormSize(6660, 4740);
  Form_Load();
}

void FormScale::Form_Load() {
  setWindowTitle(QStringLiteral("Scalling"));
  Label1[0]->setText(QStringLiteral("Source CH"));
  Label1[1]->setText(QStringLiteral("Destination CH"));
  Label3->setText(QStringLiteral(" Scalling ->"));
  loadRunTexts();
  Option1[1]->setText(QStringLiteral("* A + B"));
  Option1[0]->setText(QStringLiteral("By 2 Points"));
  Label2[0]->setText(QStringLiteral("A"));
  Label2[1]->setText(QStringLiteral("B"));
  Label2[2]->setText(QStringLiteral("Unit"));
  Label6[0]->setText(QStringLiteral("Source 1"));
  Label6[2]->setText(QStringLiteral("Destination 1"));
  Label6[1]->setText(QStringLiteral("Source 2"));
  Label6[3]->setText(QStringLiteral("Destination 2"));
  Label6[4]->setText(QStringLiteral("Unit"));

  fillChannelList(cboInputCh);
  fillChannelList(cboOutputCh);
  cboInputCh->setCurrentIndex(0);
  cboOutputCh->setCurrentIndex(defaultDestination());

  for (QLineEdit* box : Text1) box->clear();
  for (QLineEdit* box : Text5) box->clear();
  Text1[0]->setText(QStringLiteral("1"));
  Text1[1]->setText(QStringLiteral("0"));
  // Offers the unit of slot 0 as a starting text, or an empty one when that slot holds no channel.
  // Form_Load sets it once; choosing another source does not change it here.
  Text1[2]->setText(ChData[0] ? ChData[0]->MeasureUnitStr : QString());

  Registered.showNames();

  // setChecked does not emit clicked, so Option1_Click is called directly to bring ScaleMode, the
  // lists and the boxes in line with the button.
  Option1[1]->setChecked(true);
  Option1_Click(1);
  Busy = false;
}

void FormScale::Option1_Click(int index) {
  const bool twoPoint = index == 0;
  // The button index and the mode run in opposite directions: button 0 is two-point and gives
  // ScaleMode 1, button 1 is A x + B and gives ScaleMode 0.
  ScaleMode = twoPoint ? 1 : 0;
  List2->setEnabled(twoPoint);
  for (QLineEdit* box : Text5) box->setEnabled(twoPoint);
  Picture1->setEnabled(!twoPoint);
  List1->setEnabled(!twoPoint);
  if (twoPoint) {
    Picture1->lower();
    List2->raise();
    Picture1->hide();
  } else {
    Picture1->show();
    Picture1->raise();
    List1->raise();
  }
  List1->setVisible(!twoPoint);
  List2->setVisible(twoPoint);
  // raise() puts a widget above its siblings, so Frame2 is raised last; otherwise the list raised
  // just before could cover it.
  Frame2->raise();
}

void FormScale::currentAB(float& a, float& b) const {
  // The result of twoPointLine is ignored here because execScale calls this after checkScaleInput
  // has refused two equal sources. A and B are zeroed first so they hold defined values in any
  // case. For the pairs 4 to 0 and 20 to 100, A is 100 / 16 = 6.25 and B is -25.
  if (ScaleMode == 1) {
    a = 0.0f;
    b = 0.0f;
    twoPointLine(boxSingle(Text5[0]), boxSingle(Text5[2]), boxSingle(Text5[1]), boxSingle(Text5[3]),
                 a, b);
  } else {
    a = boxSingle(Text1[0]);
    b = boxSingle(Text1[1]);
  }
}

// Checks the boxes of the selected mode and returns false when the run must not go on. Except for
// equal sources, a failure does not end the check, so a range notice can be followed by the comma
// notice in the same call.
bool FormScale::checkScaleInput() {
  bool ok = true;
  if (ScaleMode == 1) {
    float a = 0.0f;
    float b = 0.0f;
    if (!twoPointLine(boxSingle(Text5[0]), boxSingle(Text5[2]), boxSingle(Text5[1]),
                      boxSingle(Text5[3]), a, b)) {
      noticeBox(QStringLiteral("Never Source 1 = Source 2."));
      // Returns at once because two equal sources define no line, leaving no A and B to test
      // against the range.
      return false;
    }
    // The limit applies to the computed line, not to the typed points. Sources 0 and 0.001 with
    // destinations 0 and 100 are small numbers but give A = 100000, which is refused.
    if (outOfRange(a, b)) {
      noticeBox(QStringLiteral("Numeric is out of range."));
      ok = false;
    }
  } else {
    float a = boxSingle(Text1[0]);
    float b = boxSingle(Text1[1]);
    if (outOfRange(a, b)) {
      noticeBox(QStringLiteral("Numeric range is between -10000 to 10000."));
      ok = false;
    }
    // Out-of-range values are replaced in the boxes although the check still fails. Typing 20000
    // for A shows the notice, leaves 10000 in the box and stops; pressing the button again runs
    // with 10000.
    a = std::clamp(a, -kLimit, kLimit);
    b = std::clamp(b, -kLimit, kLimit);
    Text1[0]->setText(numberBoxText(a));
    Text1[1]->setText(numberBoxText(b));
  }
  const QLineEdit* unit = ScaleMode == 1 ? Text5[4] : Text1[2];
  if (unit->text().contains(QLatin1Char(','))) {
    noticeBox(QStringLiteral("Cannot use comma (,) in unit."));
    ok = false;
  }
  return ok;
}

void FormScale::execScale() {
  if (!checkScaleInput()) return;
  const int src = cboInputCh->currentIndex();
  const int dst = cboOutputCh->currentIndex();
  if (!confirmDerivation(src, dst, true)) return;

  float a = 0.0f;
  float b = 0.0f;
  // Reads the boxes after the check has rewritten them, so the run works with the numbers on
  // display.
  currentAB(a, b);
  DerivedMarks marks;
  marks.ScaleEnable = -1;
  // The unit is custom whatever text is typed. A channel scaled here with the unit text "kW" is
  // therefore still not a kilowatt channel to computeCharge, which looks at ScaleUnit and not at
  // the text.
  marks.ScaleUnit = ScaleUnitCustom;
  marks.ScaleUnitStr = (ScaleMode == 1 ? Text5[4] : Text1[2])->text();
  marks.ScaleA = a;
  marks.ScaleB = b;

  // A and B are captured by value, so editing the boxes during the run cannot change the line
  // halfway through the channel.
  runWithProgress(
      src, dst, marks, [a, b](int, float y) { return scaleValue(y, a, b); }, false);
}

bool FormScale::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // A and B take at most six typed characters, every value box eight.
    if ((watched == Text1[0] || watched == Text1[1]) && typesCharacter(key) &&
        Text1[watched == Text1[0] ? 0 : 1]->text().size() > 5)
      return true;
    // Text1 and Text5 include the unit boxes, so unit texts are held to eight typed characters as
    // well.
    for (QLineEdit* box : Text1) {
      if (watched == box && overTypedLength(box, key, 8)) return true;
    }
    for (QLineEdit* box : Text5) {
      if (watched == box && overTypedLength(box, key, 8)) return true;
    }
  }
  return RegisteredRunWindow::eventFilter(watched, event);
}
