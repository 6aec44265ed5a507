#pragma once
// The over-range correction window: over-range and error samples, and
// measured values beyond a threshold, become fixed correction values, one
// threshold and value for the upper side and one for the lower side. Named
// settings are registered in OFList.
#include <cstdint>

#include "app/processing/RegisteredListPanel.h"
#include "app/processing/WindowKit.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class FormOFFilter : public DerivingWindow, public RegisteredControls {
  Q_OBJECT
 public:
  explicit FormOFFilter(QWidget* owner = nullptr);

  void Command2_Click();
  void Command3_Click() { reject(); }
  bool normalizeOFInput();
  void Command1_Click() { Registered.open(); }
  void Command5_Click() { Registered.close(); }
  void Command6_Click() { registOF(); }
  void Command4_Click() { Registered.deleteSelected(); }
  void List1_Click() { Registered.recall(0); }

  int16_t RegCount = 0;

  QLabel* Label6 = nullptr;
  QLabel* Label1[2]{};
  QLabel* Label3 = nullptr;
  QComboBox* cboInputCh = nullptr;
  QComboBox* cboOutputCh = nullptr;
  QGroupBox* Frame1 = nullptr;
  QLineEdit* Text1[6]{};
  QGroupBox* Frame3 = nullptr;
  QLabel* Label5 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;

  // OFList in List1.
  RegisteredListPanel Registered{*this};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  bool registOF() { return Registered.regist(0); }
  // The source and destination lists and the buttons, which wait while a run
  // goes on.
  void setPanelControlsEnabled(bool enabled);
};
