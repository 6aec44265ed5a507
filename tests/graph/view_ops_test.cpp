// The view operations behind the graph menus: fits of data beyond the start
// values and of bar traces, the two-step undo ring, the scale memory with its
// captions, and zooming to the selection or to the cursors.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/graph/GraphTestSupport.h"

namespace {

using graphtest::day0;
using graphtest::GraphFixture;
using graphtest::putRegular;

// Adds nothing to its base; each test puts its channel data first and then prepares a core of its
// own, so no view or undo state passes from one test to the next.
class GraphViewOps : public GraphFixture {};

// Cursor times without cursor objects.
class FixedCursors : public GraphCursorLayer {
 public:
  // The tests set these directly, in either order or equal; index 0 reads a and any other index
  // reads b.
  int32_t a = 0;
  int32_t b = 0;
  int cursorCount() const override { return 2; }
  int32_t cursorTime(int n) const override { return n == 0 ? a : b; }
};

TEST_F(GraphViewOps, FitFindsValuesBeyondTheStartValues) {
  struct Case {
    float lo;
    float hi;
  };
  // The first range lies wholly above a million and the second wholly below minus a million, so a
  // search that began with narrower limits would return its own limit instead of a sample. The
  // third stays just inside a million on both sides.
  for (const Case c : {Case{2000000.0f, 3000000.0f}, Case{-3000000.0f, -2000000.0f},
                       Case{-999999.0f, 999999.0f}}) {
    SCOPED_TRACE(c.lo);
    // Even samples carry lo and odd ones hi, so both extremes occur many times and neither depends
    // on the first or last sample.
    putRegular(2, day0(), 100, 60, [&](int i) { return i % 2 ? c.hi : c.lo; });
    GraphCore core;
    prepare(core, 600, 300, {2});
    float min = 0.0f;
    float max = 0.0f;
    // Opens the shown span to the whole recording, so that the minimum and maximum are taken over
    // all samples.
    core.view.StartTime = 0;
    core.view.StopTime = core.view.MaxTime;
    core.getShownMinMax(min, max);
    EXPECT_EQ(min, c.lo);
    EXPECT_EQ(max, c.hi);
    core.autosetTYAxis();
    EXPECT_EQ(core.view.starty, c.lo);
    EXPECT_EQ(core.view.stopy, c.hi);
  }
}

TEST_F(GraphViewOps, BarFitKeepsTheZeroLineInView) {
  struct Case {
    float lo;
    float hi;
    float starty;
    float stopy;
  };
  // Data of 5 to 10 must open downwards to 0, data of -10 to -5 upwards to 0, and data of -4 to 6
  // already spans zero and keeps its own limits.
  for (const Case c : {Case{5.0f, 10.0f, 0.0f, 10.0f}, Case{-10.0f, -5.0f, -10.0f, 0.0f},
                       Case{-4.0f, 6.0f, -4.0f, 6.0f}}) {
    SCOPED_TRACE(c.lo);
    putRegular(2, day0(), 100, 60, [&](int i) { return i % 2 ? c.hi : c.lo; });
    GraphCore core;
    prepare(core, 600, 300, {2});
    core.traces[2].GraphMode = GraphModeBar;
    core.autosetTYAxis();
    EXPECT_FLOAT_EQ(core.view.starty, c.starty);
    EXPECT_FLOAT_EQ(core.view.stopy, c.stopy);
    // Zero and all the data lie inside the plot's value range.
    const float bottom = core.view.YPosition;
    // Row 0 is the top of the plot, so this is the highest value in view, while YPosition is the
    // value at the bottom.
    const float top = core.view.infYAxis(0);
    EXPECT_LE(bottom, std::min(0.0f, c.lo));
    EXPECT_GE(top, std::max(0.0f, c.hi));
  }
}

TEST_F(GraphViewOps, ZoomBackAlternatesBetweenTheLastTwoViews) {
  // 600 gaps of 144 seconds make 86400 seconds, with values alternating between 5 and 10.
  putRegular(2, day0(), 601, 144, [](int i) { return 5.0f + 5.0f * (i % 2); });
  GraphCore core;
  prepare(core, 700, 300, {2});
  core.autosetTYAxis();
  const GraphView fitted = core.view;
  int32_t t = 1000;
  float y = 6.0f;
  int32_t span = 100;
  float ySpan = 2.0f;
  core.setWave(t, y, span, ySpan);
  const GraphView zoomed = core.view;
  // If the zoom had left the scale alone, the comparisons below could not tell the two views
  // apart.
  ASSERT_NE(zoomed.TimeScale, fitted.TimeScale);

  core.popUndo();
  EXPECT_EQ(core.view.IndexTime, fitted.IndexTime);
  EXPECT_EQ(core.view.TimeScale, fitted.TimeScale);
  EXPECT_EQ(core.view.YScale, fitted.YScale);
  EXPECT_EQ(core.view.YPosition, fitted.YPosition);
  core.popUndo();
  EXPECT_EQ(core.view.IndexTime, zoomed.IndexTime);
  EXPECT_EQ(core.view.TimeScale, zoomed.TimeScale);
  EXPECT_EQ(core.view.YScale, zoomed.YScale);
  EXPECT_EQ(core.view.YPosition, zoomed.YPosition);
  // A zoom index survives the round trip through the ring.
  core.setTimeZoom(2);
  core.normalizeTimeScale();
  // With two steps in the ring, one push followed by two pops ends on the view that was pushed.
  core.pushUndo();
  core.popUndo();
  core.popUndo();
  EXPECT_EQ(core.view.TimeZoomNo, 2);
  EXPECT_EQ(core.view.TimeScale, core.view.TimeZoom * core.view.BaseTimeScale);
}

TEST_F(GraphViewOps, ScaleMemoryListsTheNewestFiveStores) {
  putRegular(2, day0(), 601, 144, [](int i) { return 5.0f + 5.0f * (i % 2); });
  GraphCore core;
  prepare(core, 700, 300, {2});
  EXPECT_EQ(core.scaleMemoryAddCaption(), QStringLiteral("Mem Scale(No. 1)"));
  for (bool shown : core.ScaleMemoryShown) EXPECT_FALSE(shown);

  for (int n = 1; n <= 6; ++n) {
    // The time is the store's number times 1000, so a stored or recalled view can be identified by
    // its IndexTime alone.
    int32_t t = n * 1000;
    float y = static_cast<float>(KeepMarker);
    core.moveWave(t, y);
    core.storeScaleMemory();
    EXPECT_EQ(core.scaleMemoryAddCaption(), QStringLiteral("Mem Scale(No. %1)").arg(n + 1));
    if (n == 1) {
      EXPECT_EQ(core.ScaleMemoryCaption[0], QStringLiteral("No. 1"));
      EXPECT_FALSE(core.ScaleMemoryShown[1]);
    }
  }
  // Menu rows run from newest to oldest; with five places, the sixth store pushes No. 1 out.
  const char* const expected[5] = {"No. 6", "No. 5", "No. 4", "No. 3", "No. 2"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(core.ScaleMemoryShown[static_cast<size_t>(i)]);
    EXPECT_EQ(core.ScaleMemoryCaption[static_cast<size_t>(i)], QString::fromLatin1(expected[i]));
  }
  // The sixth store took the first one's slot.
  EXPECT_EQ(core.view.ScaleMemoryMenuSlot[0], 0);
  EXPECT_EQ(core.view.ScaleMemory[0].IndexTime, 6000);

  // A recall sets the stored view and pushes no undo step.
  const int16_t undoNext = core.view.UndoNext;
  core.recallScaleMemory(4);  // No. 2
  EXPECT_EQ(core.view.IndexTime, 2000);
  EXPECT_EQ(core.view.UndoNext, undoNext);
  core.recallScaleMemory(0);
  EXPECT_EQ(core.view.IndexTime, 6000);
}

TEST_F(GraphViewOps, ZoomToSelectionAndToTheCursors) {
  putRegular(2, day0(), 601, 144, [](int i) { return i % 2 ? 1000.0f : 0.0f; });
  GraphCore core;
  FixedCursors cursors;
  // Starts from the layers already set and replaces just the cursors, leaving the others as they
  // were.
  GraphLayers layers = core.layers();
  layers.cursors = &cursors;
  core.setLayers(layers);
  prepare(core, 700, 300, {2});

  // 1 pixel per second and per unit: the rectangle 100..300 x rows 50..150.
  for (const QRect r : {QRect(100, 50, 200, 100), QRect(300, 150, -200, -100)}) {
    // The zoom changes scales and position, so each pass has to start again from the plain view.
    core.view.TimeScale = core.view.BaseTimeScale = 1.0f;
    core.view.YScale = core.view.BaseYScale = 1.0f;
    core.view.IndexTime = 0;
    core.view.YPosition = 0.0f;
    core.view.StartTime = 0;
    core.view.StopTime = core.view.MaxTime;
    core.zoomSelection(static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                       static_cast<int16_t>(r.width()), static_cast<int16_t>(r.height()));
    EXPECT_EQ(core.view.IndexTime, 100);
    EXPECT_EQ(core.view.TimeScale, 3.0f);  // 700 / 200 px/s, whole pixels
    // The lower edge is row 150 of 300, which is value 300 - 150 = 150 at one pixel per unit.
    EXPECT_FLOAT_EQ(core.view.YPosition, 150.0f);
    EXPECT_FLOAT_EQ(core.view.BaseYScale, 3.0f);  // 300 rows over 100 units
  }

  struct Case {
    int32_t a;
    int32_t b;
    int32_t left;
    float scale;
  };
  // Cursors in reverse order still start at the earlier time: 5000 - 3600 = 1400 seconds on 700
  // pixels gives 0.5. Equal cursors span no time, so no scale follows from division, and 60 pixels
  // per second is expected.
  for (const Case c : {Case{5000, 3600, 3600, 0.5f}, Case{700, 700, 700, 60.0f}}) {
    cursors.a = c.a;
    cursors.b = c.b;
    const float y = core.view.YPosition;
    core.zoomCursorAB();
    EXPECT_EQ(core.view.IndexTime, c.left);
    EXPECT_FLOAT_EQ(core.view.TimeScale, c.scale);
    EXPECT_EQ(core.view.YPosition, y);
  }
}

TEST_F(GraphViewOps, SingleAxisFitsKeepTheOtherAxis) {
  putRegular(2, day0(), 601, 144, [](int i) { return 5.0f + 5.0f * (i % 2); });
  GraphCore core;
  prepare(core, 601, 300, {2});
  core.view.YPosition = 3.0f;
  const int16_t undoNext = core.view.UndoNext;
  core.autosetTAxis();
  // The 600 gaps fill a plot 601 pixels wide at one pixel per gap, so every sample has its own
  // column.
  EXPECT_FLOAT_EQ(core.view.TimeScale, 1.0f / 144.0f);
  EXPECT_EQ(core.view.IndexTime, 0);
  EXPECT_FLOAT_EQ(core.view.YPosition, 3.0f);
  // Fitting the time axis alone records no undo step.
  EXPECT_EQ(core.view.UndoNext, undoNext);

  int32_t t = 3000;
  float keep = static_cast<float>(KeepMarker);
  // Moves away from time 0, so the check below can show that the value fit leaves the time
  // position alone.
  core.moveWave(t, keep);
  core.autosetYAxis();
  EXPECT_EQ(core.view.IndexTime, 3000);
  // The data spans 5 units and the view 6, from 4.5 to 10.5, which leaves half a unit free below 5
  // and above 10.
  EXPECT_FLOAT_EQ(core.view.ScaleHeight / core.view.YScale, 6.0f);
  EXPECT_FLOAT_EQ(core.view.YPosition, 4.5f);
}

}  // namespace
