// The graph window's plot interaction: the mouse events of the plot drive
// the selection, whose showing enables the zoom-to-selection menu items; a
// file dropped while a command runs is ignored; the axis labels are painted
// around the plot.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "app/graph/ClassSelect.h"
#include "app/graph/FormGraph.h"
#include "app/graph/GamenWidget.h"
#include "app/graph/GraphFileDrop.h"
#include "app/graph/GraphLabels.h"
#include "app/graph/GraphMouse.h"
#include "app/shell/FileService.h"
#include "app/shell/frmMain.h"
#include "platform/Clock.h"
#include "tests/graph/GraphTestSupport.h"

namespace {

using graphtest::day0;
using graphtest::DropFixture;
using graphtest::putRegular;

class PlotWindow : public DropFixture {
 protected:
  void SetUp() override {
    DropFixture::SetUp();
    putRegular(0, day0(), 2000, 10, [](int i) { return static_cast<float>(i % 40); });
  }
  // A mouse event on the plot at a plot pixel (the widget adds its border).
  static void mouse(FormGraph& form, QEvent::Type type, Qt::MouseButton button,
                    Qt::MouseButtons held, QPoint plotPixel) {
    const QPointF local(plotPixel + QPoint(GamenWidget::Border, GamenWidget::Border));
    QMouseEvent event(type, local, form.gamen->mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(form.gamen, &event);
  }
  // The window at 900 x 650 on screen, showing CH1.
  static void showFirstChannel(FormGraph& form) {
    form.resize(900, 650);
    form.show();
    form.core().traces[0].Enabled = -1;
    form.core().chSetJob(0);
  }
  static void dragOnPlot(FormGraph& form, QPoint from, QPoint to) {
    mouse(form, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    for (int i = 0; i < 2; ++i) mouse(form, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
    mouse(form, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
  }
};

TEST_F(PlotWindow, ZoomSelectionItemsAreEnabledExactlyWhileASelectionIsShown) {
  FormGraph form;
  showFirstChannel(form);
  form.core().gamenRefreshJob();
  QAction graphItem(QStringLiteral("&Zoom Selected Area"));
  QAction contextItem(QStringLiteral("Zoom Selected Area"));
  graphItem.setEnabled(true);
  form.addZoomSelectionItem(&graphItem);
  form.addZoomSelectionItem(&contextItem);
  EXPECT_FALSE(graphItem.isEnabled());  // nothing selected yet

  const QImage before = form.core().surfaces.plot;
  dragOnPlot(form, {40, 30}, {140, 90});
  EXPECT_EQ(form.selection().Visible(), -1);
  EXPECT_EQ(form.selection().area(), QRect(40, 30, 100, 60));
  EXPECT_TRUE(graphItem.isEnabled());
  EXPECT_TRUE(contextItem.isEnabled());

  // A click without a drag hides it.
  dragOnPlot(form, {200, 50}, {200, 50});
  EXPECT_EQ(form.selection().Visible(), 0);
  EXPECT_FALSE(graphItem.isEnabled());
  EXPECT_FALSE(contextItem.isEnabled());
  EXPECT_TRUE(form.core().surfaces.plot == before);

  // Scrolling the graph hides it as well.
  dragOnPlot(form, {40, 30}, {140, 90});
  ASSERT_TRUE(graphItem.isEnabled());
  form.HScrollGraph->setValue(form.HScrollGraph->value() + 5);
  EXPECT_EQ(form.selection().Visible(), 0);
  EXPECT_FALSE(graphItem.isEnabled());

  // An item that goes away is simply left out.
  {
    QAction gone(QStringLiteral("gone"));
    form.addZoomSelectionItem(&gone);
  }
  dragOnPlot(form, {40, 30}, {140, 90});
  EXPECT_TRUE(contextItem.isEnabled());
}

// Cursor A's line at a fixed column; records where the mouse moves it.
class LineAt100 : public GraphCursorLayer {
 public:
  float cursorX(int n) const override { return n == 0 ? 100.0f : -100000.0f; }
  void moveCursorTo(int32_t t, int n) override { moves.emplace_back(t, n); }
  std::vector<std::pair<int32_t, int>> moves;
};

TEST_F(PlotWindow, PointerAndDragNearACursorLine) {
  FormGraph form;
  form.resize(900, 650);
  form.show();
  LineAt100 cursors;
  GraphLayers layers = form.core().layers();
  layers.cursors = &cursors;
  form.core().setLayers(layers);

  mouse(form, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {102, 20});
  EXPECT_EQ(form.plotMouse().CursorHover, 1);
  EXPECT_EQ(form.gamen->cursor().shape(), Qt::SizeHorCursor);
  mouse(form, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {103, 20});
  EXPECT_EQ(form.plotMouse().CursorHover, 0);
  EXPECT_EQ(form.gamen->cursor().shape(), Qt::ArrowCursor);

  mouse(form, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {99, 20});
  dragOnPlot(form, {99, 20}, {160, 60});
  ASSERT_EQ(cursors.moves.size(), 2u);
  EXPECT_EQ(cursors.moves[0], std::make_pair(form.core().view.infTimeAxis(160), 0));
  EXPECT_EQ(form.selection().Visible(), 0);

  // Leaving the plot puts the pointer back.
  QEvent leave(QEvent::Leave);
  mouse(form, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {100, 20});
  ASSERT_EQ(form.gamen->cursor().shape(), Qt::SizeHorCursor);
  QCoreApplication::sendEvent(form.gamen, &leave);
  EXPECT_EQ(form.gamen->cursor().shape(), Qt::ArrowCursor);
  layers.cursors = nullptr;
  form.core().setLayers(layers);
}

TEST_F(PlotWindow, AFileDroppedWhileACommandRunsIsIgnored) {
  FormGraph form;
  const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/a.rqb"));
  frmMain main;
  struct Case {
    const char* name;
    std::function<void()> start, end;
  };
  QDialog modal;
  const Case cases[] = {
      {"main window's menus disabled", [&] { main.SetAllMenuEnabled(false); },
       [&] { main.SetAllMenuEnabled(true); }},
      {"a modal window open",
       [&] {
         modal.setModal(true);
         modal.show();
       },
       [&] { modal.hide(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files.opened.clear();
    EXPECT_FALSE(graphCommandRunning());
    c.start();
    EXPECT_TRUE(graphCommandRunning());
    drop(form.gamen, {file});
    drop(&form, {file});
    EXPECT_TRUE(files.opened.isEmpty());
    c.end();
    drop(form.gamen, {file});
    EXPECT_EQ(files.opened, QStringList{QStringLiteral("/tmp/a.rqb")});
  }

  // A drop that arrives while a command waits for the line (its events run
  // inside the wait) is ignored too; after the wait it opens again.
  files.opened.clear();
  bool dropped = false;
  QTimer::singleShot(0, &form, [&] {
    drop(form.gamen, {file});
    dropped = true;
  });
  EXPECT_TRUE(platform::waitUntil([&] { return dropped; }));
  EXPECT_TRUE(files.opened.isEmpty());
  drop(form.gamen, {file});
  EXPECT_EQ(files.opened.size(), 1);
}

TEST_F(PlotWindow, AxisLabelsArePaintedAroundThePlot) {
  FormGraph form;
  showFirstChannel(form);
  form.core().autosetTYAxis();
  const GraphLabels& labels = form.axisLabels();
  ASSERT_FALSE(labels.timeLabels().empty());
  ASSERT_FALSE(labels.valueLabels().empty());
  const QRect g = form.gamen->geometry();
  // Dates and times under the plot, values at its left.
  EXPECT_EQ(labels.timeLabels().front().top, g.top() + g.height() + 3);
  EXPECT_EQ(labels.timeLabels().front().text,
            graphDateText(labelTimes(form.core().view, form.core().view.IndexTime).front()));
  for (const AxisLabel& l : labels.valueLabels()) EXPECT_LT(l.left, g.left());

  const QImage shot = form.grab().toImage();
  const auto dark = [&](const QRect& band) {
    int n = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
      for (int x = band.left(); x <= band.right(); ++x)
        if (qGray(shot.pixel(x, y)) < 100) ++n;
    return n;
  };
  EXPECT_GT(dark(labels.timeBand().intersected(shot.rect())), 20);
  EXPECT_GT(dark(labels.valueBand().intersected(shot.rect())), 5);
}

// Every value label on the window's picture stands whole where it is
// placed: its ink is that of its whole text (a minus sign included), not cut
// at the window's left edge.
void expectValueLabelsWhole(FormGraph& form, const char* name) {
  const QImage shot = form.grab().toImage();
  const GraphLabels& labels = form.axisLabels();
  ASSERT_FALSE(labels.valueLabels().empty()) << name;
  const QFont font = graphLabelFont(1);
  for (const AxisLabel& l : labels.valueLabels()) {
    const QRect ink = graphtest::textInk(l.text, font, shot, form.palette().color(QPalette::Window))
                          .translated(l.left, l.top);
    const QRect band(0, ink.top(), form.gamen->x(), ink.height());
    EXPECT_EQ(graphtest::inkBox(shot, band), ink) << name << ": " << l.text.toStdString();
    EXPECT_GE(ink.left(), 0) << name << ": " << l.text.toStdString();
  }
}

// Value labels wider than the 47 pixels left of the plot's usual place move
// the plot right, as far as the widest needs (it then begins at the window's
// edge); the plot's right edge stays.
TEST_F(PlotWindow, WideValueLabelsStandWholeInTheWindow) {
  struct Case {
    const char* name;
    float low, high;     // the channel's values
    float bottom, span;  // the value range shown; span 0: fitted to the data
    bool widestShown;    // the widest label that scrolling can show is shown
  };
  const Case cases[] = {
      {"+-99,999,999 fitted", -99999999.0f, 99999999.0f, 0.0f, 0.0f, true},
      {"seven digits and a sign", -9999999.0f, 99999999.0f, -9999999.0f, 8.0f, false},
      {"one decimal", -99999.9f, -99990.0f, -99999.9f, 2.0f, false},
      {"five decimals", -0.5f, 0.5f, -0.001f, 0.0001f, false},
  };
  for (const Case& c : cases) {
    putRegular(0, day0(), 200, 10, [&](int i) { return i % 2 == 0 ? c.low : c.high; });
    FormGraph form;
    showFirstChannel(form);
    if (c.span == 0.0f) {
      form.core().autosetTYAxis();
    } else {
      int32_t keep = KeepMarker;
      float bottom = c.bottom;
      float span = c.span;
      form.core().setWave(keep, bottom, keep, span);
    }
    QCoreApplication::processEvents();
    expectValueLabelsWhole(form, c.name);
    const QRect g = form.gamen->geometry();
    EXPECT_GE(g.left(), 50) << c.name;
    EXPECT_EQ(g.right(), form.width() - 31) << c.name;
    if (c.widestShown) {
      int leftmost = g.left();
      for (const AxisLabel& l : form.axisLabels().valueLabels())
        leftmost = std::min(leftmost, l.left);
      EXPECT_EQ(leftmost, 0) << c.name;
    }
  }
}

// The plot moves right when the channels' values need wider labels and back
// to 50 pixels when they no longer do; the controls that stand by the plot,
// its value labels' band and the cursors' range go with it.
TEST_F(PlotWindow, PlotFollowsTheWidthOfItsValueLabels) {
  FormGraph form;
  showFirstChannel(form);
  form.core().autosetTYAxis();
  QCoreApplication::processEvents();
  ASSERT_EQ(form.gamen->x(), 50);
  const QRect narrow = form.gamen->geometry();
  const int vBarLeft = form.VScrollGraph->x();

  putRegular(0, day0(), 2000, 10, [](int i) { return i % 2 == 0 ? -99999999.0f : 1.0f; });
  form.core().chSetJob(0);
  form.core().autosetTYAxis();
  QCoreApplication::processEvents();
  const QRect wide = form.gamen->geometry();
  ASSERT_GT(wide.left(), 50);
  expectValueLabelsWhole(form, "wide");
  EXPECT_EQ(wide.right(), narrow.right());
  EXPECT_EQ(form.VScrollGraph->x(), vBarLeft);
  EXPECT_EQ(form.HScrollGraph->x(), wide.left());
  EXPECT_EQ(form.HScrollA->x(), wide.left());
  EXPECT_EQ(form.CurDataTable->x(), wide.left() - 40);
  EXPECT_EQ(form.axisLabels().valueBand().right(), wide.left() - 1);
  EXPECT_EQ(form.HScrollA->maximum(), form.gamen->scaleWidth() - 1);
  EXPECT_EQ(form.core().view.ScaleWidth, static_cast<float>(form.gamen->scaleWidth()));

  // Zoomed in, the value axis scrolls from labels of nine digits to labels
  // of one; the plot stays where the widest of them needs it.
  form.core().setYZoom(3);
  QCoreApplication::processEvents();
  const int zoomedLeft = form.gamen->x();
  ASSERT_TRUE(form.VScrollGraph->isVisible());
  for (const int value : {0, form.VScrollGraph->maximum() / 2, form.VScrollGraph->maximum()}) {
    form.VScrollGraph->setValue(value);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.gamen->x(), zoomedLeft) << value;
    expectValueLabelsWhole(form, "scrolled");
  }

  putRegular(0, day0(), 2000, 10, [](int i) { return static_cast<float>(i % 40); });
  form.core().chSetJob(0);
  form.core().autosetTYAxis();
  QCoreApplication::processEvents();
  EXPECT_EQ(form.gamen->geometry(), narrow);
}

}  // namespace
