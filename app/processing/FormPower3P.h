#pragma once
// The power window: a W or kW channel from one or two current channels of a
// single-phase two-wire, single-phase three-wire or three-phase three-wire
// circuit. Named settings of the two voltages, the power factor and the unit
// are registered in Power3PList.
#include <array>
#include <cstdint>

#include "app/processing/RegisteredListPanel.h"
#include "app/processing/WindowKit.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class FormPower3P : public DerivingWindow, public RegisteredControls {
  Q_OBJECT
 public:
  explicit FormPower3P(QWidget* owner = nullptr);

  void Combo2_Click() { dispFormula(Combo2CurrentType()); }
  void Command2_Click();
  void Command3_Click() { reject(); }
  void Command1_Click() { Registered.open(); }
  void Command5_Click() { Registered.close(); }
  void Command6_Click() { registPower(); }
  void Command4_Click() { Registered.deleteSelected(); }
  void List1_Click() { Registered.recall(0); }
  bool checkPowerInput();
  bool registPower() { return Registered.regist(0); }
  void dispFormula(int type);
  // The channel whose samples pair with slot s (same sample count, interval
  // and start); s itself when there is none.
  static int16_t findPairCh(int16_t s);

  // Entry k: the slot shown at position k of both current lists; entry 0 is
  // -1 while no channel holds data.
  std::array<int16_t, 17> InputChNo{};
  int16_t RegCount = 0;

  QGroupBox* Frame4 = nullptr;
  QLabel* Label1[5]{};
  QComboBox* Combo2 = nullptr;
  QComboBox* cboInputCh = nullptr;
  QComboBox* cboInputCh2 = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* cboOutputCh = nullptr;
  QGroupBox* Frame1 = nullptr;
  QLabel* Label2[4]{};
  QLineEdit* Text1[3]{};
  QComboBox* Combo1 = nullptr;
  QGroupBox* Frame3 = nullptr;
  QLabel* Label5 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;

  // Power3PList in List1.
  RegisteredListPanel Registered{*this};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  int Combo2CurrentType() const;
  int16_t slotAt(const QComboBox* list) const;
  void setRunControlsEnabled(bool enabled);
};
