/*
 * Keeps timers in a map ordered by due time and runs them against a simulated time that only this
 * code moves. In the idle mode control goes from a real single-shot timer to onIdle, through the
 * event queue to jump, which moves the time, and through the queue again to fireDue. By hand,
 * advance walks the same map directly. The stops have their own mutex because addStop may come
 * from other threads; the timer maps have none.
 */
#include "tests/support/FakeClock.h"

#include <QTimer>

#include <algorithm>

namespace platform {

FakeClock::FakeClock(Advance mode) : mode_(mode) {
  idle_ = new QTimer(this);
  idle_->setSingleShot(true);
  idle_->setInterval(IdleMs);
  connect(idle_, &QTimer::timeout, this, &FakeClock::onIdle);
  setClockSource(this);
}

FakeClock::~FakeClock() {
  // A clock installed later stays in place when an older one is destroyed.
  if (clockSource() == this) setClockSource(nullptr);
  for (auto& [key, timer] : timers_) timer->sourceGone();
  timers_.clear();
  keys_.clear();
}

void FakeClock::schedule(ClockTimer* timer, int64_t dueMs) {
  cancel(timer);
  // The sequence number keeps keys unique and ties in order: two timers due at 500 get (500, 1)
  // and (500, 2) and fire that way round.
  const auto key = std::make_pair(dueMs, ++sequence_);
  timers_.emplace(key, timer);
  keys_.emplace(timer, key);
  // Even a timer that is already due fires from the event loop, so its handler never runs inside
  // schedule().
  if (dueMs <= nowMs())
    postFire();
  else if (!idle_->isActive())
    armIdle();
}

void FakeClock::cancel(ClockTimer* timer) {
  const auto it = keys_.find(timer);
  if (it == keys_.end()) return;
  timers_.erase(it->second);
  keys_.erase(it);
}

void FakeClock::activity() {
  ++activity_;
  if (idle_->isActive()) idle_->start();
}

void FakeClock::setAdvance(Advance mode) {
  mode_ = mode;
  if (mode_ == Advance::ByHand)
    idle_->stop();
  else
    armIdle();
}

void FakeClock::advance(int64_t ms) {
  const int64_t target = nowMs() + std::max<int64_t>(ms, 0);
  for (;;) {
    // The map is read afresh each round: in advance(100) from 0, a timer due at 30 that
    // reschedules itself for 90 fires twice.
    if (timers_.empty() || timers_.begin()->first.first > target) break;
    const auto [key, timer] = *timers_.begin();
    timers_.erase(timers_.begin());
    keys_.erase(timer);
    now_ = std::max(nowMs(), key.first);
    timer->fireDue(key.first);
  }
  now_ = std::max(nowMs(), target);
  std::lock_guard lock(stopsMutex_);
  stops_.erase(stops_.begin(), stops_.upper_bound(nowMs()));
}

void FakeClock::addStop(int64_t atMs) {
  {
    // The lock must end before invokeMethod: on the clock's own thread the call runs at once, and
    // nextMoment takes the same mutex.
    std::lock_guard lock(stopsMutex_);
    stops_.insert(atMs);
  }
  // The idle check runs on the program's thread.
  QMetaObject::invokeMethod(this, [this] {
    if (!idle_->isActive()) armIdle();
  });
}

void FakeClock::addQuietCheck(std::function<bool()> quiet) {
  quietChecks_.push_back(std::move(quiet));
}

void FakeClock::armIdle() {
  if (mode_ != Advance::WhenIdle) return;
  int64_t at = 0;
  if (nextMoment(at)) idle_->start();
}

bool FakeClock::quiet() const {
  return std::all_of(quietChecks_.begin(), quietChecks_.end(),
                     [](const std::function<bool()>& check) { return check(); });
}

bool FakeClock::nextMoment(int64_t& at) {
  bool found = false;
  if (!timers_.empty()) {
    at = timers_.begin()->first.first;
    found = true;
  }
  std::lock_guard lock(stopsMutex_);
  stops_.erase(stops_.begin(), stops_.upper_bound(nowMs()));
  // With a timer due at 100 and a stop at 40, the next moment is 40.
  if (!stops_.empty() && (!found || *stops_.begin() < at)) {
    at = *stops_.begin();
    found = true;
  }
  return found;
}

void FakeClock::onIdle() {
  if (mode_ != Advance::WhenIdle) return;
  if (!quiet()) {
    idle_->start();
    return;
  }
  // Events that became ready together with the idle timer (input for a
  // read) run first: the jump is made on the next round, unless the program
  // did something meanwhile.
  const uint64_t seen = activity_;
  QMetaObject::invokeMethod(
      this, [this, seen] { jump(seen); }, Qt::QueuedConnection);
}

void FakeClock::jump(uint64_t seenActivity) {
  if (mode_ != Advance::WhenIdle) return;
  if (activity_ != seenActivity || !quiet()) {
    armIdle();
    return;
  }
  int64_t at = 0;
  if (!nextMoment(at)) return;
  now_ = std::max(nowMs(), at);
  postFire();
  armIdle();
}

void FakeClock::postFire() {
  // One posted call is enough, as fireDue goes on until nothing is due.
  if (firePosted_) return;
  firePosted_ = true;
  QMetaObject::invokeMethod(this, &FakeClock::fireDue, Qt::QueuedConnection);
}

void FakeClock::fireDue() {
  firePosted_ = false;
  // Fired one at a time: a timer's handler may wait itself, and the time may
  // move on meanwhile.
  for (;;) {
    if (timers_.empty() || timers_.begin()->first.first > nowMs()) break;
    const auto [key, timer] = *timers_.begin();
    timers_.erase(timers_.begin());
    keys_.erase(timer);
    // Armed before the handler runs, because time must still be able to jump while that handler
    // waits in an event loop of its own.
    armIdle();
    timer->fireDue(key.first);
  }
  armIdle();
}

}  // namespace platform
