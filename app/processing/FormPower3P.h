#pragma once
// The power window: a W or kW channel from one or two current channels of a
// single-phase two-wire, single-phase three-wire or three-phase three-wire
// circuit. Named settings of the two voltages, the power factor and the unit
// are registered in Power3PList.
#include <cstdint>

#include "app/processing/PowerWindow.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class FormPower3P : public PowerWindow {
  Q_OBJECT
 public:
  explicit FormPower3P(QWidget* owner = nullptr);

  void Combo2_Click() { dispFormula(Combo2CurrentType()); }
  void Command2_Click() override;
  bool checkPowerInput() override;
  void dispFormula(int type);
  // The channel whose samples pair with slot s (same sample count, interval
  // and start); s itself when there is none.
  static int16_t findPairCh(int16_t s);

  QGroupBox* Frame4 = nullptr;
  QLabel* Label1[5]{};
  QComboBox* Combo2 = nullptr;
  QComboBox* cboInputCh2 = nullptr;
  QLabel* Label2[4]{};
  QLineEdit* Text1[3]{};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  int Combo2CurrentType() const;
};
