#pragma once
// The scaling window: a channel's values become A x + B in another channel,
// with A and B typed (A x + B mode) or computed from two pairs of a source
// value and the value it is to become (two-point mode), and a unit text of
// the user's choice. Named settings of both kinds are registered in ScaleList
// and Scale2List.
#include <array>
#include <cstdint>

#include "app/processing/RegisteredListPanel.h"
#include "app/processing/WindowKit.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

class FormScale : public DerivingWindow, public RegisteredControls {
  Q_OBJECT
 public:
  explicit FormScale(QWidget* owner = nullptr);

  void Option1_Click(int index);
  void Command2_Click() { execScale(); }
  void Command3_Click() { reject(); }
  bool checkScaleInput();
  void execScale();
  void Command1_Click() { Registered.open(); }
  void Command5_Click() { Registered.close(); }
  // Registers in the list of the mode and always closes the name panel.
  void Command6_Click() { Registered.registByButton(); }
  // The Enter key in the name box: registers and leaves the panel open.
  void Text2_Enter() { Registered.registCurrent(); }
  void Command4_Click() { Registered.deleteSelected(); }
  void List1_Click() { Registered.recall(0); }
  void List2_Click() { Registered.recall(1); }

  int16_t ScaleMode = 0;  // 0 A x + B, 1 two-point
  int16_t RegCount = 0;
  int16_t RegCount2 = 0;

  QLabel* Label1[2]{};
  QLabel* Label3 = nullptr;
  QComboBox* cboInputCh = nullptr;
  QComboBox* cboOutputCh = nullptr;
  QRadioButton* Option1[2]{};
  QWidget* Picture1 = nullptr;
  QLabel* Label2[3]{};
  QLineEdit* Text1[3]{};
  QLabel* Label6[5]{};
  QLineEdit* Text5[5]{};
  QGroupBox* Frame1 = nullptr;
  QListWidget* List2 = nullptr;
  QGroupBox* Frame3 = nullptr;
  QLabel* Label5 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;

  // ScaleList in List1, Scale2List in List2, by mode.
  RegisteredListPanel Registered{*this};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  bool registScale() { return Registered.regist(0); }
  bool registScale2() { return Registered.regist(1); }
  void packScaleList() { Registered.packAll(); }
  void setRunControlsEnabled(bool enabled);
  // A and B of the selected mode, from the boxes.
  void currentAB(float& a, float& b) const;
};
