// Axis mapping, the view scroll bars, and the grid steps with their clock
// alignment.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/graph/GridSteps.h"
#include "app/shell/SampleValues.h"
#include "tests/graph/GraphTestSupport.h"

namespace {

using graphtest::GraphFixture;

GraphView viewOf(float timeScale, int32_t index, float yScale, float yPos, float height) {
  GraphView v;
  v.TimeScale = timeScale;
  v.IndexTime = index;
  v.YScale = yScale;
  v.YPosition = yPos;
  v.ScaleHeight = height;
  v.ScaleWidth = 600.0f;
  return v;
}

TEST(GraphMapping, TimeAxisRoundsHalfToEvenAndClamps) {
  GraphView v = viewOf(2.0f, 100, 1.0f, 0.0f, 200.0f);
  EXPECT_EQ(v.infTimeAxis(15), 108);  // 107.5 to the even 108
  EXPECT_EQ(v.infTimeAxis(13), 106);  // 106.5 to 106
  EXPECT_EQ(v.fTimeAxis(110), 20);
  v.TimeScale = 1.0f;
  v.IndexTime = 0;
  EXPECT_EQ(v.fTimeAxis(864000), 32000);  // ten days at 1 px/s
  EXPECT_EQ(v.fTimeAxis2(864000), 864000);
  EXPECT_EQ(v.fTimeAxis(-864000), -32000);
  // Beyond the Long range the unclamped map saturates instead of wrapping.
  v.TimeScale = 1e6f;
  EXPECT_EQ(v.fTimeAxis2(std::numeric_limits<int32_t>::max()), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(v.fTimeAxis2(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::min());
}

TEST(GraphMapping, InversesReturnWhatWasMapped) {
  for (float scale : {0.01f, 0.25f, 1.0f, 2.0f, 7.0f}) {
    GraphView v = viewOf(scale, 500, 3.0f, -10.0f, 300.0f);
    for (int x : {0, 1, 37, 299}) {
      // A pixel maps to the nearest whole second, which lies within half a
      // second's width of the pixel.
      const int32_t t = v.infTimeAxis(x);
      EXPECT_LE(std::abs(v.fTimeAxis(t) - x), std::max(0.0f, scale / 2.0f)) << scale << " " << x;
    }
    if (scale >= 1.0f) {
      // Whole seconds survive the round trip when a second is a pixel or more.
      for (int32_t t : {500, 501, 537, 4000}) {
        EXPECT_EQ(v.infTimeAxis(v.fTimeAxis(t)), t) << scale;
        EXPECT_EQ(v.infTimeAxis2(v.fTimeAxis2(t)), t) << scale;
      }
    }
    for (int y : {0, 1, 150, 299}) EXPECT_EQ(v.fYAxis(v.infYAxis(y)), y - 1) << y;
  }
  GraphView v = viewOf(1.0f, 0, 2.0f, 5.0f, 100.0f);
  EXPECT_EQ(v.fYAxis(5.0f), 99);          // the bottom value sits on the last row
  EXPECT_FLOAT_EQ(v.infYAxis(0), 55.0f);  // the top row shows 50 units higher
}

TEST(GraphMapping, ValueAxisClampsSpecialValuesAtTheIntegerRange) {
  GraphView v = viewOf(1.0f, 0, 1.0f, 0.0f, 100.0f);
  EXPECT_EQ(v.fYAxis(OverValue), -32768);
  EXPECT_EQ(v.fYAxis(MinusOverValue), 32767);
  EXPECT_EQ(v.fYAxis(std::numeric_limits<float>::infinity()), -32768);
  EXPECT_EQ(v.fYAxis(std::numeric_limits<float>::quiet_NaN()), 0);
}

class GraphScrollBars : public GraphFixture {};

TEST_F(GraphScrollBars, TimeBarRangeFollowsHowManyWidthsTheDataSpan) {
  GraphCore core;
  core.setPlotSize(601, 200);
  GraphView& v = core.view;
  v.MaxTime = 600;
  v.TimeScale = 1.0f;  // r = 1: the whole range fits
  core.setHScrollRange();
  EXPECT_TRUE(core.HScrollGraph.visible);
  EXPECT_EQ(core.HScrollGraph.max, 32000);
  EXPECT_EQ(core.HScrollGraph.largeChange, 32000);

  v.MaxTime = 86400;
  v.TimeScale = 4.0f * 600.0f / 86400.0f;  // four plot widths
  core.setHScrollRange();
  EXPECT_EQ(core.HScrollGraph.max, 32000);
  EXPECT_EQ(core.HScrollGraph.largeChange, 8000);
  EXPECT_EQ(core.HScrollGraph.smallChange, 1);  // 0.37 rounds to 0 and is raised to 1

  v.MaxTime = 600;
  v.TimeScale = 0.5f;  // half a width: the bar covers half its range
  core.setHScrollRange();
  EXPECT_EQ(core.HScrollGraph.max, 16000);
  EXPECT_EQ(core.HScrollGraph.largeChange, 32000);
}

TEST_F(GraphScrollBars, TimeBarStepsByOnePixelOfWholeSeconds) {
  GraphCore core;
  core.setPlotSize(601, 200);
  GraphView& v = core.view;
  v.MaxTime = 100000;
  for (auto [scale, step] : {std::pair{0.01f, 100}, std::pair{2.0f, 1}, std::pair{0.25f, 4}}) {
    v.TimeScale = scale;
    core.setHScrollRange();
    core.LastScrollTime = 5000;
    // A thumb that moved less than a step goes one step on from the last time.
    core.HScrollGraph.value =
        static_cast<int16_t>(std::lround(5000.0 * core.HScrollGraph.max / 100000.0));
    EXPECT_EQ(core.stepHScrollTime(1, 0), 5000 + step) << scale;
    core.LastScrollTime = 5000;
    EXPECT_EQ(core.stepHScrollTime(1, -1), 5000 - step) << scale;
  }
  // The thumb at the far left shows time 0, at the far right the end.
  core.HScrollGraph.value = 0;
  EXPECT_EQ(core.stepHScrollTime(1, 0), 0);
  core.HScrollGraph.value = core.HScrollGraph.max;
  EXPECT_EQ(core.stepHScrollTime(0, 0), 100000);
}

TEST_F(GraphScrollBars, ChangeEventScrollsTheViewToTheSteppedTime) {
  GraphCore core;
  core.setPlotSize(200, 100);
  GraphView& v = core.view;
  v.MaxTime = 1000;
  v.TimeScale = 1.0f;
  core.setHScrollRange();
  core.HScrollGraph.value = 16000;  // the middle: time 500
  core.hScrollChange();
  EXPECT_EQ(v.IndexTime, 500);
  EXPECT_EQ(core.LastDrawIndex, 500);
  // Drawing suspended: the event does nothing.
  GraphDrawEnabled = 0;
  core.HScrollGraph.value = 0;
  core.hScrollChange();
  EXPECT_EQ(v.IndexTime, 500);
}

TEST_F(GraphScrollBars, ValueBarHiddenWhenTheWholeRangeIsVisible) {
  GraphCore core;
  core.setPlotSize(200, 100);
  GraphView& v = core.view;
  v.YMinGraph = -50.0f;
  v.YMaxGraph = 50.0f;
  v.YScale = 1.0f;  // exactly the range: r = 1
  v.YPosition = 10.0f;
  core.setVScrollRange();
  EXPECT_FALSE(core.VScrollGraph.visible);
  EXPECT_EQ(v.YPosition, -50.0f);

  v.YScale = 4.0f;  // r = 4
  core.setVScrollRange();
  EXPECT_TRUE(core.VScrollGraph.visible);
  EXPECT_EQ(core.VScrollGraph.max, 32000);
  EXPECT_EQ(core.VScrollGraph.largeChange, 10667);
  EXPECT_EQ(core.VScrollGraph.smallChange, 107);
  // Value 0 shows the top of the range, Max its bottom.
  core.VScrollGraph.value = 0;
  EXPECT_FLOAT_EQ(core.getVScrollY(), 25.0f);
  core.VScrollGraph.value = core.VScrollGraph.max;
  EXPECT_FLOAT_EQ(core.getVScrollY(), -50.0f);
  core.setVScrollValue(-12.5f);
  EXPECT_EQ(core.VScrollGraph.value, 16000);
}

TEST_F(GraphScrollBars, TinyValueStepsStillMoveTheViewAndWidenTheLimits) {
  GraphCore core;
  core.setPlotSize(200, 100);
  GraphView& v = core.view;
  v.YMinGraph = 0.0f;
  v.YMaxGraph = 0.0004f;
  v.YScale = 1e6f;  // 0.0001 visible of 0.0004
  core.setVScrollRange();
  core.VScrollGraph.value = 0;
  core.LastVScrollY = core.getVScrollY();
  core.LastVScrollValue = 0;
  core.VScrollGraph.value = 0;
  // The thumb did not move the value noticeably: one step of 0.00001 down
  // from the top, then further down below the lower limit.
  core.LastVScrollValue = -1;
  const float y = core.getVscrollValueMove(1);
  EXPECT_FLOAT_EQ(y, 0.0003f - 0.00001f);
  v.YMinGraph = 0.0f;
  core.LastVScrollY = 0.0f;
  core.LastVScrollValue = core.VScrollGraph.value - 1;
  core.VScrollGraph.value = core.VScrollGraph.max;
  const float below = core.getVscrollValueMove(1);
  EXPECT_FLOAT_EQ(below, -0.00001f);
  EXPECT_FLOAT_EQ(v.YMinGraph, -0.00001f);
}

TEST(GraphGridSteps, TimeStepsFromTheLadder) {
  GraphView v;
  const std::pair<float, float> cases[] = {
      {1.0f, 60.0f},          {2.0f, 30.0f},       {0.01f, 7200.0f}, {0.0001f, 604800.0f},
      {0.00002f, 8640000.0f}, {1e-9f, 8640000.0f}, {60.0f, 1.0f},    {0.5f, 300.0f}};
  for (auto [scale, step] : cases) {
    v.TimeScale = scale;
    EXPECT_EQ(getTimeGridStep(v), step) << scale;
  }
}

TEST(GraphGridSteps, ValueStepsAndTheirLadderIndex) {
  GraphView v;
  v.GridSize = 1.0f;
  v.YScale = 30.0f;  // v = 2
  EXPECT_FLOAT_EQ(getYGridStep(v), 2.0f);
  EXPECT_EQ(v.YGridStepNo, 13.0f);
  v.YScale = 1000.0f;  // v = 0.06
  EXPECT_FLOAT_EQ(getYGridStep(v), 0.1f);
  EXPECT_EQ(v.YGridStepNo, 9.0f);
  v.YScale = 60.0f / 0.00015f;
  EXPECT_FLOAT_EQ(getYGridStep(v), 0.0002f);
  v.YScale = 60.0f / 6e8f;  // above 500000000
  EXPECT_FLOAT_EQ(getYGridStep(v), 1e9f);
  EXPECT_EQ(v.YGridStepNo, 39.0f);
  EXPECT_FLOAT_EQ(valueLadder(0), 0.0001f);
  EXPECT_FLOAT_EQ(valueLadder(12), 1.0f);
  EXPECT_FLOAT_EQ(valueLadder(14), 5.0f);
  EXPECT_FLOAT_EQ(valueLadder(15), 10.0f);
}

TEST(GraphGridSteps, GridIndicesAtAndAroundMultiples) {
  double t = 7200.0;
  EXPECT_EQ(gridIndexDown(t, 3600.0), 2);
  t = 7200.0;
  EXPECT_EQ(gridIndexUp(t, 3600.0), 2);
  t = 7201.0;
  EXPECT_EQ(gridIndexDown(t, 3600.0), 2);
  t = 7201.0;
  EXPECT_EQ(gridIndexUp(t, 3600.0), 3);
  t = 7199.5;  // a fraction: towards zero for down, up by one for up
  EXPECT_EQ(gridIndexDown(t, 3600.0), 1);
  EXPECT_EQ(t, 7199.0);
  t = 7199.5;
  EXPECT_EQ(gridIndexUp(t, 3600.0), 2);
  EXPECT_EQ(t, 7200.0);
  // Beyond the 32-bit range the index comes out as for small numbers.
  t = 6e12;
  EXPECT_EQ(gridIndexDown(t, 10.0), 600000000000LL);
  t = 6e12 + 5;
  EXPECT_EQ(gridIndexUp(t, 10.0), 600000000001LL);
  EXPECT_EQ(firstYGridIndex(25000.0f, 0.5f), 50000.0);
  EXPECT_EQ(lastYGridIndex(25000.25f, 0.5f), 50000.0);
}

TEST(GraphGridSteps, ValueLinesOfASmallRangeAcrossZero) {
  EXPECT_EQ(firstYGridIndex(-0.00015f, 0.0001f), -1.0);
  EXPECT_EQ(lastYGridIndex(0.00045f, 0.0001f), 4.0);
}

TEST(GraphGridSteps, ClockAlignment) {
  const double origin = makeDate(2024, 5, 6) + makeTime(13, 47, 12);
  EXPECT_EQ(getClockGridOffset(origin, 3600.0f), 768);  // 14:00:00
  EXPECT_EQ(getClockGridOffset(makeDate(2024, 5, 6), 3600.0f), 0);
  // A two-day grid counts from midnight of the origin's day.
  EXPECT_EQ(getClockGridOffset(origin, 172800.0f), 172800 - 49632);
  int32_t a = 0, b = 60, ref = 0;
  toClockTime(origin, a, b, ref);
  EXPECT_EQ(a, 49632);
  EXPECT_EQ(b, 49692);

  GraphView v;
  v.TimeScale = 1.0f / 60.0f;  // one-hour steps
  v.ScaleWidth = 600.0f;
  const TimeGridRange r = timeGridRange(v, origin, 0, 36000, 0, true);
  EXPECT_EQ(r.step, 3600.0f);
  EXPECT_EQ(r.first, 14);  // the first line inside is at 14:00
  EXPECT_EQ(r.last, 23);   // 00:00 of the next day lies 12 pixels beyond the stripe
}

}  // namespace
