#pragma once
// The single-current power window: a W or kW channel from one current
// channel, every sample times a voltage and a power factor. Named settings of
// the voltage, the power factor and the unit are registered in PowerList.
// No menu opens it; the power window's 1p2w type computes the same product.
#include "app/processing/PowerWindow.h"

class QLabel;
class QLineEdit;

class FormPower : public PowerWindow {
  Q_OBJECT
 public:
  explicit FormPower(QWidget* owner = nullptr);

  void Command2_Click() override;
  bool checkPowerInput() override;

  QLabel* Label1[2]{};
  QLabel* Label2[3]{};
  QLineEdit* Text1[2]{};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
};
