// Cursors A and B on the graph's engine: snapping to sample times, the
// scroll bars' mapping to times and back, the lines where both cursors share
// a column, and erasing that puts back exactly the pixels under a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/graph/ClassCursor.h"
#include "tests/graph/GraphTestSupport.h"
#include "tests/graph/RecordingPrintSurface.h"

namespace {

using graphtest::day0;
using graphtest::GraphFixture;
using graphtest::isColor;
using graphtest::putChannel;
using graphtest::putRegular;

class CountingSelection : public GraphSelectionLayer {
 public:
  void hide() override { ++hidden; }
  int hidden = 0;
};

class Cursors : public GraphFixture {
 protected:
  // The engine with its cursor layer at a plot of w x h pixels.
  void install(int w, int h, std::initializer_list<int> shown) {
    GraphLayers layers;
    layers.cursors = &cursors;
    layers.selection = &selection;
    core.setLayers(layers);
    prepare(core, w, h, shown);
    cursors.recomputeGeometry();
  }
  // The plot of channel 0 with the grid, as a core without cursors draws it.
  static QImage drawnWithoutCursors(int w, int h, int32_t left = 0) {
    GraphCore plain;
    prepare(plain, w, h, {0});
    plain.view.GridOn = -1;
    plain.drawDataAt(left, 0);
    return plain.surfaces.plot.copy();
  }
  GraphCore core;
  GraphCursors cursors{core};
  CountingSelection selection;
};

struct Move {
  int32_t target;
  int16_t mode;
};
struct SnapCase {
  std::string name;
  bool channel2Shown;
  std::vector<Move> moves;
  int32_t time;
  int16_t index1;  // sample index of the 10 s channel at the cursor
  int16_t index2;  // of the 15 s channel
};

TEST_F(Cursors, SnapToSampleTimesInTheDirectionOfMotion) {
  const std::vector<SnapCase> cases = {
      {"right from 30 lands on the next sample of either", true, {{30, 1}, {31, 1}}, 40, 4, -999},
      {"left from 30 lands on the previous", true, {{30, 1}, {29, 1}}, 20, 2, -999},
      {"both channels at one time both get an index", true, {{26, 1}}, 30, 3, 2},
      {"the 15 s channel alone", true, {{41, 1}}, 45, -999, 3},
      {"a hidden channel never attracts", false, {{41, 1}}, 50, 5, -999},
      {"across the gap to the far side", true, {{101, 1}}, 150, 15, -999},
      {"back across the gap", true, {{150, 1}, {149, 1}}, 90, 9, 6},
      {"beyond the data stays at the last time", true, {{5000, 1}}, 200, 20, -999},
      {"below zero stays at 0", true, {{40, 1}, {-50, 1}}, 0, 0, 0},
      {"a step after a jump compares with the last target", true, {{26, 1}, {29, 0}}, 30, 3, 2},
      {"a second step compares with the time it rests on",
       true,
       {{26, 1}, {29, 0}, {29, 0}},
       20,
       2,
       -999},
      {"repeating the target changes nothing", true, {{26, 1}, {26, 1}}, 30, 3, 2},
  };
  // The 10 s channel has a gap from 90 to 150 s; the 15 s channel ends at 90 s.
  std::vector<int32_t> s1;
  std::vector<float> v1;
  for (int32_t t = 0; t <= 200; t += 10)
    if (t <= 90 || t >= 150) {
      s1.push_back(t);
      v1.push_back(static_cast<float>(t));
    }
  putChannel(0, day0(), s1, v1);
  putRegular(1, day0(), 7, 15, [](int i) { return static_cast<float>(i); });
  for (const SnapCase& c : cases) {
    SCOPED_TRACE(c.name);
    GraphCore engine;
    GraphCursors pair(engine);
    GraphLayers layers;
    layers.cursors = &pair;
    engine.setLayers(layers);
    prepare(engine, 300, 60, {0});
    if (c.channel2Shown) engine.traces[1].Enabled = -1;
    engine.chSetJob(0);
    pair.recomputeGeometry();
    ClassCursor& a = pair.cursor(0);
    for (const Move& m : c.moves) a.moveCursor(m.target, m.mode);
    EXPECT_EQ(a.Time(), c.time);
    // Indices as the 10 s channel numbers its samples (the gap removes none
    // before 90 s, six after it).
    const int16_t expected1 = c.index1 >= 15 ? static_cast<int16_t>(c.index1 - 5) : c.index1;
    EXPECT_EQ(a.getCursorData(0), expected1);
    EXPECT_EQ(a.getCursorData(1), c.index2);
    EXPECT_EQ(a.getCursorData(2), -999);
    EXPECT_EQ(a.getCursorDataStr(2), "-");
  }
}

TEST_F(Cursors, NothingMovesWhileDrawingIsSuspended) {
  putRegular(0, day0(), 20, 10, [](int) { return 1.0f; });
  install(200, 50, {0});
  GraphDrawEnabled = 0;
  cursors.cursor(0).setTime(50);
  cursors.moveCursorTo(70, 1);
  EXPECT_EQ(cursors.cursor(0).Time(), 0);
  EXPECT_EQ(cursors.cursor(1).Time(), 0);
  EXPECT_EQ(selection.hidden, 0);
  GraphDrawEnabled = -1;
  cursors.moveCursorTo(70, 1);
  EXPECT_EQ(cursors.cursor(1).Time(), 70);
  EXPECT_EQ(selection.hidden, 1);
}

TEST_F(Cursors, ScrollBarValueGivesTimeWithHalvesToEven) {
  putRegular(0, day0(), 301, 1, [](int) { return 1.0f; });
  install(101, 40, {0});
  core.view.TimeScale = 0.5f;  // 202 visible seconds over a bar of 0..100
  ASSERT_EQ(cursors.bars[0].max, 100);
  struct Case {
    int16_t value;
    int32_t time;
  };
  // 202 x 25 / 100 = 50.5 and 202 x 75 / 100 = 151.5.
  for (const Case& c : {Case{25, 50}, Case{75, 152}, Case{100, 202}, Case{0, 0}}) {
    SCOPED_TRACE(c.value);
    cursors.scrollScroll(0, c.value);
    EXPECT_EQ(cursors.cursor(0).Time(), c.time);
  }
  // With the view moved right the time follows the left edge.
  core.view.IndexTime = 40;
  cursors.scrollScroll(0, 25);
  EXPECT_EQ(cursors.cursor(0).Time(), 90);
}

TEST_F(Cursors, CursorPixelGivesScrollValueWithHalvesToEven) {
  putRegular(0, day0(), 301, 1, [](int) { return 1.0f; });
  install(102, 40, {0});
  ASSERT_EQ(cursors.bars[1].max, 101);
  struct Case {
    int32_t time;
    int16_t value;
  };
  // 51 / 102 x 101 = 50.5 gives 50; beyond the plot the bar's ends.
  for (const Case& c : {Case{51, 50}, Case{102, 101}, Case{250, 101}, Case{0, 0}}) {
    SCOPED_TRACE(c.time);
    cursors.moveCursorTo(c.time, 1);
    EXPECT_EQ(cursors.bars[1].value, c.value);
    EXPECT_EQ(cursors.CursorScrollValue[1], c.value);
  }
  core.view.IndexTime = 100;
  int32_t start = 0;
  int32_t stop = 0;
  cursors.redrawCursorsInRange(start, stop);
  EXPECT_EQ(cursors.bars[1].value, 0);  // left of the plot
}

TEST_F(Cursors, ArrowOfTheBarStepsOneSampleAndStopsAtTheEnds) {
  putRegular(0, day0(), 11, 10, [](int) { return 1.0f; });  // 0..100 s
  install(200, 40, {0});
  // The right arrow: one unit more than the bar's last value.
  std::vector<int32_t> visited;
  for (int k = 0; k < 12; ++k) {
    cursors.scrollChange(0, static_cast<int16_t>(cursors.CursorScrollValue[0] + 1));
    visited.push_back(cursors.cursor(0).Time());
  }
  EXPECT_EQ(visited, (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 100}));
  // The left arrow from 10 s goes to 0 and no further: the step is limited
  // to 0 even when the bar's last value lies above the cursor's pixel.
  cursors.moveCursorTo(10, 0);
  cursors.scrollChange(0, static_cast<int16_t>(cursors.CursorScrollValue[0] - 1));
  EXPECT_EQ(cursors.cursor(0).Time(), 0);
  cursors.CursorScrollValue[0] = 5;
  cursors.scrollChange(0, 4);
  EXPECT_EQ(cursors.cursor(0).Time(), 0);
}

// Pixels of the plot outside the given columns (and above row rows, when
// given) that differ from the reference.
int differingPixels(const QImage& a, const QImage& b, std::initializer_list<int> skipColumns,
                    int rows = -1) {
  int n = 0;
  for (int y = 0; y < (rows < 0 ? a.height() : rows); ++y)
    for (int x = 0; x < a.width(); ++x) {
      bool skip = false;
      for (int c : skipColumns) skip = skip || c == x;
      if (!skip && a.pixel(x, y) != b.pixel(x, y)) ++n;
    }
  return n;
}

bool columnIs(const QImage& image, int x, QRgb color, int rows = -1) {
  for (int y = 1; y <= (rows < 0 ? image.height() - 2 : rows - 1); ++y)
    if (!isColor(image, x, y, color)) return false;
  return true;
}

TEST_F(Cursors, LinesShareAColumnAndLeaveNoTraceWhenTheyPart) {
  // A trace across the plot and the grid, so every column has something to
  // put back.
  putRegular(0, day0(), 101, 1, [](int i) { return static_cast<float>(i % 30); });
  install(100, 40, {0});
  core.view.GridOn = -1;
  core.drawDataAt(0, 0);
  const QImage clean = drawnWithoutCursors(100, 40);
  ClassCursor& a = cursors.cursor(0);
  ClassCursor& b = cursors.cursor(1);
  a.setTime(20);
  b.setTime(60);
  const QImage& plot = core.surfaces.plot;
  EXPECT_TRUE(columnIs(plot, 20, 0xFF0000));  // A is red
  EXPECT_TRUE(columnIs(plot, 60, 0x0000FF));  // B is blue
  EXPECT_EQ(differingPixels(plot, clean, {20, 60}), 0);

  // A onto B: only A's line shows there, and A's old column is clean.
  a.setTime(60);
  EXPECT_EQ(CursorOverNo, 0);
  EXPECT_TRUE(columnIs(plot, 60, 0xFF0000));
  EXPECT_EQ(differingPixels(plot, clean, {60}), 0);

  // A away again: B's line reappears.
  a.setTime(30);
  EXPECT_EQ(CursorOverNo, -1);
  EXPECT_TRUE(columnIs(plot, 60, 0x0000FF));
  EXPECT_TRUE(columnIs(plot, 30, 0xFF0000));
  EXPECT_EQ(differingPixels(plot, clean, {30, 60}), 0);

  // B moving later leaves nothing of either line behind.
  b.setTime(80);
  EXPECT_EQ(differingPixels(plot, clean, {30, 80}), 0);

  // B onto A, then A moves while hidden under B.
  b.setTime(30);
  EXPECT_TRUE(columnIs(plot, 30, 0x0000FF));
  a.setTime(50);
  EXPECT_TRUE(columnIs(plot, 30, 0x0000FF));
  EXPECT_TRUE(columnIs(plot, 50, 0xFF0000));
  EXPECT_EQ(differingPixels(plot, clean, {30, 50}), 0);

  // Erasing both restores the plot exactly.
  a.drawCursor(0, 1);
  b.drawCursor(0, 1);
  EXPECT_EQ(differingPixels(plot, clean, {}), 0);
}

TEST_F(Cursors, FullRedrawUnderBothLinesOnOneColumnKeepsThePlotClean) {
  putRegular(0, day0(), 101, 1, [](int i) { return static_cast<float>(i % 30); });
  install(100, 40, {0});
  core.view.GridOn = -1;
  core.drawDataAt(0, 0);
  const QImage clean = drawnWithoutCursors(100, 40);
  cursors.cursor(1).setTime(40);
  cursors.cursor(0).setTime(40);
  // The plot drawn again (both cursors inside), then both cursors leave.
  core.drawDataAt(0, 0);
  EXPECT_TRUE(columnIs(core.surfaces.plot, 40, 0xFF0000));  // A stays on top
  cursors.cursor(0).setTime(10);
  cursors.cursor(1).setTime(70);
  EXPECT_EQ(differingPixels(core.surfaces.plot, clean, {10, 70}), 0);
  // New cursors, both at time 0, on a first drawing bake nothing in either.
  // Time 0 is placed away from the value ticks at the left edge; the time
  // ticks at the bottom of its grid column are drawn after the cursors, so
  // the rows above them are compared.
  const QImage shifted = drawnWithoutCursors(100, 40, -30);
  GraphCore fresh;
  GraphCursors pair(fresh);
  GraphLayers layers;
  layers.cursors = &pair;
  fresh.setLayers(layers);
  prepare(fresh, 100, 40, {0});
  pair.recomputeGeometry();
  fresh.view.GridOn = -1;
  fresh.drawDataAt(-30, 0);
  const int aboveTicks = 32;
  EXPECT_TRUE(columnIs(fresh.surfaces.plot, 30, 0x0000FF, aboveTicks));  // B drawn last
  pair.cursor(0).setTime(10);
  pair.cursor(1).setTime(20);
  EXPECT_EQ(differingPixels(fresh.surfaces.plot, shifted, {40, 50}, aboveTicks), 0);
}

TEST_F(Cursors, PrintedMarksStandAtTheCursorsOnThePlot) {
  putRegular(0, day0(), 30, 10, [](int) { return 1.0f; });
  install(100, 40, {0});
  cursors.cursor(0).setTime(20);
  cursors.cursor(1).setTime(200);  // right of the plot: not printed
  graphtest::RecordingPrintSurface printer;
  GraphPrintLayout layout;
  layout.PrintPxPerPt = 2.0;
  layout.PrintScaleX = 3.0f;
  layout.PrintScaleY = 2.0f;
  layout.PrintLeft = 10;
  layout.PrintTop = 20;
  cursors.printCursorMarks(printer, layout);
  // Origin (100, 100); the line from below the letter to 3 pixels above the
  // plot's bottom, the letter centred on it.
  ASSERT_EQ(printer.lines.size(), 1u);
  const graphtest::PrintedLine& line = printer.lines[0];
  EXPECT_EQ(line.x0, 160);
  EXPECT_EQ(line.x1, 160);
  EXPECT_EQ(line.y0, 100 + 10 + 4);
  EXPECT_EQ(line.y1, 100 + 37 * 2);
  EXPECT_EQ(line.color, 0);
  EXPECT_EQ(line.width, 1);
  ASSERT_EQ(printer.texts.size(), 1u);
  EXPECT_EQ(printer.texts[0].text, "A");
  EXPECT_EQ(printer.texts[0].x, 157);
  EXPECT_EQ(printer.texts[0].y, 104);
}

}  // namespace
