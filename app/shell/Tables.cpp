/*
 * Fills the shared lookup tables and converts between an interval's code and its place in the
 * displayed list. The two orders differ: codes start at 2 seconds and hold 1 second near the end,
 * while the display runs from 1 second up to 1 day. initRecordingTables fills four of the tables;
 * the preheat table and the number list have their own calls.
 */
#include "app/shell/Tables.h"

#include "app/shell/Language.h"

namespace {
// Seconds of each interval code; the one-day code holds its mark 10000.
constexpr std::array<int16_t, IntervalCount> kIntervalSeconds = {
    2, 5, 10, 15, 20, 30, 60, 120, 300, 600, 900, 1200, 1800, 3600, 1, IntervalOneDayMark};
}  // namespace

void initIntervalTable() {
  // Indexed by code, whereas IntervalLabel below is indexed by display position: entry 0 is 2
  // seconds here but "1sec" there.
  IntervalSeconds = kIntervalSeconds;
  IntervalLabel = {QStringLiteral("1sec"),  QStringLiteral("2sec"),  QStringLiteral("5sec"),
                   QStringLiteral("10sec"), QStringLiteral("15sec"), QStringLiteral("20sec"),
                   QStringLiteral("30sec"), QStringLiteral("1min"),  QStringLiteral("2min"),
                   QStringLiteral("5min"),  QStringLiteral("10min"), QStringLiteral("15min"),
                   QStringLiteral("20min"), QStringLiteral("30min"), QStringLiteral("60min"),
                   QStringLiteral("1day")};
}

void initUnitTable() {
  UnitStr = {TempUnitC,
             TempUnitF,
             QStringLiteral("%rh"),
             QStringLiteral("V"),
             QStringLiteral("A"),
             QString(),
             QStringLiteral("mV"),
             QStringLiteral("mA"),
             QStringLiteral("klx")};
}

void initDotTable() {
  DotTable = {
      DotFormat{1, 0.001f, QStringLiteral("0.000")}, DotFormat{2, 0.01f, QStringLiteral("00.00")},
      DotFormat{3, 0.1f, QStringLiteral("000.0")}, DotFormat{4, 1.0f, QStringLiteral("0000")}};
}

void initAlarmJudgeTable() {
  AlarmJudgeStr = {QStringLiteral("IN"), QStringLiteral("HI"), QStringLiteral("LO"),
                   QStringLiteral("HI and LO")};
}

void initRecordingTables() {
  initIntervalTable();
  initUnitTable();
  initDotTable();
  initAlarmJudgeTable();
}

// The four arrays run in parallel, one entry per choice. PreheatSeconds holds whole seconds, so
// "0.5sec" has 0 just like "OFF"; PreheatNo tells them apart (0 and -1).
void initPreheatTable() {
  PreheatLabel = {QStringLiteral("OFF"),   QStringLiteral("0.5sec"), QStringLiteral("1sec"),
                  QStringLiteral("2sec"),  QStringLiteral("5sec"),   QStringLiteral("10sec"),
                  QStringLiteral("30sec"), QStringLiteral("60sec")};
  PreheatNo = {-1, 0, 1, 2, 3, 4, 5, 6};
  PreheatCode = {112, 0, 16, 32, 48, 64, 80, 96};
  PreheatSeconds = {0, 0, 1, 2, 5, 10, 30, 60};
}

// Entry i is the plain decimal text of i, without leading zeros; the schedule lists take their
// entries from here.
void initNumberList() {
  for (int i = 0; i < NumberStrCount; ++i) NumberStr[i] = QString::number(i);
}

int intervalDisplayPos(int code) {
  if (!isIntervalCode(code)) return -1;
  if (code == IntervalCodeOneSecond) return 0;
  if (code == IntervalCodeOneDay) return 15;
  // The other codes move up by one to make room for 1 second at the top: code 0 (2 seconds) is
  // shown at position 1.
  return code + 1;
}

// Inverse of intervalDisplayPos; a position outside the list gives -1.
int intervalCodeAt(int displayPos) {
  if (displayPos < 0 || displayPos >= IntervalCount) return -1;
  if (displayPos == 0) return IntervalCodeOneSecond;
  if (displayPos == 15) return IntervalCodeOneDay;
  return displayPos - 1;
}

int32_t intervalStepSeconds(int code) {
  if (!isIntervalCode(code)) return -1;
  // The table holds only a mark for one day, as 86400 seconds would not fit its int16_t entries.
  if (code == IntervalCodeOneDay) return SecondsPerDay;
  // Independent of whether the table has been filled yet.
  return kIntervalSeconds[code];
}
