/*
 * Builds a window that turns one current channel into a power channel by multiplying its samples
 * by a typed voltage and power factor. The constructor creates the controls, tells Registered how
 * to move a PowerEntry to and from the boxes, and ends with Form_Load, which sets texts and
 * defaults. Command2_Click runs the work in a fixed order: check the boxes, confirm source and
 * destination, build the marks, then stream the samples through a lambda.
 */
#include "app/processing/FormPower.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "app/processing/PowerCharge.h"
#include "app/processing/RegisteredSettings.h"
#include "app/shell/FormLayout.h"

FormPower::FormPower(QWidget* owner) : PowerWindow("FormPower", owner) {
  Label1[0] = plainLabel(this, QStringLiteral("Label1_0"), 240, 120, 1500, 255);
  cboInputCh = addControl<QComboBox>(this, QStringLiteral("cboInputCh"), 240, 400, 1500, 315);
  Label3 = plainLabel(this, QStringLiteral("Label3"), 1980, 440, 600, 255);
  Label1[1] = plainLabel(this, QStringLiteral("Label1_1"), 2760, 120, 1500, 255);
  cboOutputCh = addControl<QComboBox>(this, QStringLiteral("cboOutputCh"), 2760, 400, 1500, 315);

  addSettingsFrame(840);
  for (int i = 0; i < 2; ++i) {
    Label2[i] =
        plainLabel(Frame1, QStringLiteral("Label2_%1").arg(i), 2600, 340 + 400 * i, 600, 255);
    Text1[i] = addControl<QLineEdit>(Frame1, QStringLiteral("Text1_%1").arg(i), 3240, 300 + 400 * i,
                                     1200, 300);
    Text1[i]->installEventFilter(this);
  }
  addUnitAndRunControls(Label2[2], 3060);

  Registered.bind<PowerEntry>(
      List1, PowerList, RegCount,
      [this](PowerEntry& e) {
        e.Voltage = boxSingle(Text1[0]);
        e.PowerFactor = boxSingle(Text1[1]);
        e.Unit = Combo1->currentText();
      },
      [this](const PowerEntry& e) {
        Text1[0]->setText(formatPowerBox(e.Voltage));
        Text1[1]->setText(formatPowerBox(e.PowerFactor));
        // A stored unit other than exactly "kW" selects index 0, so an entry with an empty unit is
        // recalled as W.
        Combo1->setCurrentIndex(e.Unit == QStringLiteral("kW") ? 1 : 0);
      });

  setFormSize(6660, 3600);
  Form_Load();
}

void FormPower::Form_Load() {
  loadSharedTexts(Label1[1], Label2[2]);
  Label1[0]->setText(QStringLiteral("Source CH"));
  Label2[0]->setText(QStringLiteral("Volt"));
  Label2[1]->setText(QStringLiteral("PF"));
  for (QLineEdit* box : Text1) box->clear();

  fillCurrentLists({cboInputCh});
  finishLoad();
  // The starting values go in after the loop above has cleared the boxes; set earlier, they would
  // be wiped.
  Text1[0]->setText(QStringLiteral("100"));
  Text1[1]->setText(QStringLiteral("1"));
  Busy = false;
}

bool FormPower::checkPowerInput() { return clampPowerBoxes({Text1[0], Text1[1]}); }

void FormPower::Command2_Click() {
  if (!checkPowerInput()) return;
  if (InputChNo[0] == -1) return;
  const int src = slotAt(cboInputCh);
  const int dst = cboOutputCh->currentIndex();
  if (!confirmDerivation(src, dst, true)) return;

  float u = boxSingle(Text1[0]);
  const float pf = boxSingle(Text1[1]);
  const bool kilo = Combo1->currentIndex() == 1;
  // The marks are built from the voltage as typed, so this must come before the division below.
  // With 100 V, PF 1 and kW, the marks get 100 while the lambda gets 0.1, and a sample of 5 A
  // becomes 0.5.
  const DerivedMarks marks = powerMarks(u, pf, kilo);
  if (kilo) u = u / 1000.0f;

  runWithProgress(
      src, dst, marks, [u, pf](int, float y) { return singlePowerSample(y, u, pf); }, true);
}

bool FormPower::eventFilter(QObject* watched, QEvent* event) {
  // Both value boxes take six typed characters.
  if (event->type() == QEvent::KeyPress &&
      overSixTyped(watched, static_cast<QKeyEvent*>(event), {Text1[0], Text1[1]}))
    return true;
  return PowerWindow::eventFilter(watched, event);
}
