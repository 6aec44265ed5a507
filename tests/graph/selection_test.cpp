// The selection rectangle and the plot's mouse: drag geometry and its
// normalisation, the acceptance rule, exact erasing (also after the plot was
// drawn anew under the rectangle), and the choice between dragging a cursor
// and drawing a rectangle.
#include <gtest/gtest.h>

#include <vector>

#include "app/graph/ClassSelect.h"
#include "app/graph/GraphMouse.h"
#include "app/shell/SampleValues.h"
#include "tests/graph/GraphTestSupport.h"

namespace {

using graphtest::day0;
using graphtest::GraphFixture;
using graphtest::putRegular;

// Cursor lines at given pixel columns; records where the mouse moves them.
class FakeCursors : public GraphCursorLayer {
 public:
  float cursorX(int n) const override { return x[n]; }
  void moveCursorTo(int32_t t, int n) override { moves.emplace_back(t, n); }
  float x[2] = {-100000.0f, -100000.0f};
  std::vector<std::pair<int32_t, int>> moves;
};

// How many pixels of two pictures of one size differ (all of them when the
// sizes differ).
int differingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height() + 1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

class FakeReadout : public GraphReadout {
 public:
  void refreshStatistics() override { ++statistics; }
  int statistics = 0;
};

class Selection : public GraphFixture {
 protected:
  void SetUp() override {
    GraphFixture::SetUp();
    // A saw-tooth trace and the grid, so that every edge of a rectangle lies
    // over pixels of several colours.
    putRegular(2, day0(), 400, 1, [](int i) { return static_cast<float>(i % 90); });
    core.setLayers({&cursors, &readout, &select, nullptr, nullptr});
    prepare(core, 200, 100, {2});
    core.view.GridOn = -1;
    core.gamenRefreshJob();
    select.onVisibleChanged = [this] { ++menuRefreshes; };
  }
  // A left-button drag from one point through the others, released at the last.
  void drag(QPointF from, const std::vector<QPointF>& through) {
    mouse.mouseMove(Qt::NoButton, static_cast<float>(from.x()), static_cast<float>(from.y()));
    mouse.mouseDown(Qt::LeftButton, static_cast<float>(from.x()), static_cast<float>(from.y()));
    for (QPointF p : through)
      mouse.mouseMove(Qt::LeftButton, static_cast<float>(p.x()), static_cast<float>(p.y()));
  }
  void release(QPointF at) {
    mouse.mouseUp(Qt::LeftButton, static_cast<float>(at.x()), static_cast<float>(at.y()));
  }
  const QImage& plot() const { return core.surfaces.plot; }

  GraphCore core;
  FakeCursors cursors;
  FakeReadout readout;
  ClassSelect select{core};
  GraphMouse mouse{core, select};
  int menuRefreshes = 0;
};

struct DragCase {
  const char* name;
  QPointF from;
  std::vector<QPointF> through;  // the last point is also the release point
  bool shown;
  QRect areaWhileDragging;  // the pixels the outline covers before release
  int width, height;        // signed extent before release
  int left, top, w, h;      // after release
};

TEST_F(Selection, DragGeometryAcceptanceAndNormalisation) {
  const DragCase cases[] = {
      {"left and up",
       {100, 80},
       {{80, 70}, {60, 50}, {60, 50}},
       true,
       QRect(QPoint(61, 51), QPoint(100, 80)),
       -40,
       -30,
       61,
       51,
       40,
       30},
      {"right and down",
       {20, 10},
       {{30, 30}, {70, 40}},
       true,
       QRect(QPoint(20, 10), QPoint(69, 39)),
       50,
       30,
       20,
       10,
       50,
       30},
      // Height above 3 and width above 0: accepted.
      {"3 wide, 50 high",
       {50, 20},
       {{53, 70}, {53, 70}},
       true,
       QRect(QPoint(50, 20), QPoint(52, 69)),
       3,
       50,
       50,
       20,
       3,
       50},
      {"3 x 3", {50, 20}, {{53, 23}, {53, 23}, {53, 23}}, false, QRect(), 3, 3, 50, 20, 3, 3},
      // A drag of 5 x 4 shows only at the next move: the first move is judged
      // by the size before it.
      {"5 x 4 in one move", {50, 20}, {{55, 24}}, false, QRect(), 5, 4, 50, 20, 5, 4},
      {"beyond the right edge",
       {150, 20},
       {{900, 60}, {900, 60}},
       true,
       QRect(QPoint(150, 20), QPoint(349, 59)),
       200,
       40,
       150,
       20,
       200,
       40},
      {"no move", {50, 20}, {}, false, QRect(), 1, 1, 50, 20, 1, 1},
  };
  const int statisticsBefore = readout.statistics;
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage before = plot();
    drag(c.from, c.through);
    EXPECT_EQ(select.Visible(), c.shown ? -1 : 0);
    EXPECT_EQ(select.DragStart(), -1);
    EXPECT_EQ(select.Width(), c.width);
    EXPECT_EQ(select.Height(), c.height);
    if (c.shown) {
      EXPECT_EQ(select.area(), c.areaWhileDragging);
      // Every changed pixel lies on the outline, and each edge is drawn.
      const QRect a = c.areaWhileDragging.intersected(plot().rect());
      int changed = 0;
      for (int y = 0; y < plot().height(); ++y) {
        for (int x = 0; x < plot().width(); ++x) {
          if (plot().pixel(x, y) == before.pixel(x, y)) continue;
          ++changed;
          const bool onEdge = a.contains(x, y) &&
                              (x == a.left() || x == a.right() || y == a.top() || y == a.bottom());
          EXPECT_TRUE(onEdge) << x << "," << y;
          EXPECT_TRUE(graphtest::isColor(plot(), x, y, gdi::Black));
        }
      }
      EXPECT_GT(changed, 0);
      EXPECT_TRUE(graphtest::isColor(plot(), c.areaWhileDragging.left(), c.areaWhileDragging.top(),
                                     gdi::Black));
    } else {
      EXPECT_EQ(differingPixels(plot(), before), 0);
    }
    release(c.through.empty() ? c.from : c.through.back());
    EXPECT_EQ(select.DragStart(), 0);
    EXPECT_EQ(select.Left(), c.left);
    EXPECT_EQ(select.Top(), c.top);
    EXPECT_EQ(select.Width(), c.w);
    EXPECT_EQ(select.Height(), c.h);
    if (c.shown) {
      EXPECT_EQ(select.area(), c.areaWhileDragging);  // the same pixels
    }

    // Hiding (here by the next press) puts back exactly what was there.
    mouse.mouseDown(Qt::LeftButton, 0, 0);
    mouse.mouseUp(Qt::LeftButton, 0, 0);
    EXPECT_EQ(select.Visible(), 0);
    EXPECT_EQ(differingPixels(plot(), before), 0);
  }
  // Every release of the left button refreshes the statistics.
  EXPECT_EQ(readout.statistics - statisticsBefore, static_cast<int>(std::size(cases)) * 2);
}

TEST_F(Selection, ResizingWhileDraggingAndHidingRestoreTheExactPixels) {
  const QImage before = plot();
  // Out, back in, across the anchor to the other side, and past the plot.
  drag({100, 50}, {{140, 90}, {170, 95}, {110, 60}, {40, 10}, {-30, -40}, {101, 51}});
  ASSERT_EQ(select.Visible(), -1);
  EXPECT_EQ(select.area(), QRect(100, 50, 1, 1));
  select.hide();
  EXPECT_EQ(differingPixels(plot(), before), 0);
  // Hiding again changes nothing.
  select.hide();
  EXPECT_EQ(differingPixels(plot(), before), 0);
}

// After a full drawing under a shown rectangle, erasing it gives the new
// picture, not the pixels the old one had under the edges.
TEST_F(Selection, FullRedrawUnderTheSelectionSavesFreshEdges) {
  drag({30, 20}, {{150, 80}, {150, 80}});
  release({150, 80});
  ASSERT_EQ(select.Visible(), -1);
  // The picture under the edges changes: no grid, another trace.
  core.view.GridOn = 0;
  putRegular(2, day0(), 400, 1, [](int i) { return static_cast<float>((i * 7) % 95); });
  core.gamenRefreshJob();
  EXPECT_EQ(select.Visible(), -1);
  EXPECT_TRUE(graphtest::isColor(plot(), 30, 20, gdi::Black));  // drawn again
  select.hide();
  const QImage erased = plot();
  core.gamenRefreshJob();  // the same view with no rectangle
  EXPECT_EQ(differingPixels(erased, plot()), 0);
}

TEST_F(Selection, PressNearACursorLineDragsThatCursor) {
  core.view.IndexTime = 40;
  core.view.TimeScale = 2.0f;
  cursors.x[0] = 60.0f;
  cursors.x[1] = 120.0f;
  struct Case {
    const char* name;
    float x;
    int16_t hover;
    Qt::CursorShape pointer;
  };
  const Case cases[] = {
      {"on A", 60.0f, 1, Qt::SizeHorCursor},
      {"2.9 right of A", 62.9f, 1, Qt::SizeHorCursor},
      {"2 left of B", 118.0f, 2, Qt::SizeHorCursor},
      {"3 left of B", 117.0f, 0, Qt::ArrowCursor},
      {"between", 90.0f, 0, Qt::ArrowCursor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cursors.moves.clear();
    drag({c.x, 50.0f}, {{c.x + 31.0f, 70.0f}, {c.x + 41.0f, 90.0f}});
    EXPECT_EQ(mouse.CursorHover, c.hover);
    EXPECT_EQ(mouse.pointer(), c.pointer);
    if (c.hover != 0) {
      // The cursor follows the mouse in graph time (x rounded, then mapped);
      // no rectangle is drawn.
      const int32_t t1 = core.view.infTimeAxis(static_cast<int32_t>(std::nearbyint(c.x + 31.0f)));
      const int32_t t2 = core.view.infTimeAxis(static_cast<int32_t>(std::nearbyint(c.x + 41.0f)));
      EXPECT_EQ(cursors.moves,
                (std::vector<std::pair<int32_t, int>>{{t1, c.hover - 1}, {t2, c.hover - 1}}));
      EXPECT_EQ(select.Visible(), 0);
    } else {
      EXPECT_TRUE(cursors.moves.empty());
      EXPECT_EQ(select.Visible(), -1);
    }
    release({c.x + 41.0f, 90.0f});
    // The role does not change while the button is held, only after.
    EXPECT_EQ(mouse.CursorHover, c.hover);
    mouse.mouseMove(Qt::NoButton, 5.0f, 5.0f);
    EXPECT_EQ(mouse.CursorHover, 0);
    EXPECT_EQ(mouse.pointer(), Qt::ArrowCursor);
    select.hide();
  }
  // Both lines within reach: A is taken.
  cursors.x[1] = 61.0f;
  mouse.mouseMove(Qt::NoButton, 60.5f, 5.0f);
  EXPECT_EQ(mouse.CursorHover, 1);
}

TEST_F(Selection, RightButtonOpensTheContextMenuOnly) {
  QPoint shownAt;
  int shown = 0;
  mouse.showContextMenu = [&](QPoint at) {
    shownAt = at;
    ++shown;
  };
  drag({20, 20}, {{80, 60}, {80, 60}});
  release({80, 60});
  ASSERT_EQ(select.Visible(), -1);
  const QRect area = select.area();
  mouse.mouseDown(Qt::RightButton, 40, 40, QPoint(400, 300));
  mouse.mouseUp(Qt::RightButton, 40, 40);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(shownAt, QPoint(400, 300));
  EXPECT_EQ(select.Visible(), -1);
  EXPECT_EQ(select.area(), area);
}

TEST_F(Selection, ScrollingHidesItAndEveryShowOrHideRefreshesTheMenus) {
  const QImage before = plot();
  drag({20, 20}, {{80, 60}, {80, 60}});
  release({80, 60});
  ASSERT_EQ(select.Visible(), -1);
  const int refreshes = menuRefreshes;
  core.scrollToTime(0);  // no move, but hidden all the same
  EXPECT_EQ(select.Visible(), 0);
  EXPECT_GT(menuRefreshes, refreshes);
  EXPECT_EQ(differingPixels(plot(), before), 0);
}

}  // namespace
