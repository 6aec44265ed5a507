// Channel traces rendered into the plot surface: probe pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "app/shell/SampleValues.h"
#include "tests/graph/GraphTestSupport.h"

namespace {

using graphtest::countColor;
using graphtest::day0;
using graphtest::GraphFixture;
using graphtest::isColor;
using graphtest::putChannel;
using graphtest::putRegular;

constexpr QRgb kRed = 0xFFFF0000u;  // CH3's default colour
constexpr QRgb kWhite = 0xFFFFFFFFu;

class GraphTraces : public GraphFixture {
 protected:
  // Plot 200 x 100, 1 pixel per second and per unit, CH3 shown in red.
  QImage drawn(std::initializer_list<int> shown = {2}) {
    prepare(core, 200, 100, shown);
    core.drawDataAt(0, 0);
    return core.surfaces.plot;
  }
  GraphCore core;
};

TEST_F(GraphTraces, ConstantChannelIsOneRowInItsColour) {
  putRegular(2, day0(), 300, 1, [](int) { return 10.0f; });
  const QImage img = drawn();
  // Value 10 with the bottom at 0 lies on row 100 - 10 - 1.
  for (int x : {20, 50, 150, 199}) {
    EXPECT_TRUE(isColor(img, x, 89, kRed)) << x;
    EXPECT_TRUE(isColor(img, x, 88, kWhite)) << x;
    EXPECT_TRUE(isColor(img, x, 90, kWhite)) << x;
  }
  EXPECT_EQ(countColor(img, kRed), countColor(img, kRed, QRect(0, 89, 200, 1)));
  EXPECT_GE(countColor(img, kRed), 195);
}

TEST_F(GraphTraces, HiddenChannelIsNotDrawn) {
  putRegular(2, day0(), 300, 1, [](int) { return 10.0f; });
  putRegular(3, day0(), 300, 1, [](int) { return 30.0f; });
  const QImage img = drawn({3});
  EXPECT_EQ(countColor(img, kRed), 0);
  EXPECT_GT(countColor(img, rgbFromLong(getDefaultColor(3)), QRect(0, 69, 200, 1)), 150);
}

TEST_F(GraphTraces, SamplesOfOneSecondMergeIntoOneColumn) {
  putChannel(2, day0(), {0, 10, 10, 10, 20, 30}, {10, 10, 50, 30, 10, 10});
  const QImage img = drawn();
  // Column 10 carries one vertical line from the highest to the lowest value.
  for (int y = 49; y <= 89; ++y) EXPECT_TRUE(isColor(img, 10, y, kRed)) << y;
  EXPECT_TRUE(isColor(img, 10, 48, kWhite));
  EXPECT_EQ(countColor(img, kRed, QRect(9, 40, 1, 49)), 0);
  // The line goes on from the last sample of the run (value 30) down to the next.
  EXPECT_TRUE(isColor(img, 11, 71, kRed) || isColor(img, 11, 70, kRed));
}

TEST_F(GraphTraces, ManySamplesPerColumnStayWithinTheirRange) {
  // 10 seconds per pixel: every column gathers ten samples of a sawtooth
  // between 10 and 19.
  putRegular(2, day0(), 3000, 1, [](int i) { return 10.0f + static_cast<float>(i % 10); });
  prepare(core, 200, 100, {2});
  core.view.TimeScale = 0.1f;
  core.drawDataAt(0, 0);
  const QImage& img = core.surfaces.plot;
  for (int x : {30, 100, 170}) {
    EXPECT_TRUE(isColor(img, x, 80, kRed)) << x;  // value 19
    EXPECT_TRUE(isColor(img, x, 89, kRed)) << x;  // value 10
    EXPECT_TRUE(isColor(img, x, 79, kWhite)) << x;
    EXPECT_TRUE(isColor(img, x, 90, kWhite)) << x;
  }
}

TEST_F(GraphTraces, BarsShareTheGapBetweenSamples) {
  // Bar channels in slots 2, 5 and 9, slot 5 hidden: bar slots 0, 1, 2.
  for (int ch : {2, 5, 9})
    putRegular(ch, day0(), 4, 70, [](int i) { return i == 1 ? 0.0f : 50.0f; });
  for (int ch : {2, 5, 9}) core.traces[static_cast<size_t>(ch)].GraphMode = GraphModeBar;
  prepare(core, 300, 100, {2, 9});
  EXPECT_EQ(BarChannelCount, 3);
  EXPECT_EQ(core.traces[2].BouNo, 0);
  EXPECT_EQ(core.traces[5].BouNo, 1);
  EXPECT_EQ(core.traces[9].BouNo, 2);
  core.drawDataAt(0, 0);
  const QImage& img = core.surfaces.plot;
  const QRgb green = rgbFromLong(getDefaultColor(9));
  // Sample 2 at x = 140: (70 - 10) / 3 = 20 pixels each, at offsets 0, 20, 40.
  EXPECT_EQ(countColor(img, kRed, QRect(140, 70, 20, 1)), 20);
  EXPECT_EQ(countColor(img, kRed, QRect(160, 50, 20, 50)), 0);  // hidden slot 5
  EXPECT_EQ(countColor(img, green, QRect(180, 70, 20, 1)), 20);
  EXPECT_EQ(countColor(img, green, QRect(140, 50, 40, 50)), 0);
  EXPECT_TRUE(isColor(img, 150, 50, kRed));  // up to the value 50 on row 49, exclusive
  EXPECT_TRUE(isColor(img, 150, 49, kWhite));
  // A value of exactly 0 is a bar one pixel high on the zero row.
  EXPECT_EQ(countColor(img, kRed, QRect(70, 99, 20, 1)), 20);
  EXPECT_EQ(countColor(img, kRed, QRect(70, 90, 20, 9)), 0);
}

TEST_F(GraphTraces, BarsOfCloseSamplesAreOnePixelWide) {
  putRegular(2, day0(), 40, 5, [](int) { return 50.0f; });
  core.traces[2].GraphMode = GraphModeBar;
  prepare(core, 200, 100, {2});
  core.drawDataAt(0, 0);
  // Every fifth column carries a bar; the ones between stay white.
  EXPECT_TRUE(isColor(core.surfaces.plot, 25, 70, kRed));
  EXPECT_TRUE(isColor(core.surfaces.plot, 26, 70, kWhite));
  EXPECT_TRUE(isColor(core.surfaces.plot, 24, 70, kWhite));
}

TEST_F(GraphTraces, DotsMarkSamplesTwentyPixelsApart) {
  putRegular(2, day0(), 10, 20, [](int) { return 50.0f; });
  putRegular(3, day0(), 10, 19, [](int) { return 30.0f; });
  prepare(core, 200, 100, {2, 3});
  core.drawDataAt(0, 0);
  const QImage& img = core.surfaces.plot;
  const QRgb other = rgbFromLong(getDefaultColor(3));
  // A 5-pixel dot centred one pixel above the sample (row 48): rows 46..50.
  EXPECT_TRUE(isColor(img, 40, 46, kRed));
  EXPECT_TRUE(isColor(img, 42, 48, kRed));
  EXPECT_TRUE(isColor(img, 40, 45, kWhite));
  EXPECT_TRUE(isColor(img, 43, 48, kWhite));
  // 19 pixels apart: no dots.
  EXPECT_EQ(countColor(img, other, QRect(0, 60, 200, 9)), 0);
  EXPECT_GT(countColor(img, other, QRect(20, 69, 150, 1)), 140);
}

TEST_F(GraphTraces, OverSampleRunsOffTheTopEdge) {
  putChannel(2, day0(), {0, 40, 50, 60, 100}, {10, 10, OverValue, 10, 10});
  const QImage img = drawn();
  EXPECT_GE(countColor(img, kRed, QRect(35, 0, 30, 1)), 2);  // both flanks reach row 0
  EXPECT_EQ(countColor(img, kRed, QRect(46, 0, 9, 40)), 0);  // no marker of its own
  EXPECT_TRUE(isColor(img, 80, 89, kRed));                   // and the trace goes on
}

TEST_F(GraphTraces, ChannelWhollyBelowThePlotDrawsNothing) {
  putRegular(2, day0(), 100, 1, [](int) { return -500.0f; });
  const QImage img = drawn();
  EXPECT_EQ(countColor(img, kRed), 0);
}

TEST_F(GraphTraces, FindDataNoBisectsSampleTimes) {
  putChannel(2, day0(), {0, 10, 10, 20, 30}, {1, 2, 3, 4, 5});
  GraphStartDate = day0();
  ClassGraph& t = core.traces[2];
  EXPECT_EQ(t.findDataNo(-5), 0);
  EXPECT_EQ(t.findDataNo(10), 3);
  EXPECT_EQ(t.findDataNo(29), 4);
  EXPECT_EQ(t.findDataNo(30), 4);  // the last equals t
  EXPECT_EQ(t.findDataNo(31), -1);
  EXPECT_EQ(t.LastDataNo(), 4);
}

}  // namespace
