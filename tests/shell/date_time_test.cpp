// Calendar values on both sides of 1899-12-30 00:00, where the stored value
// stops being linear: conversions between parts and values, and time stamps
// moved by seconds forwards and backwards.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "app/shell/ClassData.h"
#include "app/shell/DateTime.h"
#include "app/shell/Format.h"
#include "app/shell/MainGlobals.h"

namespace {

bool sameParts(const DateParts& a, const DateParts& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute && a.second == b.second;
}

std::string text(const DateParts& p) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                p.minute, p.second);
  return buf;
}

constexpr double kSecond = 1.0 / 86400.0;

// The stored value of a time of day (seconds) on a day counted from
// 1899-12-30, written out by the rule itself.
double stored(int day, int seconds) {
  return day >= 0 ? day + seconds * kSecond : day - seconds * kSecond;
}

// Below zero the whole part counts days down and the fraction is the time of
// day: -1.25 is 1899-12-29 06:00, -1.75 the same day at 18:00.
TEST(CalendarValues, PartsAndStoredValuesAcrossTheEpoch) {
  struct Case {
    DateParts parts;
    double stored;
  };
  const Case cases[] = {
      {{1899, 12, 30, 0, 0, 0}, 0.0},
      {{1899, 12, 30, 6, 0, 0}, 0.25},
      {{1899, 12, 31, 18, 0, 0}, 1.75},
      {{1899, 12, 29, 0, 0, 0}, -1.0},
      {{1899, 12, 29, 6, 0, 0}, -1.25},
      {{1899, 12, 29, 18, 0, 0}, -1.75},
      {{1899, 12, 28, 0, 0, 1}, -(2.0 + kSecond)},
      {{1899, 12, 28, 23, 59, 59}, -(2.0 + 86399 * kSecond)},
      {{1800, 2, 28, 12, 0, 0}, -36464.5},
      {{100, 1, 1, 12, 0, 0}, -657434.5},
      {{9999, 12, 31, 23, 59, 59}, 2958465.0 + 86399 * kSecond},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text(c.parts));
    EXPECT_DOUBLE_EQ(makeDateTime(c.parts), c.stored);
    EXPECT_PRED2(sameParts, splitDate(c.stored), c.parts) << text(splitDate(c.stored));
    EXPECT_FALSE(formatDateTime(c.stored).isEmpty());  // every one is on the calendar
  }
}

// Time stamps of a regular sequence: the parts of every stamp, the seconds
// from the first, and the way back from each stamp to the first.
TEST(CalendarValues, TimeStampSequencesAcrossMidnightAndTheEpoch) {
  struct Sequence {
    const char* what;
    DateParts start;
    double step;  // seconds
    std::vector<DateParts> stamps;
  };
  const Sequence sequences[] = {
      {"midnight before 1899",
       {1899, 12, 28, 23, 59, 0},
       30,
       {{1899, 12, 28, 23, 59, 0},
        {1899, 12, 28, 23, 59, 30},
        {1899, 12, 29, 0, 0, 0},
        {1899, 12, 29, 0, 0, 30}}},
      {"midnight of a day in the year 100",
       {100, 1, 1, 22, 0, 0},
       3600,
       {{100, 1, 1, 22, 0, 0}, {100, 1, 1, 23, 0, 0}, {100, 1, 2, 0, 0, 0}, {100, 1, 2, 1, 0, 0}}},
      {"1899-12-30 00:00",
       {1899, 12, 29, 23, 58, 30},
       45,
       {{1899, 12, 29, 23, 58, 30},
        {1899, 12, 29, 23, 59, 15},
        {1899, 12, 30, 0, 0, 0},
        {1899, 12, 30, 0, 0, 45}}},
      {"1899-12-30 00:00 backwards by days",
       {1899, 12, 31, 12, 0, 0},
       -86400,
       {{1899, 12, 31, 12, 0, 0},
        {1899, 12, 30, 12, 0, 0},
        {1899, 12, 29, 12, 0, 0},
        {1899, 12, 28, 12, 0, 0}}},
      {"within a day before 1899, backwards",
       {1899, 12, 29, 0, 1, 0},
       -20,
       {{1899, 12, 29, 0, 1, 0},
        {1899, 12, 29, 0, 0, 40},
        {1899, 12, 29, 0, 0, 20},
        {1899, 12, 29, 0, 0, 0},
        {1899, 12, 28, 23, 59, 40}}},
  };
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.what);
    const double start = makeDateTime(s.start);
    double previous = linearDays(start);
    for (size_t k = 0; k < s.stamps.size(); ++k) {
      SCOPED_TRACE(k);
      const double seconds = s.step * static_cast<double>(k);
      const double stamp = addSeconds(start, seconds);
      EXPECT_PRED2(sameParts, splitDate(stamp), s.stamps[k]) << text(splitDate(stamp));
      EXPECT_EQ(secondsBetween(start, stamp), static_cast<int64_t>(seconds));
      EXPECT_EQ(secondsBetween(stamp, start), -static_cast<int64_t>(seconds));
      EXPECT_EQ(secondsBetween(makeDateTime(s.stamps[k]), stamp), 0);
      // By calendar addition the stamp is the value built from its parts.
      EXPECT_EQ(addCalendarSeconds(start, static_cast<int64_t>(seconds)),
                makeDateTime(s.stamps[k]));
      if (k > 0) {
        // The linear count moves the way the seconds do.
        EXPECT_EQ(linearDays(stamp) > previous, s.step > 0);
      }
      previous = linearDays(stamp);
      // And back again from the stamp.
      const double back = addSeconds(stamp, -seconds);
      EXPECT_PRED2(sameParts, splitDate(back), s.start) << text(splitDate(back));
      EXPECT_EQ(secondsBetween(start, back), 0);
    }
  }
}

// Calendar addition builds the result from its day and its time of day to
// the second; the plain addition of a fraction of a day can differ from that
// in the last bit.
TEST(CalendarValues, CalendarAdditionBuildsTheResultFromItsParts) {
  const double start = makeDateTime({2024, 3, 5, 10, 20, 30});
  const double built = makeDateTime({2024, 3, 5, 10, 28, 30});
  EXPECT_NE(addSeconds(start, 480), built);
  EXPECT_EQ(addCalendarSeconds(start, 480), built);
  // Across a month's end, and from a start between two seconds (rounded).
  EXPECT_EQ(addCalendarSeconds(makeDateTime({2024, 2, 29, 23, 0, 0}), 7200),
            makeDateTime({2024, 3, 1, 1, 0, 0}));
  EXPECT_EQ(addCalendarSeconds(start + 0.4 * kSecond, 60), makeDateTime({2024, 3, 5, 10, 21, 30}));
  EXPECT_EQ(addCalendarSeconds(start + 0.6 * kSecond, 60), makeDateTime({2024, 3, 5, 10, 21, 31}));
  // What no calendar holds moves by plain addition.
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(std::isnan(addCalendarSeconds(std::nan(""), 60)));
  EXPECT_EQ(addCalendarSeconds(inf, 60), inf);
  EXPECT_EQ(addCalendarSeconds(1e12, 86400), 1e12 + 1.0);
}

// Before 1899-12-30 a value is its day minus the seconds of the day over
// 86,400, worked out in one step. On the days 1, 2, 4, 8 and 16 before it a
// sum through the linear count can end one bit away from that. Calendar
// addition forwards and backwards, a value built from its parts and a value
// split and built again all give it to the last bit.
TEST(CalendarValues, ValuesBefore1899AreTheDayLessItsSecondsInOneStep) {
  const int days[] = {-1, -2, -4, -8, -16, -3, -1024, -36524, -657434};
  int off = 0;
  std::string firstOff;
  for (const int day : days) {
    const CalendarBase midnight(static_cast<double>(day));
    const CalendarBase nextMidnight(static_cast<double>(day + 1));
    const CalendarBase noonBefore(makeDateTime({1899, 12, 30 + day - 1, 12, 0, 0}));
    for (int64_t s = 0; s < 86400; ++s) {
      const double want = static_cast<double>(day) - static_cast<double>(s) / 86400.0;
      const double got[] = {midnight.plusSeconds(s), nextMidnight.plusSeconds(s - 86400),
                            noonBefore.plusSeconds(43200 + s), makeDateTime(splitDate(want)),
                            addCalendarSeconds(want, 0)};
      for (const double g : got) {
        if (std::bit_cast<uint64_t>(g) == std::bit_cast<uint64_t>(want)) continue;
        if (off++ == 0) firstOff = text(splitDate(want));
      }
    }
  }
  EXPECT_EQ(off, 0) << "first at " << firstOff;
}

// How many of the first count stepped stamps differ in any bit from the
// start plus i strides added one by one.
int stampsOffSingleAdditions(const CalendarBase& base, const std::vector<double>& out, int count,
                             int64_t stride) {
  int differing = 0;
  for (int i = 0; i < count; ++i) {
    const double one = base.plusSeconds(static_cast<int64_t>(i) * stride);
    if (std::bit_cast<uint64_t>(out[static_cast<size_t>(i)]) != std::bit_cast<uint64_t>(one))
      ++differing;
  }
  return differing;
}

TEST(CalendarValues, SteppedTimeStampsEqualSingleCalendarAdditions) {
  const double starts[] = {
      makeDate(2024, 1, 1),
      makeDate(2023, 12, 31) + makeTime(23, 59, 59),
      makeDate(2024, 2, 28) + makeTime(12, 0, 1),
      makeDate(1899, 12, 30),
      makeDate(1899, 12, 30) + makeTime(23, 59, 50),
      makeDate(1899, 12, 29) + makeTime(6, 30, 0),
      makeDate(1700, 3, 1) + makeTime(0, 0, 1),
      makeDate(9999, 12, 31) + makeTime(23, 0, 0),
      makeDate(2024, 6, 30) + 0.123456789,  // not on a whole second
      1.0e8,                                // beyond any calendar
      std::numeric_limits<double>::quiet_NaN(),
  };
  const int64_t strides[] = {0, 1, 7, 10, 59, 60, 3599, 3600, 43200, 86399, 86400, 90000};
  // A short record and a full one over several days at short strides.
  for (const int count : {1999, 32000}) {
    for (const double start : starts) {
      for (const int64_t stride : strides) {
        SCOPED_TRACE(testing::Message()
                     << "count " << count << ", start " << start << ", stride " << stride);
        const CalendarBase base(start);
        std::vector<double> out(static_cast<size_t>(count) + 1, -1.0);
        base.fillSteps(out.data(), count, stride);
        EXPECT_EQ(stampsOffSingleAdditions(base, out, count, stride), 0);
        EXPECT_EQ(out[static_cast<size_t>(count)], -1.0);  // nothing beyond count
      }
    }
  }
}

// Records stepped one after another from the same second of the day with the
// same stride, on other days and with fewer samples, as the channels of one
// file are.
TEST(CalendarValues, SteppedRecordsOneAfterAnotherEachEqualSingleAdditions) {
  struct Record {
    double start;
    int count;
  };
  const Record records[] = {
      {makeDate(2024, 1, 1), 32000},
      {makeDate(2024, 3, 5), 500},
      {makeDate(2024, 3, 5) + makeTime(12, 0, 0), 3000},
      {makeDate(2030, 12, 31) + makeTime(12, 0, 0), 100},
      {makeDate(1950, 6, 1), 20000},
  };
  for (const int64_t stride : {1, 10, 60, 3600}) {
    for (const Record& r : records) {
      SCOPED_TRACE(testing::Message() << "start " << r.start << ", stride " << stride);
      const CalendarBase base(r.start);
      std::vector<double> out(static_cast<size_t>(r.count));
      base.fillSteps(out.data(), r.count, stride);
      EXPECT_EQ(stampsOffSingleAdditions(base, out, r.count, stride), 0);
    }
  }
}

TEST(CalendarValues, LinearCountAndNonFiniteValues) {
  // -1.25 (06:00) lies before -1.75 (18:00) on the same day.
  EXPECT_DOUBLE_EQ(linearDays(-1.25), -0.75);
  EXPECT_DOUBLE_EQ(linearDays(-1.75), -0.25);
  EXPECT_DOUBLE_EQ(dateFromLinearDays(-0.75), -1.25);
  EXPECT_DOUBLE_EQ(dateFromLinearDays(-2.0), -2.0);
  EXPECT_DOUBLE_EQ(linearDays(12.5), 12.5);
  EXPECT_DOUBLE_EQ(dateFromLinearDays(12.5), 12.5);
  // A value between -1 and 0 is a time on 1899-12-30.
  EXPECT_DOUBLE_EQ(linearDays(-0.25), 0.25);
  EXPECT_DOUBLE_EQ(addSeconds(-0.25, 3600), 0.25 + 3600 * kSecond);
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(std::isnan(addSeconds(std::nan(""), 60)));
  EXPECT_EQ(addSeconds(-inf, 60), -inf);
  EXPECT_EQ(addSeconds(inf, -60), inf);
}

// The graph counts the seconds of each time stamp from its origin.
TEST(CalendarValues, GraphSecondsFromAnOriginBefore1899) {
  const double saved = GraphStartDate;
  GraphStartDate = stored(-1, 86340);  // 1899-12-29 23:59:00
  ClassData d;
  // 23:59:40, then 00:00:20 and 00:01:00 on 1899-12-30.
  const double stamps[] = {stored(-1, 86340), stored(-1, 86380), stored(0, 20), stored(0, 60)};
  for (int i = 0; i < 4; ++i) d.setDataDate(i, stamps[i]);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d.getDataXGraph(i), 40 * i) << i;
  EXPECT_EQ(d.TimeRangeErrFlg, 0);
  d.setDataDate(0, stored(-2, 6 * 3600));  // 1899-12-28 06:00, before the origin
  EXPECT_EQ(d.getDataXGraph(0), -(42 * 3600 - 60));
  GraphStartDate = saved;
}

}  // namespace
