#pragma once
// Which base or adapter answers, which logger sits on the base, whether a
// logger is there, and the clocks of base and logger; with the logger
// serial-number display form. (BaseKind and LoggerType are in LinkGlobals.h.)
#include <QString>

#include <cstdint>
#include <functional>

#include "app/link/protocol/LinkGlobals.h"

// BaseKind: 0 Vesk, 1 Vosa or Vuri, 3 the adapter Wexa, -1 none of them.
inline constexpr int16_t BaseKindVesk = 0;
inline constexpr int16_t BaseKindVosaVuri = 1;
inline constexpr int16_t BaseKindWexa = 3;
inline constexpr int16_t BaseKindUnknown = -1;

bool identifyBase();
bool detectLoggerType();
bool checkLoggerPlaced();
bool setClocks(bool withLogger);
QString formatSerialNo(const QString& serial);

// The clock that setClocks reads (the computer's local time, as a calendar
// value). Tests replace it; an empty function restores the computer's clock.
void setLinkClock(std::function<double()> clock);
// The time of that clock now.
double linkNow();

// The command lines that set the clocks at a moment: the base's (or
// adapter's) and the logger's.
QString baseClockCommand(double now, int16_t baseKind);
QString loggerClockCommand(double now, int16_t baseKind);
