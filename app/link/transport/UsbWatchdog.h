#pragma once
// The watchdog that bounds every USB transaction: a 100 ms timer on the
// program's clock that, once the reply time-out has passed without the
// transaction ending, marks the transaction aborted. The transaction's wait
// hands the abort to the library. (TimeOutTicks is in TransportGlobals.h.)
#include <cstdint>

#include "app/link/transport/TransportGlobals.h"

namespace platform {
class ClockTimer;
}

void StartTimeOutTimer();
void StopTimeOutTimer();
// The tick limit for the current time-out (its milliseconds over the interval).
int32_t timeOutTickLimit();
// The watchdog's timer (Timer_TimeOut).
platform::ClockTimer* timeOutTimer();
