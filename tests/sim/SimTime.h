#pragma once
// The time the simulated instruments run on: the real clock, unless a test
// puts them on the program's fake clock. Then a late reply waits for the fake
// time, and the fake clock learns the moments the simulator waits for and
// whether a simulated line has something on its way to the program, so that
// it jumps only when the program truly waits with nothing coming.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

namespace sim {

using SimClock = std::chrono::steady_clock;

struct TimeSource {
  std::function<int64_t()> nowMs;           // the time, in milliseconds
  std::function<void(int64_t)> waitingFor;  // the simulator waits until this moment
};
// Puts the simulator on a clock; an empty source puts it back on the real
// one. Returns once no thread of the simulator uses the old source.
void setTimeSource(TimeSource source);
bool onRealTime();

// The simulator's time in milliseconds, and as a time point (transcripts).
int64_t nowMs();
SimClock::time_point now();
// Milliseconds of the real clock, whatever the simulator runs on.
int64_t realMs();

// Tells a fake clock that the simulator waits until atMs (nothing on the
// real clock).
void waitingFor(int64_t atMs);
// Waits until the time reaches atMs; false when wakeFd (if >= 0) became
// readable or stop was set first.
bool sleepUntil(int64_t atMs, int wakeFd, const std::atomic<bool>& stop);

// Whether every simulated line is quiet: nothing of it is on its way to the
// program. A line registers its check for its lifetime.
bool allQuiet();
class QuietCheck {
 public:
  explicit QuietCheck(std::function<bool()> quiet);
  ~QuietCheck();
  QuietCheck(const QuietCheck&) = delete;
  QuietCheck& operator=(const QuietCheck&) = delete;

 private:
  std::function<bool()> quiet_;
};

}  // namespace sim
