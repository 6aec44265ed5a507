// The drawing pipeline of the graph: full, scrolling and append drawings of
// the plot, the repaint snapshot, and the clipboard and printer variants.
#include <cmath>
#include <exception>

#include "app/graph/GraphCore.h"
#include "app/graph/GraphGlobals.h"
#include "app/graph/GridDrawing.h"
#include "app/graph/PixelMath.h"
#include "app/shell/ChData.h"
#include "app/shell/GraphRecordIO.h"
#include "app/shell/Language.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/SampleValues.h"

using graphmath::toInteger;
using graphmath::toLong;

namespace {

// Shared fallbacks for layers that are not supplied. They keep every pointer in layers_ non-null,
// so the drawing code calls through them without testing.
GraphCursorLayer g_noCursors;
GraphReadout g_noReadout;
GraphSelectionLayer g_noSelection;
GraphLabelLayer g_noLabels;
GraphMenuChecks g_noMenus;

}  // namespace

GraphCore::GraphCore() {
  for (int i = 0; i < 16; ++i) traces[static_cast<size_t>(i)].setChNo(i);
  setLayers({});
}

// Replaces all five layers at once: one left null in the argument goes back to its fallback and
// does not keep the layer set earlier.
void GraphCore::setLayers(const GraphLayers& layers) {
  layers_.cursors = layers.cursors ? layers.cursors : &g_noCursors;
  layers_.readout = layers.readout ? layers.readout : &g_noReadout;
  layers_.selection = layers.selection ? layers.selection : &g_noSelection;
  layers_.labels = layers.labels ? layers.labels : &g_noLabels;
  layers_.menus = layers.menus ? layers.menus : &g_noMenus;
}

// A negative outer size means the same as the plot's. The outer size only bounds the label search
// in getChLabelPoint; the surfaces are made anew in the plot size.
void GraphCore::setPlotSize(int width, int height, int outerWidth, int outerHeight) {
  view.ScaleWidth = static_cast<float>(width);
  view.ScaleHeight = static_cast<float>(height);
  outerWidth_ = outerWidth >= 0 ? outerWidth : width;
  outerHeight_ = outerHeight >= 0 ? outerHeight : height;
  surfaces.recreate(width, height);
}

// The returned pointer stays owned by ChData. It is null for a channel out of range as well as for
// an empty slot, so callers need one test only.
ClassData* GraphCore::slot(int ch) const {
  if (ch < 0 || ch >= ChannelCount) return nullptr;
  return ChData[static_cast<size_t>(ch)].get();
}

bool GraphCore::isDrawn(int ch) const {
  const ClassData* d = slot(ch);
  return d && traces[static_cast<size_t>(ch)].Enabled == -1 && d->TimeRangeErrFlg == 0;
}

void GraphCore::plotChanged() {
  if (onPlotChanged) onPlotChanged();
}

// The snapshot must be marked stale first; otherwise plotPaint would copy the old picture back and
// draw nothing new.
void GraphCore::gamenRefreshJob() {
  markSnapshotStale();
  plotPaint();
  plotChanged();
}

// A SnapshotTicks of -100 means the snapshot holds the current picture, and a plain copy is
// enough. Any other value leads to a full redraw, or leaves the plot as it is while drawing is
// disabled.
void GraphCore::plotPaint() {
  if (SnapshotTicks == -100) {
    gdi::bitBlt(surfaces.plot, 0, 0, toLong(view.ScaleWidth), toLong(view.ScaleHeight),
                surfaces.snapshot, 0, 0);
    return;
  }
  if (GraphDrawEnabled == 0) return;
  surfaces.plot.fill(gdi::White);
  drawDataAt(KeepMarker, 0);
  layers_.labels->drawYLabels();
  layers_.selection->repaint();
  layers_.menus->refreshYItemChecks();
}

void GraphCore::markSnapshotStale() {
  SnapshotTicks = 0;
  if (onSnapshotStale) onSnapshotStale();
}

// The copy is taken on the second tick after the last drawing: the count goes 0, 1, 2 and then to
// -100, where it rests because negative counts are not raised. Each drawing sets it back to 0, so
// a run of quick drawings costs no copies.
void GraphCore::snapshotTick() {
  if (SnapshotTicks >= 0) ++SnapshotTicks;
  if (SnapshotTicks >= 2) {
    gdi::bitBlt(surfaces.snapshot, 0, 0, toLong(view.ScaleWidth), toLong(view.ScaleHeight),
                surfaces.plot, 0, 0);
    SnapshotTicks = -100;
  }
}

// Moves the strip edge e outward past a cursor line less than 3 pixels from it, so that the line
// is redrawn whole and not cut at the seam. Side 1 moves e earlier, any other side later, by 2
// pixels in time units. With TimeScale 0.5 the margin is 4: a cursor at 1003 moves a left edge of
// 1000 to 999. The second cursor is measured against the edge as already moved.
void GraphCore::widenStripForCursors(int32_t n, int32_t& e, int side) {
  const GraphCursorLayer& cursors = *layers_.cursors;
  const double margin = static_cast<double>(2.0f / view.TimeScale);
  for (int k = 0; k < cursors.cursorCount() && k < 2; ++k) {
    const int32_t c = cursors.cursorTime(k);
    if (std::abs(static_cast<int64_t>(view.pixelOffset(n, c)) - view.pixelOffset(n, e)) >= 3)
      continue;
    if (side == 1) {
      if (c - margin <= e) e = toLong(c - margin);
    } else {
      if (c + margin >= e) e = toLong(c + margin);
    }
  }
}

// Mode 0 draws everything, mode 2 appends new samples to a view that stays put, and other modes
// scroll, redrawing only the strip that came into view. The caller's index is changed too:
// KeepMarker becomes the current IndexTime, and an append hands back LastDrawIndex. When drawing
// is disabled or there are no surfaces, index is left alone.
void GraphCore::drawData(int32_t& index, int16_t mode) {
  markSnapshotStale();
  if (GraphDrawEnabled == 0 || !surfaces.exists()) return;
  GraphView& v = view;
  try {
    v.setGamenSize();
    gdi::Dc dc(&surfaces.plot);
    if (index == KeepMarker) index = v.IndexTime;
    const int32_t newTime = index;
    v.StartTime = newTime;
    v.StopTime = toLong(std::floor((static_cast<double>(v.ScaleWidth) - 1.0) / v.TimeScale) +
                        static_cast<double>(newTime));

    // The shift in whole pixels, corrected by the rest of earlier shifts.
    const int32_t shift = v.pixelOffset(LastDrawIndex, newTime);
    if (ScrollRest > 32000.0f || ScrollRest < -32000.0f) ScrollRest = 0.0f;
    if (std::fabs(ScrollRest) >= 1.0f) {
      v.scrollWidth = toLong(std::fabs(static_cast<float>(shift) - ScrollRest));
      ScrollRest = 0.0f;
    } else {
      v.scrollWidth = toLong(std::fabs(static_cast<double>(shift)));
    }
    // ScrollRest sums the whole-pixel shifts minus the exact ones. If an exact 2.4 pixels is
    // shifted as 2, the rest runs -0.4, -0.8, -1.2, and the next drawing then moves 3 pixels.
    // Without this, kept pixels would drift away from newly drawn ones.
    ScrollRest =
        static_cast<float>(static_cast<double>(shift) + ScrollRest -
                           static_cast<double>(v.TimeScale) *
                               (static_cast<double>(newTime) - static_cast<double>(LastDrawIndex)));

    // Take the value ticks off the left columns before anything moves.
    const int32_t height = toLong(v.ScaleHeight);
    gdi::bitBlt(surfaces.plot, 0, 0, 7, height, surfaces.tickStrip, 0, 0);

    GridContext grid{v, surfaces, GraphStartDate};
    int32_t t0 = 0;
    int32_t t1 = 0;
    int32_t tRef = 0;
    int32_t cursorFrom = 0;
    int32_t cursorTo = 0;
    if (mode == 2) {
      // Here newTime is the end of the new samples, not a new left edge. AppendedTime remembers
      // where the last append ended: after a full drawing, appends to 500 and 520 draw 0 to 500
      // and then 500 to 520.
      t0 = AppendedTime;
      t1 = newTime;
      AppendedTime = newTime;
      index = LastDrawIndex;
      tRef = LastDrawIndex;
      v.scrollWidth = 0;
    } else {
      AppendedTime = 0;
      // Scrolling pays only while part of the old picture stays visible: a width of 600 shifted by
      // 40 keeps 560 columns. A shift of the whole width or more takes the full drawing below.
      if (mode != 0 && v.scrollWidth < v.gamenWidth) {
        const int32_t keep = v.gamenWidth - v.scrollWidth;
        if (newTime >= LastDrawIndex) {
          gdi::bitBlt(surfaces.plot, v.gamenLeft, 0, keep, v.gamenHeight, surfaces.plot,
                      v.gamenLeft + v.scrollWidth, 0);
          const float q = static_cast<float>(v.gamenRight - 1) / v.TimeScale;
          // tA is the time at the old right edge. With LastDrawIndex 1000, gamenRight 600 and
          // TimeScale 0.5 it is 1000 + 1198 = 2198. The strip starts one pixel before it so that
          // traces join the kept part.
          int32_t tA = toLong(static_cast<double>(LastDrawIndex) + std::trunc(q));
          widenStripForCursors(newTime, tA, 1);
          t0 = v.infTimeAxis(v.fTimeAxis(tA) - 1);
          t1 = toLong(std::floor(static_cast<double>(v.ScaleWidth) / v.TimeScale) +
                      static_cast<double>(newTime) + 1.0);
          const int32_t x0 = v.pixelOffset(newTime, t0);
          gdi::whiteness(surfaces.plot, x0, 0, v.pixelOffset(newTime, t1) - x0, v.gamenHeight);
          cursorFrom = tA;
          cursorTo = t1;
        } else {
          gdi::bitBlt(surfaces.plot, v.gamenLeft + v.scrollWidth, 0, keep, v.gamenHeight,
                      surfaces.plot, v.gamenLeft, 0);
          t0 = newTime;
          const float q = static_cast<float>(v.gamenLeft + 1) / v.TimeScale;
          int32_t tB = toLong(static_cast<double>(LastDrawIndex) + std::ceil(q));
          widenStripForCursors(newTime, tB, 2);
          // The traces run one pixel past tB into the kept picture to close the seam, while the
          // whitening stops at tB's own column.
          t1 = v.infTimeAxis(v.fTimeAxis(tB) + 1);
          gdi::whiteness(surfaces.plot, 0, 0, v.pixelOffset(newTime, tB) + 1, v.gamenHeight);
          cursorFrom = newTime;
          cursorTo = tB;
        }
        tRef = newTime;
      } else {
        gdi::whiteness(surfaces.plot, v.gamenLeft, 0, v.gamenWidth, v.gamenHeight);
        t0 = newTime;
        t1 = toLong(std::floor((static_cast<double>(v.ScaleWidth) - 1.0) / v.TimeScale) +
                    static_cast<double>(newTime) + 1.0);
        tRef = newTime;
        v.scrollWidth = v.gamenWidth;
        cursorFrom = t0;
        cursorTo = t1;
      }
      // An append skips this, since neither the left edge nor the grid changes.
      v.IndexTime = newTime;
      drawGrid(grid, dc, true, t0, t1, tRef, mode == 0);
    }

    for (int ch = 0; ch < ChannelCount; ++ch)
      if (isDrawn(ch))
        traces[static_cast<size_t>(ch)].drawData(dc, v, BarChannelCount, t0, t1, tRef);

    // Cursors come after the traces so that they lie on top, and only those within the whitened
    // range need drawing again.
    if (mode != 2) layers_.cursors->redrawCursorsInRange(cursorFrom, cursorTo);
    drawGrid2(grid, dc, t0, t1, tRef);
    if (mode != 2) {
      // The next shift is measured from this index, so it must match what the plot now shows.
      LastDrawIndex = index;
      layers_.labels->drawTimeLabels(index, 0);
    }
  } catch (const std::exception&) {
    // A failure inside a drawing ends it; what was drawn stays.
  }
  plotChanged();
}

// Draws the current view into another image without setting IndexTime or LastDrawIndex, so later
// scrolling of the plot still fits. It does leave scrollWidth at the full width.
void GraphCore::drawDataClip(QImage& target) {
  GraphView& v = view;
  gdi::whiteness(target, 0, 0, toLong(v.ScaleWidth), toLong(v.ScaleHeight));
  try {
    gdi::Dc dc(&target);
    const int32_t t0 = v.IndexTime;
    const int32_t t1 = toLong(std::floor((static_cast<double>(v.ScaleWidth) - 1.0) / v.TimeScale) +
                              static_cast<double>(v.IndexTime) + 1.0);
    v.scrollWidth = v.gamenWidth;
    GridContext grid{v, surfaces, GraphStartDate};
    drawGrid(grid, dc, false, t0, t1, t0, false);
    for (int ch = 0; ch < ChannelCount; ++ch)
      if (isDrawn(ch))
        traces[static_cast<size_t>(ch)].drawDataClip(dc, v, BarChannelCount, t0, t1, t0);
    drawGrid2(grid, dc, t0, t1, t0);
  } catch (const std::exception&) {
  }
}

// Returns the plot y of the channel's label point and sets x, or returns NoValue with x at 0 when
// the slot is empty or the search finds nothing. The search bounds are pixels turned into data
// units; pixel y grows downward, so the bottom row gives the low value. The 10 and 30 pixel
// distances become time spans, 20 and 60 at TimeScale 0.5.
float GraphCore::getChLabelPoint(int ch, int32_t& x) {
  ClassData* d = slot(ch);
  x = 0;
  if (!d) return NoValue;
  GraphView& v = view;
  const int32_t ts = v.infTimeAxis(0);
  const int32_t te = v.infTimeAxis(outerWidth_);
  const float vLow = v.infYAxis(outerHeight_ - 3);
  const float vHigh = v.infYAxis(1);
  int32_t ca = toLong(10.0f / v.TimeScale);
  const int32_t cb = toLong(30.0f / v.TimeScale);
  int16_t maxNo = 0;
  float max = NoValue;
  d->calcStatisSub3(ts, te, vLow, vHigh, ca, cb, maxNo, max);
  if (max == NoValue) return NoValue;
  x = v.fTimeAxis(d->getDataXGraph(maxNo));
  return static_cast<float>(v.fYAxis(max));
}

void GraphCore::drawDataPrinter(GraphPrintSurface& printer, const GraphPrintLayout& layout) {
  GraphView& v = view;
  try {
    const int32_t t0 = v.IndexTime;
    const int32_t t1 = toLong(std::floor((static_cast<double>(v.ScaleWidth) - 1.0) / v.TimeScale) +
                              static_cast<double>(v.IndexTime) + 1.0);
    v.scrollWidth = v.gamenWidth;
    GridContext grid{v, surfaces, GraphStartDate};
    drawGridPrinter(grid, printer, layout, t0, t1, t0);
    {
      // On paper every trace stays inside the plot: one that runs off it (an
      // OVER sample, a narrow value range) reaches up to 3000 plot pixels
      // away, past any page area that the masks around the plot whiten.
      const int32_t left = layout.plotOriginX();
      const int32_t top = layout.plotOriginY();
      printer.setClip(
          left, top, toLong(left + (static_cast<double>(v.ScaleWidth) - 1.0) * layout.PrintScaleX),
          toLong(top + (static_cast<double>(v.ScaleHeight) - 1.0) * layout.PrintScaleY));
      // Lifts the clip on leaving the block, even when a trace throws, so that the labels and
      // marks printed afterwards are not cut.
      struct ClipEnd {
        GraphPrintSurface& surface;
        ~ClipEnd() { surface.clearClip(); }
      } clipEnd{printer};
      for (int ch = 0; ch < ChannelCount; ++ch)
        if (isDrawn(ch))
          traces[static_cast<size_t>(ch)].drawDataPrinter(printer, layout, v, BarChannelCount, t0,
                                                          t1, t0);
    }

    // Each printed trace gets its channel label beside its highest point near
    // the left edge.
    printer.setFont(GraphFontName, GraphFontSize);
    // The labels' origin lies 2 points left of and above the plot origin.
    const int32_t X1 = toLong(43.0 * layout.PrintPxPerPt + layout.PrintLeft);
    const int32_t Y1 = toLong(38.0 * layout.PrintPxPerPt + layout.PrintTop);
    const int32_t top = toLong(2.0 * layout.PrintScaleY + Y1);
    const int32_t bottom =
        toLong((static_cast<double>(v.ScaleHeight) - 3.0) * layout.PrintScaleY + Y1);
    for (int ch = 0; ch < ChannelCount; ++ch) {
      if (!isDrawn(ch)) continue;
      int32_t x = 0;
      const float y = getChLabelPoint(ch, x);
      if (y == NoValue) continue;
      const QString text = QStringLiteral("CH ") + QString::number(ch + 1);
      const int32_t left = toLong((static_cast<double>(x) + 3.0) * layout.PrintScaleX + X1);
      // Puts the text's lower edge just above the peak: with PrintScaleY 4, y 51, text height 30
      // and Y1 100 the top is 200 - 30 + 100 = 270. The top limit is applied last and so wins over
      // the bottom one.
      double edge = static_cast<double>(layout.PrintScaleY) * (static_cast<double>(y) - 1.0) -
                    printer.textHeight(text) + Y1;
      if (edge > bottom) edge = bottom;
      if (edge < top) edge = top;
      const int32_t color = layout.PrintColorMode == 2 ? traces[static_cast<size_t>(ch)].Color : 0;
      printer.text(left, toLong(edge), text, color);
    }
    printer.setPen(0, printer.penWidth(), gdi::PenStyle::Solid);
    drawGrid2Printer(grid, printer, layout, t0, t1, t0);
    layers_.cursors->printCursorMarks(printer, layout);
  } catch (const std::exception&) {
  }
}
