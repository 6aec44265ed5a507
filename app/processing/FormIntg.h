#pragma once
// The integration window: each sample of the new channel is the running sum
// of the source's values up to it (values, not values times time; the unit
// and interval stay the source's).
#include "app/processing/WindowKit.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

class FormIntg : public DerivingWindow {
  Q_OBJECT
 public:
  explicit FormIntg(QWidget* owner = nullptr);

  void Command2_Click();
  void Command3_Click() { reject(); }

  QLabel* Label1[4]{};
  QComboBox* cboInputCh = nullptr;
  QComboBox* cboOutputCh = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;

 private:
  void Form_Load();
  void setRunControlsEnabled(bool enabled);
};
