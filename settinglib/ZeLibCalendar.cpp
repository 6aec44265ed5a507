#include "ZeLibCalendar.h"

#include <cstring>

#include "ZeLib.h"

namespace zelib {

namespace {

constexpr int32_t kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool isLeap(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
int32_t daysInYear(int64_t year) { return isLeap(year) ? 366 : 365; }
int32_t monthLength(int64_t year, int month) {
  return month == 2 && isLeap(year) ? 29 : kDaysInMonth[month - 1];
}

// Leap years in [2000, year): whole 400-year cycles hold 97 of them.
int64_t leapYearsSince2000(int64_t year) {
  auto countUpTo = [](int64_t y) {  // leap years in [1, y] for y >= 0
    return y / 4 - y / 100 + y / 400;
  };
  return countUpTo(year - 1) - countUpTo(1999);
}

}  // namespace

LocalTime calendarToLocal(int32_t seconds) {
  LocalTime t{};
  int32_t days = seconds / 86400;
  const int32_t rest = seconds % 86400;
  int32_t year = 2000;
  // At most 68 years for the largest count.
  while (days >= daysInYear(year)) {
    days -= daysInYear(year);
    ++year;
  }
  int32_t dayOfYear = days + 1;
  int month = 1;
  while (month < 12 && dayOfYear > monthLength(year, month)) {
    dayOfYear -= monthLength(year, month);
    ++month;
  }
  t.year = year;
  t.month = month;
  t.day = dayOfYear;
  t.hour = rest / 3600;
  t.minute = rest % 3600 / 60;
  t.second = rest % 60;
  return t;
}

}  // namespace zelib

ZELIB_API void ConvCalendarTime2LocalTime(int32_t seconds, int32_t* local) {
  if (local == nullptr) return;
  const zelib::LocalTime t = zelib::calendarToLocal(seconds);
  const int32_t fields[6] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
  std::memcpy(local, fields, sizeof fields);
}

ZELIB_API int32_t ConvLocalTime2CalendarTime(const int32_t* local) {
  if (local == nullptr) return 0;
  const int64_t year = local[0], month = local[1], day = local[2];
  // The month indexes the table of month lengths: outside 1 to 12 there is
  // no date to count.
  if (month < 1 || month > 12) return 0;
  int64_t days = day - 1;
  for (int m = 1; m < month; ++m) days += zelib::monthLength(year, m);
  // A year before 2000 adds no years: its day of year counts from 2000-01-01.
  if (year > 2000) days += 365 * (year - 2000) + zelib::leapYearsSince2000(year);
  // Every term stays far inside 64 bits (each field is a 32-bit number), so
  // the sum is exact; a count the 32-bit result cannot hold is refused as a
  // negative one is, never wrapped into another date.
  const int64_t seconds =
      days * 86400 + int64_t{local[3]} * 3600 + int64_t{local[4]} * 60 + local[5];
  if (seconds < 0 || seconds > INT32_MAX) return 0;
  return static_cast<int32_t>(seconds);
}
