#pragma once
// The electricity-charge window: the energy in kWh of one channel over its
// whole record or between the graph's cursors, and its charge at a price per
// kWh. A W or kW power channel gives its energy directly; any other channel
// is taken as a current at a voltage and power factor. The price, voltage and
// power factor are kept in ChargeRate, ChargeVoltage and ChargePowerFactor.
#include "app/processing/ResultWindow.h"

class FormWh : public ResultWindow {
  Q_OBJECT
 public:
  explicit FormWh(QWidget* owner = nullptr);

  void Command1_Click();
  bool checkChargeInput();

  QLabel* Label1[12]{};
  // 0 energy, 1 charge, 2 price, 3 voltage, 4 power factor.
  QLineEdit* Text1[5]{};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
};
