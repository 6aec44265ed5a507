// The derived-channel frame and the value formulas of the deriving windows:
// the order of the checks, the new channel built aside and put into its slot
// at the end, the header and marks, the progress steps, and the values of
// scaling, over-range correction, integration and dew point.
#include <cmath>

#include "app/processing/DerivedChannel.h"
#include "app/processing/DerivedValues.h"
#include "app/processing/DewPoint.h"
#include "tests/processing/ProcessingFixture.h"

namespace {

class FrameTest : public ProcessingTest {};

TEST_F(FrameTest, ChecksRunInTheirOrder) {
  putChannel(0, {1, 2});                   // measured
  putChannel(1, {1, 2}).ScaleEnable = -1;  // derived
  putChannel(2, {}).ScaleEnable = 0;       // measured, no sample
  putChannel(3, {}).ScaleEnable = -1;      // derived, no sample
  struct Case {
    int src, dst;
    bool refuseDerived;
    FrameCheck expected;
    bool ask;
  };
  const Case cases[] = {
      {5, 0, true, FrameCheck::NoSource, false},             // before anything else
      {1, 0, true, FrameCheck::DerivedSource, false},        // before the measured destination
      {1, 1, true, FrameCheck::DerivedSource, false},        // same slot, derived
      {0, 0, true, FrameCheck::MeasuredDestination, false},  // same slot, measured
      {0, 0, false, FrameCheck::MeasuredDestination, false},
      {1, 1, false, FrameCheck::Ok, true},                    // in place, asked first
      {3, 0, false, FrameCheck::MeasuredDestination, false},  // before the empty source
      {2, 5, true, FrameCheck::EmptySource, false},
      {3, 1, false, FrameCheck::EmptySource, false},  // before the question
      {0, 5, true, FrameCheck::Ok, false},            // empty destination: no question
      {0, 1, true, FrameCheck::Ok, true},
  };
  for (const Case& c : cases) {
    bool ask = !c.ask;
    EXPECT_EQ(checkDerivation(c.src, c.dst, c.refuseDerived, ask), c.expected)
        << c.src << "->" << c.dst;
    EXPECT_EQ(ask, c.ask) << c.src << "->" << c.dst;
  }
}

TEST_F(FrameTest, RefusalsAndTheQuestionShowTheirTexts) {
  putChannel(0, {1});
  putChannel(1, {1}).ScaleEnable = -1;
  putChannel(2, {}).ScaleEnable = -1;
  EXPECT_FALSE(confirmDerivation(4, 5, true));
  EXPECT_FALSE(confirmDerivation(1, 5, true));
  EXPECT_FALSE(confirmDerivation(1, 0, false));
  EXPECT_FALSE(confirmDerivation(2, 5, false));
  testsupport::dialogs().answer(platform::Answer::No);
  EXPECT_FALSE(confirmDerivation(0, 1, true));
  testsupport::dialogs().answer(platform::Answer::Yes);
  EXPECT_TRUE(confirmDerivation(0, 1, true));
  const auto& boxes = testsupport::dialogs().boxes();
  ASSERT_EQ(boxes.size(), 6u);
  EXPECT_EQ(boxes[0].text, QStringLiteral("Cannot apply scaling to channel without data."));
  EXPECT_EQ(boxes[1].text, QStringLiteral("Cannot apply scaling on already scaled channel."));
  EXPECT_EQ(boxes[2].text, QStringLiteral("Cannot overwrite channel with original data."));
  EXPECT_EQ(boxes[3].text,
            QStringLiteral("Cannot process a source channel that holds no samples."));
  EXPECT_EQ(boxes[4].text,
            QStringLiteral("Specified channel already exists in destination channel.\r\n"
                           "If OK to overwrite, select YES."));
  EXPECT_EQ(boxes[4].buttons, platform::Buttons::YesNo);
  EXPECT_EQ(boxes[4].icon, platform::Icon::Question);
  EXPECT_EQ(boxes[4].defaultButton, 1);
  for (const auto& box : boxes) EXPECT_EQ(box.title, QStringLiteral("Telvyra"));
  // The declined question left the derived channel where it was.
  EXPECT_EQ(ChData[1]->ScaleEnable, -1);
}

TEST_F(FrameTest, ProgressStepIsAThirtiethRoundedHalfToEven) {
  const std::pair<int, int> cases[] = {{15, 1}, {1, 1}, {45, 2}, {75, 2}, {105, 4}, {32000, 1067}};
  for (const auto& [n, step] : cases) EXPECT_EQ(progressStep(n), step) << n;
}

TEST_F(FrameTest, TheDerivedChannelCarriesTheSourceHeaderAndTheWindowsMarks) {
  ClassData& src = putChannel(2, {1, 2, 3, 4});
  src.LastTime = 180;
  GraphStartDate = startDate() - 10.0 / 86400.0;  // origin ten seconds before the start
  DerivedMarks marks{-1, ScaleUnitCustom, QStringLiteral("kPa"), 2.0f, 0.5f};
  std::vector<int> updates;
  DerivationProgress progress{4, 1, [&updates](int v) {
                                updates.push_back(v);
                                return true;
                              }};
  ASSERT_TRUE(runDerivation(
      2, 6, marks, true, [](int, float y) { return y * 2; }, progress));
  const ClassData& out = *ChData[6];
  EXPECT_EQ(out.ch, 6);
  EXPECT_EQ(out.DataNum, 4);
  EXPECT_EQ(out.LastDataNo, 3);
  EXPECT_EQ(out.LastTime, 180);
  EXPECT_EQ(out.Interval, 60);
  EXPECT_EQ(out.IntervalNo, 6);
  EXPECT_EQ(out.MeasureStartDate, src.MeasureStartDate);
  EXPECT_EQ(out.MeasureStopDate, src.MeasureStopDate);
  EXPECT_EQ(out.MeasureUnitStr, src.MeasureUnitStr);
  EXPECT_EQ(out.Title, QStringLiteral("Room 3"));
  EXPECT_EQ(out.SerialNoStr, QStringLiteral("52D81234"));
  EXPECT_EQ(out.ScaleEnable, -1);
  EXPECT_EQ(out.ScaleUnit, 80);
  EXPECT_EQ(out.ScaleUnitStr, QStringLiteral("kPa"));
  EXPECT_EQ(out.ScaleA, 2.0f);
  EXPECT_EQ(out.ScaleB, 0.5f);
  EXPECT_EQ(out.SensorKind, 0);  // not copied
  EXPECT_EQ(out.AlarmDp, 0);
  EXPECT_EQ(out.NoFileNameFlg, -1);
  EXPECT_EQ(out.SaveStatus, 0);
  EXPECT_EQ(out.MeasureMax, 8.0f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(out.getDataDate0(i), src.getDataDate0(i));
    EXPECT_EQ(out.getDataX(i), 10 + 60 * i);  // from the graph's origin
  }
  EXPECT_EQ(updates, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(graph.calls, (QStringList{"initGraphCh 6 0", "chSetJob 0"}));
}

TEST_F(FrameTest, DerivingIntoTheSourcesOwnSlotReadsTheWholeSourceFirst) {
  putChannel(4, {1, 2, 3, 4}).ScaleEnable = -1;
  RunningSum sum;
  ASSERT_TRUE(runDerivation(
      4, 4, DerivedMarks{}, true, [&sum](int, float y) { return sum(y); }, DerivationProgress{}));
  EXPECT_EQ(valuesOf(4), (std::vector<float>{1, 3, 6, 10}));
  EXPECT_EQ(ChData[4]->Title, QStringLiteral("Room 5"));
  EXPECT_EQ(ChData[4]->getDataX(3), 180);
}

TEST_F(FrameTest, ASourceThatGoesWhileEventsRunStopsTheDerivationAndLeavesTheDestination) {
  putChannel(0, std::vector<float>(100, 1.0f));
  putChannel(1, {7}).ScaleEnable = -1;
  DerivationProgress progress{100, 4, [](int v) {
                                if (v == 40) ChData[0].reset();
                                return true;
                              }};
  EXPECT_FALSE(runDerivation(
      0, 1, DerivedMarks{}, true, [](int, float y) { return y; }, progress));
  EXPECT_EQ(valuesOf(1), std::vector<float>{7});
  EXPECT_TRUE(graph.calls.isEmpty());
}

TEST_F(FrameTest, ADerivationStartedWhileAnotherRunsKeepsItsOwnValues) {
  std::vector<float> a(90), b(90);
  for (int i = 0; i < 90; ++i) {
    a[static_cast<size_t>(i)] = static_cast<float>(i);
    b[static_cast<size_t>(i)] = static_cast<float>(1000 + i);
  }
  putChannel(0, a);
  putChannel(2, b);
  bool nested = false;
  DerivationProgress outer{
      90, 3, [&nested](int v) {
        if (v == 30 && !nested) {
          nested = true;
          EXPECT_TRUE(runDerivation(
              2, 3, DerivedMarks{}, true, [](int, float y) { return -y; }, DerivationProgress{}));
        }
        return true;
      }};
  ASSERT_TRUE(runDerivation(
      0, 1, DerivedMarks{}, true, [](int, float y) { return y + 0.5f; }, outer));
  ASSERT_TRUE(nested);
  for (int i = 0; i < 90; ++i) {
    EXPECT_EQ(ChData[1]->getDataY(i), static_cast<float>(i) + 0.5f);
    EXPECT_EQ(ChData[3]->getDataY(i), -static_cast<float>(1000 + i));
  }
}

TEST(ScaleValues, ScalingAndTwoPointLine) {
  float a = 0, b = 0;
  ASSERT_TRUE(twoPointLine(0, 0, 10, 100, a, b));
  EXPECT_EQ(a, 10.0f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(scaleValue(3.5f, a, b), 35.0f);
  ASSERT_TRUE(twoPointLine(4, 20, 20, 100, a, b));  // 4 mA..20 mA to 20..100
  EXPECT_EQ(a, 5.0f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_FALSE(twoPointLine(3, 0, 3, 5, a, b));
  EXPECT_EQ(scaleValue(2.0f, 1.5f, -1.0f), 2.0f);
  // The sum of a product rounded once: 0.1 * 3 + 0.2 as a Single.
  EXPECT_EQ(scaleValue(3.0f, 0.1f, 0.2f), static_cast<float>(static_cast<long double>(0.1f) * 3 +
                                                             static_cast<long double>(0.2f)));
  for (const float special : {OverValue, MinusOverValue, ErrorValue, NoValue})
    EXPECT_EQ(scaleValue(special, 10000.0f, -10000.0f), special);
}

TEST(OFValues, CorrectionFollowsTheSideOfTheLastOrdinaryValue) {
  struct Case {
    const char* what;
    std::vector<float> in;
    float ut, uv, lt, lv;
    std::vector<float> out;
  };
  const Case cases[] = {
      {"over on the upper side", {60, OverValue, 62}, 100, 999, 0, -50, {60, 999, 62}},
      {"minus over on the lower side", {20, MinusOverValue, 25}, 100, 999, 0, -50, {20, -50, 25}},
      {"leading specials take the first ordinary side",
       {ErrorValue, OverValue, 10},
       100,
       999,
       0,
       -50,
       {-50, -50, 10}},
      {"only specials: upper",
       {OverValue, MinusOverValue, NoValue},
       100,
       999,
       0,
       -50,
       {999, 999, 999}},
      {"beyond the upper threshold", {55, 45}, 40, 999, 0, -50, {999, 45}},
      {"45 is lower side, below LT", {45}, 40, 999, 50, -50, {-50}},
      {"50 is the upper side", {50}, 49, 999, 60, -50, {999}},
      {"equal to a threshold stays", {100, 10}, 100, 999, 10, -50, {100, 10}},
      {"error after lower values", {10, ErrorValue}, 100, 999, 0, -50, {10, -50}},
      {"empty boxes", {70, OverValue, 3, MinusOverValue}, 0, 0, 0, 0, {0, 0, 3, 0}},
  };
  for (const Case& c : cases) {
    OFCorrection correct(c.ut, c.uv, c.lt, c.lv, c.in.data(), static_cast<int>(c.in.size()));
    std::vector<float> out;
    for (const float y : c.in) out.push_back(correct(y));
    EXPECT_EQ(out, c.out) << c.what;
  }
}

TEST(IntegrationValues, RunningSumAndSpecialSamples) {
  struct Case {
    std::vector<float> in;
    std::vector<float> out;
  };
  const Case cases[] = {
      {{1, 2, 3, 4}, {1, 3, 6, 10}},
      {{1, OverValue, 2, 3}, {1, OverValue, OverValue, OverValue}},
      {{5, MinusOverValue, 7}, {5, MinusOverValue, MinusOverValue}},
      {{ErrorValue, 1, 2}, {ErrorValue, ErrorValue, ErrorValue}},
      {{1, NoValue, -4}, {1, NoValue, NoValue}},
      // The first special value stays: a later, different one does not
      // replace it.
      {{1, OverValue, MinusOverValue, 2}, {1, OverValue, OverValue, OverValue}},
      {{ErrorValue, OverValue}, {ErrorValue, ErrorValue}},
      // Each sample is tested, not the sum: a special sample after a large
      // sum still ends it.
      {{3e23f, OverValue, 1}, {3e23f, OverValue, OverValue}},
      {{-5e29f, ErrorValue, 1}, {-5e29f, ErrorValue, ErrorValue}},
  };
  for (const Case& c : cases) {
    RunningSum sum;
    std::vector<float> out;
    for (const float y : c.in) out.push_back(sum(y));
    EXPECT_EQ(out, c.out);
  }
}

TEST(DewPointValues, TableOfTemperatureAndHumidity) {
  const DewPointCalc calc;
  EXPECT_NEAR(calcSatVapor(20.0f), 2339.0f, 1.0f);
  struct Case {
    float t, rh, dew;
  };
  const Case cases[] = {
      {20, 50, 9.3f},   {25, 60, 16.7f},  {-10, 50, -18.5f},    {20, 100, 20.0f},
      {0, 100, 0.0f},   {-5, 100, -5.0f}, {20, 0, 101.0f},      {0, -3, 101.0f},
      {-1, 0, -101.0f}, {20, 130, 20.0f}, {-150, 100, -100.0f}, {150, 100, 100.0f},
      {30, 80, 26.2f},
  };
  for (const Case& c : cases) EXPECT_EQ(calc.calcDewPoint(c.t, c.rh), c.dew) << c.t << " " << c.rh;
  EXPECT_EQ(dewPointSample(calc, OverValue, 50), OverValue);
  EXPECT_EQ(dewPointSample(calc, 20, ErrorValue), ErrorValue);
  EXPECT_EQ(dewPointSample(calc, MinusOverValue, ErrorValue), MinusOverValue);
  EXPECT_EQ(dewPointSample(calc, 20, 50), 9.3f);
}

// Inputs on which one rule of the search alone moves the result by a tenth.
TEST(DewPointValues, RulesThatDecideATenthOfADegree) {
  const DewPointCalc calc;
  struct Case {
    const char* rule;
    float t, rh, dew;
  };
  const Case cases[] = {
      // The grid points 20.0 and 20.1 lie exactly as far below and above the
      // vapour pressure (7.265625 Pa): the upper one is taken.
      {"a tie takes the upper point", 21.6f, 90.9f, 20.1f},
      // The two neighbours differ from the pressure by 2.03467 and 2.03448
      // Pa; a log coefficient of 2.4335 would turn that round.
      {"log coefficient 2.433502", 2.8f, 74.1f, -1.3f},
      // The grid summed from 41.5 reaches 43.39997, 0.02930 Pa nearer than
      // 43.29997; summed from 42.0 its points fall so that 43.29998 is the
      // nearer.
      {"fine search from d - 1.5", 48.7f, 76.1f, 43.4f},
  };
  for (const Case& c : cases) EXPECT_EQ(calc.calcDewPoint(c.t, c.rh), c.dew) << c.rule;
}

TEST_F(FrameTest, PairingTakesOnlyTheTimeStampsBothChannelsHold) {
  ClassData& temp = putChannel(0, {1, 2, 3, 4, 5});
  // Humidity starts two minutes later and runs two minutes longer; the half
  // second does not show in the time.
  ClassData& humid = putChannel(1, {6, 7, 8, 9, 10}, 60, startDate() + 120.4 / 86400.0);
  const std::vector<SamplePair> pairs = pairByTime(temp, humid);
  ASSERT_EQ(pairs.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(pairs[static_cast<size_t>(k)].temp, k + 2);
    EXPECT_EQ(pairs[static_cast<size_t>(k)].humid, k);
  }
  ClassData& apart = putChannel(2, {1, 2}, 60, startDate() + 30.0 / 86400.0);
  EXPECT_TRUE(pairByTime(temp, apart).empty());
}

}  // namespace
