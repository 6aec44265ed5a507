#include "app/shell/DateTime.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (y, m 1..12, d 1..31).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = yoe + era * 400;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

const int64_t kEpochOffset = daysFromCivil(1899, 12, 30);

int daysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 29 : 28;
  }
  return kDays[month - 1];
}

}  // namespace

double makeDate(int year, int month, int day) {
  // Carry the month into the year first, then count the day from the first.
  int64_t m0 = static_cast<int64_t>(month) - 1;
  int64_t y = year + (m0 >= 0 ? m0 / 12 : (m0 - 11) / 12);
  m0 -= (m0 >= 0 ? m0 / 12 : (m0 - 11) / 12) * 12;
  const int64_t first = daysFromCivil(y, m0 + 1, 1);
  return static_cast<double>(first - kEpochOffset + (static_cast<int64_t>(day) - 1));
}

double makeTime(int hour, int minute, int second) {
  const double seconds =
      static_cast<double>(hour) * 3600.0 + static_cast<double>(minute) * 60.0 + second;
  return seconds / SecondsPerDayD;
}

double makeDateTime(const DateParts& p) {
  const double day = makeDate(p.year, p.month, p.day);
  const double linear = day + makeTime(p.hour, p.minute, p.second);
  if (!(linear < 0.0)) return linear;
  // Before the epoch: the time carried into whole days, then built in one step.
  const int64_t seconds = static_cast<int64_t>(p.hour) * 3600 +
                          static_cast<int64_t>(p.minute) * 60 + static_cast<int64_t>(p.second);
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  return dateFromDaySeconds(day + static_cast<double>(days), rest);
}

double dateFromLinearDays(double days) {
  if (!(days < 0.0) || !std::isfinite(days)) return days;
  const double day = std::floor(days);
  const double timeOfDay = days - day;
  return timeOfDay == 0.0 ? day : day - timeOfDay;
}

double addSecondsBeforeEpoch(double date, double seconds) {
  // Values that are not finite pass through both conversions unchanged.
  return dateFromLinearDays(linearDays(date) + seconds / SecondsPerDayD);
}

namespace {

// The seconds of the day over 86,400 of the samples of one day's run, kept
// for the next run that starts at the same second of the day with the same
// stride: the later days of a long record, and the other channels of a file
// whose channels were recorded together. The division per sample is the main
// cost of stepping time stamps; the sums stay the same operations.
struct DayFractions {
  int64_t from = -1;
  int64_t stride = -1;
  std::vector<double> values;
};
thread_local DayFractions t_dayFractions;
// Longer runs (strides of a few seconds over a whole day) are not kept.
constexpr int32_t kKeptFractions = 32000;

}  // namespace

void CalendarBase::fillSteps(double* out, int count, int64_t stride) const {
  // From a day at or after the epoch every result is its own linear count,
  // so between two midnights a result is the day plus the second of the day
  // over 86,400: the same operations as plusSeconds, without its division
  // into days and seconds for every sample.
  if (!split_ || day_ < 0.0 || stride < 0 || stride >= 86400) {
    for (int i = 0; i < count; ++i) out[i] = plusSeconds(static_cast<int64_t>(i) * stride);
    return;
  }
  int64_t days = 0;
  int64_t rest = secondOfDay_;
  int i = 0;
  DayFractions& kept = t_dayFractions;
  while (i < count) {
    // The samples up to the next midnight.
    const int64_t left = count - i;
    const int64_t run = stride == 0 ? left : std::min(left, (86399 - rest) / stride + 1);
    const double day = day_ + static_cast<double>(days);
    const auto r0 = static_cast<int32_t>(rest);
    const auto st = static_cast<int32_t>(stride);
    const auto n = static_cast<int32_t>(run);
    double* o = out + i;
    const bool reuse =
        kept.from == rest && kept.stride == stride && static_cast<size_t>(n) <= kept.values.size();
    if (!reuse && n > kKeptFractions) {
      for (int32_t k = 0; k < n; ++k)
        o[k] = day + static_cast<double>(r0 + k * st) / SecondsPerDayD;
    } else {
      if (!reuse) {
        kept.values.resize(static_cast<size_t>(n));
        for (int32_t k = 0; k < n; ++k)
          kept.values[static_cast<size_t>(k)] = static_cast<double>(r0 + k * st) / SecondsPerDayD;
        kept.from = rest;
        kept.stride = stride;
      }
      const double* f = kept.values.data();
      for (int32_t k = 0; k < n; ++k) o[k] = day + f[k];
    }
    i += static_cast<int>(run);
    rest += run * stride;
    days += rest / 86400;
    rest %= 86400;
  }
}

CalendarBase::CalendarBase(double date) : date_(date) {
  // The same bound as splitDate's: far beyond any calendar the program shows.
  constexpr double kLimitDays = 1.0e7;
  const double linear = linearDays(date);
  if (!(std::fabs(linear) <= kLimitDays)) return;
  double day = std::floor(linear);
  double seconds = std::nearbyint((linear - day) * SecondsPerDayD);
  if (seconds >= SecondsPerDayD) {
    seconds -= SecondsPerDayD;
    day += 1.0;
  }
  split_ = true;
  day_ = day;
  secondOfDay_ = static_cast<int64_t>(seconds);
}

DateParts splitDate(double date) {
  // Far beyond any calendar the program shows; keeps the conversions defined.
  constexpr double kLimitDays = 1.0e7;
  if (!std::isfinite(date)) date = 0.0;
  date = std::clamp(date, -kLimitDays, kLimitDays);
  // The whole part counts days; the fraction is the time of day whatever the
  // sign (a negative value keeps its time as a positive fraction).
  double dayPart = std::trunc(date);
  double seconds = std::nearbyint(std::fabs(date - dayPart) * SecondsPerDayD);
  if (seconds >= SecondsPerDayD) {
    seconds -= SecondsPerDayD;
    dayPart += date < 0 ? -1.0 : 1.0;
  }
  DateParts p;
  civilFromDays(static_cast<int64_t>(dayPart) + kEpochOffset, p.year, p.month, p.day);
  const int s = static_cast<int>(seconds);
  p.hour = s / 3600;
  p.minute = (s / 60) % 60;
  p.second = s % 60;
  return p;
}

bool dateInRange(double date) {
  // Below zero the whole part is the day, so the first day of year 100 keeps
  // its times of day. The comparisons are false for NaN.
  return std::trunc(date) >= -657434.0 && date < 2958466.0;
}

int64_t secondsBetween(double from, double to) {
  return static_cast<int64_t>(std::nearbyint((linearDays(to) - linearDays(from)) * SecondsPerDayD));
}

QString clockFieldsText(const DateParts& p, bool twoDigitYear) {
  const QString year = twoDigitYear
                           ? QStringLiteral("%1").arg(p.year % 100, 2, 10, QLatin1Char('0'))
                           : QString::number(p.year);
  return QStringLiteral("%1,%2,%3,%4,%5,%6")
      .arg(year)
      .arg(p.month)
      .arg(p.day)
      .arg(p.hour)
      .arg(p.minute)
      .arg(p.second);
}

bool isValidDateParts(const DateParts& p) {
  if (p.month < 1 || p.month > 12) return false;
  if (p.day < 1 || p.day > daysInMonth(p.year, p.month)) return false;
  if (p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59) return false;
  return p.second >= 0 && p.second <= 59;
}

double nowDate() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  return makeDate(d.year(), d.month(), d.day()) + makeTime(t.hour(), t.minute(), t.second());
}
