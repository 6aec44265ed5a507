/*
 * Builds a window that computes power from one or two current channels under a formula picked in
 * Combo2. The formula's index is the thread through the code: it selects the text in kFormula,
 * decides in dispFormula whether the I2 and U2 controls are enabled, and selects the arithmetic
 * applied to the samples. Command2_Click validates the boxes, the pairing and the sources before
 * it reads a sample. It then loads the second current into a vector and streams the first one
 * through runWithProgress, joining both by sample index.
 */
#include "app/processing/FormPower3P.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <vector>

#include "app/processing/PowerCharge.h"
#include "app/processing/RegisteredSettings.h"
#include "app/shell/ChData.h"
#include "app/shell/FormLayout.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"

namespace {

// Gives null both for an index outside the channel table and for an empty slot, so callers need
// one test for either case.
const ClassData* slotData(int slot) {
  return isChIndex(slot) ? ChData[static_cast<size_t>(slot)].get() : nullptr;
}

// Indexed by power type, so the order must match the items added to Combo2 in Form_Load: 1p2w,
// 1p3w, 3p3w.
const char* const kFormula[PowerTypeCount] = {"I1 * U1 * PF", "I1 * U1 * PF + I2 * U2 * PF",
                                              "sqr(3) / 2 * ( I1 * U1 * PF + I2 * U2 * PF )"};

// Sample i of one channel is combined with sample i of the other, which makes sense only if both
// started together and ran at the same interval. Equal counts also keep that index inside the
// second buffer.
bool samePairing(const ClassData& a, const ClassData& b) {
  return a.DataNum == b.DataNum && a.Interval == b.Interval &&
         a.MeasureStartDate == b.MeasureStartDate;
}

// The source tests of one current channel: no channel, or a derived one.
bool checkCurrentSource(int slot) {
  const ClassData* c = slotData(slot);
  if (!c) {
    noticeBox(frameCheckText(FrameCheck::NoSource));
    return false;
  }
  // ScaleEnable is -1 on a channel that was itself computed from another. Such a channel is
  // refused as a current source.
  if (c->ScaleEnable == -1) {
    noticeBox(frameCheckText(FrameCheck::DerivedSource));
    return false;
  }
  return true;
}

}  // namespace

FormPower3P::FormPower3P(QWidget* owner) : PowerWindow("FormPower3P", owner) {
  Frame4 = addControl<QGroupBox>(this, QStringLiteral("Frame4"), 120, 60, 6300, 540);
  Label1[3] = plainLabel(Frame4, QStringLiteral("Label1_3"), 120, 170, 900, 255);
  Combo2 = addControl<QComboBox>(Frame4, QStringLiteral("Combo2"), 1080, 120, 1100, 315);
  Label1[4] = plainLabel(Frame4, QStringLiteral("Label1_4"), 2300, 170, 3900, 255);

  Label1[0] = plainLabel(this, QStringLiteral("Label1_0"), 240, 720, 1300, 255);
  cboInputCh = addControl<QComboBox>(this, QStringLiteral("cboInputCh"), 240, 980, 1300, 315);
  Label1[2] = plainLabel(this, QStringLiteral("Label1_2"), 1680, 720, 1300, 255);
  cboInputCh2 = addControl<QComboBox>(this, QStringLiteral("cboInputCh2"), 1680, 980, 1300, 315);
  Label3 = plainLabel(this, QStringLiteral("Label3"), 3180, 1020, 400, 255);
  Label1[1] = plainLabel(this, QStringLiteral("Label1_1"), 3660, 720, 1500, 255);
  cboOutputCh = addControl<QComboBox>(this, QStringLiteral("cboOutputCh"), 3660, 980, 1300, 315);

  addSettingsFrame(1440);
  // U1, U2 and PF down the middle; the unit beside them.
  const int rowTop[3] = {300, 1100, 700};  // Text1(0) U1, Text1(1) PF, Text1(2) U2
  // Box and label numbers differ because Label2[2] is handed to addUnitAndRunControls below. Box 2
  // (U2) therefore goes with Label2[3], and it sits at 700, between U1 at 300 and PF at 1100.
  const int labelOf[3] = {0, 1, 3};
  for (int i = 0; i < 3; ++i) {
    Label2[labelOf[i]] = plainLabel(Frame1, QStringLiteral("Label2_%1").arg(labelOf[i]), 2600,
                                    rowTop[i] + 40, 600, 255);
    Text1[i] = addControl<QLineEdit>(Frame1, QStringLiteral("Text1_%1").arg(i), 3240, rowTop[i],
                                     1200, 300);
    Text1[i]->installEventFilter(this);
  }
  addUnitAndRunControls(Label2[2], 3660);

  Registered.bind<Power3PEntry>(
      List1, Power3PList, RegCount,
      [this](Power3PEntry& e) {
        e.Voltage1 = boxSingle(Text1[0]);
        e.Voltage2 = boxSingle(Text1[2]);
        e.PowerFactor = boxSingle(Text1[1]);
        e.Unit = Combo1->currentText();
      },
      [this](const Power3PEntry& e) {
        Text1[0]->setText(formatPowerBox(e.Voltage1));
        Text1[2]->setText(formatPowerBox(e.Voltage2));
        Text1[1]->setText(formatPowerBox(e.PowerFactor));
        Combo1->setCurrentIndex(e.Unit == QStringLiteral("kW") ? 1 : 0);
      });

  // The activated signal comes from a choice by the user, not from setCurrentIndex, which is why
  // Form_Load calls dispFormula itself.
  connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });

  setFormSize(6660, 4200);
  Form_Load();
}

void FormPower3P::Form_Load() {
  loadSharedTexts(Label1[1], Label2[2]);
  Label1[3]->setText(QStringLiteral("Formura"));
  Label1[0]->setText(QStringLiteral("I1"));
  Label1[2]->setText(QStringLiteral("I2"));
  Label2[0]->setText(QStringLiteral("U1"));
  Label2[3]->setText(QStringLiteral("U2"));
  Label2[1]->setText(QStringLiteral("PF"));
  for (QLineEdit* box : Text1) box->clear();

  Combo2->clear();
  Combo2->addItems({QStringLiteral("1p2w"), QStringLiteral("1p3w"), QStringLiteral("3p3w")});
  Combo2->setCurrentIndex(0);
  dispFormula(PowerType1p2w);

  fillCurrentLists({cboInputCh, cboInputCh2});
  // Preselects an I2 channel that matches the first source. findPairCh returns a slot, while the
  // combo box needs a list position, so the loop searches InputChNo for it. With InputChNo
  // starting 2, 5, 7 and slot 7 as the pair of slot 2, position 2 is selected. Without a pair the
  // slot itself comes back and position 0 is used.
  const int16_t pair = findPairCh(InputChNo[0]);
  int second = 0;
  for (int k = 0; k < ChannelCount; ++k) {
    if (InputChNo[static_cast<size_t>(k)] == pair) {
      if (k < cboInputCh2->count()) second = k;
      break;
    }
  }
  cboInputCh2->setCurrentIndex(second);
  finishLoad();
  Busy = false;
}

int16_t FormPower3P::findPairCh(int16_t s) {
  const ClassData* base = slotData(s);
  if (!base) return s;
  // Scans upward from slot 0, so the lowest matching slot wins when several channels share the
  // same timing.
  for (int16_t i = 0; i < ChannelCount; ++i) {
    const ClassData* c = slotData(i);
    if (!c || i == s) continue;
    if (samePairing(*c, *base)) return i;
  }
  return s;
}

int FormPower3P::Combo2CurrentType() const {
  const int type = Combo2->currentIndex();
  // An empty selection has index -1 and falls back to 1p2w, which keeps the result valid as an
  // index into kFormula.
  return type >= 0 && type < PowerTypeCount ? type : PowerType1p2w;
}

void FormPower3P::dispFormula(int type) {
  if (type < 0 || type >= PowerTypeCount) type = PowerType1p2w;
  Label1[4]->setText(QString::fromLatin1(kFormula[type]));
  const bool two = type != PowerType1p2w;
  for (QWidget* w : std::initializer_list<QWidget*>{Label1[2], cboInputCh2, Label2[3], Text1[2]})
    w->setEnabled(two);
}

bool FormPower3P::checkPowerInput() { return clampPowerBoxes({Text1[0], Text1[2], Text1[1]}); }

void FormPower3P::Command2_Click() {
  if (!checkPowerInput()) return;
  if (InputChNo[0] == -1) return;
  const int16_t i1 = slotAt(cboInputCh);
  const int16_t i2 = slotAt(cboInputCh2);
  const int dst = cboOutputCh->currentIndex();
  const int type = Combo2CurrentType();
  const bool two = type != PowerType1p2w;

  // Runs before the source tests, but a missing channel passes through here on purpose:
  // checkCurrentSource below then reports it with its own notice instead of a misleading timing
  // message.
  if (two) {
    const ClassData* a = slotData(i1);
    const ClassData* b = slotData(i2);
    if (a && b && !samePairing(*a, *b)) {
      noticeBox(QStringLiteral("Different start time or interval or data number, I1 from I2."));
      return;
    }
  }
  // Refuses an empty slot, which the ChData dereferences further down rely on. I2 is tested only
  // for the formulas that use it, so an unsuitable I2 selection does not block 1p2w.
  if (!checkCurrentSource(i1)) return;
  if (two && !checkCurrentSource(i2)) return;
  if (!confirmDerivation(i1, dst, true)) return;

  float u1 = boxSingle(Text1[0]);
  float u2 = boxSingle(Text1[2]);
  const float pf = boxSingle(Text1[1]);
  const bool kilo = Combo1->currentIndex() == 1;
  // Takes U1 before it is scaled to kilo units, so the marks carry the typed voltage. At 200 V
  // with kW selected, the marks get 200 and the samples are multiplied by 0.2.
  const DerivedMarks marks = powerMarks(u1, pf, kilo);
  if (kilo) {
    u1 = u1 / 1000.0f;
    u2 = u2 / 1000.0f;
  }

  // The second current is read whole before events run; its count equals
  // the first's for the two-current types.
  const ClassData& first = *ChData[static_cast<size_t>(i1)];
  const int count = sampleCountOf(first);
  std::vector<float> second;
  if (two) {
    // getDataYBlock writes through a raw pointer, so the vector must have its full size first.
    // count comes from the first channel and fits the second because samePairing required equal
    // DataNum.
    second.assign(static_cast<size_t>(count), 0.0f);
    ChData[static_cast<size_t>(i2)]->getDataYBlock(second.data(), count);
  }

  // The lambda holds second by reference, so the vector must stay alive and keep its size while
  // the run calls it. For 1p2w it is empty and b is passed as 0.
  runWithProgress(
      i1, dst, marks,
      [&second, type, u1, u2, pf](int i, float a) {
        const float b = second.empty() ? 0.0f : second[static_cast<size_t>(i)];
        return powerSample(type, a, b, u1, u2, pf);
      },
      true, cboInputCh2);
  // Sets the enabled state for the formula once more after the run, so that the I2 and U2 controls
  // end up disabled for 1p2w.
  dispFormula(type);
}

bool FormPower3P::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // U1 and PF take six typed characters, U2 eight.
    if (overSixTyped(watched, key, {Text1[0], Text1[1]})) return true;
    // The loop covers the U1 and PF boxes too, but the six-character test above has already
    // stopped them earlier, so the limit of eight matters for U2.
    for (QLineEdit* box : Text1) {
      if (watched == box && overTypedLength(box, key, 8)) return true;
    }
  }
  return PowerWindow::eventFilter(watched, event);
}
