#pragma once
// Conversions from floating point to the integer types of the graph. Every
// conversion rounds halves to even and saturates at the target's range, so an
// extreme zoom or a far-off sample gives a pixel at the edge of the range
// instead of undefined behaviour. A NaN gives 0.
#include <cmath>
#include <cstdint>
#include <limits>

namespace graphmath {

template <typename Int>
inline Int roundSat(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(v);
  if (r <= static_cast<double>(std::numeric_limits<Int>::min()))
    return std::numeric_limits<Int>::min();
  if (r >= static_cast<double>(std::numeric_limits<Int>::max()))
    return std::numeric_limits<Int>::max();
  return static_cast<Int>(r);
}

// A Long (32-bit) from a Double or Single.
inline int32_t toLong(double v) { return roundSat<int32_t>(v); }
// An Integer (16-bit).
inline int16_t toInteger(double v) { return roundSat<int16_t>(v); }
// A 64-bit whole number, for grid indices that may leave the 32-bit range.
inline int64_t toInt64(double v) { return roundSat<int64_t>(v); }

// The whole part towards minus infinity, saturated to a Long.
inline int32_t floorLong(double v) {
  if (std::isnan(v)) return 0;
  return toLong(std::floor(v));
}

// a - b, saturated to a Long.
inline int32_t saturatedDifference(int64_t a, int64_t b) {
  const int64_t d = a - b;
  if (d < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (d > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(d);
}

inline double clampD(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace graphmath
