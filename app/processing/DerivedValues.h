#pragma once
// The value formulas of the deriving windows, one sample at a time, apart
// from the windows so that they are tested and measured on their own.
#include <cmath>
#include <cstdint>

#include "app/shell/SampleValues.h"

// ---- Scaling ----

// A x + B of an ordinary value, in extended precision stored as a Single; a
// special value stays as it is.
inline float scaleValue(float y, float a, float b) {
  if (getValueClass(y) != 0) return y;
  return static_cast<float>(static_cast<long double>(a) * static_cast<long double>(y) +
                            static_cast<long double>(b));
}

// A and B of the line through (x1, y1) and (x2, y2), each a Single; false
// when x2 - x1 is 0 in single precision.
inline bool twoPointLine(float x1, float y1, float x2, float y2, float& a, float& b) {
  const float dx = x2 - x1;
  if (dx == 0.0f) return false;
  a = (y2 - y1) / dx;
  b = static_cast<float>(static_cast<double>(y1) - static_cast<double>(x1) * a);
  return true;
}

// ---- Over-range correction ----

// The correction of one source in sample order. The side (upper at or above
// 50, lower below) follows the last ordinary value; an ordinary value beyond
// its side's threshold, and every special value, becomes the side's
// correction value.
class OFCorrection {
 public:
  static constexpr float SideThreshold = 50.0f;
  // The first ordinary value of the source decides the side at the start
  // (upper when there is none).
  OFCorrection(float upperThreshold, float upperValue, float lowerThreshold, float lowerValue,
               const float* values, int count)
      : ut_(upperThreshold), uv_(upperValue), lt_(lowerThreshold), lv_(lowerValue) {
    for (int i = 0; i < count; ++i) {
      if (getValueClass(values[i]) == 0) {
        upper_ = values[i] >= SideThreshold;
        break;
      }
    }
  }
  float operator()(float y) {
    if (getValueClass(y) != 0) return upper_ ? uv_ : lv_;
    upper_ = y >= SideThreshold;
    if (upper_) return y > ut_ ? uv_ : y;
    return y < lt_ ? lv_ : y;
  }

 private:
  float ut_, uv_, lt_, lv_;
  bool upper_ = true;
};

// ---- Integration ----

// The running sum of a source in sample order, a Single. A special sample
// ends the sum: from it on every result is that special value.
class RunningSum {
 public:
  float operator()(float y) {
    if (getValueClass(sum_) != 0) return sum_;
    if (getValueClass(y) != 0) {
      sum_ = y;
    } else {
      sum_ += y;
    }
    return sum_;
  }

 private:
  float sum_ = 0.0f;
};
