// View operations: zoom, moving the view origin, setting the view from its
// spans, the automatic fit of both axes and the undo steps they push.
#include <cmath>

#include "app/graph/GraphCore.h"
#include "app/graph/GraphGlobals.h"
#include "app/graph/PixelMath.h"
#include "app/shell/ChData.h"
#include "app/shell/SampleValues.h"

using graphmath::toLong;

namespace {
bool plotHasArea(const GraphView& v) { return v.ScaleWidth >= 1.0f && v.ScaleHeight >= 1.0f; }
}  // namespace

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
  pushUndo();
}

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

void GraphCore::limitYScale(float& yHeight) {
  GraphView& v = view;
  float m = v.YMaxGraph - v.YMinGraph;
  if (v.YMaxGraph > m) m = v.YMaxGraph;
  if (std::fabs(v.YMinGraph) > m) m = std::fabs(v.YMinGraph);
  float f = 0.0001f;
  if (m > 100000.0f)
    f = 1.0f;
  else if (m > 10000.0f)
    f = 0.1f;
  else if (m > 1000.0f)
    f = 0.01f;
  else if (m > 100.0f)
    f = 0.001f;
  if (yHeight < f) yHeight = f;
  v.BaseYScale = v.ScaleHeight / yHeight;
  const float cap = v.GridSize * 60.0f / f;
  if (v.BaseYScale > cap) v.BaseYScale = cap;
  layers_.menus->refreshYItemChecks();
}

void GraphCore::fitTimeScale() {
  GraphView& v = view;
  if (v.MaxTime <= 0 || !plotHasArea(v)) return;
  v.BaseTimeScale = (v.ScaleWidth - 1.0f) / static_cast<float>(v.MaxTime);
  resetTimeZoom();
  v.TimeScale = v.TimeZoom * v.BaseTimeScale;
  normalizeTimeScale();
  layers_.menus->clearTimeItemChecks();
  setHScrollRange();
  v.StartTime = 0;
  v.StopTime = v.MaxTime;
}

void GraphCore::getShownMinMax(float& min, float& max) {
  GraphView& v = view;
  drawnValueRange(min, max);
  if (min == 999999.0f) {
    min = -50.0f;
    v.YMinGraph = -50.0f;
  }
  if (max == -999999.0f) {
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
  v.starty = min;
  for (const ClassGraph& t : traces)
    if (t.GraphMode == GraphModeBar) v.starty = 0.0f;
  v.stopy = max;
  v.YMaxGraph = max;
  v.YMinGraph = v.starty;
  float yHeight = (max - v.starty) * 1.2f;
  limitYScale(yHeight);
  resetYZoom();
  v.YScale = v.YZoom * v.BaseYScale;
  calcYRange();
  setVScrollRange();
  layers_.menus->refreshYItemChecks();
}

void GraphCore::autosetTYAxis() {
  fitTimeScale();
  fitYScale();
  GraphView& v = view;
  float c = (v.stopy + v.starty) / 2.0f - (v.infYAxis(0) - v.YPosition) / 2.0f;
  int32_t t = v.StartTime;
  moveWave(t, c);
  pushUndo();
}

void GraphCore::checkYDispRange() {
  view.starty = view.infYAxis(toLong(view.ScaleHeight));
  view.stopy = view.infYAxis(0);
}
