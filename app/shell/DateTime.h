#pragma once
// Calendar values as the program keeps them: a double counting days since
// 1899-12-30 00:00, the fraction being the time of day. Converted with plain
// arithmetic: no time zone, no daylight-saving gaps.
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
// makeDate + makeTime.
double makeDateTime(const DateParts& parts);
// The calendar parts of a value, rounded to the nearest second.
DateParts splitDate(double date);
// The value moved by a number of seconds (inline: time-stamp loops call it
// once per sample).
inline double addSeconds(double date, double seconds) { return date + seconds / SecondsPerDayD; }
// Whole seconds from one value to another, rounded to the nearest second.
int64_t secondsBetween(double from, double to);
// True when the parts name a real calendar date and time of day.
bool isValidDateParts(const DateParts& parts);
// The local wall-clock time now.
double nowDate();
