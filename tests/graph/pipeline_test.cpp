// The drawing pipeline: scrolling by block copy against a full drawing, the
// scroll remainder, channels left out, automatic axes, printing.
#include <gtest/gtest.h>

#include <cmath>

#include "app/shell/SampleValues.h"
#include "tests/graph/GraphTestSupport.h"
#include "tests/graph/RecordingPrintSurface.h"

namespace {

using graphtest::countColor;
using graphtest::day0;
using graphtest::GraphFixture;
using graphtest::isColor;
using graphtest::putChannel;
using graphtest::putRegular;

class GraphPipeline : public GraphFixture {
 protected:
  // Three channels in separate value bands: where traces cross, the channel
  // drawn later wins, and a scroll stripe redraws only its own samples.
  void putWaves() {
    putRegular(2, day0(), 2000, 3, [](int i) { return 125.0f + 30.0f * std::sin(i / 20.0f); });
    putRegular(3, day0(), 1500, 4, [](int i) { return 30.0f + 25.0f * std::cos(i / 7.0f); });
    // Samples sharing seconds, to exercise the merged columns at the seams.
    std::vector<int32_t> s;
    std::vector<float> v;
    for (int i = 0; i < 3000; ++i) {
      s.push_back(i / 2 * 3);
      v.push_back(static_cast<float>(60 + (i * 37) % 30));
    }
    putChannel(6, day0(), s, v);
  }
  void prepareView(GraphCore& core, bool grid) {
    prepare(core, 300, 250, {2, 3, 6});
    core.view.GridOn = grid ? -1 : 0;
    core.view.YScale = 1.5f;
  }
};

// The picture with the grey grid pixels turned white.
QImage withoutGrid(QImage image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFFu) == 0xA0A0A0u) image.setPixel(x, y, 0xFFFFFFFFu);
  return image;
}

int differingPixels(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu)) ++n;
  return n;
}

TEST_F(GraphPipeline, ScrollingByBlockCopyGivesTheFullDrawing) {
  putWaves();
  for (bool grid : {false, true}) {
    GraphCore scrolled;
    prepareView(scrolled, grid);
    scrolled.drawDataAt(0, 0);
    // Later, earlier, by single seconds and by more than a width.
    for (int32_t t : {37, 120, 121, 122, 90, 89, 400, 410, 402, 1000, 980}) {
      scrolled.drawDataAt(t, 1);
      GraphCore full;
      prepareView(full, grid);
      full.drawDataAt(t, 0);
      EXPECT_EQ(scrolled.view.IndexTime, t);
      // The dotted horizontal grid lines of a narrow stripe come from the grid
      // strip, whose dot phase need not continue the shifted picture's.
      if (grid) {
        EXPECT_EQ(
            differingPixels(withoutGrid(scrolled.surfaces.plot), withoutGrid(full.surfaces.plot)),
            0)
            << "at " << t;
        // Every horizontal grid line still reaches the right edge.
        for (int y = 0; y < 250; ++y) {
          if (countColor(full.surfaces.plot, 0xFFA0A0A0u, QRect(0, y, 300, 1)) < 100) continue;
          EXPECT_GT(countColor(scrolled.surfaces.plot, 0xFFA0A0A0u, QRect(285, y, 15, 1)), 2)
              << "row " << y << " at " << t;
        }
      } else {
        EXPECT_EQ(differingPixels(scrolled.surfaces.plot, full.surfaces.plot), 0) << "at " << t;
      }
    }
  }
}

TEST_F(GraphPipeline, ScrollShiftsCarryTheirRemainder) {
  putRegular(2, day0(), 100, 60, [](int) { return 10.0f; });
  GraphCore core;
  prepare(core, 200, 100, {2});
  core.view.TimeScale = 0.25f;
  core.drawDataAt(0, 0);
  std::vector<int32_t> shifts;
  for (int32_t t = 1; t <= 13; ++t) {
    core.drawDataAt(t, 1);
    shifts.push_back(core.view.scrollWidth);
  }
  const std::vector<int32_t> expected = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(shifts, expected);
}

TEST_F(GraphPipeline, ScrollOfAWholeWidthDrawsAllOfIt) {
  putRegular(2, day0(), 2000, 1, [](int) { return 10.0f; });
  GraphCore core;
  prepare(core, 200, 100, {2});
  core.drawDataAt(0, 0);
  core.drawDataAt(200, 1);
  EXPECT_EQ(core.view.scrollWidth, core.view.gamenWidth);
  EXPECT_GE(countColor(core.surfaces.plot, 0xFFFF0000u, QRect(0, 89, 200, 1)), 195);
}

TEST_F(GraphPipeline, NothingIsDrawnWhileDrawingIsSuspended) {
  putRegular(2, day0(), 300, 1, [](int) { return 10.0f; });
  GraphCore core;
  prepare(core, 200, 100, {2});
  GraphDrawEnabled = 0;
  core.drawDataAt(0, 0);
  EXPECT_EQ(countColor(core.surfaces.plot, 0xFFFF0000u), 0);
}

TEST_F(GraphPipeline, SnapshotIsTakenAfterTwoTicksAndRestoredOnPaint) {
  putRegular(2, day0(), 300, 1, [](int) { return 10.0f; });
  GraphCore core;
  prepare(core, 200, 100, {2});
  core.gamenRefreshJob();
  core.snapshotTick();
  EXPECT_EQ(core.SnapshotTicks, 1);
  core.snapshotTick();
  EXPECT_EQ(core.SnapshotTicks, -100);
  const QImage before = core.surfaces.plot;
  core.surfaces.plot.fill(Qt::black);
  GraphDrawEnabled = 0;  // a snapshot is copied back even then
  core.plotPaint();
  EXPECT_EQ(differingPixels(core.surfaces.plot, before), 0);
}

TEST_F(GraphPipeline, ChannelWhoseTimeRangeCannotBeMappedIsLeftOut) {
  // CH3 in 1950, CH4 in 2030: 80 years do not fit a Long of seconds.
  putRegular(2, makeDate(1950, 1, 1), 200, 1, [](int) { return 10.0f; });
  putRegular(3, makeDate(2030, 1, 1), 500, 1, [](int) { return 1000.0f; });
  GraphCore core;
  prepare(core, 200, 100, {2, 3});
  EXPECT_EQ(GraphStartDate, makeDate(1950, 1, 1));
  EXPECT_EQ(ChData[3]->TimeRangeErrFlg, -1);
  EXPECT_FALSE(core.isDrawn(3));
  EXPECT_EQ(core.view.MaxTime, 199);
  EXPECT_LT(core.view.YMaxGraph, 500.0f);  // 1000 took no part in the value range
  core.drawDataAt(0, 0);
  EXPECT_EQ(countColor(core.surfaces.plot, rgbFromLong(getDefaultColor(3))), 0);
  EXPECT_GT(countColor(core.surfaces.plot, 0xFFFF0000u), 150);

  // Re-reading keeps the origin: the flagged channel does not choose it.
  core.chSetJob(0);
  EXPECT_EQ(GraphStartDate, makeDate(1950, 1, 1));
  EXPECT_EQ(ChData[3]->TimeRangeErrFlg, -1);
  // Once the other channel is gone, the origin moves to it and it is drawn.
  ChData[2].reset();
  core.chSetJob(0);
  core.chSetJob(0);
  EXPECT_EQ(GraphStartDate, makeDate(2030, 1, 1));
  EXPECT_TRUE(core.isDrawn(3));
}

// Before 1899-12-30 a larger stored value can be the earlier time of the
// same day (-1.25 is 06:00, -1.75 is 18:00 on 1899-12-29): the origin is the
// earlier time, and the times count from it on the calendar.
TEST_F(GraphPipeline, OriginAndTimesOfChannelsBefore1899) {
  putRegular(2, -1.75, 3, 3600, [](int) { return 10.0f; });  // 18:00, 19:00, 20:00
  putRegular(3, -1.25, 3, 60, [](int) { return 20.0f; });    // 06:00, 06:01, 06:02
  GraphCore core;
  prepare(core, 200, 100, {2, 3});
  EXPECT_EQ(GraphStartDate, -1.25);
  EXPECT_EQ(ChData[3]->getDataXGraph(2), 120);
  EXPECT_EQ(ChData[2]->getDataXGraph(0), 12 * 3600);
  EXPECT_EQ(ChData[2]->getDataXGraph(2), 14 * 3600);
  EXPECT_EQ(core.view.MaxTime, 14 * 3600);
}

TEST_F(GraphPipeline, NoShownChannelGivesTheCurrentTimeAndSixtySeconds) {
  putRegular(2, day0(), 100, 1, [](int) { return 10.0f; });
  GraphCore core;
  core.setPlotSize(200, 100);
  core.view.YMinGraph = -3.0f;
  core.view.YMaxGraph = 7.0f;
  const double before = nowDate();
  core.chSetJob(0);
  EXPECT_GE(GraphStartDate, before - 1e-6);
  EXPECT_EQ(core.view.MaxTime, 60);
  EXPECT_EQ(GraphStopDate, GraphStartDate);
  EXPECT_EQ(core.view.YMinGraph, -3.0f);
  EXPECT_EQ(core.view.YMaxGraph, 7.0f);
}

TEST_F(GraphPipeline, SetWaveSpansAndAutomaticAxes) {
  putRegular(2, day0(), 601, 144, [](int i) { return 5.0f + 5.0f * (i % 2); });  // 5 .. 10
  GraphCore core;
  prepare(core, 700, 300, {2});
  int32_t t = KeepMarker;
  float y = static_cast<float>(KeepMarker);
  int32_t span = 100;
  float ySpan = static_cast<float>(KeepMarker);
  core.setWave(t, y, span, ySpan);
  EXPECT_EQ(core.view.TimeScale, 7.0f);
  span = 1000;
  core.setWave(t, y, span, ySpan);
  EXPECT_FLOAT_EQ(core.view.TimeScale, 0.5f);  // 0.7 px/s becomes 2 s per pixel
  span = 0;
  core.setWave(t, y, span, ySpan);
  EXPECT_EQ(span, 2);

  core.setPlotSize(601, 300);
  core.autosetTYAxis();
  EXPECT_EQ(core.view.MaxTime, 86400);
  EXPECT_FLOAT_EQ(core.view.TimeScale, 1.0f / 144.0f);
  EXPECT_EQ(core.view.IndexTime, 0);
  EXPECT_FLOAT_EQ(core.view.starty, 5.0f);
  EXPECT_FLOAT_EQ(core.view.stopy, 10.0f);
  EXPECT_FLOAT_EQ(core.view.ScaleHeight / core.view.YScale, 6.0f);
  EXPECT_FLOAT_EQ(core.view.YPosition, 4.5f);
  // Both undo slots were written by the fit.
  EXPECT_EQ(core.view.UndoRing[(core.view.UndoNext + 1) % 2].YPosition, 4.5f);

  core.traces[2].GraphMode = GraphModeBar;
  core.autosetTYAxis();
  EXPECT_FLOAT_EQ(core.view.starty, 0.0f);
  EXPECT_FLOAT_EQ(core.view.ScaleHeight / core.view.YScale, 12.0f);
  EXPECT_FLOAT_EQ(core.view.YPosition, -1.0f);
}

TEST_F(GraphPipeline, PrintedTraceLabelAndMonochromePens) {
  putRegular(2, day0(), 300, 1, [](int i) { return 10.0f + static_cast<float>(i % 5); });
  GraphCore core;
  prepare(core, 200, 100, {2});
  core.view.GridOn = -1;
  core.gamenRefreshJob();  // the printout uses the plot bounds of the last drawing
  graphtest::RecordingPrintSurface printer;
  GraphPrintLayout layout;
  layout.PrintPxPerPt = 2.0;
  layout.PrintScaleX = 3.0f;
  layout.PrintScaleY = 3.0f;
  layout.PrintColorMode = 1;
  core.drawDataPrinter(printer, layout);
  ASSERT_EQ(printer.texts.size(), 1u);
  EXPECT_EQ(printer.texts[0].text, QStringLiteral("CH 3"));
  EXPECT_EQ(printer.texts[0].color, 0);  // monochrome: black label
  // The trace in black with width 3 (pure red: brightness 255), the grid dotted.
  bool traceSeen = false;
  bool dottedSeen = false;
  for (const auto& l : printer.lines) {
    traceSeen |= l.width == 3 && l.color == 0 && l.style == gdi::PenStyle::Solid;
    dottedSeen |= l.style == gdi::PenStyle::Dot;
  }
  EXPECT_TRUE(traceSeen);
  EXPECT_TRUE(dottedSeen);

  graphtest::RecordingPrintSurface colour;
  layout.PrintColorMode = 2;
  core.drawDataPrinter(colour, layout);
  ASSERT_EQ(colour.texts.size(), 1u);
  EXPECT_EQ(colour.texts[0].color, 255);
  bool redSeen = false;
  for (const auto& l : colour.lines) redSeen |= l.width == 2 && l.color == 255;
  EXPECT_TRUE(redSeen);
}

}  // namespace

namespace {

// A new plot size keeps the old picture where both sizes overlap and is
// white everywhere else, whether it grows or shrinks in either direction.
TEST(GraphSurfacesResize, KeepsTheOverlapAndWhitensTheRest) {
  GraphSurfaces s;
  s.recreate(5, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) s.plot.setPixel(x, y, qRgb(x * 40, y * 50, 7));
  const QImage before = s.plot.copy();
  const struct { int w, h; } sizes[] = {{8, 6}, {3, 7}, {7, 2}, {2, 2}};
  for (const auto& size : sizes) {
    s.plot = before.copy();
    s.recreate(size.w, size.h);
    ASSERT_EQ(s.plot.size(), QSize(size.w, size.h));
    for (int y = 0; y < size.h; ++y)
      for (int x = 0; x < size.w; ++x) {
        const QRgb want = x < 5 && y < 4 ? before.pixel(x, y) : gdi::White;
        EXPECT_EQ(s.plot.pixel(x, y), want) << size.w << "x" << size.h << " at " << x << "," << y;
      }
  }
}

}  // namespace
