// The arithmetic of the power, electricity-charge and operating-rate windows:
// the power of a sample by type, the number patterns, and the energy and
// operating-time sums over a whole record or between the cursors, also for
// channels that start after the graph's origin and for one-day recordings.
#include <cmath>
#include <limits>

#include "app/processing/PowerCharge.h"
#include "app/shell/Tables.h"
#include "tests/processing/ProcessingFixture.h"

namespace {

// Each row multiplies current, voltage and power factor by type: 5 * 100 * 0.9 gives 450 for 1p2w,
// while 1p3w adds both lines, 10 * 100 + 20 * 200 = 5000. A special current is returned instead of
// a product, with I1 tested before I2, and I2 tested only by the types that use it.
TEST(PowerSampleTest, FormulaByTypeAndSpecialSamples) {
  struct Case {
    int type;
    float i1, i2, u1, u2, pf, expected;
  };
  // The 3p3w row has the same sum of 5000 as the 1p3w row before it, times half the root of three,
  // about 4330.127.
  const float half3 = static_cast<float>(std::sqrt(3.0) / 2.0 * 5000.0);
  const Case cases[] = {
      {PowerType1p2w, 5, 0, 100, 0, 0.9f, 450},
      {PowerType1p2w, 5, 0, 0.1f, 0, 0.9f, 0.45f},       // kW: the voltage in kV
      {PowerType1p2w, 5, ErrorValue, 100, 200, 1, 500},  // I2 plays no part
      {PowerType1p3w, 10, 20, 100, 200, 1, 5000},
      {PowerType1p3w, 7, 7, 230, 230, 0.8f, 2 * 7 * 230 * 0.8f},  // twice 1p2w
      {PowerType3p3w, 10, 20, 100, 200, 1, half3},
      {PowerType1p2w, OverValue, 1, 100, 100, 1, OverValue},
      {PowerType1p3w, OverValue, ErrorValue, 100, 100, 1, OverValue},  // I1 first
      {PowerType3p3w, MinusOverValue, 1, 100, 100, 1, MinusOverValue},
      {PowerType1p3w, 3, ErrorValue, 100, 100, 1, ErrorValue},
      {PowerType3p3w, 3, NoValue, 100, 100, 1, NoValue},
      {PowerType1p2w, -2, 0, -100, 0, -0.5f, -100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " i1 " << c.i1 << " i2 " << c.i2);
    const float got = powerSample(c.type, c.i1, c.i2, c.u1, c.u2, c.pf);
    EXPECT_FLOAT_EQ(got, c.expected);
    // EXPECT_FLOAT_EQ lets a few units in the last place pass. A special value is recognised by
    // its exact value, so a near miss would no longer count as special and needs the strict
    // comparison.
    if (isSpecialValue(c.expected)) {
      EXPECT_EQ(got, c.expected);  // the very same bits
    }
  }
  // The expected number is written out here, so this check does not rest on the square root
  // expression used for half3.
  EXPECT_NEAR(calcPower(PowerType3p3w, 10, 20, 100, 200, 1), 4330.127f, 0.001f);
}

TEST(PowerSampleTest, SingleCurrent) {
  EXPECT_FLOAT_EQ(singlePowerSample(3, 100, 1), 300);
  EXPECT_FLOAT_EQ(singlePowerSample(3, 0.1f, 1), 0.3f);
  EXPECT_FLOAT_EQ(singlePowerSample(-4, 200, 0.5f), -400);
  for (float special : {OverValue, MinusOverValue, ErrorValue, NoValue})
    EXPECT_EQ(singlePowerSample(special, 100, 1), special);
}

TEST(NumberPatternTest, Patterns) {
  struct Case {
    double value;
    int minDec, maxDec;
    bool grouped;
    // Significant digits kept before the decimals are rounded. 1.0e12f is really 999999995904, and
    // seven digits turn it into 1,000,000,000,000. The double 0.95 lies just below 0.95, yet gives
    // "1.0", because rounding starts from the decimal digits and not from the binary value.
    int significant;
    const char* expected;
  };
  // NaN and infinity have no digits to show and come out as a zero in the requested pattern.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {100, 1, 4, false, 7, "100.0"},  // "0.0###"
      {1.23456f, 1, 4, false, 7, "1.2346"},
      {0.9f, 1, 4, false, 7, "0.9"},
      {10000, 1, 4, false, 7, "10000.0"},
      {-10000, 1, 4, false, 7, "-10000.0"},
      {0.00001f, 1, 4, false, 7, "0.0"},
      {-0.00001f, 1, 4, false, 7, "0.0"},   // no "-0.0"
      {0.12345f, 3, 3, false, 7, "0.123"},  // "0.000"
      {0.0005, 3, 3, false, 7, "0.001"},    // halves away from zero
      {0, 2, 2, false, 7, "0.00"},          // "0.00"
      {25, 2, 2, false, 7, "25.00"},
      {1.4f, 1, 1, false, 7, "1.4"},  // "0.0"
      {0.95, 1, 1, false, 7, "1.0"},
      {1234567, 0, 0, true, 7, "1,234,567"},  // "###,###,###,###,##0"
      {999.5, 0, 0, true, 7, "1,000"},
      {35, 0, 0, true, 7, "35"},
      {0.4, 0, 0, true, 7, "0"},
      {-1234.6, 0, 0, true, 7, "-1,235"},
      {1.0e12f, 0, 0, true, 7, "1,000,000,000,000"},
      {40.0, 1, 1, false, 15, "40.0"},  // "##0.0" of a Double
      {100.0 / 3.0, 1, 1, false, 15, "33.3"},
      {nan, 1, 1, false, 7, "0.0"},
      {inf, 0, 0, true, 7, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value);
    EXPECT_EQ(formatPattern(c.value, c.minDec, c.maxDec, c.grouped, c.significant),
              QString::fromLatin1(c.expected));
  }
}

// A day's 86400 seconds do not fit the 16-bit interval, so a mark stands for it and has to be
// translated before any arithmetic. A negative interval that is not the mark gives zero.
TEST(DurationTest, OneDayMarkCountsAsADay) {
  EXPECT_EQ(durationSeconds(IntervalOneDayMark), 86400);
  EXPECT_EQ(durationSeconds(60), 60);
  EXPECT_EQ(durationSeconds(1), 1);
  EXPECT_EQ(durationSeconds(-5), 0);
}

// Samples as the windows take them: graph seconds first + i * step.
ResultSamples samplesOf(const std::vector<float>& values, int32_t step, int16_t scaleUnit = 0,
                        int32_t first = 0) {
  ResultSamples s;
  s.values = values;
  // Seconds beyond a Long have no graph time, as getDataXGraph tells.
  for (size_t i = 0; i < values.size(); ++i) {
    // The product is taken in 64 bits because a long one-day record passes the 32-bit limit:
    // sample 24855 lies at 2147472000 seconds and still fits, sample 24856 at 2147558400 does not.
    const int64_t t = first + static_cast<int64_t>(i) * durationSeconds(static_cast<int16_t>(step));
    const bool fits = t <= std::numeric_limits<int32_t>::max();
    // A time that does not fit is stored as 0 and flagged in bad, so the three lists keep the same
    // length and a 0 here is a real time only when the flag is 0.
    s.seconds.push_back(fits ? static_cast<int32_t>(t) : 0);
    s.bad.push_back(fits ? 0 : 1);
  }
  s.step = durationSeconds(static_cast<int16_t>(step));
  s.scaleUnit = scaleUnit;
  return s;
}

// Energy is the average power times the time from the first to the last sample in the range, so n
// samples span n - 1 steps: 3601 samples of 1000 W at one second give 3600 seconds and 1 kWh. This
// is why a single sample gives zero and three one-day samples give 48 hours.
TEST(ChargeTest, EnergyAndChargeTable) {
  struct Case {
    const char* what;
    ResultSamples samples;
    CursorRange range;
    // The price is per kWh. Voltage and power factor matter only for channels in neither W nor kW,
    // whose samples are taken as currents: 10 A * 100 V * 0.7 is 700 W, over two hours 1.4 kWh,
    // and at 25 that costs 35.
    float price, voltage, pf;
    const char* kWh;
    const char* charge;
  };
  std::vector<float> mixed(3601, 1000.0f);
  mixed[10] = OverValue;  // counts for the time, not the average
  const Case cases[] = {
      {"W channel", samplesOf(std::vector<float>(3601, 1000), 1, ScaleUnitWatt),
       CursorRange::whole(), 25, 0, 0, "1.0", "25"},
      {"kW channel", samplesOf(std::vector<float>(3601, 1), 1, ScaleUnitKilowatt),
       CursorRange::whole(), 25, 0, 0, "1.0", "25"},
      {"kW is 1000 W", samplesOf(std::vector<float>(3601, 1000), 1, ScaleUnitKilowatt),
       CursorRange::whole(), 2, 0, 0, "1000.0", "2,000"},
      {"current", samplesOf(std::vector<float>(7201, 10), 1, 80), CursorRange::whole(), 25, 100,
       0.7f, "1.4", "35"},
      {"W with an OVER sample", samplesOf(mixed, 1, ScaleUnitWatt), CursorRange::whole(), 1, 0, 0,
       "1.0", "1"},
      {"between the cursors", samplesOf(std::vector<float>(7201, 1000), 1, ScaleUnitWatt),
       CursorRange::cursors(100, 3700), 25, 0, 0, "1.0", "25"},
      {"cursor B before A", samplesOf(std::vector<float>(7201, 1000), 1, ScaleUnitWatt),
       CursorRange::cursors(3700, 100), 25, 0, 0, "1.0", "25"},
      {"one sample", samplesOf({5000}, 60, ScaleUnitWatt), CursorRange::whole(), 25, 0, 0, "0.0",
       "0"},
      {"both cursors on one time", samplesOf(std::vector<float>(100, 5000), 60, ScaleUnitWatt),
       CursorRange::cursors(600, 600), 25, 0, 0, "0.0", "0"},
      {"no sample between the cursors", samplesOf(std::vector<float>(10, 5000), 60, ScaleUnitWatt),
       CursorRange::cursors(61, 119), 25, 0, 0, "0.0", "0"},
      {"only OVER in the range", samplesOf({1, OverValue, OverValue, 1}, 60, ScaleUnitWatt),
       CursorRange::cursors(60, 120), 25, 0, 0, "0.0", "0"},
      {"empty channel", samplesOf({}, 60, ScaleUnitWatt), CursorRange::whole(), 25, 0, 0, "0.0",
       "0"},
      {"one-day recording", samplesOf({1000, 1000, 1000}, IntervalOneDayMark, ScaleUnitWatt),
       CursorRange::whole(), 1, 0, 0, "48.0", "48"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChargeResult r = computeCharge(c.samples, c.range, c.price, c.voltage, c.pf, 1);
    // Checked on the numbers themselves, since the number patterns write NaN and infinity as zero
    // and the rows that expect "0.0" would hide a division by an empty count.
    EXPECT_TRUE(std::isfinite(r.kWh) && std::isfinite(r.charge));
    EXPECT_EQ(formatEnergy(r.kWh), QString::fromLatin1(c.kWh));
    EXPECT_EQ(formatCharge(r.charge), QString::fromLatin1(c.charge));
  }
}

// 3e38 still fits a float, but the sum of two such samples and the conversion from kW to W do not,
// and the price multiplies once more. The result has to stop at the largest float.
TEST(ChargeTest, HugeValuesSaturateInsteadOfTurningInfinite) {
  const ChargeResult r = computeCharge(samplesOf({3e38f, 3e38f}, 60, ScaleUnitKilowatt),
                                       CursorRange::whole(), 10000, 0, 0, 1);
  EXPECT_EQ(r.energy, std::numeric_limits<float>::max());
  EXPECT_TRUE(std::isfinite(r.kWh));
  EXPECT_TRUE(std::isfinite(r.charge));
  EXPECT_FALSE(formatCharge(r.charge).contains(QLatin1Char('n')));  // no "inf" or "nan"
}

// The callback receives the sample index. With ten samples and a step of 4 it gets 0, 4 and 8; the
// next value, 12, would lie past the end and is not reported.
TEST(ChargeTest, ProgressMovesEveryStepWhileBelowTheMaximum) {
  std::vector<int> seen;
  computeCharge(samplesOf(std::vector<float>(10, 1), 1, 10), CursorRange::whole(), 1, 1, 1, 4,
                [&seen](int i) { seen.push_back(i); });
  EXPECT_EQ(seen, (std::vector<int>{0, 4, 8}));
}

// Unlike the energy, each sample here stands for one full step, so n samples last n steps. A
// sample operates when it is at or above the threshold, and special samples count only towards the
// total. Cursors include both ends: 60 to 180 takes the samples 9, 9 and 0, giving two minutes of
// three, or 66.7 percent.
TEST(OperationTest, OperatingTimeAndRateTable) {
  struct Case {
    const char* what;
    ResultSamples samples;
    CursorRange range;
    float threshold;
    const char* time;
    const char* rate;
  };
  const Case cases[] = {
      {"four of ten", samplesOf({1, 5, 6, 2, 7, 3, 8, 0, 1, 2}, 60), CursorRange::whole(), 5,
       "00:04:00", "40.0"},
      {"equal counts", samplesOf({5, 4.99f}, 60), CursorRange::whole(), 5, "00:01:00", "50.0"},
      {"OVER and ERROR lengthen the total", samplesOf({9, OverValue, ErrorValue, 9}, 60),
       CursorRange::whole(), 1, "00:02:00", "50.0"},
      {"-OVER below any threshold", samplesOf({MinusOverValue, 9}, 60), CursorRange::whole(),
       -10000, "00:01:00", "50.0"},
      {"two days", samplesOf(std::vector<float>(2880, 1), 60), CursorRange::whole(), 0,
       " 2Day 00:00:00", "100.0"},
      {"between the cursors", samplesOf({0, 9, 9, 0, 9}, 60), CursorRange::cursors(60, 180), 5,
       "00:02:00", "66.7"},
      {"cursor B before A", samplesOf({0, 9, 9, 0, 9}, 60), CursorRange::cursors(180, 60), 5,
       "00:02:00", "66.7"},
      {"both cursors on one time", samplesOf({0, 9, 9}, 60), CursorRange::cursors(60, 60), 5,
       "00:01:00", "100.0"},
      {"no counted sample", samplesOf({9, 9}, 60), CursorRange::cursors(10, 50), 5, "00:00:00",
       "0.0"},
      {"empty channel", samplesOf({}, 60), CursorRange::whole(), 5, "00:00:00", "0.0"},
      {"one-day recording", samplesOf({9, 9, 0}, IntervalOneDayMark), CursorRange::whole(), 5,
       " 2Day 00:00:00", "66.7"},
      {"a full one-day record", samplesOf(std::vector<float>(MaxDataCount, 9), IntervalOneDayMark),
       CursorRange::whole(), 5, " 32000Day 00:00:00", "100.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The full one-day record lasts 32000 * 86400 = 2764800000 seconds, more than 32 bits hold.
    // Its later samples have no graph time, but the whole range still counts them, as the expected
    // 32000 days show.
    const OperateResult r = computeOperation(c.samples, c.range, c.threshold, 1);
    EXPECT_EQ(formatOpeTime(r.operating), QString::fromLatin1(c.time));
    EXPECT_EQ(formatOpeRate(r), QString::fromLatin1(c.rate));
  }
}

TEST(OperationTest, TimeText) {
  struct Case {
    int64_t seconds;
    const char* text;
  };
  // The day part appears only from 86400 seconds on and starts with a space; 90061 is one day plus
  // 3661 seconds.
  const Case cases[] = {{0, "00:00:00"},           {3661, "01:01:01"},
                        {86399, "23:59:59"},       {86400, " 1Day 00:00:00"},
                        {90061, " 1Day 01:01:01"}, {172800 + 59, " 2Day 00:00:59"}};
  for (const Case& c : cases) EXPECT_EQ(formatOpeTime(c.seconds), QString::fromLatin1(c.text));
}

// The cursors are graph times: a channel that starts after the graph's
// origin is counted between them by its graph seconds, whether its own
// seconds count from its start (measured) or from the origin (derived).
class CursorSpanTest : public ProcessingTest {};

TEST_F(CursorSpanTest, ChannelsStartingAfterTheOriginAreComparedInGraphTime) {
  const double hourLater = startDate() + 3600.0 / 86400.0;
  // putChannel sets the graph's origin to startDate(), so both channels begin 3600 seconds after
  // it. Each reference points into its ChData slot and lasts only until that slot is filled again.
  ClassData& measured = putChannel(0, std::vector<float>(11, 9), 60, hourLater);
  ClassData& derived = putChannel(1, std::vector<float>(11, 9), 60, hourLater);
  // The graph seconds are read while the channel still counts as measured. Once ScaleEnable is -1
  // its X values are taken as counted from the origin, so this loop has to run before the switch.
  for (int i = 0; i < 11; ++i) derived.setDataX(i, derived.getDataXGraph(i));
  derived.ScaleEnable = -1;
  derived.setTimeData();
  // The two channels must really differ in their own seconds, 0 against 3600, or the loop below
  // would not tell the two ways of counting apart.
  ASSERT_EQ(measured.getDataX(0), 0);
  ASSERT_EQ(derived.getDataX(0), 3600);

  const CursorRange cursors = CursorRange::cursors(3600 + 120, 3600 + 360);  // samples 2 to 6
  for (ClassData* c : {&measured, &derived}) {
    const ResultSamples samples = takeResultSamples(*c);
    const OperateResult r = computeOperation(samples, cursors, 5, 1);
    // Five samples of 60 seconds each. Compared by its own seconds, 0 to 600, the measured channel
    // would have no sample between 3720 and 3960 and the total would be 0.
    EXPECT_EQ(r.total, 5 * 60);
    EXPECT_EQ(formatOpeTime(r.operating), QStringLiteral("00:05:00"));
  }
  // Before the channel's start nothing counts.
  const ResultSamples samples = takeResultSamples(derived);
  EXPECT_EQ(computeOperation(samples, CursorRange::cursors(0, 3599), 5, 1).total, 0);
}

TEST_F(CursorSpanTest, TakesDataNumSamplesWithTheDayMarkAsADay) {
  ClassData& c = putChannel(2, {1, 2, 3});
  // Changed after putChannel has made the times at 60 seconds. The step then follows the mark,
  // while the seconds stay 0, 60 and 120, which shows that they come from the channel's stored
  // times and not from index times interval.
  c.Interval = IntervalOneDayMark;
  c.ScaleUnit = ScaleUnitKilowatt;
  const ResultSamples s = takeResultSamples(c);
  EXPECT_EQ(s.count(), 3);
  EXPECT_EQ(s.step, 86400);
  EXPECT_EQ(s.scaleUnit, ScaleUnitKilowatt);
  EXPECT_EQ(s.values, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(s.seconds, (std::vector<int32_t>{0, 60, 120}));
  // LastDataNo is also 0 for a channel with one sample, so only DataNum can tell that this one is
  // empty.
  putChannel(3, {}).LastDataNo = 0;
  EXPECT_EQ(takeResultSamples(*ChData[3]).count(), 0);
}

}  // namespace
