#pragma once
// The five lists of a scheduled start (year, month, day, hour, minute) that
// the condition windows of both logger families show: what they offer and
// the time they are preset to.
#include "app/shell/DateTime.h"

class QComboBox;

struct ScheduleLists {
  QComboBox* year = nullptr;
  QComboBox* month = nullptr;
  QComboBox* day = nullptr;
  QComboBox* hour = nullptr;
  QComboBox* minute = nullptr;
};

// The time a scheduled start is offered at: now with the seconds dropped and
// ten minutes on, rolling over into the next hour, day, month or year (23:55
// gives 00:05 of the next day).
DateParts scheduledStartPreset(double now);

// Empties the lists and fills them: the years firstYear to lastYear as four
// digits, the months 1 to 12, the days 1 to 31 (whatever the month), the
// hours 0 to 23 and the minutes 0 to 59, as NumberStr writes them.
void fillScheduleLists(const ScheduleLists& lists, int firstYear, int lastYear);

// Selects a time in lists that fillScheduleLists filled from firstYear on. A
// part the lists have no entry for leaves its list as it was.
void selectScheduleTime(const ScheduleLists& lists, int firstYear, const DateParts& at);
