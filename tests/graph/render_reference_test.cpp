// The plot's drawing against a plain reference: a straightforward renderer
// kept here (one date conversion per sample and draw, one division per line
// pixel, one pixel write at a time) that the optimised drawing must match
// pixel for pixel, in lines of every direction and pen, in traces of every
// mode and view, and after the data or the view changed between drawings.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "app/graph/ClassGraph.h"
#include "app/graph/GdiSurface.h"
#include "app/graph/PixelMath.h"
#include "app/shell/ChData.h"
#include "app/shell/SampleValues.h"
#include "tests/graph/GraphTestSupport.h"

namespace {

using graphmath::toInteger;
using graphmath::toLong;
using graphtest::day0;
using graphtest::GraphFixture;
using graphtest::putChannel;
using graphtest::putRegular;

// ---- The reference renderer (test code only) ----

int64_t floorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

struct RefDc {
  QImage* img;
  QRgb color = gdi::Black;
  bool dotted = false;
  int64_t cx = 0;
  int64_t cy = 0;

  void setPixel(int64_t x, int64_t y, QRgb c) {
    if (x < 0 || y < 0 || x >= img->width() || y >= img->height()) return;
    img->setPixel(static_cast<int>(x), static_cast<int>(y), c | 0xFF000000u);
  }
  void moveTo(int32_t x, int32_t y) {
    cx = x;
    cy = y;
  }
  void lineTo(int32_t x, int32_t y) {
    line(cx, cy, x, y);
    cx = x;
    cy = y;
  }
  void dot(int32_t x, int32_t y, int width, QRgb c) {
    if (width <= 1) return setPixel(x, y, c);
    const int r = width / 2;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (4 * (dx * dx + dy * dy) <= width * width) setPixel(x + dx, y + dy, c);
  }
  // Pixel k of a line: the major coordinate moves by k, the minor one by
  // floor((2 k minor + major) / (2 major)); the end point is left out and a
  // dotted pen sets 3 pixels and skips 3. Pixels off the picture are skipped
  // one by one.
  void line(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    const int64_t dx = x1 - x0;
    const int64_t dy = y1 - y0;
    const int64_t adx = std::abs(dx);
    const int64_t ady = std::abs(dy);
    if (adx == 0 && ady == 0) return;
    const bool xMajor = adx >= ady;
    const int64_t major = xMajor ? adx : ady;
    const int64_t minor = xMajor ? ady : adx;
    const int64_t sa = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
    // Long lines only matter where they cross the picture: walk the part of
    // the major axis that can be on it.
    const int64_t a0 = xMajor ? x0 : y0;
    const int64_t aLimit = xMajor ? img->width() : img->height();
    const int64_t kLo = std::max<int64_t>(0, sa > 0 ? -a0 : a0 - (aLimit - 1));
    const int64_t kHi = std::min<int64_t>(major - 1, sa > 0 ? aLimit - 1 - a0 : a0);
    for (int64_t k = kLo; k <= kHi; ++k) {
      if (dotted && k % 6 >= 3) continue;
      const int64_t m = minor == 0 ? 0 : floorDiv(2 * k * minor + major, 2 * major);
      const int64_t a = a0 + sa * k;
      const int64_t b = (xMajor ? y0 : x0) + sb * m;
      setPixel(xMajor ? a : b, xMajor ? b : a, color);
    }
  }
};

float clampCoord(float v) { return v < -3000.0f ? -3000.0f : (v > 3000.0f ? 3000.0f : v); }

// A channel's trace as the plot shows it: every sample's seconds converted
// from its date, same-column runs merged into one vertical line, bars of the
// channel's width, dots where samples lie 20 pixels apart, coordinates
// clamped to +-3000. The screen's drawing starts a pixel's worth of seconds
// before the stripe (stepBack), the clipboard's at the stripe.
void referenceTrace(QImage& img, ClassGraph& g, const GraphView& view, int16_t barChannelCount,
                    int32_t StartTime, int32_t StopTime, int32_t index, bool stepBack = true) {
  ClassData* d = ChData[static_cast<size_t>(g.ChNo())].get();
  if (!d) return;
  RefDc dc{&img};
  dc.color = rgbFromLong(g.Color) | 0xFF000000u;
  const float YPosition = view.YPosition;
  const float TimeScale = view.TimeScale;
  const float YScale = view.YScale;
  const float shF = static_cast<float>(toInteger(view.ScaleHeight));
  const float gamenHeight = static_cast<float>(view.gamenHeight);
  const bool bar = g.GraphMode == GraphModeBar;
  float yTop = shF - (d->MeasureMax - YPosition) * YScale - 1.0f;
  const float yBottom = shF - (d->MeasureMin - YPosition) * YScale - 1.0f;
  if (bar) yTop = 0.0f;
  if ((yTop > gamenHeight && yBottom > gamenHeight) || (yTop < 0.0f && yBottom < 0.0f)) return;
  const int32_t back =
      stepBack ? std::max<int32_t>(toLong(1.0 / static_cast<double>(TimeScale)), 1) : 0;
  const int16_t k = g.findDataNo(static_cast<int32_t>(std::max<int64_t>(
      static_cast<int64_t>(StartTime) - back, std::numeric_limits<int32_t>::min())));
  if (k == -1) return;
  const int last = g.LastDataNo();
  const int i0 = std::clamp(k - 1, 0, last);
  int iEnd = i0;
  while (iEnd < last && d->getDataXGraph(iEnd) <= StopTime) ++iEnd;
  const auto xOf = [&](int i) {
    return static_cast<float>(static_cast<double>(TimeScale) *
                              (static_cast<double>(d->getDataXGraph(i)) - index));
  };
  const auto yOf = [&](int i) { return shF - (d->getDataY(i) - YPosition) * YScale - 1.0f; };
  const auto moveTo = [&](float x, float y) { dc.moveTo(toLong(x), toLong(y)); };
  const auto lineTo = [&](float x, float y) { dc.lineTo(toLong(x), toLong(y)); };
  const auto dotAt = [&](float x, float y) { dc.dot(toLong(x), toLong(y - 1.0f), 5, dc.color); };

  float x0 = xOf(i0);
  float y0 = yOf(i0);
  float x1 = i0 + 1 <= last ? xOf(i0 + 1) : x0;
  const int32_t w = std::clamp<int32_t>(
      toLong((static_cast<double>(x1) - x0 - 10.0) / std::max<int16_t>(barChannelCount, 1)), 1,
      2000);
  x0 = clampCoord(x0);
  x1 = clampCoord(x1);
  y0 = clampCoord(y0);
  moveTo(x0, y0);
  if (!bar && x1 - x0 >= 20.0f) dotAt(x0, y0);
  int32_t minY = 99999;
  int32_t maxY = -99999;
  float prevY = 0.0f;
  float y1 = 0.0f;
  const float zeroY = shF + YPosition * YScale - 1.0f;
  for (int i = bar ? i0 : i0 + 1; i <= iEnd; ++i) {
    if (bar) {
      x0 = x1 = xOf(i) + static_cast<float>(g.BouNo) * static_cast<float>(w);
      y0 = zeroY;
      y1 = yOf(i);
      if (y1 == y0) y1 = y0 - 1.0f;
    } else {
      x0 = xOf(i - 1);
      y0 = yOf(i - 1);
      x1 = xOf(i);
      y1 = yOf(i);
    }
    x0 = clampCoord(x0);
    x1 = clampCoord(x1);
    y0 = clampCoord(y0);
    y1 = clampCoord(y1);
    if (!bar && x0 == x1 && i != iEnd) {
      for (float y : {y0, y1}) {
        if (y < static_cast<float>(minY)) minY = toLong(y);
        if (y > static_cast<float>(maxY)) maxY = toLong(y);
      }
      continue;
    }
    const bool hidden = x1 < static_cast<float>(view.gamenLeft) ||
                        x0 > static_cast<float>(view.gamenRight) ||
                        (prevY < 0.0f && y0 < 0.0f && y1 < 0.0f) ||
                        (prevY > gamenHeight && y0 > gamenHeight && y1 > gamenHeight);
    if (!hidden) {
      if (bar) {
        for (int32_t j = 0; j < w; ++j) {
          moveTo(x0 + static_cast<float>(j), y0);
          lineTo(x1 + static_cast<float>(j), y1);
        }
      } else {
        if (minY != 99999 && maxY != -99999) {
          dc.moveTo(toLong(x0), minY);
          dc.lineTo(toLong(x0), maxY + 1);
          moveTo(x0, y0);
        }
        lineTo(x1, y1);
        if (x1 - x0 >= 20.0f) dotAt(x1, y1);
      }
    } else {
      moveTo(x1, y1);
    }
    prevY = bar ? 0.0f : y1;
    minY = 99999;
    maxY = -99999;
  }
}

// The first pixel where two pictures differ, for the failure message.
::testing::AssertionResult samePicture(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << "): " << std::hex
                                             << a.pixel(x, y) << " vs " << b.pixel(x, y);
  return ::testing::AssertionSuccess();
}

// ---- Lines ----

TEST(GraphLines, EveryDirectionPenAndClipMatchesReference) {
  std::mt19937 rng(7);
  const auto coord = [&](int span) {
    return static_cast<int32_t>(std::uniform_int_distribution<int>(-span, span)(rng));
  };
  for (int n = 0; n < 4000; ++n) {
    // Mostly near the picture, some far off it, some of one or two pixels.
    const int span = n % 10 == 0 ? 40000 : (n % 10 == 1 ? 3 : 120);
    const int32_t x0 = coord(span) + 50;
    const int32_t y0 = coord(span) + 30;
    const int32_t x1 = n % 10 == 1 ? x0 + coord(2) : coord(span) + 50;
    const int32_t y1 = n % 10 == 1 ? y0 + coord(2) : coord(span) + 30;
    const bool dotted = n % 3 == 0;
    QImage fast = gdi::makeSurface(101, 61);
    QImage ref = fast.copy();
    gdi::Dc dc(&fast);
    dc.setPen(0xFF123456u, dotted ? gdi::PenStyle::Dot : gdi::PenStyle::Solid);
    dc.moveTo(x0, y0);
    dc.lineTo(x1, y1);
    // The next segment continues from the end point.
    dc.lineTo(x0, y1);
    RefDc r{&ref, 0xFF123456u, dotted};
    r.moveTo(x0, y0);
    r.lineTo(x1, y1);
    r.lineTo(x0, y1);
    ASSERT_TRUE(samePicture(fast, ref)) << x0 << "," << y0 << " -> " << x1 << "," << y1;
  }
}

TEST(GraphLines, PictureSharedDuringDrawingIsNotWrittenThrough) {
  // A copy taken between two lines of one context keeps what it saw.
  QImage plot = gdi::makeSurface(40, 20);
  gdi::Dc dc(&plot);
  dc.moveTo(0, 5);
  dc.lineTo(40, 5);
  const QImage kept = plot;
  dc.moveTo(0, 10);
  dc.lineTo(40, 10);
  EXPECT_TRUE(graphtest::isColor(kept, 20, 5, gdi::Black));
  EXPECT_TRUE(graphtest::isColor(kept, 20, 10, gdi::White));
  EXPECT_TRUE(graphtest::isColor(plot, 20, 10, gdi::Black));
}

// ---- Traces ----

struct Scene {
  const char* name;
  int kind;  // 0 smooth, 1 noisy, 2 sparse, 3 with a gap, 4 starts later, 5 tall, 6 at the edges,
             // 7 uneven time stamps, 8 ten minutes apart, 9 every 256 seconds
  int16_t mode;     // GraphModeLine or GraphModeBar
  float timeScale;  // pixels per second
  float yScale;     // pixels per unit
  float yPosition;  // value at the bottom edge
  int32_t index;    // seconds at the left edge
  int32_t t0, t1;   // the stripe; t1 < t0 means the whole plot
};

void putScene(int kind) {
  const double start = day0();
  GraphStartDate = start;
  uint32_t noise = 99;
  const auto rnd = [&] {
    noise = noise * 1103515245u + 12345u;
    return static_cast<float>((noise >> 16) % 1000) / 1000.0f;
  };
  switch (kind) {
    case 0:
      putRegular(0, start, 3000, 2, [](int i) { return 50.0f + 30.0f * std::sin(i / 90.0f); });
      break;
    case 1:
      putRegular(0, start, 3000, 1, [&](int) { return 10.0f + 80.0f * rnd(); });
      break;
    case 2:
      putRegular(0, start, 40, 37, [&](int i) { return 20.0f + 2.0f * i + 10.0f * rnd(); });
      break;
    case 3: {
      std::vector<int32_t> s;
      std::vector<float> v;
      for (int i = 0; i < 400; ++i) {
        s.push_back(i < 200 ? i * 3 : 2000 + i * 3);
        v.push_back(i % 50 == 7 ? OverValue : 40.0f + 20.0f * rnd());
      }
      putChannel(0, start, s, v);
      break;
    }
    case 4:
      putRegular(0, start + 250.0 / 86400.0, 500, 4, [&](int i) { return 30.0f + (i % 17); });
      break;
    case 7: {
      // Noise whose time stamps repeat, step back now and then and jump
      // ahead, with samples that are not numbers: columns that end on a
      // sample with the previous one's second, or an earlier one.
      std::vector<int32_t> s;
      std::vector<float> v;
      int32_t t = 0;
      for (int i = 0; i < 3000; ++i) {
        const int step = i % 97 == 50 ? -7 : (i % 13 == 0 ? 0 : (i % 331 == 0 ? 90 : 1));
        t += step;
        s.push_back(t);
        v.push_back(i % 211 == 9 ? std::numeric_limits<float>::quiet_NaN() : 10.0f + 80.0f * rnd());
      }
      putChannel(0, start, s, v);
      break;
    }
    case 8: {
      // Many samples per column at under 1/1024 pixel per second, where
      // neighbouring seconds may share one x; every fifth sample repeats
      // the second before it.
      std::vector<int32_t> s;
      std::vector<float> v;
      for (int i = 0; i < 3000; ++i) {
        s.push_back((i - i / 5) * 600);
        v.push_back(10.0f + 80.0f * rnd());
      }
      putChannel(0, start, s, v);
      break;
    }
    case 9:
      // Noise every 256 seconds: at 1/2048 or 1/1024 pixel per second every
      // fourth or second sample lies exactly on the edge between two pixel
      // columns, which halves to even give to the even one.
      putRegular(0, start, 1920, 256, [&](int) { return 10.0f + 80.0f * rnd(); });
      break;
    case 6:
      // Noise about the top edge, then about the bottom edge: runs of
      // samples just off the plot between samples on it.
      putRegular(0, start, 3000, 1,
                 [&](int i) { return i < 1500 ? 116.5f + 6.0f * rnd() : -2.5f + 6.0f * rnd(); });
      break;
    default:
      // Values far above and below the plot: clamping and saturation.
      putRegular(0, start, 600, 5,
                 [](int i) { return i % 3 == 0 ? 1.0e6f : (i % 3 == 1 ? -3.0e5f + i : 50.0f); });
      break;
  }
  // A second bar channel beside the first.
  putRegular(1, start, 300, 20, [](int i) { return 15.0f + (i % 9) * 4.0f; });
}

class GraphRender : public GraphFixture {
 protected:
  // Draws channels 0 and 1 of the current slots with both renderers; true
  // when the picture shows anything.
  bool compare(const Scene& s, ClassGraph* keep = nullptr) {
    GraphView v;
    v.ScaleWidth = 240;
    v.ScaleHeight = 120;
    v.TimeScale = s.timeScale;
    v.YScale = s.yScale;
    v.YPosition = s.yPosition;
    v.IndexTime = s.index;
    v.setGamenSize();
    const int32_t t0 = s.t1 < s.t0 ? s.index : s.t0;
    const int32_t t1 = s.t1 < s.t0 ? toLong(std::floor(239.0 / s.timeScale) + s.index + 1.0) : s.t1;
    QImage fast = gdi::makeSurface(240, 120);
    QImage ref = fast.copy();
    // The clipboard's picture goes through the screen's drawing without
    // keeping its calls.
    QImage clip = fast.copy();
    QImage clipRef = fast.copy();
    for (int ch = 0; ch < 2; ++ch) {
      ClassGraph local;
      ClassGraph& g = keep && ch == 0 ? *keep : local;
      g.setChNo(ch);
      g.Color = getDefaultColor(ch + 2);
      g.GraphMode = s.mode;
      g.BouNo = static_cast<int16_t>(ch);
      gdi::Dc dc(&fast);
      g.drawData(dc, v, 2, t0, t1, s.index);
      referenceTrace(ref, g, v, 2, t0, t1, s.index);
      if (!keep) {
        gdi::Dc clipDc(&clip);
        g.drawDataClip(clipDc, v, 2, t0, t1, s.index);
        referenceTrace(clipRef, g, v, 2, t0, t1, s.index, false);
      }
    }
    EXPECT_TRUE(samePicture(fast, ref)) << s.name;
    EXPECT_TRUE(samePicture(clip, clipRef)) << s.name << ", clipboard";
    return graphtest::countColor(ref, gdi::White) < 240 * 120;
  }
};

const Scene kScenes[] = {
    {"smooth line, all", 0, GraphModeLine, 0.04f, 1.0f, 0.0f, 0, 0, -1},
    {"smooth line, zoomed", 0, GraphModeLine, 0.7f, 3.0f, 20.0f, 900, 0, -1},
    {"smooth bars", 0, GraphModeBar, 0.5f, 1.0f, 0.0f, 100, 0, -1},
    {"noisy line, dense", 1, GraphModeLine, 0.08f, 1.1f, 0.0f, 0, 0, -1},
    {"noisy line, stripe", 1, GraphModeLine, 0.08f, 1.1f, 0.0f, 300, 1500, 2100},
    {"noisy bars", 1, GraphModeBar, 0.3f, 1.0f, 0.0f, 500, 0, -1},
    // Many samples per pixel column at a scale whose columns rarely share an
    // exact x, at one where they do (1/8), off the top and bottom, and
    // zoomed in so that neighbours lie one column and many rows apart.
    {"noisy line, 27 per column", 1, GraphModeLine, 0.037f, 1.3f, 5.0f, 17, 0, -1},
    {"noisy line, exact columns", 1, GraphModeLine, 0.125f, 1.1f, 0.0f, 40, 0, -1},
    {"noisy line, off top and bottom", 1, GraphModeLine, 0.09f, 3.0f, 40.0f, 0, 0, -1},
    {"noisy line, zoomed", 1, GraphModeLine, 0.9f, 1.4f, 0.0f, 1200, 0, -1},
    {"noisy line, zoomed stripe", 1, GraphModeLine, 1.3f, 1.2f, 0.0f, 1000, 1100, 1130},
    {"smooth line, dense stripe", 0, GraphModeLine, 0.013f, 1.0f, 0.0f, 0, 2000, 4000},
    {"noisy about the edges", 6, GraphModeLine, 0.07f, 1.0f, 0.0f, 0, 0, -1},
    {"noisy about the edges, zoomed", 6, GraphModeLine, 0.3f, 1.0f, 0.0f, 1300, 0, -1},
    {"sparse with dots", 2, GraphModeLine, 0.25f, 1.5f, 10.0f, 0, 0, -1},
    {"sparse, scrolled", 2, GraphModeLine, 0.25f, 1.5f, 10.0f, 333, 0, -1},
    {"sparse bars, wide", 2, GraphModeBar, 1.5f, 1.0f, 0.0f, 200, 0, -1},
    {"gap and over values", 3, GraphModeLine, 0.09f, 1.0f, 0.0f, 0, 0, -1},
    {"gap, zoomed in", 3, GraphModeLine, 2.0f, 2.0f, 30.0f, 560, 0, -1},
    {"starts after the origin", 4, GraphModeLine, 0.2f, 2.0f, 20.0f, 0, 0, -1},
    {"starts after, bars", 4, GraphModeBar, 0.2f, 2.0f, 20.0f, 0, 0, -1},
    {"clamped at the edge", 5, GraphModeLine, 0.1f, 1.0f, 0.0f, 0, 0, -1},
    {"clamped, huge zoom", 5, GraphModeLine, 1000.0f, 1.0f, 0.0f, 1000, 0, -1},
    {"left of all data", 0, GraphModeLine, 1.0f, 1.0f, 0.0f, -200, 0, -1},
    {"right of all data", 0, GraphModeLine, 1.0f, 1.0f, 0.0f, 7000, 0, -1},
    {"uneven stamps, dense", 7, GraphModeLine, 0.07f, 1.1f, 0.0f, 0, 0, -1},
    {"uneven stamps, stripe", 7, GraphModeLine, 0.2f, 1.1f, 0.0f, 300, 900, 1400},
    {"ten minutes apart, 1/10000", 8, GraphModeLine, 0.0001f, 1.1f, 0.0f, 0, 0, -1},
    {"ten minutes apart, exact 1/8192", 8, GraphModeLine, 0.0001220703125f, 1.1f, 0.0f, 0, 0, -1},
    {"on column edges, 1/2048", 9, GraphModeLine, 1.0f / 2048.0f, 1.1f, 0.0f, 0, 0, -1},
    {"on column edges, 1/1024", 9, GraphModeLine, 1.0f / 1024.0f, 1.1f, 0.0f, 0, 0, -1},
};

TEST_F(GraphRender, ScenesMatchReference) {
  for (const Scene& s : kScenes) {
    putScene(s.kind);
    // Every scene but the one right of all data puts a trace on the plot.
    EXPECT_EQ(compare(s), s.index < 7000) << s.name;
  }
}

TEST_F(GraphRender, DrawingAfterChangesMatchesFreshReference) {
  // One trace object draws a series of views and data sets in turn, as the
  // window's traces do; every picture equals a fresh reference drawing.
  ClassGraph kept;
  for (const Scene& s : kScenes) {
    putScene(s.kind);
    compare(s, &kept);
    compare(s, &kept);  // the same again, from whatever the first drawing kept
  }
  // Data changed in place, the origin moved, samples appended.
  putScene(0);
  compare(kScenes[0], &kept);
  ChData[0]->setDataY(10, 400.0f);
  ChData[0]->setDataDate(20, ChData[0]->getDataDate0(21));
  compare(kScenes[0], &kept);
  GraphStartDate = day0() - 500.0 / 86400.0;
  compare(kScenes[0], &kept);
  GraphStartDate = day0();
  ChData[0]->setDataY(2999, 99.0f);
  ChData[0]->DataNum = 2000;
  ChData[0]->setTimeData();
  compare(kScenes[0], &kept);
  ChData[0]->DataNum = 3000;
  ChData[0]->setTimeData();
  compare(kScenes[0], &kept);
}

// A stripe whose end falls inside a pixel column crowded with samples draws
// that column up to the first sample after its end (that sample's own pixel
// left out), and every column before it as a drawing of the whole plot does.
// Ends at every second over a few columns put the last drawn sample at each
// place of its column's run: a new top, a new bottom, inside the span.
TEST_F(GraphRender, StripesEndingInsideCrowdedColumnsMatchReferenceAndWholeDrawing) {
  struct Density {
    int kind;  // noisy (8 per column), or smooth (13.5 per column)
    float timeScale;
    int32_t index;
    int32_t from[2];  // where the ends start (the smooth trace rises, then falls)
  };
  for (const Density dn :
       {Density{1, 0.125f, 40, {1000, 1400}}, Density{0, 0.037f, 17, {3243, 3808}}}) {
    putScene(dn.kind);
    GraphView v;
    v.ScaleWidth = 240;
    v.ScaleHeight = 120;
    v.TimeScale = dn.timeScale;
    v.YScale = 1.1f;
    v.IndexTime = dn.index;
    v.setGamenSize();
    const auto draw = [&](int32_t t1, bool reference) {
      QImage img = gdi::makeSurface(240, 120);
      ClassGraph g;
      g.setChNo(0);
      g.Color = getDefaultColor(2);
      if (reference) {
        referenceTrace(img, g, v, 1, dn.index, t1, dn.index);
      } else {
        gdi::Dc dc(&img);
        g.drawData(dc, v, 1, dn.index, t1, dn.index);
      }
      return img;
    };
    const QImage whole = draw(toLong(std::floor(239.0 / dn.timeScale) + dn.index + 1.0), false);
    const int32_t perColumn = toLong(std::ceil(1.0 / dn.timeScale));
    int ends = 0;
    int partEndColumns = 0;
    for (const int32_t from : dn.from) {
      for (int32_t end = from; end < from + 2 * perColumn; ++end, ++ends) {
        SCOPED_TRACE(::testing::Message() << dn.timeScale << " px/s, stripe to " << end);
        const QImage stripe = draw(end, false);
        EXPECT_TRUE(samePicture(stripe, draw(end, true)));
        const int column = toLong(dn.timeScale * static_cast<float>(end - dn.index));
        EXPECT_TRUE(samePicture(stripe.copy(0, 0, column, 120), whole.copy(0, 0, column, 120)));
        if (!samePicture(stripe.copy(column, 0, 1, 120), whole.copy(column, 0, 1, 120)))
          ++partEndColumns;
      }
    }
    // Most ends leave part of their column's run undrawn.
    EXPECT_GT(2 * partEndColumns, ends) << dn.timeScale;
  }
}

TEST_F(GraphRender, RepeatedDrawingTakesTheNewColourAndLeavesTheSameChannelState) {
  putScene(0);
  GraphView v;
  v.ScaleWidth = 240;
  v.ScaleHeight = 120;
  v.TimeScale = 0.04f;
  v.YScale = 1.0f;
  v.setGamenSize();
  const int32_t t1 = toLong(std::floor(239.0 / v.TimeScale) + 1.0);
  // The last samples lie beyond what graph seconds can count (they count as
  // 0): the drawing leaves the channel's range flag set, every time.
  ClassData& d = *ChData[0];
  for (int i = 2980; i <= d.LastDataNo; ++i) d.setDataDate(i, day0() + 30000.0);
  const auto draw = [&](ClassGraph& g, int32_t color) {
    QImage img = gdi::makeSurface(240, 120);
    gdi::Dc dc(&img);
    g.Color = color;
    d.TimeRangeErrFlg = 0;
    g.drawData(dc, v, 1, 0, t1, 0);
    return img;
  };
  ClassGraph kept;
  const QImage red = draw(kept, 0x0000FF);
  const int16_t flag = d.TimeRangeErrFlg;
  EXPECT_EQ(flag, -1);
  const QImage blue = draw(kept, 0xFF0000);
  EXPECT_EQ(d.TimeRangeErrFlg, flag);
  ClassGraph fresh;
  EXPECT_TRUE(samePicture(blue, draw(fresh, 0xFF0000)));
  EXPECT_FALSE(samePicture(blue, red));
  EXPECT_GT(graphtest::countColor(blue, 0xFF0000FFu), 0);
}

TEST_F(GraphRender, RebuiltTimeStampsAreDrawnAnew) {
  // makeTimeData writes the time stamps in place.
  putScene(0);
  ClassGraph kept;
  compare(kScenes[0], &kept);
  ChData[0]->MeasureStartDate = day0() + 700.0 / 86400.0;
  makeTimeData(*ChData[0]);
  compare(kScenes[0], &kept);
}

}  // namespace
