#pragma once
// Calendar values as the program keeps them: a double counting days since
// 1899-12-30 00:00, the fraction being the time of day. Converted with plain
// arithmetic: no time zone, no daylight-saving gaps.
//
// Below zero such a value is not linear: the whole part counts days down
// while the fraction still counts the time of day up (-1.25 is 1899-12-29
// 06:00, and -1.75 is later that day than -1.25). Arithmetic on values goes
// through a linear count of days (the time of day added to the day) and
// back; from zero on both are the same number.
#include <QString>

#include <cmath>
#include <cstdint>

struct DateParts {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

inline constexpr double SecondsPerDayD = 86400.0;

// Days since 1899-12-30 of a calendar day; a month or day outside its range
// carries into the next unit (month 13 is January of the next year, day 0 the
// last day of the previous month).
double makeDate(int year, int month, int day);
// Fraction of a day of a time; values outside their range carry likewise.
double makeTime(int hour, int minute, int second);
// makeDate + makeTime, counted on the calendar (before 1899-12-30 too: the
// day and the time of day, after their carries, go into one value as
// dateFromDaySeconds builds it).
double makeDateTime(const DateParts& parts);
// The calendar parts of a value, rounded to the nearest second.
DateParts splitDate(double date);
// A value as a linear count of days, and a linear count back as a value.
// Values from zero on, and values that are not finite, are their own count.
inline double linearDays(double date) {
  if (!(date < 0.0) || !std::isfinite(date)) [[likely]]
    return date;
  const double day = std::trunc(date);
  return day + (day - date);
}
double dateFromLinearDays(double days);
// The value of a time of day on a day of the linear count, built in one step
// from the whole day and the seconds of the day (0 to 86399): the day plus
// the seconds over 86,400, or below zero the day minus them. Building it
// through the linear count instead rounds twice, and on the days 1, 2, 4, 8,
// ... before 1899-12-30, where the two sums fall in different binary ranges,
// that can move the last bit.
inline double dateFromDaySeconds(double day, int64_t secondOfDay) {
  const double fraction = static_cast<double>(secondOfDay) / SecondsPerDayD;
  return day < 0.0 ? day - fraction : day + fraction;
}
// addSeconds for a value or a result below zero: through the linear count.
[[gnu::cold]] double addSecondsBeforeEpoch(double date, double seconds);
// The value moved by a number of seconds on the calendar (inline: time-stamp
// loops call it once per sample; a value that stays at or above zero needs
// only the addition).
inline double addSeconds(double date, double seconds) {
  if (date >= 0.0) [[likely]] {
    const double moved = date + seconds / SecondsPerDayD;
    if (moved >= 0.0) [[likely]]
      return moved;
  }
  return addSecondsBeforeEpoch(date, seconds);
}
// A value split once into its day and its time of day to the whole second,
// from which time stamps are stepped by calendar addition: a value moved by
// whole seconds is the day and the time of day of the result, built into a
// value as makeDateTime builds one (day plus seconds of the day / 86400), not
// the value plus a fraction of a day. Values that are not finite, or lie far
// beyond any calendar, are moved by plain addition (addSeconds).
class CalendarBase {
 public:
  explicit CalendarBase(double date);
  double plusSeconds(int64_t seconds) const {
    if (!split_) [[unlikely]]
      return addSeconds(date_, static_cast<double>(seconds));
    int64_t days = (secondOfDay_ + seconds) / 86400;
    int64_t rest = (secondOfDay_ + seconds) % 86400;
    if (rest < 0) {
      rest += 86400;
      --days;
    }
    return dateFromDaySeconds(day_ + static_cast<double>(days), rest);
  }
  // out[i] = plusSeconds(i * stride) for i from 0 to count - 1, the same
  // values to the last bit, for a stride of zero or more.
  void fillSteps(double* out, int count, int64_t stride) const;

 private:
  double date_;
  bool split_ = false;
  double day_ = 0.0;         // linear day count (whole)
  int64_t secondOfDay_ = 0;  // 0 to 86399
};
// The value moved by whole seconds by calendar addition (see CalendarBase).
inline double addCalendarSeconds(double date, int64_t seconds) {
  return CalendarBase(date).plusSeconds(seconds);
}
// True for a value the calendar can show: years 100 to 9999 (never NaN).
bool dateInRange(double date);
// Whole seconds from one value to another, rounded to the nearest second.
int64_t secondsBetween(double from, double to);
// True when the parts name a real calendar date and time of day.
bool isValidDateParts(const DateParts& parts);
// The local wall-clock time now.
double nowDate();
// The six parts as the loggers' clock commands take them: year, month, day,
// hour, minute and second with commas between, without leading zeros, the
// year as two digits with twoDigitYear.
QString clockFieldsText(const DateParts& parts, bool twoDigitYear);
