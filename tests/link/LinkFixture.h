#pragma once
// A serial link to a simulated instrument: the instrument behind a
// pseudo-terminal that stands for COM1, the program and the instrument on a
// fake clock, the program's link state reset before and after each test.
#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>

#include "platform/Clock.h"
#include "tests/sim/SimInstrument.h"
#include "tests/sim/SimPty.h"
#include "tests/support/FakeClock.h"

// The link back to its start-up state (resetLinkState) with the link window
// unloaded, COM1 chosen and the shortest reply time-out (1 s).
void resetLinkForTest();

// The program and the simulated instruments on one fake clock for the
// object's life: the time jumps when the program waits with nothing on its
// way to it (or moves when the test advances it), so that a time-out costs
// no real time while a reply sent at once still comes first.
class FakeLinkClock {
 public:
  explicit FakeLinkClock(
      platform::FakeClock::Advance mode = platform::FakeClock::Advance::WhenIdle);
  ~FakeLinkClock();
  FakeLinkClock(const FakeLinkClock&) = delete;
  FakeLinkClock& operator=(const FakeLinkClock&) = delete;

  platform::FakeClock& clock() { return clock_; }

 private:
  platform::FakeClock clock_;
};

// Milliseconds on the program's clock since `start` (a monotonicMs value).
inline int64_t msSince(int64_t start) { return platform::monotonicMs() - start; }

// Lets events run until done() holds, or until realMs of real time have
// passed: a guard against a hang, not a time the program is allowed. True
// when done() held.
bool waitRealUntil(const std::function<bool()>& done, int realMs = 60000);

class SerialLinkTest : public ::testing::Test {
 protected:
  explicit SerialLinkTest(sim::DeviceKind kind = sim::DeviceKind::Vesk) : device(kind) {}
  void SetUp() override;
  void TearDown() override;

  FakeLinkClock time;
  sim::Instrument device;
  std::unique_ptr<sim::PtyLink> pty;
};

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
