#pragma once
// The over-range correction window: over-range and error samples, and
// measured values beyond a threshold, become fixed correction values, one
// threshold and value for the upper side and one for the lower side. Named
// settings are registered in OFList.
#include <cstdint>

#include "app/processing/RegisteredRunWindow.h"

class QLabel;
class QLineEdit;

class FormOFFilter : public RegisteredRunWindow {
  Q_OBJECT
 public:
  explicit FormOFFilter(QWidget* owner = nullptr);

  void Command2_Click() override;
  bool normalizeOFInput();
  void Command6_Click() { registOF(); }

  QLabel* Label6 = nullptr;
  QLabel* Label1[2]{};
  QLineEdit* Text1[6]{};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  bool registOF() { return Registered.regist(0); }
};
