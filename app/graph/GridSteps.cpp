#include "app/graph/GridSteps.h"

#include <cmath>

#include "app/graph/PixelMath.h"

using graphmath::toInt64;
using graphmath::toLong;

float getTimeGridStep(const GraphView& view) {
  const float s = (1.0f / view.TimeScale) * 60.0f;
  for (int32_t step : TimeStepLadder)
    if (static_cast<float>(step) >= s) return static_cast<float>(step);
  return static_cast<float>(TimeStepLadder.back());
}

float getYGridStep(GraphView& view) {
  const float v = view.GridSize * 60.0f / view.YScale;
  for (int k = 0; k < ValueLadderCount; ++k) {
    if (valueLadder(k) >= v) {
      view.YGridStepNo = static_cast<float>(k);
      return valueLadder(k);
    }
  }
  view.YGridStepNo = static_cast<float>(ValueLadderCount - 1);
  return valueLadder(ValueLadderCount - 1);
}

namespace {

// True when t is an exact multiple of s, both taken as whole numbers (the
// remainder operator's rounding); only asked when t / s <= 1000000.
bool exactMultiple(double t, double s) {
  const double ti = std::nearbyint(t);
  const double si = std::nearbyint(s);
  if (si == 0.0 || !std::isfinite(ti)) return false;
  return std::fmod(ti, si) == 0.0;
}

int64_t indexDown(double t, double s) {
  const double q = t / s;
  if (q <= 1000000.0 && exactMultiple(t, s)) return toInt64(q);
  return toInt64(std::floor(q));
}

int64_t indexUp(double t, double s) {
  const double q = t / s;
  if (q <= 1000000.0 && exactMultiple(t, s)) return toInt64(q);
  return toInt64(std::floor(q) + 1.0);
}

}  // namespace

int64_t gridIndexDown(double& t, double s) {
  if (std::trunc(t) != t) t = std::trunc(t);
  return indexDown(t, s);
}

int64_t gridIndexUp(double& t, double s) {
  if (std::trunc(t) != t) t = t < 0 ? std::trunc(t) - 1.0 : std::trunc(t) + 1.0;
  return indexUp(t, s);
}

int64_t gridIndexDownY(double& t, double s) {
  t = std::floor(t);
  return indexDown(t, s);
}

int64_t gridIndexUpY(double& t, double s) {
  if (std::floor(t) != t) t = std::floor(t) + 1.0;
  return indexUp(t, s);
}

namespace {
// Scales a value and a step below 1 by 100000, so the remainder test works on
// whole numbers; the products are kept as Singles.
void scaleForRemainder(float& v, float& s) {
  if (s < 1.0f) {
    v = static_cast<float>(static_cast<double>(v) * 100000.0);
    s = static_cast<float>(static_cast<double>(s) * 100000.0);
  }
}
}  // namespace

double firstYGridIndex(float v, float s) {
  scaleForRemainder(v, s);
  double t = v;
  return static_cast<double>(gridIndexUpY(t, s));
}

double lastYGridIndex(float v, float s) {
  scaleForRemainder(v, s);
  double t = v;
  return static_cast<double>(gridIndexDownY(t, s));
}

double timeOfDaySeconds(double date) {
  if (!std::isfinite(date)) return 0.0;
  // The fraction is the time of day whatever the sign of the day count.
  return std::fabs(date - std::trunc(date)) / (1.0 / 86400.0);
}

void toClockTime(double originDate, int32_t& t0, int32_t& t1, int32_t& tRef) {
  const double d = timeOfDaySeconds(originDate);
  t0 = toLong(static_cast<double>(t0) + d);
  t1 = toLong(static_cast<double>(t1) + d);
  tRef = toLong(static_cast<double>(tRef) + d);
}

int32_t getClockGridOffset(double originDate, float step) {
  double d = static_cast<double>(toLong(timeOfDaySeconds(originDate)));
  const double dRounded = d;
  const int64_t k = gridIndexUp(d, step);
  return toLong(static_cast<double>(step) * static_cast<double>(k) - dRounded);
}

TimeGridRange timeGridRange(const GraphView& view, double originDate, int32_t t0, int32_t t1,
                            int32_t tRef, bool tolerant) {
  TimeGridRange r;
  const int32_t x0 = view.fTimeAxis(t0);
  const int32_t x1 = view.fTimeAxis(t1);
  toClockTime(originDate, t0, t1, tRef);
  r.step = getTimeGridStep(view);
  r.tRefClock = tRef;
  const double s = r.step;
  double a = t0;
  double b = t1;
  if (!tolerant) {
    r.first = gridIndexUp(a, s);
    r.last = gridIndexDown(b, s);
    return r;
  }
  auto pos = [&](int64_t i) {
    return (s * static_cast<double>(i) - static_cast<double>(tRef)) * view.TimeScale;
  };
  const int64_t down0 = gridIndexDown(a, s);
  a = t0;
  r.first = pos(down0) >= x0 - 1 ? down0 : gridIndexUp(a, s);
  const int64_t up1 = gridIndexUp(b, s);
  b = t1;
  r.last = pos(up1) <= x1 + 1 ? up1 : gridIndexDown(b, s);
  return r;
}

ValueGridRange valueGridRange(GraphView& view) {
  ValueGridRange r;
  r.step = getYGridStep(view);
  const int64_t first = toInt64(firstYGridIndex(view.YPosition, r.step));
  const int64_t last = toInt64(lastYGridIndex(view.infYAxis(0), r.step));
  // An index that saturated at the 64-bit range numbers no real grid line
  // (the value lies beyond what the grid can count): no value grid then.
  if (isSaturatedGridIndex(first) || isSaturatedGridIndex(last)) return r;
  r.first = first;
  r.last = last;
  return r;
}
