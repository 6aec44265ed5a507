/*
 * Shows the energy and cost of a channel from a price, a voltage and a power factor. The three
 * settings live in globals: Form_Load writes them to the boxes, and Command1_Click stores them
 * back once the input is accepted and a channel is available. The click handler then copies the
 * samples, passes them to computeCharge and formats the result, between beginCalculation and
 * endCalculation.
 */
#include "app/processing/FormWh.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "app/processing/RegisteredSettings.h"
#include "app/shell/ChData.h"
#include "app/shell/InputHelpers.h"
#include "app/shell/MainGlobals.h"
#include "platform/MessageBox.h"

namespace {

constexpr float kLimit = 10000.0f;

// These patterns fix how many decimals a setting keeps, since the boxes are read back after
// formatting: two for the price, one for the voltage, three for the power factor.
QString priceText(float v) { return formatPattern(v, 2, 2); }
QString voltageText(float v) { return formatPattern(v, 1, 1); }
QString factorText(float v) { return formatPattern(v, 3, 3); }

}  // namespace

FormWh::FormWh(QWidget* owner) : ResultWindow("FormWh", 1200, owner) {
  // The first and last entries point at labels of the base window, so Label1 covers them without
  // creating new ones.
  Label1[0] = sourceLabel;
  Label1[11] = busyLabel;
  for (int row = 0; row < 2; ++row) {
    Label1[1 + row] = resultLabel(QStringLiteral("Label1_%1").arg(1 + row), row, 0);
    Text1[row] = resultBox(QStringLiteral("Text1_%1").arg(row), row);
    Label1[3 + row] = resultLabel(QStringLiteral("Label1_%1").arg(3 + row), row, 2);
  }
  for (int row = 0; row < 3; ++row) {
    Label1[5 + row] = settingLabel(QStringLiteral("Label1_%1").arg(5 + row), row, 0);
    Text1[2 + row] = settingBox(QStringLiteral("Text1_%1").arg(2 + row), row);
    Label1[8 + row] = settingLabel(QStringLiteral("Label1_%1").arg(8 + row), row, 2);
  }
  for (QLineEdit* box : Text1) box->installEventFilter(this);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  Form_Load();
}

void FormWh::Form_Load() {
  loadCommon(QStringLiteral("Electric Charges"), QStringLiteral("Calculating in progress..."));
  const char* const texts[11] = {"",        "Watt Hour",    "Charges", "kWh", "$", "Power Rates",
                                 "Voltage", "Power Factor", "$/kWh",   "V",   " "};
  // Starts at 1 because entry 0 of the table is a placeholder for the source label; the busy label
  // at 11 is outside the table.
  for (int i = 1; i < 11; ++i) Label1[i]->setText(QString::fromUtf8(texts[i]));
  for (QLineEdit* box : Text1) box->clear();
  Text1[2]->setText(priceText(ChargeRate));
  Text1[3]->setText(voltageText(ChargeVoltage));
  Text1[4]->setText(factorText(ChargePowerFactor));
}

bool FormWh::checkChargeInput() {
  float v[3] = {boxSingle(Text1[2]), boxSingle(Text1[3]), boxSingle(Text1[4])};
  bool ok = true;
  // Limits the three values in place and notes whether one had to change, so several bad values
  // produce a single notice.
  for (float& x : v) {
    const float limited = std::clamp(x, -kLimit, kLimit);
    if (limited != x) ok = false;
    x = limited;
  }
  if (!ok) {
    platform::messageBox(QStringLiteral("Numeric range is between -10000 to 10000."),
                         platform::Buttons::Ok, platform::Icon::None, 0, AppTitle);
  }
  // Written back even when the check fails, so the limited values are visible. Rounding takes
  // effect here too: a power factor of 0.8567 becomes 0.857, and that is what Command1_Click
  // reads.
  Text1[2]->setText(priceText(v[0]));
  Text1[3]->setText(voltageText(v[1]));
  Text1[4]->setText(factorText(v[2]));
  return ok;
}

void FormWh::Command1_Click() {
  if (!checkChargeInput()) return;
  const int slot = beginCalculation({});
  // A negative slot means there is no channel to index. The return comes before the globals are
  // touched, so they keep their former values.
  if (slot < 0) return;
  // The values used are the ones shown.
  ChargeRate = boxSingle(Text1[2]);
  ChargeVoltage = boxSingle(Text1[3]);
  ChargePowerFactor = boxSingle(Text1[4]);
  const ResultSamples samples = takeResultSamples(*ChData[static_cast<size_t>(slot)]);
  const ChargeResult r = computeCharge(samples, countedRange(), ChargeRate, ChargeVoltage,
                                       ChargePowerFactor, progressStep(), progress());
  Text1[0]->setText(formatEnergy(r.kWh));
  Text1[1]->setText(formatCharge(r.charge));
  endCalculation({});
}

bool FormWh::eventFilter(QObject* watched, QEvent* event) {
  for (int i = 0; i < 5; ++i) {
    if (watched != Text1[i]) continue;
    QLineEdit* box = Text1[i];
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease) {
      // Waits until the current event is finished, because the box's own focus or mouse handling
      // runs after this filter and would undo the selection. Passing box as context drops the call
      // if the box is destroyed first.
      QTimer::singleShot(0, box, [box] { selectAllText(box); });
    } else if (event->type() == QEvent::KeyPress && i >= 2 &&
               overTypedLength(box, static_cast<QKeyEvent*>(event), 8)) {
      return true;
    }
  }
  return ResultWindow::eventFilter(watched, event);
}
