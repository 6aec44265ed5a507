#pragma once
// The measurement-condition window of the first logger family and the
// communication bases: nine model tabs, the common conditions (interval,
// recording method, start control with a scheduled time), the comment for
// the logger and each model's own settings. Send checks the conditions,
// identifies the base and the logger on it, sets the clocks and sends the
// conditions to the logger or to the base's memory; the window stays open.
//
// The window (frmStart.cpp), its checks (ConditionChecks.cpp), the send
// (ConditionSend.cpp) and the logger sequences (LoggerSequences.cpp).
#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

#include "app/setup/ConditionRecord.h"
#include "app/shell/StartMethodPanel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace platform {
class ClockTimer;
}

class frmStart : public QDialog, public StartMethodPanel {
  Q_OBJECT

 public:
  explicit frmStart(QWidget* owner = nullptr);
  ~frmStart() override;

  // Event handlers.
  void cmdSend_Click();
  void cmdCancel_Click();
  void TabStrip1_Click();
  void cboInterval_Click();
  void optStartReserve_Click();
  void optStartNow_Click();
  void optStartNon_Click();
  void chkComment_Click();
  // Checks (the second step of a send); false after one warning.
  bool validateCondition();
  // The base and the logger on it fit the tab; false after its warnings.
  bool checkConnectedDevice();
  // Sends to the logger or the base and reports the outcome.
  bool sendCondition();
  bool sendBaseCondition();
  bool sendLoggerCondition();
  // Fills the record from the controls (first step of a send).
  void readConditionControls();
  // Waits ms on the program's clock, letting window events run.
  void waitOnTimer1(int ms);

  // The record the send fills and the sequences read.
  LoxxCondition LoxxCondition_;
  bool WaitDone = false;

  QLabel* Label1 = nullptr;
  QPushButton* cmdSend = nullptr;
  QPushButton* cmdCancel = nullptr;
  QTabWidget* TabStrip1 = nullptr;

  QGroupBox* fraCommon = nullptr;
  QGroupBox* fraIntervel = nullptr;
  QComboBox* cboInterval = nullptr;
  QGroupBox* fraRecordingMethod = nullptr;
  std::array<QRadioButton*, 2> optRecordingMethod{};
  // The start control: StartMethodPanel's controls.

  QGroupBox* fraComment = nullptr;
  QCheckBox* chkComment = nullptr;
  QLineEdit* txtComment = nullptr;

  // Clamp logger.
  QGroupBox* fraLagi = nullptr;
  QGroupBox* rfaMode = nullptr;
  QRadioButton* optAveOff = nullptr;
  QRadioButton* optAveOn = nullptr;
  QGroupBox* fraCh = nullptr;
  QCheckBox* chkCh1 = nullptr;
  QCheckBox* chkCh2 = nullptr;
  QGroupBox* fraCh1Range = nullptr;
  QRadioButton* optCh1500A = nullptr;
  QRadioButton* optCh150A = nullptr;
  QGroupBox* rfaCh2Range = nullptr;
  QRadioButton* optCH2500A = nullptr;
  QRadioButton* optCh250A = nullptr;
  QGroupBox* rfaCh1Limit = nullptr;
  QGroupBox* fraCh2Limit = nullptr;
  QCheckBox* chkCh1Alarm = nullptr;
  QCheckBox* chkCh2Alarm = nullptr;
  QCheckBox* chkCh1AlarmOn = nullptr;
  QCheckBox* chkCh2AlarmOn = nullptr;
  QLabel* lblCH1Hi = nullptr;
  QLabel* lblCh2Hi = nullptr;
  QLineEdit* txtCh1Hi = nullptr;
  QLineEdit* txtCh2Hi = nullptr;
  QLabel* lbCh1Lo = nullptr;
  QLabel* lblCh2Lo = nullptr;
  QLineEdit* txtCh1Lo = nullptr;
  QLineEdit* txtCh2Lo = nullptr;

  // AC voltage logger.
  QGroupBox* fraLezo = nullptr;
  QGroupBox* Frame4 = nullptr;
  QRadioButton* optLezoAveOff = nullptr;
  QRadioButton* optLezoAveOn = nullptr;

  // Leak logger (index 0 CH1, 1 CH2).
  QGroupBox* fraLiku = nullptr;
  QGroupBox* fraLikumode = nullptr;
  QRadioButton* optLikuMax = nullptr;
  QRadioButton* optLikuAve = nullptr;
  QGroupBox* fraLikuSpeed = nullptr;
  std::array<QRadioButton*, 2> optLikuSpeed{};
  QGroupBox* fraLikuch = nullptr;
  QCheckBox* chkLikuCh1 = nullptr;
  QCheckBox* chkLikuCh2 = nullptr;
  std::array<QGroupBox*, 2> fraLikuRange{};
  std::array<QRadioButton*, 2> optLikuCh1Range{};
  std::array<QRadioButton*, 2> optLikuCh2Range{};
  std::array<QGroupBox*, 2> fraLikuAlarm{};
  std::array<QCheckBox*, 2> chkLikuAlarm{};
  std::array<QCheckBox*, 2> chkLikuAlarmOn{};
  std::array<QLabel*, 2> lblLikuHi{};
  std::array<QLineEdit*, 2> txtLikuHi{};
  std::array<QLabel*, 2> lblLikuLo{};
  std::array<QLineEdit*, 2> txtLikuLo{};

  // Pulse logger.
  QGroupBox* fraLomi = nullptr;
  QGroupBox* fraLomiFilter = nullptr;
  std::array<QRadioButton*, 2> optLomiFilter{};
  QGroupBox* fraLomiAlarm = nullptr;
  QCheckBox* chkLomiAlarm = nullptr;
  QCheckBox* chkLomiAlarmOn = nullptr;
  QLabel* lblLomiHi = nullptr;
  QLineEdit* txtLomiHi = nullptr;

  // Lux logger.
  QGroupBox* fraLuno = nullptr;
  QGroupBox* fraLunoRange = nullptr;
  std::array<QRadioButton*, 3> optLunoRange{};

  // Preheat logger.
  QGroupBox* fraLyro = nullptr;
  QGroupBox* fraLyroPreheat = nullptr;
  QComboBox* cboLyroPreheat = nullptr;
  QGroupBox* fraLyroRange = nullptr;
  std::array<QRadioButton*, 4> optLyroRange{};

  // The notices shown where the comment frame stands on the base tabs.
  QPlainTextEdit* txtVesk = nullptr;
  QPlainTextEdit* txtVosa = nullptr;
  QLabel* Picture1 = nullptr;

  platform::ClockTimer* Timer1 = nullptr;

 protected:
  void reject() override;

 private:
  void buildControls();
  void Form_Load();
  void Form_Unload();
  void initConditionControls();
  void fillScheduleCombos();
  void enableScheduleCombos();
  void enableClampAlarmControls();
  void enableLeakAlarmControls();
  void enablePulseAlarmControls();
  void showOneDayNotice();
  void setSendControlsEnabled(bool enabled);

  bool checkClampAlarms();
  bool checkLeakAlarms();
  bool checkPulseAlarm();

  // One exchange of a sequence: the line sent, "OK" required.
  bool sendStep(const QString& line);
  bool sendCommentStep(const QString& line);
  bool sendAdjustEndStep();
  bool sendModelPart();
  bool sendClampCondition();
  bool sendLeakCondition();
  bool sendPulseCondition();
  bool sendLuxCondition();
  bool sendPreheatCondition();
  bool sendStartPart();

  bool unloaded_ = false;
  bool sending_ = false;
  // Set while the window moves the interval back itself.
  bool fixingInterval_ = false;
};

// Installs what the set-up module provides: the condition-window service,
// through which the main window's Set Measurement Conditions shows this window. Run
// once at start-up.
void installConditionWindow();
