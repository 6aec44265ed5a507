// The core's calls into the rest of the window (cursors, labels, selection),
// extreme views, and the printout through a PDF printer.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include <limits>
#include <vector>

#include "app/graph/GridDrawing.h"
#include "app/graph/GridSteps.h"
#include "app/shell/SampleValues.h"
#include "tests/graph/GraphTestSupport.h"
#include "tests/graph/RecordingPrintSurface.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using graphtest::day0;
using graphtest::GraphFixture;
using graphtest::putRegular;

// Cursors at given times that record the ranges they are asked to redraw.
class FakeCursors : public GraphCursorLayer {
 public:
  int cursorCount() const override { return static_cast<int>(times.size()); }
  int32_t cursorTime(int n) const override { return times[static_cast<size_t>(n)]; }
  void redrawCursorsInRange(int32_t& start, int32_t& stop) override {
    ranges.emplace_back(start, stop);
  }
  std::vector<int32_t> times;
  std::vector<std::pair<int32_t, int32_t>> ranges;
};

class FakeLabels : public GraphLabelLayer {
 public:
  void drawTimeLabels(int32_t left, int16_t) override { timeLabels.push_back(left); }
  void drawYLabels() override { ++yLabels; }
  std::vector<int32_t> timeLabels;
  int yLabels = 0;
};

class FakeSelection : public GraphSelectionLayer {
 public:
  void hide() override { ++hidden; }
  void repaint() override { ++repainted; }
  int hidden = 0;
  int repainted = 0;
};

class GraphLayerCalls : public GraphFixture {};

TEST_F(GraphLayerCalls, CursorNextToTheSeamWidensTheStripe) {
  putRegular(2, day0(), 2000, 1, [](int) { return 10.0f; });
  GraphCore core;
  FakeCursors cursors;
  FakeLabels labels;
  FakeSelection selection;
  core.setLayers({&cursors, nullptr, &selection, &labels, nullptr});
  prepare(core, 200, 100, {2});
  core.drawDataAt(0, 0);
  ASSERT_EQ(cursors.ranges.size(), 1u);
  EXPECT_EQ(cursors.ranges[0], std::make_pair(0, 200));  // a full drawing: the whole width
  EXPECT_EQ(labels.timeLabels, std::vector<int32_t>{0});

  // The old right edge lies at 198; a cursor at 197 is one pixel left of it.
  cursors.times = {197, 20};
  core.drawDataAt(10, 1);
  ASSERT_EQ(cursors.ranges.size(), 2u);
  EXPECT_EQ(cursors.ranges[1].first, 195);  // two seconds before the cursor
  int32_t e = 198;
  core.widenStripForCursors(10, e, 1);
  EXPECT_EQ(e, 195);
  e = 150;  // a seam far from both cursors stays
  core.widenStripForCursors(10, e, 1);
  EXPECT_EQ(e, 150);
  // Scrolling to earlier times widens the other edge in the same way.
  core.view.IndexTime = 10;
  cursors.times = {11};
  e = 10;
  core.widenStripForCursors(5, e, 2);
  EXPECT_EQ(e, 13);

  // The scroll events hide the selection first; a full repaint draws it again.
  const int hiddenBefore = selection.hidden;
  core.scrollToTime(30);
  EXPECT_EQ(selection.hidden, hiddenBefore + 1);
  core.gamenRefreshJob();
  EXPECT_EQ(selection.repainted, 1);
  EXPECT_GE(labels.yLabels, 1);
}

TEST_F(GraphLayerCalls, ExtremeViewsDrawWithoutFailing) {
  putRegular(2, day0(), 500, 1, [](int i) { return i % 2 ? 3e38f : -3e38f; });
  putRegular(3, day0(), 500, 1, [](int) { return OverValue; });
  GraphCore core;
  prepare(core, 120, 80, {2, 3});
  const float scales[] = {1e-30f, 1e-7f, 60.0f, 1e30f};
  const int32_t lefts[] = {0, std::numeric_limits<int32_t>::max() - 5,
                           std::numeric_limits<int32_t>::min() + 5};
  for (float ts : scales) {
    for (float ys : scales) {
      for (int32_t left : lefts) {
        core.view.TimeScale = ts;
        core.view.YScale = ys;
        core.view.YPosition = -1e30f;
        core.drawDataAt(left, 0);
        core.drawDataAt(left / 2, 1);
        core.setHScrollRange();
        core.setVScrollRange();
        EXPECT_EQ(core.surfaces.plot.size(), QSize(120, 80));
      }
    }
  }
}

// A sample and a view far beyond the values the value grid can number: both
// grid indices saturate at the 64-bit range. The drawing finishes with the
// value grid left out and the time grid drawn; so does the printout.
TEST_F(GraphLayerCalls, GridOfAViewBeyondTheNumberedValuesFinishes) {
  putRegular(2, day0(), 300, 1, [](int i) { return i % 2 ? 1.0f : 4.06e31f; });
  GraphCore core;
  prepare(core, 200, 100, {2});
  GraphView& v = core.view;
  v.GridOn = -1;
  v.YPosition = 9.9e27f;
  core.chSetJob(0);
  // The drawn window holds only the huge sample, so the origin may not lie
  // below it by more than a view height: it is raised, and stays far beyond
  // the numbered values.
  ASSERT_GE(v.YPosition, 9.9e27f);
  const ValueGridRange r = valueGridRange(v);
  EXPECT_LT(r.last, r.first);  // no value grid line

  core.gamenRefreshJob();
  const QImage& plot = core.surfaces.plot;
  // Vertical lines at every minute (60 px apart); no horizontal line.
  EXPECT_GT(graphtest::countColor(plot, GridColor, QRect(60, 0, 1, 100)), 20);
  EXPECT_EQ(graphtest::countColor(plot, GridColor, QRect(70, 0, 40, 100)), 0);

  graphtest::RecordingPrintSurface printer;
  GraphPrintLayout layout;
  layout.PrintPxPerPt = 1.0;
  layout.PrintScaleX = layout.PrintScaleY = 1.0f;
  core.drawDataPrinter(printer, layout);
  int vertical = 0;
  int horizontal = 0;
  for (const auto& l : printer.lines) {
    if (l.style != gdi::PenStyle::Dot) continue;
    vertical += l.x0 == l.x1;
    horizontal += l.y0 == l.y1;
  }
  EXPECT_GT(vertical, 0);
  EXPECT_EQ(horizontal, 0);
}

TEST_F(GraphLayerCalls, PrintsThroughAPdfPrinter) {
  putRegular(2, day0(), 300, 1, [](int i) { return 10.0f + static_cast<float>(i % 7); });
  GraphCore core;
  prepare(core, 200, 100, {2});
  core.view.GridOn = -1;
  core.gamenRefreshJob();
  const QString file = testsupport::tempRoot() + QStringLiteral("/graph.pdf");
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    QPainter painter(&printer);
    PainterPrintSurface surface(&painter);
    GraphPrintLayout layout;
    layout.PrintPxPerPt = printer.resolution() / 72.0;
    layout.PrintScaleX = layout.PrintScaleY = 4.0f;
    core.drawDataPrinter(surface, layout);
  }
  QFile pdf(file);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_GT(bytes.size(), 1000);
}

}  // namespace
