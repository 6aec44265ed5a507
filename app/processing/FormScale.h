#pragma once
// The scaling window: a channel's values become A x + B in another channel,
// with A and B typed (A x + B mode) or computed from two pairs of a source
// value and the value it is to become (two-point mode), and a unit text of
// the user's choice. Named settings of both kinds are registered in ScaleList
// and Scale2List.
#include <array>
#include <cstdint>

#include "app/processing/WindowKit.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

class FormScale : public DerivingWindow {
  Q_OBJECT
 public:
  explicit FormScale(QWidget* owner = nullptr);

  void Option1_Click(int index);
  void Command2_Click() { execScale(); }
  void Command3_Click() { reject(); }
  bool checkScaleInput();
  void execScale();
  void Command1_Click();
  void Command5_Click();
  void Command6_Click();
  void Text2_Enter();
  void Command4_Click();
  void List1_Click();
  void List2_Click();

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
  QListWidget* List1 = nullptr;
  QListWidget* List2 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command4 = nullptr;
  QGroupBox* Frame2 = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* Text2 = nullptr;
  QPushButton* Command6 = nullptr;
  QPushButton* Command5 = nullptr;
  QGroupBox* Frame3 = nullptr;
  QLabel* Label5 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  bool registScale();
  bool registScale2();
  void packScaleList();
  void setRunControlsEnabled(bool enabled);
  void setPanelControlsEnabled(bool enabled);
  // A and B of the selected mode, from the boxes.
  void currentAB(float& a, float& b) const;
};
