/*
 * Holds the process-wide clock source and the list of quiet checks behind the simulator's timing.
 * Readers call the source under a shared lock and setTimeSource swaps it under the exclusive one,
 * so a swap waits for calls in progress. sleepUntil builds on nowMs and polls in short slices, so
 * it notices a stop or a moved clock.
 */
#include "tests/sim/SimTime.h"

#include <poll.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace sim {
namespace {

std::shared_mutex g_sourceMutex;
TimeSource g_source;

std::mutex g_quietMutex;
// Points into living QuietCheck objects; the destructor takes the pointer out again.
std::vector<const std::function<bool()>*> g_quiet;

}  // namespace

void setTimeSource(TimeSource source) {
  std::unique_lock lock(g_sourceMutex);
  g_source = std::move(source);
}

bool onRealTime() {
  std::shared_lock lock(g_sourceMutex);
  return !g_source.nowMs;
}

int64_t realMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(SimClock::now().time_since_epoch())
      .count();
}

int64_t nowMs() {
  {
    std::shared_lock lock(g_sourceMutex);
    if (g_source.nowMs) return g_source.nowMs();
  }
  return realMs();
}

SimClock::time_point now() {
  {
    std::shared_lock lock(g_sourceMutex);
    if (g_source.nowMs) return SimClock::time_point(std::chrono::milliseconds(g_source.nowMs()));
  }
  return SimClock::now();
}

void waitingFor(int64_t atMs) {
  std::shared_lock lock(g_sourceMutex);
  if (g_source.nowMs && g_source.waitingFor) g_source.waitingFor(atMs);
}

bool sleepUntil(int64_t atMs, int wakeFd, const std::atomic<bool>& stop) {
  bool fake = false;
  {
    std::shared_lock lock(g_sourceMutex);
    if (g_source.nowMs) {
      fake = true;
      if (g_source.waitingFor) g_source.waitingFor(atMs);
    }
  }
  // With 2500 ms left on the real clock and no wake-up, the slices are 1000, 1000 and 500 ms; the
  // time is read anew after each.
  for (;;) {
    if (stop) return false;
    const int64_t left = atMs - nowMs();
    if (left <= 0) return true;
    // On a fake clock the time moves in jumps: look at it every millisecond.
    const int slice = fake ? 1 : static_cast<int>(std::min<int64_t>(left, 1000));
    if (wakeFd >= 0) {
      pollfd p{wakeFd, POLLIN, 0};
      // Nothing is read from wakeFd, so it stays readable for the caller's next poll.
      if (::poll(&p, 1, slice) > 0) return false;
    } else {
      pollfd none{-1, 0, 0};
      ::poll(&none, 0, slice);
    }
  }
}

bool allQuiet() {
  std::lock_guard lock(g_quietMutex);
  return std::all_of(g_quiet.begin(), g_quiet.end(),
                     [](const std::function<bool()>* quiet) { return (*quiet)(); });
}

QuietCheck::QuietCheck(std::function<bool()> quiet) : quiet_(std::move(quiet)) {
  std::lock_guard lock(g_quietMutex);
  g_quiet.push_back(&quiet_);
}

QuietCheck::~QuietCheck() {
  std::lock_guard lock(g_quietMutex);
  std::erase(g_quiet, &quiet_);
}

}  // namespace sim
