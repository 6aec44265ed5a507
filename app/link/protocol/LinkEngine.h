#pragma once
// The link layer: the procedures that every communicating part calls to
// open the line, send command lines, read replies, wake the base and keep a
// logger awake, and the link's timers (the 100 ms countdown, the line
// time-out, the progress animation of a download). Each procedure works the
// same on both transports; the line in force is linkTransport().
//
// The engine has no window. What the link shows (a download's progress, its
// window, the stop-date question) goes to the LinkView that the link window
// installs (app/link/ui); without one it is not shown.
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

namespace platform {
class ClockTimer;
}

// What the link window does for the link.
class LinkView {
 public:
  virtual ~LinkView() = default;
  // The link window shown, as a download's progress window, and hidden again.
  virtual void showProgressWindow() = 0;
  virtual void hideProgressWindow() = 0;
  // The progress line, and the two notice lines cleared.
  virtual void setProgressText(const QString& text) = 0;
  virtual void clearProgressNotices() = 0;
  // The hourglass over the window while busy.
  virtual void setBusyPointer(bool busy) = 0;
  // Asks the user when the measurement stopped (the stop-date window); the
  // date accepted.
  virtual double askStopDate() = 0;
};

// The view of the link: called whenever the link shows something, so that
// it may load the link window on demand. An empty function: nothing shown.
void setLinkViewProvider(std::function<LinkView*()> provider);

class LinkEngine : public QObject {
  Q_OBJECT

 public:
  explicit LinkEngine(QObject* parent = nullptr);
  ~LinkEngine() override;

  // Link layer.
  bool OpenComm();
  void RS_CommCloseVesk();
  bool RS_PrintVesk(const QString& moji);
  bool InputStrFromVesk();
  bool InputFieldsFromVesk();
  bool PrintAndInputVesk(const QString& command);
  bool PrintAndLineInputVesk(const QString& command);
  bool OpenCommAndWakeUpVesk();
  void WakeupLogger();
  // The stop date from the user (the view's question); without a view the
  // date accepted last.
  double AskStopDate();

  // Line time-out and Timer1 countdown.
  void ArmLineTimeout(int32_t milliseconds);
  void DisarmLineTimeout();
  void StartWakeUpWait();
  void StartDrainWait();
  void StopWait();

  // The link window was loaded: the state of a fresh window.
  void windowLoaded();
  // The link window is unloaded: the timers stop, and a line in use is
  // drained and let go (RS_CommCloseVesk).
  void windowUnloaded();
  // Stops the link's timers.
  void stopTimers();

  // Closing the shown link window cancels the download it shows: the
  // running read is aborted, and every step of the download checks the flag.
  void cancelDownload();
  // Set by such a cancel; the download it cancels clears it when it ends.
  bool DownloadCancelled = false;
  int16_t ConnectProgressPhase = -1000;

  // What the link shows goes here; nullptr when nothing shows it.
  LinkView* view() const;

  platform::ClockTimer* Timer1 = nullptr;      // 100 ms countdown
  platform::ClockTimer* Timer2 = nullptr;      // 500 ms progress animation
  platform::ClockTimer* tmrTimeOut = nullptr;  // serial line time-out

 private:
  bool WakeUpBase();
  bool SendWakeUp();
  void StartCountdown(int16_t limit);
  void Timer1_Timer();
  void tmrTimeOut_Timer();
};

// The link engine, made on first use (it lives as long as the application).
LinkEngine& linkEngine();

// Waits, letting events run, while a logger keep-alive holds the link.
void waitCommFree();
