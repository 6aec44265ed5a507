#pragma once
// The single-current power window: a W or kW channel from one current
// channel, every sample times a voltage and a power factor. Named settings of
// the voltage, the power factor and the unit are registered in PowerList.
// No menu opens it; the power window's 1p2w type computes the same product.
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

class FormPower : public DerivingWindow, public RegisteredControls {
  Q_OBJECT
 public:
  explicit FormPower(QWidget* owner = nullptr);

  void Command2_Click();
  void Command3_Click() { reject(); }
  void Command1_Click() { Registered.open(); }
  void Command5_Click() { Registered.close(); }
  void Command6_Click() { registPower(); }
  void Command4_Click() { Registered.deleteSelected(); }
  void List1_Click() { Registered.recall(0); }
  bool checkPowerInput();
  bool registPower() { return Registered.regist(0); }

  // Entry k: the slot shown at position k of the source list; entry 0 is -1
  // while no channel holds data.
  std::array<int16_t, 17> InputChNo{};
  int16_t RegCount = 0;

  QLabel* Label1[2]{};
  QComboBox* cboInputCh = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* cboOutputCh = nullptr;
  QGroupBox* Frame1 = nullptr;
  QLabel* Label2[3]{};
  QLineEdit* Text1[2]{};
  QComboBox* Combo1 = nullptr;
  QGroupBox* Frame3 = nullptr;
  QLabel* Label5 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;

  // PowerList in List1.
  RegisteredListPanel Registered{*this};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  void setControlsEnabled(bool enabled);
};
