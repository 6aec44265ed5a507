#pragma once
// The program's time: a monotonic clock in milliseconds, timers on it and a
// wait that blocks in the event loop. Everything that times out or waits in
// the link (reply time-outs, the step waits, the USB watchdog, keep-alives)
// takes its time from here, so that tests can run it on a fake clock
// (tests/support/FakeClock.h). Without one installed the program runs on the
// system's monotonic clock, and a timer is a QTimer.
#include <QObject>

#include <cstdint>
#include <functional>

class QTimer;

namespace platform {

class ClockTimer;

// Where the time comes from when it is not the real clock: only a fake clock
// of the tests implements it.
class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual int64_t nowMs() const = 0;
  // A timer asks to be fired at dueMs (the source calls its fireDue), or
  // takes that back.
  virtual void schedule(ClockTimer* timer, int64_t dueMs) = 0;
  virtual void cancel(ClockTimer* timer) = 0;
  // The program has just done something on a line (written a command, read
  // a reply): it is not idle.
  virtual void activity() {}
};

// Installs a source; nullptr puts the real clock back. Timers that run when
// the source changes keep the clock they were started on.
void setClockSource(ClockSource* source);
ClockSource* clockSource();

// Milliseconds on the program's monotonic clock (from an arbitrary origin).
int64_t monotonicMs();
// Tells the clock that the program made progress on a line (see activity).
void noteClockActivity();

// A timer on the program's clock, used like a QTimer.
class ClockTimer : public QObject {
  Q_OBJECT

 public:
  explicit ClockTimer(QObject* parent = nullptr);
  ~ClockTimer() override;
  ClockTimer(const ClockTimer&) = delete;
  ClockTimer& operator=(const ClockTimer&) = delete;

  // A running timer starts again with the new interval.
  void setInterval(int milliseconds);
  int interval() const { return interval_; }
  void setSingleShot(bool singleShot) { singleShot_ = singleShot; }
  bool isSingleShot() const { return singleShot_; }
  // (Re)starts the timer: the first timeout comes one interval from now.
  void start();
  void start(int milliseconds);
  void stop();
  bool isActive() const;

  // Calls `call` once after `milliseconds` on the clock, unless `context`
  // has gone by then.
  static void singleShot(int milliseconds, QObject* context, std::function<void()> call);

  // For the clock source: the timer is due (it was due at dueMs). A
  // repeating timer is scheduled for its next timeout first.
  void fireDue(int64_t dueMs);
  // For the clock source: it goes away; the timer stops.
  void sourceGone();

 signals:
  void timeout();

 private:
  QTimer* real_ = nullptr;
  ClockSource* source_ = nullptr;  // the source the timer is scheduled on
  int interval_ = 0;
  bool singleShot_ = false;
  bool inTimeout_ = false;
};

// Lets events run until done() holds, blocking in the event loop between
// events (no spinning): something must wake the loop when done() may have
// changed (a socket notifier, a timer, a posted event). With a timeout of 0
// or more the wait also ends when that many milliseconds have passed on the
// program's clock. True when done() held.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = -1);

// Lets the pending events run once, without waiting (a progress text shows,
// a click is taken) during work that itself makes progress.
void letEventsRun();

// True while one of the two above runs: a command of the program is under
// way and lets events run while it waits (for the line, a timer, a click).
bool insideWait();

}  // namespace platform
