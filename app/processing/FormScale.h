#pragma once
// The scaling window: a channel's values become A x + B in another channel,
// with A and B typed (A x + B mode) or computed from two pairs of a source
// value and the value it is to become (two-point mode), and a unit text of
// the user's choice. Named settings of both kinds are registered in ScaleList
// and Scale2List.
#include <array>
#include <cstdint>

#include "app/processing/RegisteredRunWindow.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

// ScaleList in List1 and Scale2List in List2, shown by mode.
class FormScale : public RegisteredRunWindow {
  Q_OBJECT
 public:
  explicit FormScale(QWidget* owner = nullptr);

  void Option1_Click(int index);
  void Command2_Click() override { execScale(); }
  bool checkScaleInput();
  void execScale();
  // Registers in the list of the mode and always closes the name panel.
  void Command6_Click() { Registered.registByButton(); }
  // The Enter key in the name box: registers and leaves the panel open.
  void Text2_Enter() { Registered.registCurrent(); }
  void List2_Click() { Registered.recall(1); }

  int16_t ScaleMode = 0;  // 0 A x + B, 1 two-point
  int16_t RegCount2 = 0;

  QLabel* Label1[2]{};
  QRadioButton* Option1[2]{};
  QWidget* Picture1 = nullptr;
  QLabel* Label2[3]{};
  QLineEdit* Text1[3]{};
  QLabel* Label6[5]{};
  QLineEdit* Text5[5]{};
  QListWidget* List2 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();
  bool registScale() { return Registered.regist(0); }
  bool registScale2() { return Registered.regist(1); }
  void packScaleList() { Registered.packAll(); }
  // A and B of the selected mode, from the boxes.
  void currentAB(float& a, float& b) const;
};
