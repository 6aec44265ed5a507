// Axis labels (texts and places at a few scales, on the window, the
// clipboard image and the printer) and the clipboard image with its legend.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/graph/GraphClipboard.h"
#include "app/graph/GraphLabels.h"
#include "app/graph/GridDrawing.h"
#include "app/shell/DateTime.h"
#include "tests/graph/GraphTestSupport.h"

namespace {

using graphtest::day0;
using graphtest::GraphFixture;
using graphtest::putRegular;

TEST(ValueLabelText, PatternByMagnitude) {
  struct Case {
    float v;
    const char* text;
  };
  const Case cases[] = {
      {2.0f, "2"},
      {0.25f, "0.25"},
      {150.5f, "150.5"},
      {-150.5f, "-150.5"},
      {-0.0001f, "-0.0001"},
      {123456.7f, "123457"},  // above 100000: whole
      {12345.67f, "12345.7"},
      {1234.567f, "1234.57"},
      {101.23456f, "101.235"},
      {1.234567f, "1.2346"},
      {0.1234567f, "0.12346"},
      {0.2f * 7.0f, "1.4"},  // a Single's noise beyond the shown decimals
      {0.0f, "0"},
      {-0.0f, "0"},
      {-0.000001f, "0"},  // rounds to zero: no sign
      {3.0000002f, "3"},  // every decimal rounded away: no bare point
      {1e10f, "10000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatYLabel(c.v), QString::fromLatin1(c.text)) << c.v;
}

class AxisLabels : public GraphFixture {
 protected:
  void SetUp() override {
    GraphFixture::SetUp();
    GraphFontName = QStringLiteral("DejaVu Sans");
    GraphFontSize = 7;
    UiFontName = GraphFontName;
    UiFontSize = 8;
  }
  // A plot of w x h pixels at the given scales, without channels.
  void view(int w, int h, float timeScale, float yScale, int32_t left, float bottom) {
    core.setPlotSize(w, h, w + 4, h + 4);
    GraphView& v = core.view;
    v.TimeScale = timeScale;
    v.YScale = yScale;
    v.IndexTime = left;
    v.YPosition = bottom;
    v.GridSize = 1.0f;
    v.setGamenSize();
  }
  GraphCore core;
};

TEST_F(AxisLabels, TimeLabelsFollowTheClockAlignedGrid) {
  struct Case {
    const char* name;
    double origin;  // GraphStartDate
    float timeScale;
    int width;
    int32_t left;
    std::vector<int32_t> times;
    const char* firstDate;
    const char* firstTime;
    const char* lastDateTime;
  };
  const double at134712 = day0() + (13.0 * 3600 + 47 * 60 + 12) / 86400.0;
  const Case cases[] = {
      // An hourly grid whose origin lies at 13:47:12: the first label is the
      // origin's date over 14:00:00, and the labels run past midnight.
      {"hourly",
       at134712,
       1.0f / 60.0f,
       700,
       0,
       {768, 4368, 7968, 11568, 15168, 18768, 22368, 25968, 29568, 33168, 36768, 40368},
       "24/05/06",
       "14:00:00",
       "24/05/07 01:00:00"},
      {"every second",
       day0(),
       60.0f,
       200,
       5,
       {5, 6, 7, 8},
       "24/05/06",
       "00:00:05",
       "24/05/06 00:00:08"},
      {"every minute from 30 s",
       day0(),
       1.0f,
       200,
       30,
       {60, 120, 180},
       "24/05/06",
       "00:01:00",
       "24/05/06 00:03:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GraphStartDate = c.origin;
    view(c.width, 100, c.timeScale, 1.0f, c.left, 0.0f);
    EXPECT_EQ(labelTimes(core.view, c.left), c.times);
    ASSERT_FALSE(c.times.empty());
    EXPECT_EQ(graphDateText(c.times.front()), QString::fromLatin1(c.firstDate));
    EXPECT_EQ(graphTimeText(c.times.front()), QString::fromLatin1(c.firstTime));
    EXPECT_EQ(graphDateText(c.times.back()) + QLatin1Char(' ') + graphTimeText(c.times.back()),
              QString::fromLatin1(c.lastDateTime));

    // Placed under a frame: the date 3 pixels below it, the time one text
    // line lower, both centred on the grid line by the text less its last
    // two characters.
    const QFont font = graphLabelFont();
    const QFontMetrics fm(font);
    const QRect frame(50, 20, c.width + 4, 104);
    const std::vector<AxisLabel> labels = placeTimeLabels(core.view, c.left, frame, fm);
    ASSERT_EQ(labels.size(), 2 * c.times.size());
    for (size_t k = 0; k < c.times.size(); ++k) {
      const AxisLabel& date = labels[2 * k];
      const AxisLabel& time = labels[2 * k + 1];
      EXPECT_EQ(date.text, graphDateText(c.times[k]));
      EXPECT_EQ(time.text, graphTimeText(c.times[k]));
      EXPECT_EQ(date.top, 20 + 104 + 3);
      EXPECT_EQ(time.top, 20 + 104 + fm.height() + 3);
      const int x = core.view.fTimeAxis(c.times[k]);
      const double dateCentre = date.left + fm.horizontalAdvance(date.text.left(6)) / 2.0;
      const double timeCentre = time.left + fm.horizontalAdvance(time.text.left(6)) / 2.0;
      EXPECT_LE(std::abs(dateCentre - (50 + x)), 1.0);
      EXPECT_LE(std::abs(timeCentre - (50 + x)), 1.0);
    }
  }
  // The hourly grid's first line is 12.8 pixels right of the left edge.
  GraphStartDate = at134712;
  view(700, 100, 1.0f / 60.0f, 1.0f, 0, 0.0f);
  EXPECT_EQ(core.view.fTimeAxis(768), 13);
}

TEST_F(AxisLabels, ValueLabelsStandAtTheGridLinesAndNoLowerThanTheFrame) {
  struct Case {
    const char* name;
    float yScale;
    float bottom;
    std::vector<const char*> texts;
  };
  const Case cases[] = {
      {"step 100", 1.0f, 0.0f, {"0", "100"}},
      {"step 0.2 across zero", 300.0f, -0.3f, {"-0.2", "0"}},
      {"step 0.001", 60000.0f, 1.0f, {"1", "1.001"}},
      {"step 50000", 0.00125f, 100000.0f, {"100000", "150000"}},
  };
  const QFontMetrics fm(graphLabelFont(1));
  const QRect frame(50, 20, 204, 104);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view(200, 100, 1.0f, c.yScale, 0, c.bottom);
    const std::vector<AxisLabel> labels = placeValueLabels(core.view, frame, fm);
    ASSERT_EQ(labels.size(), c.texts.size());
    const std::vector<float> values = labelValues(core.view);
    for (size_t k = 0; k < labels.size(); ++k) {
      EXPECT_EQ(labels[k].text, QString::fromLatin1(c.texts[k]));
      // Right-aligned 3 pixels left of the frame; 3 pixels above its line,
      // held at 15 pixels above the frame's bottom.
      EXPECT_EQ(labels[k].left + fm.horizontalAdvance(labels[k].text) + 3, 50);
      const int top = 20 + core.view.fYAxis(values[k]) - 3;
      EXPECT_EQ(labels[k].top, std::min(top, 20 + 104 - 15));
    }
  }
  // The bottom line (value 0 at row 99) is held up.
  view(200, 100, 1.0f, 1.0f, 0, 0.0f);
  EXPECT_EQ(placeValueLabels(core.view, frame, fm).front().top, 20 + 104 - 15);
}

TEST_F(AxisLabels, DegenerateScalesGiveNoLabelsInsteadOfEndlessOnes) {
  view(200, 100, 1e-30f, 1e-30f, 0, -1e30f);
  EXPECT_TRUE(labelTimes(core.view, std::numeric_limits<int32_t>::max() - 10).size() <= 202);
  EXPECT_TRUE(labelValues(core.view).size() <= 102);
  view(200, 100, 1e30f, 1e30f, std::numeric_limits<int32_t>::min() + 10, 3e38f);
  EXPECT_TRUE(labelTimes(core.view, core.view.IndexTime).size() <= 202);
  EXPECT_TRUE(labelValues(core.view).size() <= 102);
}

// A printer whose text is 1 pixel wide per character and point.
class SizedPrinter : public GraphPrintSurface {
 public:
  void setPen(int32_t, int, gdi::PenStyle) override {}
  int32_t penColor() const override { return 0; }
  int penWidth() const override { return 1; }
  void moveTo(int32_t, int32_t) override {}
  void lineTo(int32_t, int32_t) override {}
  void point(int32_t, int32_t, int32_t, int) override {}
  void fillBox(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
  void setFont(const QString&, int pointSize) override { size = pointSize; }
  int textHeight(const QString&) const override { return 2 * size; }
  int textWidth(const QString& t) const override { return size * static_cast<int>(t.size()); }
  void text(int32_t x, int32_t y, const QString& t, int32_t) override {
    texts.push_back({x, y, t, size});
  }
  void setClip(int32_t, int32_t, int32_t, int32_t) override {}
  void clearClip() override {}
  struct Text {
    int32_t x, y;
    QString text;
    int size;
  };
  int size = 0;
  std::vector<Text> texts;
};

TEST_F(AxisLabels, PrintedTimeLabelsShrinkAndThinWhenTheDateIsTooWide) {
  GraphStartDate = day0();
  // Hourly grid lines 60 plot pixels apart.
  view(600, 100, 1.0f / 60.0f, 1.0f, 0, 0.0f);
  const std::vector<int32_t> times = labelTimes(core.view, 0);
  ASSERT_EQ(times.size(), 10u);
  struct Case {
    const char* name;
    float printScaleX;  // one division: 60 x this printer pixels
    int dateSize, timeSize;
    size_t stride;
  };
  // " yy/mm/dd" is 9 characters: 72 pixels at 8 points, 63 at 7.
  const Case cases[] = {
      {"wide divisions", 2.0f, 8, 8, 1},
      {"date fits one size down", 1.1f, 7, 7, 1},  // 66 pixels
      {"too wide at both sizes", 1.0f, 7, 7, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SizedPrinter printer;
    GraphPrintLayout layout;
    layout.PrintScaleX = c.printScaleX;
    layout.PrintScaleY = 1.0f;
    printAxisLabels(core, printer, layout);
    std::vector<SizedPrinter::Text> dates;
    std::vector<SizedPrinter::Text> clock;
    for (const auto& t : printer.texts) {
      if (t.text.contains(QLatin1Char('/'))) dates.push_back(t);
      if (t.text.contains(QLatin1Char(':'))) clock.push_back(t);
    }
    ASSERT_EQ(dates.size(), (times.size() + c.stride - 1) / c.stride);
    ASSERT_EQ(clock.size(), dates.size());
    for (size_t k = 0; k < dates.size(); ++k) {
      EXPECT_EQ(clock[k].text, graphTimeText(times[k * c.stride]));
      EXPECT_EQ(dates[k].size, c.dateSize);
      EXPECT_EQ(clock[k].size, c.timeSize);
      // Under the plot: the date half a line down, the time one line lower.
      EXPECT_EQ(dates[k].y, 38 + 100 + c.dateSize);
      EXPECT_EQ(clock[k].y, 38 + 100 + 3 * c.timeSize);
    }
  }
}

// The copies are read back from the clipboard: the offscreen platform keeps
// it inside the test program.
class ClipboardImage : public AxisLabels {
 protected:
  void TearDown() override {
    QGuiApplication::clipboard()->clear();
    AxisLabels::TearDown();
  }
  QImage copyAndReadBack() {
    copyGraphToClipboard(core);
    return QGuiApplication::clipboard()->image();
  }
  // A plot with the given channels shown, drawn once.
  void drawWith(int w, int h, std::initializer_list<int> shown) {
    for (int ch : shown) putRegular(ch, day0(), 300, 1, [ch](int i) { return 10.0f + ch + i % 5; });
    prepare(core, w, h, shown);
    core.setPlotSize(w, h, w + 4, h + 4);
    core.view.GridOn = -1;
    core.view.YPosition = 0.0f;
    core.gamenRefreshJob();
  }
};

TEST_F(ClipboardImage, FramedPlotWithLegendAndLabelsOnWhite) {
  drawWith(210, 120, {0, 1, 2, 3, 4, 5, 6, 7, 8});
  const QImage copied = copyAndReadBack();
  ASSERT_EQ(copied.size(), QSize(290, 180));

  // The black frame at (45, 20), one plot wide and high, white outside it.
  for (QPoint p : {QPoint(45, 20), QPoint(254, 20), QPoint(45, 139), QPoint(254, 139),
                   QPoint(150, 20), QPoint(45, 80)})
    EXPECT_TRUE(graphtest::isColor(copied, p.x(), p.y(), gdi::Black)) << p.x() << "," << p.y();
  EXPECT_TRUE(graphtest::isColor(copied, 44, 80, gdi::White));
  EXPECT_TRUE(graphtest::isColor(copied, 255, 80, gdi::White));
  EXPECT_TRUE(graphtest::isColor(copied, 150, 19, gdi::White));

  // Legend: four entries per row (plot width 210), so the ninth channel's
  // square starts the third row at (5, 41) inside the plot.
  const auto square = [&](QPoint at) { return copied.pixel(45 + at.x() + 3, 20 + at.y() + 3); };
  EXPECT_EQ(square({5, 5}) & 0xFFFFFFu, rgbFromLong(core.traces[0].Color) & 0xFFFFFFu);
  EXPECT_EQ(square({155, 5}) & 0xFFFFFFu, rgbFromLong(core.traces[3].Color) & 0xFFFFFFu);
  EXPECT_EQ(square({5, 23}) & 0xFFFFFFu, rgbFromLong(core.traces[4].Color) & 0xFFFFFFu);
  EXPECT_EQ(square({5, 41}) & 0xFFFFFFu, rgbFromLong(core.traces[8].Color) & 0xFFFFFFu);
  EXPECT_EQ(graphtest::countColor(copied, rgbFromLong(core.traces[8].Color),
                                  QRect(45 + 5, 20 + 41, 7, 7)),
            49);
  // "CH 9" beside it.
  EXPECT_GT(graphtest::countColor(copied, gdi::Black, QRect(45 + 14, 20 + 41 - 2, 30, 16)), 5);

  // Value labels left of the frame, date and time labels under it.
  EXPECT_GT(graphtest::countColor(copied, gdi::Black, QRect(0, 0, 43, 180)), 10);
  EXPECT_GT(graphtest::countColor(copied, gdi::Black, QRect(0, 141, 290, 39)), 10);
  // Nothing right of the plot but white.
  EXPECT_EQ(graphtest::countColor(copied, gdi::White, QRect(256, 0, 34, 141)), 34 * 141);
}

TEST_F(ClipboardImage, NoChannelShownGivesTheFramedGridWithoutLegend) {
  drawWith(300, 150, {});
  const QImage copied = copyAndReadBack();
  ASSERT_EQ(copied.size(), QSize(380, 210));
  // Inside the frame: exactly the plot as the clipboard drawing makes it.
  QImage plot = gdi::makeSurface(300, 150);
  core.drawDataClip(plot);
  int differing = 0;
  for (int y = 1; y < 149; ++y)
    for (int x = 1; x < 299; ++x) differing += copied.pixel(45 + x, 20 + y) != plot.pixel(x, y);
  EXPECT_EQ(differing, 0);
  EXPECT_GT(graphtest::countColor(plot, GridColor), 100);
}

// Value labels wider than the 40 pixels left of their gap move the framed
// plot right, as far as the widest needs, and widen the image as much; every
// label stands whole in the image, a minus sign included.
TEST_F(ClipboardImage, WideValueLabelsStandWholeInTheImage) {
  struct Case {
    const char* name;
    float yScale;       // pixels per unit
    float bottom;       // the value at the plot's bottom edge
    const char* shown;  // one of the labels
    bool moves;         // ten characters need more than 40 pixels in any font
  };
  const Case cases[] = {
      {"+-100,000,000", 1.25e-6f, -1.2e8f, "-100000000", true},
      {"seven digits and a sign", 60.0f, -9999999.0f, "-9999998", false},
      {"one decimal", 600.0f, -99999.9f, "-99999.8", false},
      {"four decimals", 6.0e5f, -0.001f, "-0.0009", false},
      {"small values", 1.2f, -125.0f, "-100", false},
  };
  QFont font = graphLabelFont();
  font.setStyleStrategy(QFont::NoAntialias);
  for (const Case& c : cases) {
    drawWith(210, 300, {0});
    core.view.YScale = c.yScale;
    core.view.YPosition = c.bottom;
    core.gamenRefreshJob();
    const QImage copied = copyAndReadBack();
    // The frame's left line: the one column black from the plot's top to
    // its bottom.
    int plotLeft = 0;
    while (plotLeft < copied.width() &&
           graphtest::countColor(copied, gdi::Black, QRect(plotLeft, 20, 1, 300)) < 300)
      ++plotLeft;
    ASSERT_LT(plotLeft, copied.width()) << c.name;
    EXPECT_GE(plotLeft, 45) << c.name;
    if (c.moves) {
      EXPECT_GT(plotLeft, 45) << c.name;
    }
    EXPECT_EQ(copied.size(), QSize(290 + plotLeft - 45, 360)) << c.name;
    EXPECT_TRUE(graphtest::isColor(copied, plotLeft + 209, 20, gdi::Black)) << c.name;

    const QRect frame(plotLeft - 2, 18, 214, 304);
    const std::vector<AxisLabel> labels =
        placeValueLabels(core.view, frame, QFontMetrics(font, &copied));
    bool found = false;
    int leftmost = plotLeft;
    for (const AxisLabel& l : labels) {
      found = found || l.text == QLatin1String(c.shown);
      leftmost = std::min(leftmost, l.left);
      const QRect ink = graphtest::textInk(l.text, font, copied).translated(l.left, l.top);
      EXPECT_EQ(graphtest::inkBox(copied, QRect(0, ink.top(), plotLeft - 1, ink.height())), ink)
          << c.name << ": " << l.text.toStdString();
      EXPECT_GE(ink.left(), 0) << c.name << ": " << l.text.toStdString();
    }
    EXPECT_TRUE(found) << c.name;
    // Moved only as far as the widest label needs.
    if (plotLeft > 45) {
      EXPECT_EQ(leftmost, 0) << c.name;
    }
  }
  // Labels of a few digits leave the plot where it always stood.
  EXPECT_EQ(copyAndReadBack().width(), 290);
}

TEST_F(ClipboardImage, TheImageReplacesWhatTheClipboardHeld) {
  drawWith(200, 100, {2});
  QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
  const QImage back = copyAndReadBack();
  EXPECT_EQ(back.size(), QSize(280, 160));
}

}  // namespace
