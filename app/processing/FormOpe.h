#pragma once
// The operating-rate window: how long one channel's values stood at or above
// a threshold, over its whole record or between the graph's cursors, and
// what share of the counted time that is. The threshold is kept in
// OperateThreshold.
#include "app/processing/ResultWindow.h"

class FormOpe : public ResultWindow {
  Q_OBJECT
 public:
  explicit FormOpe(QWidget* owner = nullptr);

  void Command1_Click();
  void Command3_Click() override;
  void Form_Click();
  bool checkThreshold();

  QLabel* Label1[8]{};
  // 0 operating time, 1 rate, 2 threshold.
  QLineEdit* Text1[3]{};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Form_Load();
};
