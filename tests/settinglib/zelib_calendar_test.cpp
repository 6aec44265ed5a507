// Module time to calendar date and back, through the exports.
#include <chrono>

#include "ZeLibClient.h"

namespace {

using namespace zelib_test;
using Local = std::array<int32_t, 6>;

class ZeLibCalendar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(libraryHandle(), nullptr) << dlerror();
    ASSERT_TRUE(zl().complete());
  }
  static Local toLocal(int32_t seconds) {
    Local t;
    t.fill(-99);
    zl().ConvCalendarTime2LocalTime(seconds, t.data());
    return t;
  }
  static int32_t toSeconds(const Local& t) { return zl().ConvLocalTime2CalendarTime(t.data()); }
};

TEST_F(ZeLibCalendar, RoundTripsAtTheEndsOfTheRangeLeapDaysAndMonthEnds) {
  struct Case {
    int32_t seconds;
    Local local;
  };
  const Case cases[] = {
      {0, {2000, 1, 1, 0, 0, 0}},
      {5140800, {2000, 2, 29, 12, 0, 0}},  // 2000 is a leap year (divisible by 400)
      {31622399, {2000, 12, 31, 23, 59, 59}},
      {31622400, {2001, 1, 1, 0, 0, 0}},
      {36719999, {2001, 2, 28, 23, 59, 59}},  // no 29th in 2001
      {36720000, {2001, 3, 1, 0, 0, 0}},
      {131414399, {2004, 2, 29, 23, 59, 59}},
      {162950400, {2005, 3, 1, 0, 0, 0}},
      {2147483647, {2068, 1, 19, 3, 14, 7}},  // the last count
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toLocal(c.seconds), c.local) << c.seconds;
    EXPECT_EQ(toSeconds(c.local), c.seconds) << c.seconds;
  }
}

TEST_F(ZeLibCalendar, AgreesWithTheGregorianCalendarAcrossTheRange) {
  using namespace std::chrono;
  const sys_days epoch = year{2000} / January / 1;
  // A step that is not a whole number of days visits every time of day and
  // both sides of month and year ends over the 68 years.
  for (int64_t s = 0; s <= INT32_MAX; s += 86400 * 5 + 3607) {
    const auto seconds = static_cast<int32_t>(s);
    const sys_seconds when = epoch + std::chrono::seconds{s};
    const sys_days day = floor<days>(when);
    const year_month_day ymd{day};
    const hh_mm_ss<std::chrono::seconds> hms{when - day};
    const Local expected = {int32_t(int{ymd.year()}),       int32_t(unsigned{ymd.month()}),
                            int32_t(unsigned{ymd.day()}),   int32_t(hms.hours().count()),
                            int32_t(hms.minutes().count()), int32_t(hms.seconds().count())};
    ASSERT_EQ(toLocal(seconds), expected) << s;
    ASSERT_EQ(toSeconds(expected), seconds) << s;
  }
}

TEST_F(ZeLibCalendar, DatesTheCountCannotHoldGiveZeroNeverAWrappedCount) {
  // One second past the range.
  EXPECT_EQ(toSeconds({2068, 1, 19, 3, 14, 8}), 0);
  // 2100-03-01 is 3160857600 seconds.
  EXPECT_EQ(toSeconds({2100, 3, 1, 0, 0, 0}), 0);
  // 2^32 + 100 seconds: 32-bit arithmetic would give 100, 2000-01-01 00:01:40.
  EXPECT_EQ(toSeconds({2136, 2, 7, 6, 29, 56}), 0);
  // Huge fields finish at once and do not wrap either.
  EXPECT_EQ(toSeconds({INT32_MAX, 12, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}), 0);
  EXPECT_EQ(toSeconds({2001, 1, 1, 0, 0, INT32_MIN}), 0);
  // A month outside the table has no length to count.
  EXPECT_EQ(toSeconds({2001, 0, 1, 0, 0, 0}), 0);
  EXPECT_EQ(toSeconds({2001, 13, 1, 0, 0, 0}), 0);
  EXPECT_EQ(toSeconds({2001, INT32_MIN, 1, 0, 0, 0}), 0);
}

TEST_F(ZeLibCalendar, FieldsAreNotValidated) {
  // A year before 2000 counts its day of year by its own months from 2000-01-01.
  EXPECT_EQ(toSeconds({1999, 12, 31, 23, 59, 59}), 31535999);
  EXPECT_EQ(toLocal(31535999), (Local{2000, 12, 30, 23, 59, 59}));
  // Fields beyond their ranges simply add up.
  EXPECT_EQ(toSeconds({2000, 1, 32, 25, 0, 0}), 31 * 86400 + 25 * 3600);
  // A negative count stays in the first day with negative time fields.
  EXPECT_EQ(toLocal(-1), (Local{2000, 1, 1, 0, 0, -1}));
  EXPECT_EQ(toLocal(-90061), (Local{2000, 1, 0, -1, -1, -1}));
  EXPECT_EQ(toLocal(INT32_MIN), (Local{2000, 1, -24854, -3, -14, -8}));
  EXPECT_EQ(toSeconds({2000, 1, 1, 0, 0, -1}), 0);
}

}  // namespace
