#pragma once
// The stop-date dialog: asks when a measurement stopped, in six lists for
// year, month, day, hour, minute and second, and can be left only with a
// valid date, which it hands back in StopDateInput (LinkGlobals.h).
#include <QDialog>

#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;

class frmStopDate : public QDialog {
  Q_OBJECT

 public:
  explicit frmStopDate(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QComboBox* cboYear = nullptr;
  QComboBox* cboMonth = nullptr;
  QComboBox* cboDay = nullptr;
  QComboBox* cboHour = nullptr;
  QComboBox* cboMinute = nullptr;
  QComboBox* cboSecond = nullptr;
  QLabel* lblDateSeparate[6] = {};
  QPushButton* cmdOk = nullptr;

  // 0 until a valid date has been accepted, then -1.
  int16_t DateAccepted = 0;

  // Presses the button: accepts a valid date and closes, or warns and stays.
  void cmdOk_Click();
  // Esc and every other way out but the button: refused until a date is accepted.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void fillStopDateCombos();
};
