#pragma once
// A clock for tests. Its time stands still until the program waits with
// nothing to do, and then jumps to the next moment that a timer of the
// program (or something outside the program) waits for; or it moves only
// when the test moves it. A five-second time-out thus costs no real time,
// while a reply that the other side sends at once still arrives first.
//
// "Nothing to do" means: the program has neither written nor read on a line
// for IdleMs of real time, and no check of the tests (addQuietCheck)
// reports something on its way to the program.
#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/Clock.h"

class QTimer;

namespace platform {

class FakeClock : public QObject, public ClockSource {
  Q_OBJECT

 public:
  enum class Advance {
    WhenIdle,  // jumps by itself when the program waits with nothing to do
    ByHand,    // moves only by advance()
  };
  // Real milliseconds of idleness before a jump.
  static constexpr int IdleMs = 10;

  // Installs itself as the program's clock; the destructor puts the real
  // clock back and stops the timers that still run on it.
  explicit FakeClock(Advance mode = Advance::WhenIdle);
  ~FakeClock() override;
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  int64_t nowMs() const override { return now_.load(); }
  void schedule(ClockTimer* timer, int64_t dueMs) override;
  void cancel(ClockTimer* timer) override;
  void activity() override;

  void setAdvance(Advance mode);
  // Moves the time on by ms, firing in order every timer that falls due.
  void advance(int64_t ms);

  // For other threads: something outside the program waits until atMs; a
  // jump stops there on its way.
  void addStop(int64_t atMs);
  // A check, run on the program's thread before each jump, that tells
  // whether the world outside the program is quiet (nothing on its way to
  // the program). Jumps wait while any check says no.
  void addQuietCheck(std::function<bool()> quiet);

  // The timers that are waiting on this clock now.
  int scheduledCount() const { return static_cast<int>(timers_.size()); }

 private:
  void armIdle();
  void onIdle();
  void jump(uint64_t seenActivity);
  void postFire();
  void fireDue();
  bool quiet() const;
  // The earliest moment after now that a timer or a stop waits for; false when none.
  bool nextMoment(int64_t& at);

  Advance mode_;
  std::atomic<int64_t> now_{0};
  uint64_t sequence_ = 0;
  // Due time and order of scheduling, per timer.
  std::map<std::pair<int64_t, uint64_t>, ClockTimer*> timers_;
  std::map<ClockTimer*, std::pair<int64_t, uint64_t>> keys_;
  mutable std::mutex stopsMutex_;
  std::multiset<int64_t> stops_;
  std::vector<std::function<bool()>> quietChecks_;
  QTimer* idle_ = nullptr;
  bool firePosted_ = false;
  uint64_t activity_ = 0;
};

}  // namespace platform
