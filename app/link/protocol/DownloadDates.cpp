/*
 * Turns the date texts of an instrument into calendar values and works out when the first stored
 * sample was taken. The two parse functions record in HeaderDateValid whether the date was real;
 * CalcStartDate reads that flag later and asks for the stop date if it was not. So parsing has to
 * come before CalcStartDate with the same index.
 */
#include "app/link/protocol/DownloadDates.h"

#include <cmath>
#include <optional>

#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkGlobals.h"
#include "app/link/protocol/ReplyNumbers.h"
#include "app/shell/DateTime.h"
#include "app/shell/Tables.h"

namespace {

// A date field: a whole number without sign or fraction.
std::optional<int> dateNumber(const QString& text) {
  const std::optional<double> v = replyNumber(text);
  // The upper limit also keeps the cast to int in range.
  if (!v || *v < 0 || *v > 9999 || *v != std::floor(*v)) return std::nullopt;
  if (text.contains(QLatin1Char('+')) || text.contains(QLatin1Char('.'))) return std::nullopt;
  return static_cast<int>(*v);
}

// The calendar value of a year text and five more fields, when they form a
// real date and time of day.
std::optional<double> dateOf(const QString& year, std::span<const QString, 5> rest) {
  const std::optional<int> y = dateNumber(year);
  std::array<std::optional<int>, 5> r;
  for (size_t i = 0; i < 5; ++i) r[i] = dateNumber(rest[i]);
  // An empty two-digit year reaches this point as "20" and is refused here.
  if (!y || *y < 100) return std::nullopt;
  for (const auto& v : r)
    if (!v) return std::nullopt;
  const DateParts parts{*y, *r[0], *r[1], *r[2], *r[3], *r[4]};
  if (!isValidDateParts(parts)) return std::nullopt;
  return makeDateTime(parts);
}

// -1 marks a valid date and 0 an invalid one. An index outside 0..1 records nothing, and
// CalcStartDate takes such a date as valid.
void setIndexFlag(int index, int16_t value) {
  if (index >= 0 && index < 2) HeaderDateValid[static_cast<size_t>(index)] = value;
}

}  // namespace

// A day has 86400 seconds, more than an int16_t can hold, hence the mark. An interval of 30 gives
// step 30 of 1 s; 600 gives step 10 of 60 s.
SampleTimeBase sampleTimeBase(int16_t interval) {
  const int32_t seconds = interval == IntervalOneDayMark ? SecondsPerDay : interval;
  if (seconds >= 60) return SampleTimeBase{seconds / 60, 60};
  return SampleTimeBase{seconds, 1};
}

// A valid date leaves the texts as they came, with the two-digit year; ParseMemoryDate writes the
// full year back.
bool ParseLoggerDate(double& date, std::span<QString, 6> fields, int index) {
  const QString year =
      fields[0] == QLatin1String("99") ? QStringLiteral("1999") : QStringLiteral("20") + fields[0];
  const std::optional<double> parsed = dateOf(year, fields.subspan<1, 5>());
  if (parsed) {
    setIndexFlag(index, -1);
    date = *parsed;
  } else {
    const char* fallback[6] = {"1999", "1", "1", "0", "0", "0"};
    for (size_t i = 0; i < 6; ++i) fields[i] = QLatin1String(fallback[i]);
    setIndexFlag(index, 0);
    date = makeDateTime({1999, 1, 1, 0, 0, 0});
  }
  return true;
}

bool ParseMemoryDate(double& date, std::span<QString, 6> fields, int index) {
  if (fields[0] == QLatin1String("99"))
    fields[0] = QStringLiteral("1999");
  else if (fields[0].size() == 2)
    fields[0] = QStringLiteral("20") + fields[0];
  const std::optional<double> parsed = dateOf(fields[0], fields.subspan<1, 5>());
  if (parsed) {
    setIndexFlag(index, -1);
    date = *parsed;
    return true;
  }
  const char* fallback[6] = {"2000", "1", "1", "0", "0", "0"};
  for (size_t i = 0; i < 6; ++i) fields[i] = QLatin1String(fallback[i]);
  setIndexFlag(index, 0);
  date = makeDateTime({2000, 1, 1, 0, 0, 0});
  return false;
}

// With interval 10, one channel and limit 16000, a ring with a valid date and marker 15990 starts
// 10 samples back and one forward, 90 s before the date. A one-time recording with an invalid date
// and marker 101 starts 100 samples, 1000 s, before the stop date.
double startDateFrom(double date, bool dateValid, int16_t interval, int32_t markerPos,
                     int32_t chCount, int16_t ringMode, int32_t limit) {
  const SampleTimeBase base = sampleTimeBase(interval);
  const double perSample = static_cast<double>(base.step) * base.unitSeconds;
  if (chCount < 1) chCount = 1;
  // A number of units that is not whole (an odd word count with two
  // channels) is taken to the nearest whole unit.
  auto back = [&](double samples) {
    return addSeconds(date, -std::nearbyint(samples * base.step) * base.unitSeconds);
  };
  if (ringMode != 0) {
    if (dateValid)
      return addSeconds(back(static_cast<double>(limit - markerPos) / chCount), perSample);
    return back(static_cast<double>(limit - chCount) / chCount);
  }
  if (dateValid) return date;
  return back(static_cast<double>(markerPos - chCount) / chCount);
}

double CalcStartDate(double date, int16_t interval, int32_t markerPos, int32_t chCount,
                     int16_t ringMode, int index, int32_t limit) {
  const bool valid = index < 0 || index > 1 || HeaderDateValid[static_cast<size_t>(index)] != 0;
  // The fallback date from parsing is dropped here in favour of the user's answer.
  if (!valid) date = linkEngine().AskStopDate();
  return startDateFrom(date, valid, interval, markerPos, chCount, ringMode, limit);
}
