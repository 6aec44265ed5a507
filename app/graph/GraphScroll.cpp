// The two view scroll bars: their ranges from the view, thumb positions to
// times and values and back, and the scroll events.
#include <cmath>
#include <cstdlib>

#include "app/graph/GraphCore.h"
#include "app/graph/GraphGlobals.h"
#include "app/graph/PixelMath.h"

using graphmath::toInteger;
using graphmath::toLong;

namespace {

// Suspends drawing while a thumb is set, so the change event it causes does
// nothing; restores the flag afterwards.
class SuspendDrawing {
 public:
  SuspendDrawing() : saved_(GraphDrawEnabled) { GraphDrawEnabled = 0; }
  // A guard made inside another saved 0 and leaves the flag at 0, so drawing resumes only when the
  // outermost one ends.
  ~SuspendDrawing() {
    if (saved_ != 0) GraphDrawEnabled = -1;
  }
  SuspendDrawing(const SuspendDrawing&) = delete;
  SuspendDrawing& operator=(const SuspendDrawing&) = delete;

 private:
  int16_t saved_;
};

int16_t clampChange(double v) {
  const int32_t r = toLong(v);
  return static_cast<int16_t>(r < 1 ? 1 : (r > 32000 ? 32000 : r));
}

}  // namespace

void GraphCore::scrollBarsChanged() {
  SuspendDrawing suspend;
  if (onScrollBarsChanged) onScrollBarsChanged();
}

// fit is the scale at which MaxTime just fills the plot, so r says how many plot widths the whole
// time takes. With ScaleWidth 601, MaxTime 600 and TimeScale 4, fit is 1 and r is 4: max is 32000
// and the large step 8000.
void GraphCore::setHScrollRange() {
  GraphView& v = view;
  if (v.MaxTime <= 0) return;
  float fit = (v.ScaleWidth - 1.0f) / static_cast<float>(v.MaxTime);
  if (fit <= 1e-20f) fit = 1e-20f;
  const float r = v.TimeScale / fit;
  if (!std::isfinite(r)) return;
  ScrollBarState bar = HScrollGraph;
  double large = 0.0;
  double small = 0.0;
  if (r > 1.0f) {
    bar.visible = true;
    bar.max = 32000;
    large = 32000.0 / r;
    small = static_cast<double>(bar.max) / v.MaxTime;
  } else if (r >= 0.0f) {
    bar.visible = true;
    bar.max = toInteger(static_cast<double>(r) * 32000.0);
    if (r == 0.0f) return;  // a vanishing scale: the bar stays as it was
    large = bar.max / static_cast<double>(r);
    small = static_cast<double>(bar.max) / v.MaxTime;
  } else {
    bar.visible = false;
  }
  if (bar.visible) {
    bar.largeChange = clampChange(large);
    bar.smallChange = clampChange(small);
  }
  HScrollGraph = bar;
  scrollBarsChanged();
  setHScrollValue(v.IndexTime);
}

void GraphCore::setHScrollValue(int32_t t) {
  if (!HScrollGraph.visible || view.MaxTime == 0) return;
  SuspendDrawing suspend;
  float v = static_cast<float>(HScrollGraph.max) / static_cast<float>(view.MaxTime) *
            static_cast<float>(t);
  if (v < 0.0f) v = 0.0f;
  if (v > HScrollGraph.max) v = HScrollGraph.max;
  HScrollGraph.value = toInteger(v);
  if (onScrollBarsChanged) onScrollBarsChanged();
}

int32_t GraphCore::getHScrollTime() const {
  if (!HScrollGraph.visible || HScrollGraph.max <= 0) return 0;
  const float q = static_cast<float>(HScrollGraph.value) / static_cast<float>(HScrollGraph.max);
  return toLong(static_cast<double>(q) * view.MaxTime);
}

// Mode 1 works in steps of the time one pixel covers, at least 1 second. A thumb time less than a
// step from the last one is too close to show the move, so the time goes one step on from the last
// instead. With TimeScale 0.25 the step is 4: last 100 and thumb 102 going forward give 104, while
// thumb 110 is rounded down to 108. Modes 2 and 3 hold the last time within 5 or 10 seconds.
int32_t GraphCore::stepHScrollTime(int16_t mode, int16_t backward) {
  int32_t t = getHScrollTime();
  if (mode == 1) {
    const float q = 1.0f / view.TimeScale;
    const int32_t step = q >= 1.0f ? toLong(q) : 1;
    if (std::llabs(static_cast<int64_t>(LastScrollTime) - t) < step) {
      int64_t n = backward != 0 ? static_cast<int64_t>(LastScrollTime) - step
                                : static_cast<int64_t>(LastScrollTime) + step;
      if (n < 0) n = 0;
      if (n > view.MaxTime) n = view.MaxTime;
      t = static_cast<int32_t>(n);
    }
    t = toLong(std::floor(static_cast<double>(t) / step) * step);
  } else if (mode == 2 || mode == 3) {
    const int64_t near = mode == 2 ? 5 : 10;
    if (std::llabs(static_cast<int64_t>(LastScrollTime) - t) < near) t = LastScrollTime;
  }
  // The bar's ends give the exact first and last time, whatever the rounding above made of them.
  if (HScrollGraph.value == 0) t = 0;
  if (HScrollGraph.value == HScrollGraph.max) t = view.MaxTime;
  LastScrollTime = t;
  LastScrollValue = HScrollGraph.value;
  return t;
}

void GraphCore::scrollToTime(int32_t t) {
  layers_.selection->hide();
  if (t < 0) t = 0;
  if (t != view.IndexTime) drawData(t, 1);
}

void GraphCore::hScrollChange() {
  if (GraphDrawEnabled == 0) return;
  const int16_t last = LastHScrollValueSet ? LastHScrollValue : 0;
  const int16_t backward = HScrollGraph.value <= last ? -1 : 0;
  int32_t t = stepHScrollTime(1, backward);
  // The thumb is put back to match the stepped time, and its value is noted only afterwards, so
  // the next event judges its direction from where the thumb really stands.
  setHScrollValue(t);
  LastHScrollValue = HScrollGraph.value;
  LastHScrollValueSet = true;
  if (t <= 0) {
    t = 0;
  } else if (static_cast<double>(view.TimeScale) *
                 std::fabs(static_cast<double>(t) - static_cast<double>(view.IndexTime)) <
             32000.0) {
    // Rounds the move to whole pixels from the current left edge; a move of 32000 pixels or more
    // keeps its time.
    t = view.infTimeAxis2(view.fTimeAxis2(t));
  }
  scrollToTime(t);
}

void GraphCore::hScrollScroll() {
  if (GraphDrawEnabled == 0) return;
  int32_t t = stepHScrollTime(0, 0);
  t = t <= 0 ? 0 : view.infTimeAxis2(view.fTimeAxis2(t));
  scrollToTime(t);
}

// r is the Y range in plot heights, and r - 1 the part left to scroll. At r = 3 max is 32000 and
// the large step 16000; at r = 1.5 they are 16000 and 32000. Either way large / (max + large) is 1
// / r, the visible share.
void GraphCore::setVScrollRange() {
  GraphView& v = view;
  float fit = 0.0f;
  const float range = v.YMaxGraph - v.YMinGraph;
  if (range != 0.0f) fit = v.ScaleHeight / range;
  if (fit <= 1e-20f) fit = 1e-20f;
  const float r = v.YScale / fit;
  if (!std::isfinite(r)) return;
  ScrollBarState bar = VScrollGraph;
  if (r > 1.0f) {
    bar.visible = true;
    int32_t large = 0;
    if (r > 2.0f) {
      bar.max = 32000;
      large = toLong(bar.max / (static_cast<double>(r) - 1.0));
      if (large > bar.max) large = bar.max;
    } else {
      bar.max = toInteger((static_cast<double>(r) - 1.0) * 32000.0);
      large = toLong(bar.max / (static_cast<double>(r) - 1.0));
      if (large > 32000) large = 32000;
    }
    if (large < 1) large = 1;
    bar.largeChange = static_cast<int16_t>(large);
    int32_t small = toLong(static_cast<double>(large) / v.ScaleHeight);
    if (small < 1) small = 1;
    bar.smallChange = static_cast<int16_t>(small > 32767 ? 32767 : small);
  } else {
    // The whole range fits, so the origin returns to its bottom and there is nothing to scroll.
    v.YPosition = v.YMinGraph;
    bar.visible = false;
  }
  VScrollGraph = bar;
  scrollBarsChanged();
  layers_.labels->drawYLabels();
  setVScrollValue(v.YPosition);
}

// The bar runs downwards, values upwards: the lowest origin puts the thumb at max. For a range of
// 0..300 at 1 pixel per unit on a 100-pixel plot, y = 50 gives 32000 - 50 * 160 = 24000.
// getVScrollY is the reverse.
void GraphCore::setVScrollValue(float y) {
  if (!VScrollGraph.visible) return;
  GraphView& v = view;
  SuspendDrawing suspend;
  const float k = static_cast<float>(VScrollGraph.max) /
                  ((v.YMaxGraph - v.YMinGraph) - v.ScaleHeight / v.YScale);
  float value = static_cast<float>(VScrollGraph.max) - (y - v.YMinGraph) * k;
  if (!std::isfinite(value)) return;
  if (value < 0.0f) value = 0.0f;
  if (value > VScrollGraph.max) value = VScrollGraph.max;
  VScrollGraph.value = toInteger(value);
  if (onScrollBarsChanged) onScrollBarsChanged();
}

float GraphCore::getVScrollY() const {
  const GraphView& v = view;
  if (!VScrollGraph.visible || VScrollGraph.max == 0) return v.YMinGraph;
  const float q = static_cast<float>(VScrollGraph.max - VScrollGraph.value) /
                  static_cast<float>(VScrollGraph.max);
  return v.YMinGraph + (v.YMaxGraph - v.YMinGraph - v.ScaleHeight / v.YScale) * q;
}

float GraphCore::getVscrollValueMove(int16_t speed) {
  float y = getVScrollY();
  GraphView& v = view;
  if (speed == 1) {
    // When the thumb moved but the value hardly did, the value is nudged by 0.00001: down for a
    // larger thumb value, up for a smaller one. The range widens if the nudge leaves it.
    if (std::fabs(LastVScrollY - y) < 1e-5f) {
      if (LastVScrollValue < VScrollGraph.value) y = LastVScrollY - 0.00001f;
      if (LastVScrollValue > VScrollGraph.value) y = LastVScrollY + 0.00001f;
      if (y < v.YMinGraph) v.YMinGraph = y;
      if (y > v.YMaxGraph) v.YMaxGraph = y;
      setVScrollValue(y);
    }
  } else if (speed == 2 || speed == 3) {
    const float near = speed == 2 ? 0.5f : 1.0f;
    if (std::fabs(LastVScrollY - y) < near) y = LastVScrollY;
  }
  LastVScrollY = y;
  LastVScrollValue = VScrollGraph.value;
  return y;
}

void GraphCore::setYOrigin(float y) {
  layers_.selection->hide();
  if (y != view.YPosition) {
    view.YPosition = y;
    layers_.labels->drawYLabels();
    drawDataAt(KeepMarker, 0);
  }
}

void GraphCore::vScrollChange() {
  if (GraphDrawEnabled == 0) return;
  const float y = getVscrollValueMove(1);
  // Moves the stored origin away from y so that setYOrigin sees a difference and redraws, even
  // when vScrollScroll has already stored y.
  view.YPosition = y - 1.0f;
  setYOrigin(y);
}

// Updates only the origin and its labels; the traces wait for vScrollChange.
void GraphCore::vScrollScroll() {
  if (GraphDrawEnabled == 0) return;
  view.YPosition = getVscrollValueMove(1);
  layers_.labels->drawYLabels();
}
