/*
 * Counts timer ticks for the transaction in progress and sets the shared UsbStatus to aborted when
 * too many pass; StartTimeOutTimer() has to come first, because it zeroes the count.
 */
#include "app/link/transport/UsbWatchdog.h"

#include <QCoreApplication>
#include <QPointer>

#include <cmath>

#include "platform/Clock.h"

namespace {

constexpr int kIntervalMs = 100;
QPointer<platform::ClockTimer> g_timer;

void Timer_TimeOut_Timer() {
  ++TimeOutTicks;
  // Strictly greater: with LinkTimeoutMs at 1000 the limit is 10, and the eleventh tick aborts,
  // about 1100 ms after the start.
  if (TimeOutTicks > timeOutTickLimit()) {
    UsbStatus = UsbStateAborted;
    g_timer->stop();
  }
}

}  // namespace

platform::ClockTimer* timeOutTimer() {
  if (!g_timer) {
    g_timer = new platform::ClockTimer(QCoreApplication::instance());
    g_timer->setObjectName(QStringLiteral("Timer_TimeOut"));
    QObject::connect(g_timer, &platform::ClockTimer::timeout, &Timer_TimeOut_Timer);
  }
  return g_timer;
}

int32_t timeOutTickLimit() {
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(LinkTimeoutMs) / kIntervalMs));
}

void StartTimeOutTimer() {
  TimeOutTicks = 0;
  platform::ClockTimer* t = timeOutTimer();
  t->stop();
  t->setInterval(kIntervalMs);
  t->start();
}

void StopTimeOutTimer() {
  if (g_timer) g_timer->stop();
}
