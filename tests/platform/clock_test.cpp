// The program's clock: timers and waits on the real clock, and the fake
// clock of the tests, which jumps when the program waits with nothing to do
// and holds while something is on its way to the program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "tests/support/FakeClock.h"

namespace {

using platform::ClockTimer;
using platform::FakeClock;

TEST(ProgramClock, TimersAndWaitsOnTheRealClock) {
  ClockTimer once;
  once.setSingleShot(true);
  int fired = 0;
  QObject::connect(&once, &ClockTimer::timeout, [&] { ++fired; });
  const int64_t start = platform::monotonicMs();
  once.start(30);
  EXPECT_TRUE(once.isActive());
  EXPECT_TRUE(platform::waitUntil([&] { return fired > 0; }, 60000));
  EXPECT_GE(platform::monotonicMs() - start, 30);
  EXPECT_FALSE(once.isActive());

  // A wait that nothing ends runs to its time-out; the single shot stayed single.
  const int64_t before = platform::monotonicMs();
  EXPECT_FALSE(platform::waitUntil([] { return false; }, 50));
  EXPECT_GE(platform::monotonicMs() - before, 50);
  EXPECT_EQ(fired, 1);
}

// Events that run inside a wait (nested ones included) learn that a wait is
// under way; outside every wait nothing is.
TEST(ProgramClock, EventsKnowWhenTheyRunInsideAWait) {
  EXPECT_FALSE(platform::insideWait());
  std::vector<bool> seen;
  QTimer::singleShot(0, [&] {
    seen.push_back(platform::insideWait());
    bool inner = false;
    QTimer::singleShot(0, [&] { inner = true; });
    platform::waitUntil([&] { return inner; });
    seen.push_back(platform::insideWait());  // the outer wait still runs
  });
  EXPECT_TRUE(platform::waitUntil([&] { return seen.size() == 2; }));
  QTimer::singleShot(0, [&] { seen.push_back(platform::insideWait()); });
  while (seen.size() < 3) platform::letEventsRun();
  EXPECT_EQ(seen, (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(platform::insideWait());
}

TEST(ProgramClock, FakeTimeJumpsToWhatTheProgramWaitsFor) {
  FakeClock clock;
  ClockTimer ticks;
  int count = 0;
  QObject::connect(&ticks, &ClockTimer::timeout, [&] { ++count; });
  ticks.start(100);
  const int64_t start = platform::monotonicMs();
  EXPECT_FALSE(platform::waitUntil([] { return false; }, 1000));
  EXPECT_EQ(platform::monotonicMs() - start, 1000);
  EXPECT_EQ(count, 10);
  ticks.stop();

  // A long time-out passes the same way.
  EXPECT_FALSE(platform::waitUntil([] { return false; }, 5000));
  EXPECT_EQ(platform::monotonicMs() - start, 6000);
  EXPECT_EQ(clock.scheduledCount(), 0);
}

TEST(ProgramClock, FakeTimeHoldsWhileSomethingIsOnItsWay) {
  FakeClock clock;
  bool quiet = false;
  clock.addQuietCheck([&] { return quiet; });
  // The real clock starts first, so the 40 ms it must see include all of the timer's.
  QElapsedTimer real;
  real.start();
  QTimer::singleShot(40, [&] { quiet = true; });
  const int64_t start = platform::monotonicMs();
  EXPECT_FALSE(platform::waitUntil([] { return false; }, 1000));
  EXPECT_GE(real.elapsed(), 40);
  EXPECT_EQ(platform::monotonicMs() - start, 1000);
}

TEST(ProgramClock, AnotherThreadWaitsOnTheFakeTime) {
  FakeClock clock;
  const int64_t at = platform::monotonicMs() + 300;
  std::atomic<bool> sent{false};
  int64_t arrivedAt = -1;
  // The thread counts as busy from the moment its time has come until it
  // has sent, as a simulated device does.
  clock.addQuietCheck([&] { return clock.nowMs() < at || sent; });
  clock.addStop(at);
  std::thread other([&] {
    while (clock.nowMs() < at) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    QMetaObject::invokeMethod(QCoreApplication::instance(),
                              [&] { arrivedAt = platform::monotonicMs(); });
    sent = true;
  });
  EXPECT_TRUE(platform::waitUntil([&] { return arrivedAt >= 0; }, 1000));
  other.join();
  EXPECT_EQ(arrivedAt, at);
}

TEST(ProgramClock, FakeTimeMovedByHand) {
  FakeClock clock(FakeClock::Advance::ByHand);
  ClockTimer ticks;
  ClockTimer once;
  once.setSingleShot(true);
  std::vector<std::pair<char, int64_t>> fired;
  QObject::connect(&ticks, &ClockTimer::timeout, [&] { fired.push_back({'t', clock.nowMs()}); });
  QObject::connect(&once, &ClockTimer::timeout, [&] { fired.push_back({'o', clock.nowMs()}); });
  const int64_t start = clock.nowMs();
  ticks.start(100);
  once.start(150);
  // Nothing moves by itself.
  QCoreApplication::processEvents();
  EXPECT_TRUE(fired.empty());
  clock.advance(250);
  EXPECT_EQ(fired, (std::vector<std::pair<char, int64_t>>{
                       {'t', start + 100}, {'o', start + 150}, {'t', start + 200}}));
  EXPECT_EQ(clock.nowMs(), start + 250);
  EXPECT_TRUE(ticks.isActive());
  EXPECT_FALSE(once.isActive());
}

TEST(ProgramClock, TimersOfAFakeClockStopWhenItGoes) {
  ClockTimer timer;
  {
    FakeClock clock;
    timer.start(100);
    EXPECT_TRUE(timer.isActive());
  }
  EXPECT_FALSE(timer.isActive());
  // On the real clock again.
  bool fired = false;
  QObject::connect(&timer, &ClockTimer::timeout, [&] { fired = true; });
  timer.setSingleShot(true);
  timer.start(1);
  EXPECT_TRUE(platform::waitUntil([&] { return fired; }, 60000));
}

}  // namespace
