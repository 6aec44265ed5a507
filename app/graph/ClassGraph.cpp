#include "app/graph/ClassGraph.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "app/graph/PixelMath.h"
#include "app/shell/ChData.h"
#include "app/shell/GraphRecordIO.h"
#include "app/shell/MainGlobals.h"
#include "platform/VectorUnit.h"

using graphmath::toInteger;
using graphmath::toLong;

namespace {

constexpr float kClamp = 3000.0f;
// The diameter of a sample's dot on the plot.
constexpr int kDotWidth = 5;

// toLong of a plot coordinate: halves to even, NaN to 0. Adding and taking
// away 1.5 * 2^52 rounds a double of magnitude below 2^51 to the nearest
// whole number, halves to even, without a library call; anything else goes
// through toLong.
inline int32_t pixelOf(float v) {
  const double d = static_cast<double>(v);
  if (!(d > -1.0e9 && d < 1.0e9)) [[unlikely]]
    return toLong(d);
  constexpr double kMagic = 6755399441055744.0;
  return static_cast<int32_t>((d + kMagic) - kMagic);
}

// pixelOf of a number within +-3000: halves to even (the rounding mode's
// nearest), in one conversion.
inline int32_t pixelOfSmall(float v) {
#if defined(__x86_64__) && defined(__GNUC__)
  return _mm_cvtss_si32(_mm_set_ss(v));
#else
  return pixelOf(v);
#endif
}

float clampCoord(float v) {
  if (v < -kClamp) return -kClamp;
  if (v > kClamp) return kClamp;
  return v;  // NaN stays and rounds to 0
}

// The first whole second of each pixel column at one time scale and left
// edge: seconds from first(col) to first(col + 1) - 1 have an x that rounds
// to col (x never falls as the seconds grow). Every trace of a drawing uses
// the same scale and edge, so each column's edge is found once, when a trace
// first needs it.
class ColumnEdges {
 public:
  // Columns -kReach .. kReach (the fast path's columns and the one after).
  static constexpr int kReach = 3000;

  // Usable at this scale: two different seconds never share an x within
  // the columns (below 2^-10 pixel per second two whole seconds can lie
  // closer than a float's step at +-3000).
  static bool usable(float timeScale) {
    return timeScale >= 1.0f / 1024.0f && timeScale <= std::numeric_limits<float>::max();
  }

  void use(float timeScale, int32_t index) {
    if (valid_ && std::bit_cast<uint32_t>(timeScale) == scaleBits_ && index == index_) return;
    valid_ = true;
    scaleBits_ = std::bit_cast<uint32_t>(timeScale);
    index_ = index;
    timeScale_ = static_cast<double>(timeScale);
    std::fill(first_.begin(), first_.end(), kUnknown);
  }

  float xOf(int64_t t) const {
    return static_cast<float>(timeScale_ * (static_cast<double>(t) - static_cast<double>(index_)));
  }

  // The first second whose x rounds to col or a later column (halves to even).
  int64_t first(int32_t col) {
    int64_t& e = first_[static_cast<size_t>(col + kReach)];
    if (e == kUnknown) [[unlikely]]
      e = findFirst(col);
    return e;
  }

 private:
  static constexpr int64_t kUnknown = std::numeric_limits<int64_t>::min();

  int64_t findFirst(int32_t col) const {
    const float left = static_cast<float>(col) - 0.5f;
    const bool even = (col & 1) == 0;
    const auto notLeft = [&](int64_t t) {
      const float x = xOf(t);
      return even ? x >= left : x > left;
    };
    constexpr auto kMin = static_cast<int64_t>(std::numeric_limits<int32_t>::min());
    constexpr auto kMax = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    // The estimate is a second or two off at most; the steps make it exact.
    const double guess = std::floor(static_cast<double>(index_) + (col - 0.5) / timeScale_);
    auto t = static_cast<int64_t>(
        std::clamp(guess, static_cast<double>(kMin), static_cast<double>(kMax)));
    while (t > kMin && notLeft(t - 1)) --t;
    while (t < kMax && !notLeft(t)) ++t;
    return t;
  }

  bool valid_ = false;
  uint32_t scaleBits_ = 0;
  int32_t index_ = 0;
  double timeScale_ = 0.0;
  std::array<int64_t, 2 * kReach + 1> first_{};
};

ColumnEdges& columnEdges() {
  thread_local std::unique_ptr<ColumnEdges> edges;
  if (!edges) edges = std::make_unique<ColumnEdges>();
  return *edges;
}

// One pending pixel column of a screen trace and the samples after it: scan()
// takes the samples that stay in the column, are not hidden and move the
// position at most within the column, as the drawing loop would one at a
// time (each only widens the column's span), and stops at the first sample
// that needs that loop: one in another column, one with the previous
// sample's x, one that is hidden or not a number, or the drawing's last one
// (the last sample, or the first after the stripe). Everything the loop
// reads stays in registers here.
struct ColumnRun {
  const int32_t* times;
  const float* values;
  int i;     // the next sample
  int last;  // the channel's last sample
  int32_t stopTime;
  int32_t col;
  double timeScale;
  double index;
  float shF;
  float yPosition;
  float yScale;
  float gamenHeight;
  float prevX;  // the last sample taken: its x, its y, its y clamped
  float prevSampleY;
  float prevY;
  int32_t cy;  // the position's row, inside lo..hi
  int32_t lo;
  int32_t hi;
  bool endLeftOut;

  float xOf(int64_t t) const {
    return static_cast<float>(timeScale * (static_cast<double>(t) - index));
  }
  // x rounds to the column, halves to even.
  bool inColumn(float x) const {
    const float left = static_cast<float>(col) - 0.5f;
    const float right = static_cast<float>(col) + 0.5f;
    return (col & 1) == 0 ? (x >= left && x <= right) : (x > left && x < right);
  }

  // Edges: the column is told by its seconds (ColumnEdges), and a sample
  // shares the previous one's x exactly when it shares its second.
  template <bool Edges>
  [[gnu::noinline]] void scan(int64_t tLo, int64_t tHi) {
    const int32_t* const ts = times;
    const float* const vs = values;
    const int end = last;
    const int64_t top = std::min<int64_t>(tHi, stopTime);
    const int32_t stop = stopTime;
    const float h0 = shF;
    const float y0 = yPosition;
    const float ys = yScale;
    const float gh = gamenHeight;
    const int start = i;
    int k = start;
    // A sample at or before this second shares the previous sample's x (or
    // comes earlier, which the loop sorts out).
    int64_t tFloor = Edges ? std::max<int64_t>(ts[k - 1], tLo - 1) : 0;
    // Kept as top - tFloor: a sample is taken when top - t lies in
    // 0 .. room - 1, one unsigned comparison.
    uint64_t room = Edges && tFloor < top ? static_cast<uint64_t>(top - tFloor) : 0;
    float xPrev = clampCoord(prevX);
    const auto yOf = [&](int n) { return h0 - (vs[n] - y0) * ys - 1.0f; };
    const bool negBefore = clampCoord(prevSampleY) < 0.0f && prevY < 0.0f;
    const bool bigBefore = clampCoord(prevSampleY) > gh && prevY > gh;
    int32_t c = cy;
    int32_t l = lo;
    int32_t h = hi;
    bool left = endLeftOut;
    // Rows on the plot need neither clamping nor the hidden test: y from +0
    // to plotBottom, whose bits order as the numbers do (negative numbers
    // and NaN have bits above).
    const uint32_t plotBottom = std::bit_cast<uint32_t>(std::min(gh, kClamp));
    for (; k < end; ++k) {
      const int32_t t = ts[k];
      float x = 0.0f;
      if constexpr (Edges) {
        if (static_cast<uint64_t>(top - t) >= room) break;
      } else {
        if (t > stop) break;
        x = xOf(t);
        if (!inColumn(x) || x == xPrev) break;
      }
      const float y = yOf(k);
      float yClamped = y;
      if (std::bit_cast<uint32_t>(y) > plotBottom) [[unlikely]] {
        yClamped = clampCoord(y);
        if (yClamped != yClamped) break;  // NaN: the loop's own rounding
        const float before = clampCoord(k == start ? prevSampleY : yOf(k - 1));
        const bool neg = k == start ? negBefore : before < 0.0f;
        const bool big = k == start ? bigBefore : before > gh;
        if ((yClamped < 0.0f && neg) || (yClamped > gh && big)) break;
      }
      const int32_t row = pixelOfSmall(yClamped);
      // A move to another row leaves that row out when it widens the span
      // (the position stays inside lo..hi); staying on the row changes
      // nothing. Without branches: rows of noisy data change unpredictably.
      const bool outside = (row < l) | (row > h);
      left = outside | (left & (row == c));
      l = std::min(l, row);
      h = std::max(h, row);
      c = row;
      if constexpr (Edges)
        room = static_cast<uint64_t>(top - t);
      else
        xPrev = x;
    }
    if (k != start) {
      prevX = Edges ? xOf(top - static_cast<int64_t>(room)) : xPrev;
      prevSampleY = yOf(k - 1);
      prevY = clampCoord(prevSampleY);
    }
    i = k;
    cy = c;
    lo = l;
    hi = h;
    endLeftOut = left;
  }
};

// The drawing calls of a screen trace, kept to draw the same trace again
// without going through the samples.
struct TraceDc {
  gdi::Dc& dc;
  std::vector<TraceOp>* record;
  gdi::Dc::Raster raster{};
  bool rasterTaken = false;

  void moveTo(int32_t x, int32_t y) {
    dc.moveTo(x, y);
    if (!record) return;
    // Only the last of several moves in a row counts.
    if (!record->empty() && record->back().kind == TraceOp::Move)
      record->back() = {TraceOp::Move, x, y};
    else
      record->push_back({TraceOp::Move, x, y});
  }
  void lineTo(int32_t x, int32_t y) {
    if (!verticalTo(x, y)) dc.lineTo(x, y);
    if (record) record->push_back({TraceOp::Line, x, y});
  }
  // The line a trace draws once per pixel column, a solid vertical one (the
  // column's span), written here as the context writes it, without its
  // general routine and its calls into the picture. False for any other
  // line, or when the picture's pixels cannot be written directly.
  bool verticalTo(int32_t x, int32_t y) {
    const int32_t cx = dc.currentX();
    const int32_t cy = dc.currentY();
    if (x != cx || dc.penStyle() != gdi::PenStyle::Solid) return false;
    if (!rasterTaken) {
      raster = dc.raster();
      rasterTaken = true;
    }
    if (!raster.pixels) return false;
    // The rows from cy towards y, y left out, cut to the picture.
    if (y != cy && cx >= 0 && cx < raster.width) {
      const bool down = y > cy;
      const int64_t top =
          down ? std::max<int64_t>(cy, 0) : std::max<int64_t>(static_cast<int64_t>(y) + 1, 0);
      const int64_t bottom = down
                                 ? std::min<int64_t>(static_cast<int64_t>(y) - 1, raster.height - 1)
                                 : std::min<int64_t>(cy, raster.height - 1);
      const QRgb color = dc.penColor();
      QRgb* at = raster.pixels + static_cast<qsizetype>(top) * raster.row + cx;
      for (int64_t r = top; r <= bottom; ++r, at += raster.row) *at = color;
    }
    dc.moveTo(x, y);
    return true;
  }
  void dot(int32_t x, int32_t y, int width, QRgb color) {
    dc.dot(x, y, width, color);
    if (record) record->push_back({TraceOp::Dot, x, y});
  }
  int32_t currentX() const { return dc.currentX(); }
  int32_t currentY() const { return dc.currentY(); }
};

// The plot picture as the trace draws on it. A trace is drawn in one colour,
// so the order of its pixels does not matter, only their set. A chain of
// segments that stay in one pixel column (the common case when many samples
// share a column) sets every row between the lowest and the highest point it
// visits except its last point when no earlier segment reached it; the chain
// is kept as that span and written once, when the trace leaves the column.
struct ScreenSink {
  TraceDc dc;
  QRgb color;
  bool pending = false;
  int32_t column = 0;
  int32_t lo = 0;
  int32_t hi = 0;
  bool endLeftOut = false;  // the chain's last point is not set

  ScreenSink(gdi::Dc& d, QRgb c, std::vector<TraceOp>* record) : dc{d, record}, color(c) {}
  ScreenSink(const ScreenSink&) = delete;
  ScreenSink& operator=(const ScreenSink&) = delete;
  ~ScreenSink() { flush(); }

  void flush() {
    if (!pending) return;
    pending = false;
    const int32_t endY = dc.currentY();
    int32_t from = lo;
    int32_t to = hi;
    // The left-out point is the one that widened the span last: an end.
    // Without branches: which end it is changes unpredictably.
    from += static_cast<int32_t>(endLeftOut & (endY == lo));
    to -= static_cast<int32_t>(endLeftOut & (endY != lo));
    if (from <= to) {
      dc.moveTo(column, from);
      dc.lineTo(column, to + 1);
    }
    dc.moveTo(column, endY);
  }
  void movePx(int32_t x, int32_t y) {
    if (pending && x == dc.currentX() && y == dc.currentY()) return;
    flush();
    dc.moveTo(x, y);
  }
  // The common case first: one more point in the pending chain's column.
  // Only the plot's position moves; the kept calls end with a move that the
  // chain's flush replaces.
  void linePx(int32_t x, int32_t y) {
    if (pending && x == column && x == dc.currentX()) [[likely]] {
      const int32_t cy = dc.currentY();
      if (y == cy) return;
      endLeftOut = y < lo || y > hi;
      lo = std::min(lo, y);
      hi = std::max(hi, y);
      dc.dc.moveTo(x, y);
      return;
    }
    lineSlow(x, y);
  }
  [[gnu::noinline]] void lineSlow(int32_t x, int32_t y) {
    const int32_t cx = dc.currentX();
    const int32_t cy = dc.currentY();
    const int64_t dx = static_cast<int64_t>(x) - cx;
    const int64_t dy = static_cast<int64_t>(y) - cy;
    if (dx != 0 && dx != 1 && dx != -1) {
      flush();
      dc.lineTo(x, y);
      return;
    }
    if (!pending) {
      pending = true;
      column = cx;
      lo = hi = cy;
      endLeftOut = true;  // nothing set yet
    }
    if (dx != 0) {
      // A step to the next column: its first (|dy| + 1) / 2 rows stay in
      // this column (its start when it keeps the row), the others lie in the
      // next one up to, not including, the end point. A step by at most one
      // row sets only its start; the next column then holds just the end
      // point, not set yet, as a trace's next column begins anyway.
      const int32_t sy = dy < 0 ? -1 : (dy > 0 ? 1 : 0);
      const auto split = static_cast<int32_t>(((dy < 0 ? -dy : dy) + 1) / 2);
      const int32_t lastHere = cy + sy * (split - 1);
      lo = std::min(lo, lastHere);
      hi = std::max(hi, lastHere);
      endLeftOut = false;
      flush();
      pending = true;
      column = x;
      const int32_t firstThere = cy + sy * split;
      lo = std::min(firstThere, y);
      hi = std::max(firstThere, y);
      endLeftOut = true;
      dc.moveTo(x, y);
      return;
    }
    if (y == cy) return;
    // The segment sets its start; its end is set already when it lies
    // inside the span.
    endLeftOut = y < lo || y > hi;
    lo = std::min(lo, y);
    hi = std::max(hi, y);
    dc.moveTo(x, y);
  }

  void moveTo(float x, float y) { movePx(pixelOf(x), pixelOf(y)); }
  void lineTo(float x, float y) { linePx(pixelOf(x), pixelOf(y)); }
  // The merged run of one column, both ends included.
  void vertical(float x, int32_t minY, int32_t maxY) {
    movePx(pixelOf(x), minY);
    linePx(pixelOf(x), maxY + 1);
  }
  // A 5-pixel dot one pixel above the sample.
  void dotAt(float x, float y, bool) { dc.dot(pixelOf(x), pixelOf(y - 1.0f), kDotWidth, color); }
  void bar(float x0, float y0, float x1, float y1, int32_t w) {
    for (int32_t k = 0; k < w; ++k) {
      movePx(pixelOf(x0 + static_cast<float>(k)), pixelOf(y0));
      linePx(pixelOf(x1 + static_cast<float>(k)), pixelOf(y1));
    }
  }
};

// The printer: plot points mapped to printer pixels.
struct PrinterSink {
  GraphPrintSurface& p;
  const GraphPrintLayout& layout;
  int32_t xOrg;
  int32_t yOrg;
  int32_t penColor;
  int penWidth;
  int32_t mx(double x) const { return toLong(xOrg + static_cast<double>(layout.PrintScaleX) * x); }
  int32_t my(double y) const { return toLong(yOrg + static_cast<double>(layout.PrintScaleY) * y); }
  void moveTo(float x, float y) { p.moveTo(mx(x), my(y)); }
  void lineTo(float x, float y) { p.lineTo(mx(x), my(y)); }
  void vertical(float x, int32_t minY, int32_t maxY) {
    p.moveTo(mx(x), my(minY));
    p.lineTo(mx(x), my(maxY));
  }
  void dotAt(float x, float y, bool segmentEnd) {
    const int width = toInteger(2.0 * layout.PrintScaleX);
    p.setPen(penColor, width, gdi::PenStyle::Solid);
    p.point(mx(x), my(y), penColor, width);
    p.setPen(penColor, penWidth, gdi::PenStyle::Solid);
    if (segmentEnd) p.moveTo(mx(x), my(y));
  }
  void bar(float x0, float y0, float x1, float y1, int32_t w) {
    p.fillBox(mx(x0), my(y0),
              toLong(xOrg + (static_cast<double>(x1) + w - 1.0) * layout.PrintScaleX),
              toLong(yOrg + static_cast<double>(layout.PrintScaleY) * y1), penColor);
  }
};

}  // namespace

void ClassGraph::setChNo(int ch) {
  if (ch >= 0 && ch <= 15) chNo_ = static_cast<int16_t>(ch);
}

void ClassGraph::setLastDataNo(int n) {
  if (n >= 0 && n <= 31999) lastDataNo_ = static_cast<int16_t>(n);
}

ClassData* ClassGraph::channel() const { return ChData[static_cast<size_t>(chNo_)].get(); }

int16_t ClassGraph::findDataNo(int32_t t) {
  ClassData* d = channel();
  if (!d) return -1;
  setLastDataNo(d->LastDataNo);
  const int last = lastDataNo_;
  const ClassData::GraphSeconds gs = d->graphSeconds(last + 1);
  // Leaves TimeRangeErrFlg as getDataXGraph of the last sample looked at does.
  const auto secondsAt = [&](int i) {
    d->TimeRangeErrFlg = gs.bad[i] != 0 ? -1 : 0;
    return gs.seconds[i];
  };
  if (secondsAt(last) < t) return -1;
  // First index whose time is later than t; sample times never decrease.
  int lo = 0;
  int hi = last;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (secondsAt(mid) > t)
      hi = mid;
    else
      lo = mid + 1;
  }
  return static_cast<int16_t>(lo);
}

ClassGraph::DrawKey ClassGraph::drawKey(const ClassData& d, const GraphView& view,
                                        int16_t barChannelCount, int32_t StartTime,
                                        int32_t StopTime, int32_t index) const {
  DrawKey k;
  k.data = &d;
  k.dataVersion = d.dataVersion();
  k.originBits = std::bit_cast<uint64_t>(GraphStartDate);
  k.yPosition = std::bit_cast<uint32_t>(view.YPosition);
  k.timeScale = std::bit_cast<uint32_t>(view.TimeScale);
  k.yScale = std::bit_cast<uint32_t>(view.YScale);
  k.scaleHeight = std::bit_cast<uint32_t>(view.ScaleHeight);
  k.measureMax = std::bit_cast<uint32_t>(d.MeasureMax);
  k.measureMin = std::bit_cast<uint32_t>(d.MeasureMin);
  k.gamenLeft = view.gamenLeft;
  k.gamenRight = view.gamenRight;
  k.gamenHeight = view.gamenHeight;
  k.startTime = StartTime;
  k.stopTime = StopTime;
  k.index = index;
  k.barChannelCount = barChannelCount;
  k.graphMode = GraphMode;
  k.bouNo = BouNo;
  k.chNo = chNo_;
  k.lastDataNo = d.LastDataNo;
  return k;
}

template <class Sink>
bool ClassGraph::drawTrace(Sink& sink, const GraphView& view, int16_t barChannelCount,
                           int32_t StartTime, int32_t StopTime, int32_t index, bool stepBack) {
  ClassData* d = channel();
  if (!d) return false;
  // A trace is all scalar floating point: wide vector code run before it
  // must not slow it down.
  platform::clearUpperVectorHalves();
  const float YPosition = view.YPosition;
  const float TimeScale = view.TimeScale;
  const float YScale = view.YScale;
  const int16_t sh = toInteger(view.ScaleHeight);
  const float shF = static_cast<float>(sh);
  const int32_t gamenLeft = view.gamenLeft;
  const int32_t gamenRight = view.gamenRight;
  const float gamenHeight = static_cast<float>(view.gamenHeight);
  const bool bar = GraphMode == GraphModeBar;

  // The whole value range of the channel off the plot: nothing to draw.
  float yTop = shF - (d->MeasureMax - YPosition) * YScale - 1.0f;
  const float yBottom = shF - (d->MeasureMin - YPosition) * YScale - 1.0f;
  if (bar) yTop = 0.0f;
  if ((yTop > gamenHeight && yBottom > gamenHeight) || (yTop < 0.0f && yBottom < 0.0f))
    return false;

  // One sample before the stripe and one after it.
  int32_t back = 0;
  if (stepBack) back = std::max<int32_t>(toLong(1.0 / static_cast<double>(TimeScale)), 1);
  const int16_t k = findDataNo(static_cast<int32_t>(std::max<int64_t>(
      static_cast<int64_t>(StartTime) - back, std::numeric_limits<int32_t>::min())));
  if (k == -1) return true;
  const int last = lastDataNo_;
  const int i0 = std::clamp(k - 1, 0, last);

  // The samples from i0 up to the first one after the stripe (findDataNo
  // made the graph seconds of 0..last ready).
  const ClassData::GraphSeconds gs = d->graphSeconds(last + 1);
  const int32_t* times = gs.seconds;
  // The drawing's last sample, iEnd, is the first from i0 on that is the
  // channel's last or lies after the stripe; the loop finds it as it goes,
  // in the same pass that maps the samples.
  const auto endsAt = [&](int j) { return !(j < last && times[j] <= StopTime); };
  const bool endsAtFirst = endsAt(i0);
  int iEnd = i0;
  const float* values = d->valuesData();
  const auto xOf = [&](int i) {
    return static_cast<float>(static_cast<double>(TimeScale) *
                              (static_cast<double>(times[i]) - static_cast<double>(index)));
  };
  const auto yOf = [&](int i) { return shF - (values[i] - YPosition) * YScale - 1.0f; };

  float x0 = xOf(i0);
  float y0 = yOf(i0);
  // A stripe that starts at the last sample has no successor: its place is
  // taken by the sample itself (no dot, the narrowest bar).
  float x1 = x0;
  if (i0 + 1 <= last) x1 = xOf(i0 + 1);
  const int32_t w = std::clamp<int32_t>(
      toLong((static_cast<double>(x1) - x0 - 10.0) / std::max<int16_t>(barChannelCount, 1)), 1,
      2000);
  x0 = clampCoord(x0);
  x1 = clampCoord(x1);
  y0 = clampCoord(y0);
  sink.moveTo(x0, y0);
  if (!bar && x1 - x0 >= 20.0f) sink.dotAt(x0, y0, false);

  int32_t minY = 99999;
  int32_t maxY = -99999;
  float prevY = 0.0f;
  float y1 = 0.0f;
  const float zeroY = shF + YPosition * YScale - 1.0f;
  // The previous sample's place, so every sample is mapped once.
  float prevX = xOf(i0);
  float prevSampleY = yOf(i0);
  // The screen's fast pass over one pixel column: what stays the same for
  // every column is set once.
  [[maybe_unused]] ColumnEdges* edges = nullptr;
  [[maybe_unused]] ColumnRun run{times,
                                 values,
                                 0,
                                 last,
                                 StopTime,
                                 0,
                                 static_cast<double>(TimeScale),
                                 static_cast<double>(index),
                                 shF,
                                 YPosition,
                                 YScale,
                                 gamenHeight,
                                 0.0f,
                                 0.0f,
                                 0.0f,
                                 0,
                                 0,
                                 0,
                                 false};
  if constexpr (std::is_same_v<Sink, ScreenSink>) {
    if (ColumnEdges::usable(TimeScale)) {
      edges = &columnEdges();
      edges->use(TimeScale, index);
    }
  }
  const auto plotLeft = static_cast<float>(gamenLeft);
  const auto plotRight = static_cast<float>(gamenRight);
  // The loop runs from its first sample up to iEnd (the first sample alone
  // when that is the end).
  for (int i = bar ? i0 : i0 + 1; bar || !endsAtFirst; ++i) {
    if constexpr (std::is_same_v<Sink, ScreenSink>) {
      // The samples that stay in the screen's pending pixel column only
      // widen its span: the same steps as below, without the calls.
      if (!bar && minY == 99999 && sink.pending && sink.column == sink.dc.currentX() &&
          sink.column > -3000 && sink.column < 3000) {
        const int32_t col = sink.column;
        // A column between the plot's left and right edges is never hidden
        // by its x (the x that round to it lie inside the clamp range).
        const auto colF = static_cast<float>(col);
        const bool inside = gamenHeight >= 0.0f && clampCoord(prevX) <= plotRight &&
                            colF - 0.5f >= plotLeft && colF + 0.5f <= plotRight;
        if (inside) {
          run.i = i;
          run.col = col;
          run.prevX = prevX;
          run.prevSampleY = prevSampleY;
          run.prevY = prevY;
          run.cy = sink.dc.currentY();
          run.lo = sink.lo;
          run.hi = sink.hi;
          run.endLeftOut = sink.endLeftOut;
          if (edges) {
            run.scan<true>(edges->first(col), edges->first(col + 1) - 1);
          } else {
            run.scan<false>(0, 0);
          }
          i = run.i;
          prevX = run.prevX;
          prevSampleY = run.prevSampleY;
          prevY = run.prevY;
          sink.lo = run.lo;
          sink.hi = run.hi;
          sink.endLeftOut = run.endLeftOut;
          sink.dc.dc.moveTo(col, run.cy);
        }
      }
    }
    // Every sample before i is before the end.
    const bool isEnd = endsAt(i);
    if (bar) {
      x0 = x1 = xOf(i) + static_cast<float>(BouNo) * static_cast<float>(w);
      y0 = zeroY;
      y1 = yOf(i);
      if (y1 == y0) y1 = y0 - 1.0f;
    } else {
      x0 = prevX;
      y0 = prevSampleY;
      x1 = xOf(i);
      y1 = yOf(i);
      prevX = x1;
      prevSampleY = y1;
    }
    x0 = clampCoord(x0);
    x1 = clampCoord(x1);
    y0 = clampCoord(y0);
    y1 = clampCoord(y1);
    if (!bar && x0 == x1 && !isEnd) {
      // Same column: widen the pending vertical line.
      for (float y : {y0, y1}) {
        if (y < static_cast<float>(minY)) minY = pixelOf(y);
        if (y > static_cast<float>(maxY)) maxY = pixelOf(y);
      }
      continue;
    }
    const bool hidden = x1 < plotLeft || x0 > plotRight ||
                        (prevY < 0.0f && y0 < 0.0f && y1 < 0.0f) ||
                        (prevY > gamenHeight && y0 > gamenHeight && y1 > gamenHeight);
    if (!hidden) {
      if (bar) {
        sink.bar(x0, y0, x1, y1, w);
      } else {
        if (minY != 99999 && maxY != -99999) {
          sink.vertical(x0, minY, maxY);
          sink.moveTo(x0, y0);
        }
        sink.lineTo(x1, y1);
        if (x1 - x0 >= 20.0f) sink.dotAt(x1, y1, true);
      }
    } else {
      sink.moveTo(x1, y1);
    }
    prevY = bar ? 0.0f : y1;
    minY = 99999;
    maxY = -99999;
    if (isEnd) {
      iEnd = i;
      break;
    }
  }
  // TimeRangeErrFlg as the last sample looked at leaves it: the drawing's
  // last one, or the successor that took the place of a first sample that
  // ends the drawing.
  const int looked = endsAtFirst && i0 + 1 <= last ? i0 + 1 : iEnd;
  d->TimeRangeErrFlg = gs.bad[looked] != 0 ? -1 : 0;
  return true;
}

void ClassGraph::drawData(gdi::Dc& dc, const GraphView& view, int16_t barChannelCount,
                          int32_t StartTime, int32_t StopTime, int32_t index) {
  const QRgb color = rgbFromLong(Color);
  dc.setPen(color);
  ClassData* d = channel();
  if (!d) return;
  // A drawing with the same key as the last one sets the same pixels: its
  // calls are played again instead of going through every sample, so a
  // repaint at the same scale costs what the picture costs, not the record.
  const DrawKey key = drawKey(*d, view, barChannelCount, StartTime, StopTime, index);
  if (kept_.valid && kept_.key == key) {
    for (const TraceOp& op : kept_.ops) {
      switch (op.kind) {
        case TraceOp::Move:
          dc.moveTo(op.x, op.y);
          break;
        case TraceOp::Line:
          dc.lineTo(op.x, op.y);
          break;
        case TraceOp::Dot:
          dc.dot(op.x, op.y, kDotWidth, color);
          break;
      }
    }
    if (kept_.lookedAtSamples) {
      d->TimeRangeErrFlg = kept_.timeRangeErrFlg;
      lastDataNo_ = kept_.lastDataNo;
    }
    return;
  }
  kept_.valid = false;
  kept_.ops.clear();
  {
    ScreenSink sink{dc, color, &kept_.ops};
    kept_.lookedAtSamples =
        drawTrace(sink, view, barChannelCount, StartTime, StopTime, index, true);
  }
  kept_.key = key;
  kept_.timeRangeErrFlg = d->TimeRangeErrFlg;
  kept_.lastDataNo = lastDataNo_;
  kept_.valid = true;
}

void ClassGraph::drawDataClip(gdi::Dc& dc, const GraphView& view, int16_t barChannelCount,
                              int32_t StartTime, int32_t StopTime, int32_t index) {
  dc.setPen(rgbFromLong(Color));
  ScreenSink sink{dc, rgbFromLong(Color), nullptr};
  drawTrace(sink, view, barChannelCount, StartTime, StopTime, index, false);
}

void ClassGraph::drawDataPrinter(GraphPrintSurface& printer, const GraphPrintLayout& layout,
                                 const GraphView& view, int16_t barChannelCount, int32_t StartTime,
                                 int32_t StopTime, int32_t index) {
  const int32_t xOrg = toInteger(layout.PrintPxPerPt * 45.0 + layout.PrintLeft);
  const int32_t yOrg = toInteger(layout.PrintPxPerPt * 40.0 + layout.PrintTop);
  setPrinterPen(printer, layout);
  PrinterSink sink{printer, layout, xOrg, yOrg, printer.penColor(), printer.penWidth()};
  drawTrace(sink, view, barChannelCount, StartTime, StopTime, index, false);
  printer.setPen(0, 1, gdi::PenStyle::Solid);
}

void ClassGraph::setPrinterPen(GraphPrintSurface& printer, const GraphPrintLayout& layout) const {
  if (layout.PrintColorMode == 2) {
    printer.setPen(Color, 2, gdi::PenStyle::Solid);
    return;
  }
  const auto c = static_cast<uint32_t>(Color);
  const int brightness = static_cast<int>((c & 0xFFu) + ((c >> 8) & 0xFFu) + ((c >> 16) & 0xFFu));
  int width = 1;
  if (brightness < 100)
    width = 4;
  else if (brightness < 300)
    width = 3;
  else if (brightness < 500)
    width = 2;
  printer.setPen(0, width, gdi::PenStyle::Solid);
}
