#pragma once
// The link window: hidden at start-up and kept loaded, its public methods
// are the link layer that every communicating part calls. Each method works
// the same on both transports: USB when CommPortNo is 100, the serial port
// otherwise. The same window is the modal progress window of a download.
#include <QDialog>
#include <QString>

#include <cstdint>

#include "app/link/transport/SerialPort.h"

class QLabel;
class QPushButton;
class QTimer;

// Shared reply variables and flags of the link.
extern QString ReplyStr;            // the last line read by InputStrFromVesk
extern ReplyFieldArray ReplyField;  // the fields of the last field reply
extern bool LinkTimedOut;           // the Timer1 countdown expired
extern bool LoggerBusy;             // a logger keep-alive is running
extern int16_t WaitTicks;           // Timer1 countdown
extern int16_t WaitTickLimit;
extern bool AutoStartFromBase;  // the pending download comes from the base dialog
extern bool LoadSucceeded;      // the result of the last download the window ran

class frmConnectVesk : public QDialog {
  Q_OBJECT

 public:
  explicit frmConnectVesk(QWidget* parent = nullptr);
  ~frmConnectVesk() override;

  // Link layer.
  bool OpenComm();
  void RS_CommCloseVesk();
  bool RS_PrintVesk(const QString& moji);
  bool InputStrFromVesk();
  bool PrintAndInputVesk(const QString& command);
  bool PrintAndLineInputVesk(const QString& command);
  bool OpenCommAndWakeUpVesk();
  void WakeupLogger();
  // Shows the stop-date dialog owned by this window; the date accepted.
  double AskStopDate();

  // Line time-out and Timer1 countdown.
  void ArmLineTimeout(int32_t milliseconds);
  void DisarmLineTimeout();
  void StartWakeUpWait();
  void StartDrainWait();
  void StopWait();

  // Runs what the window does when it is unloaded.
  void Form_Unload();

  // Closing the shown window (its title-bar button, Esc) cancels the
  // download it shows, as a Cancel button would: the window stays until the
  // download has taken its failure path, which hides it.
  void reject() override;
  // Set by such a close; the download it cancels clears it when it ends.
  bool DownloadCancelled = false;

  QLabel* Label1 = nullptr;
  QLabel* Label2[2] = {nullptr, nullptr};
  QLabel* Label3 = nullptr;
  QPushButton* cmd1 = nullptr;
  QTimer* Timer1 = nullptr;      // 100 ms countdown
  QTimer* Timer2 = nullptr;      // 500 ms progress animation
  QTimer* tmrTimeOut = nullptr;  // serial line time-out
  QTimer* tmrStart = nullptr;    // 200 ms automatic download start
  int16_t ConnectProgressPhase = -1000;

 private:
  void Form_Load();
  bool WakeUpBase();
  bool SendWakeUp();
  bool InputFieldsFromVesk();
  void WakeupLoggerUSB();
  void StartCountdown(int16_t limit);
  void Timer1_Timer();
  void tmrTimeOut_Timer();

  bool unloaded_ = false;
};

// The link window, loaded hidden when it is not loaded yet.
frmConnectVesk& linkWindow();
bool isLinkWindowLoaded();
// Unloads the link window (Form_Unload runs); nothing when it is not loaded.
void unloadLinkWindow();
