#include "app/link/transport/UsbWatchdog.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <cmath>

#include "app/link/transport/UsbTransport.h"

int32_t TimeOutTicks = 0;

namespace {

constexpr int kIntervalMs = 100;
QPointer<QTimer> g_timer;

void Timer_TimeOut_Timer() {
  ++TimeOutTicks;
  if (TimeOutTicks > timeOutTickLimit()) {
    UsbStatus = UsbStateAborted;
    g_timer->stop();
  }
}

}  // namespace

QTimer* timeOutTimer() {
  if (!g_timer) {
    g_timer = new QTimer(QCoreApplication::instance());
    g_timer->setObjectName(QStringLiteral("Timer_TimeOut"));
    g_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(g_timer, &QTimer::timeout, &Timer_TimeOut_Timer);
  }
  return g_timer;
}

int32_t timeOutTickLimit() {
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(LinkTimeoutMs) / kIntervalMs));
}

void StartTimeOutTimer() {
  TimeOutTicks = 0;
  QTimer* t = timeOutTimer();
  t->stop();
  t->setInterval(kIntervalMs);
  t->start();
}

void StopTimeOutTimer() {
  if (g_timer) g_timer->stop();
}
