#pragma once
// The watchdog that bounds every USB transaction: a 100 ms timer that, once
// the reply time-out has passed without the transaction ending, marks the
// transaction aborted. The poll loop hands the abort to the library.
#include <cstdint>

class QTimer;

extern int32_t TimeOutTicks;

void StartTimeOutTimer();
void StopTimeOutTimer();
// The tick limit for the current time-out (its milliseconds over the interval).
int32_t timeOutTickLimit();
// The watchdog's timer (Timer_TimeOut).
QTimer* timeOutTimer();
