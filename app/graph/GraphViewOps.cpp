// View operations: zoom, moving the view origin, setting the view from its
// spans, the automatic fit of both axes and the undo steps they push.
#include <cmath>
#include <cstdint>

#include "app/graph/GraphCore.h"
#include "app/graph/GraphGlobals.h"
#include "app/graph/PixelMath.h"
#include "app/shell/ChData.h"
#include "app/shell/SampleValues.h"

using graphmath::toLong;

namespace {
bool plotHasArea(const GraphView& v) { return v.ScaleWidth >= 1.0f && v.ScaleHeight >= 1.0f; }
// The value origin that centres the fitted range starty..stopy on the plot.
float centredOrigin(const GraphView& v) {
  // The second term is half the visible height at the present YScale, so the scale must be set
  // first. With 100 units visible, 20..80 gives 50 - 50 = 0, leaving 20 free on either side.
  return (v.stopy + v.starty) / 2.0f - (v.infYAxis(0) - v.YPosition) / 2.0f;
}
}  // namespace

// A number outside 0..4 keeps the earlier factor, yet is still recorded and sent to the menu.
void GraphCore::setTimeZoom(int16_t n) {
  static const float kFactor[5] = {1.0f, 2.0f, 4.0f, 8.0f, 100.0f};
  if (n >= 0 && n <= 4) view.TimeZoom = kFactor[n];
  view.TimeZoomNo = n;
  view.TimeScale = view.TimeZoom * view.BaseTimeScale;
  layers_.menus->setTimeZoomChecks(n);
}

void GraphCore::setYZoom(int16_t n) {
  static const float kFactor[4] = {1.0f, 2.0f, 4.0f, 8.0f};
  if (n >= 0 && n <= 3) view.YZoom = kFactor[n];
  view.YZoomNo = n;
  view.YScale = view.YZoom * view.BaseYScale;
  calcYRange();
  layers_.menus->setYZoomChecks(n);
}

// Works on the caller's variables: KeepMarker is replaced by the current origin and the result is
// held within 0..MaxTime and YMinGraph..YMaxGraph, so moveWave draws at the time really used. When
// the whole Y range fits, setVScrollRange moves YPosition back to YMinGraph.
void GraphCore::moveWave0(int32_t& t, float& y) {
  GraphView& v = view;
  layers_.selection->hide();
  if (t == KeepMarker) t = v.IndexTime;
  if (static_cast<double>(y) == static_cast<double>(KeepMarker)) y = v.YPosition;
  if (t < 0) t = 0;
  if (t > v.MaxTime) t = v.MaxTime;
  if (y < v.YMinGraph) y = v.YMinGraph;
  if (y > v.YMaxGraph) y = v.YMaxGraph;
  v.IndexTime = t;
  v.YPosition = y;
  setHScrollRange();
  setVScrollRange();
  layers_.labels->drawYLabels();
  setHScrollValue(t);
  setVScrollValue(y);
}

void GraphCore::moveWave(int32_t& t, float& y) {
  moveWave0(t, y);
  drawData(t, 0);
}

void GraphCore::applyViewOrigin(int32_t t, float y) {
  if (t == KeepMarker) t = view.IndexTime;
  if (static_cast<double>(y) == static_cast<double>(KeepMarker)) y = view.YPosition;
  moveWave0(t, y);
  gamenRefreshJob();
  layers_.menus->clearTimeItemChecks();
  layers_.menus->refreshYItemChecks();
}

// KeepMarker as a span leaves that axis's scale alone; spans below 2 seconds or 0.0001 are raised
// in the caller's variable. The time shown can exceed the one asked for: at a zoom factor of 1, 90
// seconds on 600 pixels is 6.67 pixels per second, floored to 6, which shows 100.
void GraphCore::setWave(int32_t& t1, float& y1, int32_t& tWidth, float& yHeight) {
  GraphView& v = view;
  if (tWidth != KeepMarker) {
    if (tWidth < 2) tWidth = 2;
    if (plotHasArea(v)) {
      v.BaseTimeScale = v.ScaleWidth / static_cast<float>(tWidth);
      resetTimeZoom();
      v.TimeScale = v.TimeZoom * v.BaseTimeScale;
      normalizeTimeScale();
    }
  }
  if (static_cast<double>(yHeight) != static_cast<double>(KeepMarker)) {
    if (yHeight < 0.0001f) yHeight = 0.0001f;
    if (plotHasArea(v)) {
      limitYScale(yHeight);
      resetYZoom();
      v.YScale = v.YZoom * v.BaseYScale;
      calcYRange();
    }
  }
  applyViewOrigin(t1, y1);
  // Pushed after the change, so the newest undo entry is the present view and popUndo goes to the
  // one before.
  pushUndo();
}

// Makes either the pixels per second or the seconds per pixel a whole number, with at most 60
// pixels per second. 2.7 becomes 2; 0.3 is 3.33 seconds per pixel, rounded up to 4, so the scale
// is 0.25. Both round towards the smaller scale, so a fitted span still fits. BaseTimeScale is
// recomputed to stay in step with TimeScale.
void GraphCore::normalizeTimeScale() {
  GraphView& v = view;
  if (v.TimeScale >= 1.0f) {
    v.TimeScale = std::floor(v.TimeScale);
    v.BaseTimeScale = v.TimeScale / v.TimeZoom;
  }
  if (v.TimeScale > 60.0f) v.TimeScale = 60.0f;
  float s = 1.0f / v.TimeScale;
  if (s > 1.0f) {
    if (std::floor(s) != s) s = std::floor(s) + 1.0f;
    if (s > 1000000.0f) s = s + 1.0f;
    v.TimeScale = 1.0f / s;
  } else {
    v.TimeScale = std::floor(v.TimeScale);
  }
  v.BaseTimeScale = v.TimeScale / v.TimeZoom;
}

// Only BaseYScale changes here; callers derive YScale from it. For a range of 0..5000 the reach
// step is 2 and the least height 0.01; with GridSize 1 the scale is then capped at 60 / 0.01 =
// 6000 pixels per unit.
void GraphCore::limitYScale(float& yHeight) {
  GraphView& v = view;
  // The least Y height the range's reach allows.
  static constexpr float LeastHeight[] = {0.0001f, 0.001f, 0.01f, 0.1f, 1.0f};
  const float f = LeastHeight[v.yReachStep()];
  if (yHeight < f) yHeight = f;
  v.BaseYScale = v.ScaleHeight / yHeight;
  const float cap = v.GridSize * 60.0f / f;
  if (v.BaseYScale > cap) v.BaseYScale = cap;
  layers_.menus->refreshYItemChecks();
}

void GraphCore::fitTimeScale() {
  GraphView& v = view;
  if (v.MaxTime <= 0 || !plotHasArea(v)) return;
  // One pixel less than the width puts MaxTime on the last column instead of just past it.
  v.BaseTimeScale = (v.ScaleWidth - 1.0f) / static_cast<float>(v.MaxTime);
  resetTimeZoom();
  v.TimeScale = v.TimeZoom * v.BaseTimeScale;
  normalizeTimeScale();
  layers_.menus->clearTimeItemChecks();
  setHScrollRange();
  v.StartTime = 0;
  v.StopTime = v.MaxTime;
}

// Found values only widen the kept range, and NoValue never does; a missing minimum sets it to
// -50, a missing maximum to 200.
void GraphCore::getShownMinMax(float& min, float& max) {
  GraphView& v = view;
  bool foundMin = false;
  bool foundMax = false;
  drawnValueRange(min, max, foundMin, foundMax);
  if (!foundMin) {
    min = -50.0f;
    v.YMinGraph = -50.0f;
  }
  if (!foundMax) {
    max = 200.0f;
    v.YMaxGraph = 200.0f;
  }
  if (min < v.YMinGraph && min != NoValue) v.YMinGraph = min;
  if (max > v.YMaxGraph && max != NoValue) v.YMaxGraph = max;
}

void GraphCore::fitYScale() {
  GraphView& v = view;
  float min = 0.0f;
  float max = 0.0f;
  getShownMinMax(min, max);
  if (min == NoValue || max == NoValue || !plotHasArea(v)) return;
  // A bar grows from the zero line, so with any trace in bar mode the fitted
  // range reaches zero from either side.
  bool bars = false;
  for (const ClassGraph& t : traces)
    if (t.GraphMode == GraphModeBar) bars = true;
  v.starty = bars && min > 0.0f ? 0.0f : min;
  v.stopy = bars && max < 0.0f ? 0.0f : max;
  // Set before limitYScale, whose least height depends on these bounds.
  v.YMaxGraph = v.stopy;
  v.YMinGraph = v.starty;
  float yHeight = (v.stopy - v.starty) * 1.2f;
  limitYScale(yHeight);
  resetYZoom();
  v.YScale = v.YZoom * v.BaseYScale;
  calcYRange();
  setVScrollRange();
  layers_.menus->refreshYItemChecks();
}

// Both fits come first, since the origin is worked out from the scale, starty, stopy and StartTime
// they leave.
void GraphCore::autosetTYAxis() {
  fitTimeScale();
  fitYScale();
  GraphView& v = view;
  float c = centredOrigin(v);
  int32_t t = v.StartTime;
  moveWave(t, c);
  pushUndo();
}

void GraphCore::checkYDispRange() {
  view.starty = view.infYAxis(toLong(view.ScaleHeight));
  view.stopy = view.infYAxis(0);
}

// Unlike setWave this pushes no undo entry, so popUndo can come through here without disturbing
// the ring.
void GraphCore::setWave2(int32_t& t1, float& y1, float& baseTimeScale, int16_t& timeZoomNo,
                         float& baseYScale, int16_t& yZoomNo) {
  GraphView& v = view;
  // A stored entry that was never written (both bases 0) leaves the scales
  // alone rather than dividing by them.
  if (baseTimeScale > 0.0f && std::isfinite(baseTimeScale)) {
    v.BaseTimeScale = baseTimeScale;
    setTimeZoom(timeZoomNo);
    v.TimeScale = v.TimeZoom * v.BaseTimeScale;
    normalizeTimeScale();
  }
  if (baseYScale > 0.0f && std::isfinite(baseYScale)) {
    v.BaseYScale = baseYScale;
    setYZoom(yZoomNo);
    v.YScale = v.YZoom * v.BaseYScale;
    calcYRange();
  }
  applyViewOrigin(t1, y1);
}

namespace {
void restoreEntry(GraphCore& core, const ScaleMemoryEntry& e) {
  int32_t t = e.IndexTime;
  float y = e.YPosition;
  float bt = e.BaseTimeScale;
  int16_t tn = e.TimeZoomNo;
  float by = e.BaseYScale;
  int16_t yn = e.YZoomNo;
  core.setWave2(t, y, bt, tn, by, yn);
}
}  // namespace

// Steps back in the pair of slots pushUndo fills. After view A in slot 0 and B in slot 1, UndoNext
// is 0; the first call sets it to 1 and restores A, a second sets it to 0 and restores B.
void GraphCore::popUndo() {
  GraphView& v = view;
  int16_t next = static_cast<int16_t>(v.UndoNext - 1);
  if (next < 0) next = 1;
  v.UndoNext = next;
  int16_t k = static_cast<int16_t>(next - 1);
  if (k < 0) k = 1;
  restoreEntry(*this, v.UndoRing[static_cast<size_t>(k)]);
}

void GraphCore::autosetTAxis() {
  fitTimeScale();
  int32_t t = view.StartTime;
  float y = static_cast<float>(KeepMarker);
  moveWave(t, y);
}

void GraphCore::autosetYAxis() {
  fitYScale();
  float c = centredOrigin(view);
  int32_t t = KeepMarker;
  moveWave(t, c);
}

void GraphCore::zoomSelection(int16_t left, int16_t top, int16_t width, int16_t height) {
  // A rectangle dragged leftwards or upwards is taken by its corners as one
  // dragged to the right and downwards.
  int32_t l = left;
  int32_t tp = top;
  int32_t w = width;
  int32_t h = height;
  if (w < 0) {
    l += w;
    w = -w;
  }
  if (h < 0) {
    tp += h;
    h = -h;
  }
  GraphView& v = view;
  // Everything is read from the old scales before setWave replaces them. Rows grow downwards, so
  // the lower edge tp + h gives the new origin.
  int32_t t1 = v.infTimeAxis(l);
  float y1 = v.infYAxis(tp + h);
  int32_t tWidth = toLong(static_cast<double>(static_cast<float>(w) / v.TimeScale));
  float yHeight = static_cast<float>(h) / v.YScale;
  setWave(t1, y1, tWidth, yHeight);
}

// The cursors may stand in either order; two at the same time give a width of 0, which setWave
// raises to 2.
void GraphCore::zoomCursorAB() {
  const GraphCursorLayer& c = *layers_.cursors;
  if (c.cursorCount() < 2) return;
  const int32_t a = c.cursorTime(0);
  const int32_t b = c.cursorTime(1);
  int32_t t1 = a < b ? a : b;
  int32_t tWidth = a < b ? b - a : a - b;
  float y1 = static_cast<float>(KeepMarker);
  float yHeight = static_cast<float>(KeepMarker);
  setWave(t1, y1, tWidth, yHeight);
}

namespace {
// A number as the caption shows it: a blank in front where the sign goes.
QString signedNumber(int n) {
  return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n);
}
}  // namespace

// The slot index moves on only after shiftScaleMemoryMenu has read it as the slot just written.
// After slot 4 it returns to 0, and older entries are overwritten from there.
void GraphCore::storeScaleMemory() {
  GraphView& v = view;
  if (v.ScaleMemoryNext < 0 || v.ScaleMemoryNext > 4) v.ScaleMemoryNext = 0;
  v.ScaleMemory[static_cast<size_t>(v.ScaleMemoryNext)] = v.currentEntry();
  shiftScaleMemoryMenu(QStringLiteral("No.") + signedNumber(ScaleMemoryCount + 1));
  v.ScaleMemoryNext = static_cast<int16_t>(v.ScaleMemoryNext >= 4 ? 0 : v.ScaleMemoryNext + 1);
  if (ScaleMemoryCount < INT16_MAX - 1) ++ScaleMemoryCount;
}

void GraphCore::shiftScaleMemoryMenu(const QString& caption) {
  GraphView& v = view;
  // Runs from the last row up, so each row is copied down before it is overwritten.
  for (size_t i = 4; i >= 1; --i) {
    if (ScaleMemoryShown[i - 1]) {
      ScaleMemoryShown[i] = true;
      ScaleMemoryCaption[i] = ScaleMemoryCaption[i - 1];
      v.ScaleMemoryMenuSlot[i] = v.ScaleMemoryMenuSlot[i - 1];
    }
  }
  ScaleMemoryShown[0] = true;
  ScaleMemoryCaption[0] = caption;
  v.ScaleMemoryMenuSlot[0] = v.ScaleMemoryNext;
}

// i is a menu row, not a ring slot: after six stores starting at slot 0, row 0 points to slot 0
// and row 1 to slot 4.
void GraphCore::recallScaleMemory(int16_t i) {
  if (i < 0 || i > 4 || !ScaleMemoryShown[static_cast<size_t>(i)]) return;
  const int16_t slot = view.ScaleMemoryMenuSlot[static_cast<size_t>(i)];
  if (slot < 0 || slot > 4) return;
  restoreEntry(*this, view.ScaleMemory[static_cast<size_t>(slot)]);
}

// Shows the number the next storeScaleMemory will use: with a count of 2, Mem Scale(No. 3).
QString GraphCore::scaleMemoryAddCaption() const {
  return QStringLiteral("Mem Scale(No.") + signedNumber(ScaleMemoryCount + 1) + QStringLiteral(")");
}
