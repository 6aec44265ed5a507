#pragma once
// Module time: whole seconds since 2000-01-01 00:00:00, no time zone, no leap
// seconds. Shared by the calendar exports and the log conversion.
#include <cstdint>

namespace zelib {

// Year, month, day, hour, minute, second of a count. A negative count keeps
// year 2000, month 1 and gives a day of days + 1 and negative time fields.
struct LocalTime {
  int32_t year, month, day, hour, minute, second;
};
LocalTime calendarToLocal(int32_t seconds);

}  // namespace zelib
