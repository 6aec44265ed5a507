#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace platform {
namespace {

ClockSource* g_source = nullptr;

const QElapsedTimer& realClock() {
  static const QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock;
}

}  // namespace

void setClockSource(ClockSource* source) { g_source = source; }

ClockSource* clockSource() { return g_source; }

int64_t monotonicMs() { return g_source != nullptr ? g_source->nowMs() : realClock().elapsed(); }

void noteClockActivity() {
  if (g_source != nullptr) g_source->activity();
}

ClockTimer::ClockTimer(QObject* parent) : QObject(parent) {}

ClockTimer::~ClockTimer() {
  if (source_ != nullptr) source_->cancel(this);
}

void ClockTimer::setInterval(int milliseconds) {
  interval_ = milliseconds < 0 ? 0 : milliseconds;
  // As with a QTimer, a running timer starts again with the new interval.
  if (isActive()) start();
}

void ClockTimer::start() {
  stop();
  if (g_source != nullptr) {
    source_ = g_source;
    source_->schedule(this, source_->nowMs() + interval_);
    return;
  }
  if (real_ == nullptr) {
    real_ = new QTimer(this);
    // A time-out must not fire early, as a coarse timer may.
    real_->setTimerType(Qt::PreciseTimer);
    connect(real_, &QTimer::timeout, this, &ClockTimer::timeout);
  }
  real_->setSingleShot(singleShot_);
  real_->start(interval_);
}

void ClockTimer::start(int milliseconds) {
  setInterval(milliseconds);
  start();
}

void ClockTimer::stop() {
  if (real_ != nullptr) real_->stop();
  if (source_ != nullptr) {
    ClockSource* source = source_;
    source_ = nullptr;
    source->cancel(this);
  }
}

bool ClockTimer::isActive() const {
  return source_ != nullptr || (real_ != nullptr && real_->isActive());
}

void ClockTimer::fireDue(int64_t dueMs) {
  if (source_ == nullptr) return;
  if (singleShot_) {
    source_ = nullptr;
  } else {
    // As a precise QTimer: the next timeout one interval after this one, or
    // one interval from now when the clock has already passed that.
    const int64_t now = source_->nowMs();
    int64_t next = dueMs + interval_;
    if (next < now) next = now + interval_;
    source_->schedule(this, next);
  }
  // As with a QTimer, a timeout does not come again while its handler still
  // runs (it may wait itself): that tick is skipped.
  if (inTimeout_) return;
  inTimeout_ = true;
  const QPointer<ClockTimer> alive(this);
  emit timeout();
  if (alive) inTimeout_ = false;
}

void ClockTimer::sourceGone() { source_ = nullptr; }

void ClockTimer::singleShot(int milliseconds, QObject* context, std::function<void()> call) {
  auto* timer = new ClockTimer(context != nullptr ? context : QCoreApplication::instance());
  timer->setSingleShot(true);
  QObject::connect(timer, &ClockTimer::timeout, timer, [timer, call = std::move(call)] {
    timer->deleteLater();
    call();
  });
  timer->start(milliseconds);
}

namespace {
// How many waits are running, one inside the other.
int g_waitDepth = 0;
struct WaitScope {
  WaitScope() { ++g_waitDepth; }
  ~WaitScope() { --g_waitDepth; }
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;
};
}  // namespace

bool insideWait() { return g_waitDepth > 0; }

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
  const WaitScope scope;
  bool expired = false;
  ClockTimer deadline;
  if (timeoutMs >= 0) {
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &ClockTimer::timeout, &deadline, [&expired] { expired = true; });
    deadline.start(timeoutMs);
  }
  QEventLoop loop;
  while (!done()) {
    if (expired) return false;
    loop.processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

void letEventsRun() {
  const WaitScope scope;
  QCoreApplication::processEvents();
}

}  // namespace platform
