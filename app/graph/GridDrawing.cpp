/*
 * Draws the grid and tick marks of a time stripe by turning index ranges from the grid step
 * functions into lines, on screen pictures or on the printer. Each drawing function asks for a
 * time range and a value range, walks them with one shared bounded loop, and converts index times
 * step into a position. Screen drawing rounds to plot pixels, while printer drawing keeps
 * fractions until the page layout is applied. Two strips in the shared surfaces carry state
 * between calls: drawGrid fills and reads the grid strip, and drawGrid2 fills the tick strip.
 */
#include "app/graph/GridDrawing.h"

#include <algorithm>
#include <cstdlib>

#include "app/graph/GridSteps.h"
#include "app/graph/PixelMath.h"

using graphmath::toLong;

namespace {

// A value grid whose lines would be packed denser than this is left out: at
// such a scale they would only fill the plot with grey.
constexpr int64_t kMaxGridLines = 100000;

// Also rejects the empty range 0..-1 that valueGridRange returns for saturated indices. The
// difference is taken in doubles because last - first could overflow 64 bits.
bool valueGridDrawable(const ValueGridRange& r) {
  return r.last >= r.first &&
         static_cast<double>(r.last) - static_cast<double>(r.first) <= kMaxGridLines;
}

// Calls draw(i) for the grid indices first..last in order, at most
// kMaxGridLines + 1 of them, until draw returns false. The count is taken in
// unsigned 64 bits and the index is never stepped past last, so no range
// (even one that ends at the 64-bit limit) can make the counter wrap.
template <class Draw>
void forEachGridIndex(int64_t first, int64_t last, Draw draw) {
  if (last < first) return;
  // For first = -2 and last = 3 the span is 5, and the inclusive loop below makes six calls, -2 to
  // 3.
  const uint64_t span = static_cast<uint64_t>(last) - static_cast<uint64_t>(first);
  const uint64_t n = std::min<uint64_t>(span, static_cast<uint64_t>(kMaxGridLines));
  for (uint64_t k = 0; k <= n; ++k)
    if (!draw(first + static_cast<int64_t>(k))) return;
}

// Grid indices count steps of clock time, so the left edge must be in clock time too. With step
// 300, index 121, tRefClock 36030 and scale 0.5, the line is at (36300 - 36030) x 0.5 = pixel 135.
int32_t timeGridX(const TimeGridRange& r, int64_t i, float timeScale) {
  return toLong((static_cast<double>(r.step) * static_cast<double>(i) - r.tRefClock) * timeScale);
}

// Takes plot pixels, fractions allowed, and rounds once, after origin and scale are applied, so
// rounding errors do not add up across the page.
void mapPoint(const GraphPrintLayout& layout, double x, double y, int32_t& px, int32_t& py) {
  px = toLong(layout.plotOriginX() + static_cast<double>(layout.PrintScaleX) * x);
  py = toLong(layout.plotOriginY() + static_cast<double>(layout.PrintScaleY) * y);
}

void printLine(GraphPrintSurface& p, const GraphPrintLayout& layout, double xa, double ya,
               double xb, double yb) {
  int32_t x0, y0, x1, y1;
  mapPoint(layout, xa, ya, x0, y0);
  mapPoint(layout, xb, yb, x1, y1);
  p.moveTo(x0, y0);
  p.lineTo(x1, y1);
}

}  // namespace

void saveGridStrip(GridContext& g) {
  gdi::bitBlt(g.surfaces.gridStrip, 0, 0, 100, g.surfaces.plot.height(), g.surfaces.plot,
              g.view.gamenLeft, 0);
}

void drawGrid(GridContext& g, gdi::Dc& target, bool targetIsPlot, int32_t t0, int32_t t1,
              int32_t tRef, bool full) {
  GraphView& v = g.view;
  // With the grid off the grid strip is not refreshed either, even when full is set.
  if (v.GridOn == 0) return;
  target.setPen(GridColor, gdi::PenStyle::Dot);
  const int32_t x0 = v.fTimeAxis(t0);
  const int32_t x1 = v.fTimeAxis(t1);
  const int32_t height = toLong(v.ScaleHeight);

  // Horizontal lines: a narrow stripe takes them from the grid strip.
  if (x1 - x0 <= 50) {
    const int64_t px = graphmath::toInt64(static_cast<double>(v.TimeScale) * tRef);
    // Picks the strip column by the stripe's pixel position modulo 30, to keep the dot pattern in
    // step. A position of 95 gives column 5, and a 50-pixel stripe then reads columns 5 to 54,
    // within the 100 saved.
    const int column = static_cast<int>(px % 30);
    if (target.surface())
      gdi::bitBlt(*target.surface(), x0, 0, x1 - x0, height, g.surfaces.gridStrip, column, 0);
  } else {
    const ValueGridRange r = valueGridRange(v);
    if (valueGridDrawable(r)) {
      forEachGridIndex(r.first, r.last, [&](int64_t i) {
        const int32_t y =
            v.fYAxis(static_cast<float>(static_cast<double>(r.step) * static_cast<double>(i)));
        target.moveTo(x0, y);
        target.lineTo(x1, y);
        return true;
      });
    }
  }
  // Must stay between the two sets of lines: saved later, the strip would hold vertical lines too,
  // and narrow stripes would copy them to wrong places. It reads the plot picture, whatever the
  // target is.
  if (full) saveGridStrip(g);

  // Vertical lines at the clock-aligned time divisions.
  const TimeGridRange r = timeGridRange(v, g.originDate, t0, t1, tRef, true);
  forEachGridIndex(r.first, r.last, [&](int64_t i) {
    const int32_t x = timeGridX(r, i, v.TimeScale);
    // x grows with the index, so the first line past the right edge ends the loop.
    if (x >= v.ScaleWidth) return false;
    target.moveTo(x, height);
    target.lineTo(x, 0);
    return true;
  });
  if (r.first == 0 && targetIsPlot) {
    target.setPen(gdi::Black);
    target.moveTo(0, toLong(v.ScaleHeight));
    // Ending one row above the picture covers row 0 even when a line leaves out its end pixel.
    target.lineTo(0, -1);
  }
}

// Does not look at GridOn, so the ticks appear with the grid switched off as well.
void drawGrid2(GridContext& g, gdi::Dc& target, int32_t t0, int32_t t1, int32_t tRef) {
  GraphView& v = g.view;
  target.setPen(gdi::Black);
  const int32_t height = toLong(v.ScaleHeight);
  const int32_t top = toLong(static_cast<double>(v.ScaleHeight) - 7.0);
  const TimeGridRange r = timeGridRange(v, g.originDate, t0, t1, tRef, true);
  forEachGridIndex(r.first, r.last, [&](int64_t i) {
    const int32_t x = timeGridX(r, i, v.TimeScale);
    if (x >= v.ScaleWidth) return false;
    target.moveTo(x, height);
    target.lineTo(x, top);
    return true;
  });
  // At this point the columns hold the time ticks but not yet the value ticks; saving after the
  // loop below would put both into the strip.
  if (target.surface()) gdi::bitBlt(g.surfaces.tickStrip, 0, 0, 7, height, *target.surface(), 0, 0);
  const ValueGridRange vr = valueGridRange(v);
  if (!valueGridDrawable(vr)) return;
  forEachGridIndex(vr.first, vr.last, [&](int64_t i) {
    const int32_t y =
        v.fYAxis(static_cast<float>(static_cast<double>(vr.step) * static_cast<double>(i)));
    target.moveTo(0, y);
    target.lineTo(7, y);
    return true;
  });
}

void drawGridPrinter(GridContext& g, GraphPrintSurface& printer, const GraphPrintLayout& layout,
                     int32_t t0, int32_t t1, int32_t tRef) {
  GraphView& v = g.view;
  if (v.GridOn == 0) return;
  printer.setPen(0, 1, gdi::PenStyle::Dot);
  printer.processEvents();
  // Horizontal lines span the whole plot width, whatever t0 and t1 are; only the vertical lines
  // are limited to the stripe.
  const double xMax = toLong(static_cast<double>(v.ScaleWidth) - 1.0);
  const double yMax = toLong(static_cast<double>(v.ScaleHeight) - 1.0);

  const ValueGridRange vr = valueGridRange(v);
  if (valueGridDrawable(vr)) {
    forEachGridIndex(vr.first, vr.last, [&](int64_t i) {
      // Computed here rather than with fYAxis to keep the fraction for the page scaling. With
      // ScaleHeight 400, YPosition 0 and YScale 2, the value 50 gives 400 - 100 - 1 = 299, and
      // YPosition itself falls on the bottom row, 399.
      const double y =
          static_cast<double>(v.ScaleHeight) -
          (static_cast<double>(vr.step) * static_cast<double>(i) - v.YPosition) * v.YScale - 1.0;
      printLine(printer, layout, 0.0, y, xMax, y);
      return true;
    });
  }
  // The strict range keeps only lines inside the stripe: with step 60 and clock times 90 to 200 it
  // gives indices 2 and 3, the lines at 120 and 180.
  const TimeGridRange r = timeGridRange(v, g.originDate, t0, t1, tRef, false);
  forEachGridIndex(r.first, r.last, [&](int64_t i) {
    const double x =
        (static_cast<double>(r.step) * static_cast<double>(i) - r.tRefClock) * v.TimeScale;
    if (x >= v.ScaleWidth) return false;
    printLine(printer, layout, x, yMax, x, 0.0);
    return true;
  });
  // Puts the pen back to solid, so that what is printed next does not come out dotted.
  printer.setPen(0, 1, gdi::PenStyle::Solid);
}

// Sets no pen and ignores GridOn: the ticks are printed with whatever pen is current. Lengths are
// in plot pixels, 6 for time and 4 for value ticks, and grow with the page scale.
void drawGrid2Printer(GridContext& g, GraphPrintSurface& printer, const GraphPrintLayout& layout,
                      int32_t t0, int32_t t1, int32_t tRef) {
  GraphView& v = g.view;
  const double sh = v.ScaleHeight;
  const TimeGridRange r = timeGridRange(v, g.originDate, t0, t1, tRef, true);
  forEachGridIndex(r.first, r.last, [&](int64_t i) {
    const double x =
        (static_cast<double>(r.step) * static_cast<double>(i) - r.tRefClock) * v.TimeScale;
    if (x >= v.ScaleWidth) return false;
    printLine(printer, layout, x, sh, x, sh - 6.0);
    return true;
  });
  const ValueGridRange vr = valueGridRange(v);
  // Returning here loses only the value ticks; the time ticks are already printed.
  if (!valueGridDrawable(vr)) return;
  forEachGridIndex(vr.first, vr.last, [&](int64_t i) {
    const double y =
        sh - (static_cast<double>(vr.step) * static_cast<double>(i) - v.YPosition) * v.YScale - 1.0;
    printLine(printer, layout, 0.0, y, 4.0, y);
    return true;
  });
}
