#pragma once
// The small shared tables of recording intervals, units, display decimals,
// alarm results, preheat times and two-digit time fields: their codes and the
// procedures that fill them (the tables are globals of MainGlobals.h).
#include <QString>

#include <array>
#include <cstdint>

#include "app/shell/MainGlobals.h"

inline constexpr int IntervalCodeOneSecond = 14;
inline constexpr int IntervalCodeOneDay = 15;
// IntervalSeconds of the one-day code; time stamps count it as 86400 s.
inline constexpr int16_t IntervalOneDayMark = 10000;
inline constexpr int SecondsPerDay = 86400;

struct DotFormat {
  int16_t Code = 0;
  float Step = 0.0f;  // the value of one raw count
  QString Format;
};

void initIntervalTable();
void initUnitTable();
void initDotTable();
void initAlarmJudgeTable();
// The four tables every reader of recordings needs (intervals, units, display
// decimals, alarm results), filled as the start-up fills them.
void initRecordingTables();
void initPreheatTable();
void initNumberList();

// Display position of an interval code, and the code shown at a position.
// Both return -1 for a number outside 0..15.
int intervalDisplayPos(int code);
int intervalCodeAt(int displayPos);

// Range checks for codes that come from files and devices.
inline bool isIntervalCode(int code) { return code >= 0 && code < IntervalCount; }
inline bool isUnitCode(int code) { return code >= 0 && code < UnitCount; }
inline bool isDotTableIndex(int code) { return code >= 0 && code < DotTableCount; }
inline bool isAlarmJudge(int code) { return code >= 0 && code < AlarmJudgeCount; }

// Seconds between two samples of an interval code, the one-day code counted
// as 86400; -1 for a code outside the table.
int32_t intervalStepSeconds(int code);
