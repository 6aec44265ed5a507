/*
 * Converts seconds and values to plot pixels and back by the scales and origin held in the view,
 * and saves view entries for undo. The ways back divide by TimeScale or YScale, so both must be
 * nonzero. Times are subtracted as doubles, because a float cannot hold every 32-bit count
 * exactly.
 */
#include "app/graph/GraphView.h"

#include <cmath>

#include "app/graph/PixelMath.h"

using graphmath::clampD;
using graphmath::toInteger;
using graphmath::toLong;

int32_t GraphView::timeToX(int32_t left, int32_t t) const {
  const double x =
      static_cast<double>(TimeScale) * (static_cast<double>(t) - static_cast<double>(left));
  if (x < -32000.0) return -32000;
  if (x > 32000.0) return 32000;
  return toLong(x);
}

int32_t GraphView::xToTime(int32_t left, int32_t x) const {
  const float q = static_cast<float>(x) / TimeScale;
  return toLong(static_cast<double>(q) + static_cast<double>(left));
}

int32_t GraphView::fTimeAxis2(int32_t t) const {
  return toLong(static_cast<double>(TimeScale) *
                (static_cast<double>(t) - static_cast<double>(IndexTime)));
}

int32_t GraphView::infTimeAxis2(int32_t x) const {
  const float q = static_cast<float>(x) / TimeScale;
  return toLong(static_cast<double>(q) + static_cast<double>(IndexTime));
}

// The bottom value lands on the last row, 99 of a plot 100 high; with YScale 2, a value 10 above
// it gives 100 - 20 - 1 = 79.
int32_t GraphView::valueToY(float bottom, float v) const {
  const double y = static_cast<double>(ScaleHeight) -
                   (static_cast<double>(v) - static_cast<double>(bottom)) * YScale - 1.0;
  return toLong(clampD(y, -32768.0, 32767.0));
}

float GraphView::yToValue(float bottom, int32_t y) const {
  const float d = (ScaleHeight - static_cast<float>(y)) / YScale;
  return d + bottom;
}

// A range of -5000..200 is 5200 high, so it gives 2.
int GraphView::yReachStep() const {
  float m = YMaxGraph - YMinGraph;
  if (YMaxGraph > m) m = YMaxGraph;
  if (std::fabs(YMinGraph) > m) m = std::fabs(YMinGraph);
  if (m > 100000.0f) return 4;
  if (m > 10000.0f) return 3;
  if (m > 1000.0f) return 2;
  if (m > 100.0f) return 1;
  return 0;
}

void GraphView::setGamenSize() {
  gamenLeft = toInteger(ScaleLeft);
  gamenRight = toInteger(static_cast<double>(ScaleWidth) + ScaleLeft - 1.0);
  gamenWidth = toInteger(static_cast<double>(gamenRight) - gamenLeft + 1.0);
  gamenHeight = toInteger(ScaleHeight);
}

ScaleMemoryEntry GraphView::currentEntry() const {
  ScaleMemoryEntry e;
  e.IndexTime = IndexTime;
  e.YPosition = YPosition;
  e.BaseTimeScale = BaseTimeScale;
  e.BaseYScale = BaseYScale;
  e.TimeZoomNo = TimeZoomNo;
  e.YZoomNo = YZoomNo;
  return e;
}

void GraphView::pushUndo() {
  const int slot = (UndoNext >= 0 && UndoNext < 5) ? UndoNext : 0;
  UndoRing[static_cast<size_t>(slot)] = currentEntry();
  // From slot 1 or above the next one is 0, so pushes settle on slots 0 and 1, the pair popUndo
  // steps through.
  UndoNext = static_cast<int16_t>(slot + 1 > 1 ? 0 : slot + 1);
}
