#include "app/shell/WholeRecordStatis.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "app/shell/SampleValues.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

// Why the sum may be taken in lanes. Let m be the smallest magnitude of a
// normal sample other than zero, and q its unit in the last place (2^-149 for
// the smallest floats). Every normal sample is a whole multiple of q (a larger
// magnitude has a coarser or equal unit), so every partial sum of the in-order
// loop is one too, and none is larger in magnitude than n M (n normal samples,
// M their largest magnitude). When n M < 2^53 q, every such multiple is a
// double: no addition of the loop rounds, and its result is the exact sum. The
// same bound holds for the partial sums of any other order, so sums kept in
// lanes and added up at the end give the exact sum too. An exact zero comes
// out as +0 either way (every sum starts at +0, and x + -x is +0).
//
// The extremes of the loop are the least and greatest candidate (normal,
// +OVER or -OVER), each kept from the first sample that compares equal to it:
// the loop replaces its extreme only on a strict comparison.

namespace {

// Four lanes of each kind, in the compiler's portable vector types: one
// instruction per operation on every processor of the platform.
using F4 = float __attribute__((vector_size(16)));
using F2 = float __attribute__((vector_size(8)));
using U4 = uint32_t __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
using Q2 = uint64_t __attribute__((vector_size(16)));
using D2 = double __attribute__((vector_size(16)));

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kVector = 4;
constexpr int kBlock = 64;  // samples looked at together before they are summed

inline F4 load4(const float* p) {
  F4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline F4 splat(float x) { return F4{} + x; }

inline bool allSet(U4 mask) {
  const Q2 m = reinterpret_cast<Q2>(mask);
  return (m[0] & m[1]) == ~uint64_t{0};
}

inline bool anySet(U4 mask) {
  const Q2 m = reinterpret_cast<Q2>(mask);
  return (m[0] | m[1]) != 0;
}

inline float leastOf(F4 v) {
  float r = v[0];
  for (int k = 1; k < kVector; ++k) r = v[k] < r ? v[k] : r;
  return r;
}

inline float greatestOf(F4 v) {
  float r = v[0];
  for (int k = 1; k < kVector; ++k) r = v[k] > r ? v[k] : r;
  return r;
}

// Both halves of four floats, as doubles, added to two sums.
inline void addWide(D2& low, D2& high, F4 v) {
#if defined(__SSE2__)
  // The compiler does not find the two-lane conversion by itself.
  low += reinterpret_cast<D2>(_mm_cvtps_pd(v));
  high += reinterpret_cast<D2>(_mm_cvtps_pd(_mm_movehl_ps(v, v)));
#else
  low += D2{static_cast<double>(v[0]), static_cast<double>(v[1])};
  high += D2{static_cast<double>(v[2]), static_cast<double>(v[3])};
#endif
}

// What the lanes gather: the least and greatest normal sample, the sums of
// the normal samples and their number, and which other kinds were met.
struct Lanes {
  F4 lo = splat(kInf);
  F4 hi = splat(-kInf);
  D2 sum[4] = {};
  I4 normals = {};
  U4 over = {};
  U4 minusOver = {};
  U4 unusual = {};  // neither normal nor special: an infinity, a NaN, a huge value
};

// Eight samples of any kind, each classified exactly as the in-order loop
// classifies it.
inline void takeMasked(Lanes& l, F4 v) {
  const U4 bits = reinterpret_cast<U4>(v) & 0x7FFFFFFFu;
  // All ones where true. NaN compares false everywhere, so it is unusual.
  const U4 normal = reinterpret_cast<U4>(reinterpret_cast<F4>(bits) < NoValue);
  const U4 over = reinterpret_cast<U4>(v == OverValue);
  const U4 minusOver = reinterpret_cast<U4>(v == MinusOverValue);
  const U4 noCandidate = reinterpret_cast<U4>(v == ErrorValue) | reinterpret_cast<U4>(v == NoValue);
  l.unusual |= ~(normal | over | minusOver | noCandidate);
  l.over |= over;
  l.minusOver |= minusOver;
  const F4 forLo = normal ? v : splat(kInf);
  const F4 forHi = normal ? v : splat(-kInf);
  l.lo = forLo < l.lo ? forLo : l.lo;
  l.hi = forHi > l.hi ? forHi : l.hi;
  // Only normal samples are summed; the others add +0.
  addWide(l.sum[0], l.sum[1], reinterpret_cast<F4>(reinterpret_cast<U4>(v) & normal));
  l.normals -= reinterpret_cast<I4>(normal);
}

// What the samples looked at one at a time give.
struct Running {
  float lo = kInf;  // least and greatest normal sample
  float hi = -kInf;
  double sum = 0.0;
  int normals = 0;
  bool overSeen = false;
  bool minusOverSeen = false;
  bool unusual = false;
};

// One sample, classified exactly as the in-order loop classifies it.
inline void takeOne(Running& r, float v) {
  if (std::fabs(v) < NoValue) {
    r.lo = v < r.lo ? v : r.lo;
    r.hi = v > r.hi ? v : r.hi;
    r.sum += static_cast<double>(v);
    ++r.normals;
  } else if (v == OverValue) {
    r.overSeen = true;
  } else if (v == MinusOverValue) {
    r.minusOverSeen = true;
  } else if (v != ErrorValue && v != NoValue) {
    r.unusual = true;
  }
}

// The smallest magnitude other than zero among values[0..count-1], as the
// bits of a float: each magnitude less one is still ordered as the
// magnitudes are, and zero turns into a NaN, which no comparison takes.
uint32_t smallestMagnitudeBits(const float* values, int count) {
  // Four chains, so that no comparison waits for the one before.
  F4 least[4] = {splat(kInf), splat(kInf), splat(kInf), splat(kInf)};
  int i = 0;
  for (; i + 4 * kVector <= count; i += 4 * kVector) {
    for (int k = 0; k < 4; ++k) {
      const U4 bits = (reinterpret_cast<U4>(load4(values + i + k * kVector)) & 0x7FFFFFFFu) - 1u;
      const F4 below = reinterpret_cast<F4>(bits);
      least[k] = below < least[k] ? below : least[k];
    }
  }
  float r = kInf;
  for (const F4& lane : least) r = std::min(r, leastOf(lane));
  for (; i < count; ++i) {
    const float below =
        std::bit_cast<float>((std::bit_cast<uint32_t>(values[i]) & 0x7FFFFFFFu) - 1u);
    r = below < r ? below : r;
  }
  return std::bit_cast<uint32_t>(r) + 1u;
}

// Index of the first of values[0..count-1] equal to target (count when none),
// tested 32 at a time without a branch per sample.
int firstEqual(const float* values, int count, float target) {
  constexpr int kStep = 4 * kVector;
  const F4 t = splat(target);
  int i = 0;
  for (; i + kStep <= count; i += kStep) {
    const U4 hit = reinterpret_cast<U4>(load4(values + i) == t) |
                   reinterpret_cast<U4>(load4(values + i + kVector) == t) |
                   reinterpret_cast<U4>(load4(values + i + 2 * kVector) == t) |
                   reinterpret_cast<U4>(load4(values + i + 3 * kVector) == t);
    if (anySet(hit)) break;
  }
  for (; i < count; ++i) {
    if (values[i] == target) return i;
  }
  return count;
}

#if defined(__x86_64__) || defined(__i386__)
#define TELVYRA_WIDE_LANES 1

// The lanes of the wide registers, kept between blocks.
struct WideLanes {
  alignas(32) float lo[8] = {kInf, kInf, kInf, kInf, kInf, kInf, kInf, kInf};
  alignas(32) float hi[8] = {-kInf, -kInf, -kInf, -kInf, -kInf, -kInf, -kInf, -kInf};
  alignas(32) double sum[16] = {};
};

// A block of kBlock samples in the wide registers, when all of them are
// normal (as the narrow lanes decide it): its extremes and sum go into w and
// true is returned; otherwise w is unchanged and false is returned. Each
// operation is the one the narrow lanes use, eight lanes at a time.
__attribute__((target("avx2"))) bool takeNormalBlockWide(const float* p, WideLanes& w) {
  __m256 lo0 = _mm256_set1_ps(kInf);
  __m256 hi0 = _mm256_set1_ps(-kInf);
  __m256 lo1 = lo0;
  __m256 hi1 = hi0;
  for (int j = 0; j < kBlock; j += 16) {
    const __m256 a = _mm256_loadu_ps(p + j);
    const __m256 b = _mm256_loadu_ps(p + j + 8);
    // min(a, lo) is a < lo ? a : lo, NaN included.
    lo0 = _mm256_min_ps(a, lo0);
    hi0 = _mm256_max_ps(a, hi0);
    lo1 = _mm256_min_ps(b, lo1);
    hi1 = _mm256_max_ps(b, hi1);
  }
  const __m256 lo = _mm256_min_ps(lo1, lo0);
  const __m256 hi = _mm256_max_ps(hi1, hi0);
  const __m256 inside = _mm256_and_ps(_mm256_cmp_ps(lo, _mm256_set1_ps(-NoValue), _CMP_GT_OQ),
                                      _mm256_cmp_ps(hi, _mm256_set1_ps(NoValue), _CMP_LT_OQ));
  if (_mm256_movemask_ps(inside) != 0xFF) return false;
  _mm256_store_ps(w.lo, _mm256_min_ps(lo, _mm256_load_ps(w.lo)));
  _mm256_store_ps(w.hi, _mm256_max_ps(hi, _mm256_load_ps(w.hi)));
  __m256d s0 = _mm256_load_pd(w.sum);
  __m256d s1 = _mm256_load_pd(w.sum + 4);
  __m256d s2 = _mm256_load_pd(w.sum + 8);
  __m256d s3 = _mm256_load_pd(w.sum + 12);
  for (int j = 0; j < kBlock; j += 16) {
    s0 = _mm256_add_pd(s0, _mm256_cvtps_pd(_mm_loadu_ps(p + j)));
    s1 = _mm256_add_pd(s1, _mm256_cvtps_pd(_mm_loadu_ps(p + j + 4)));
    s2 = _mm256_add_pd(s2, _mm256_cvtps_pd(_mm_loadu_ps(p + j + 8)));
    s3 = _mm256_add_pd(s3, _mm256_cvtps_pd(_mm_loadu_ps(p + j + 12)));
  }
  _mm256_store_pd(w.sum, s0);
  _mm256_store_pd(w.sum + 4, s1);
  _mm256_store_pd(w.sum + 8, s2);
  _mm256_store_pd(w.sum + 12, s3);
  return true;
}

bool wideLanesAvailable() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}
#endif

}  // namespace

std::optional<WholeRecordStatis> wholeRecordStatisInLanes(const float* values, int count) {
#if defined(TELVYRA_WIDE_LANES)
  return wholeRecordStatisInLanes(values, count, wideLanesAvailable());
#else
  return wholeRecordStatisInLanes(values, count, false);
#endif
}

std::optional<WholeRecordStatis> wholeRecordStatisInLanes(const float* values, int count,
                                                          bool wide) {
  if (values == nullptr || count < 1) return std::nullopt;
#if defined(TELVYRA_WIDE_LANES)
  WideLanes w;
  wide = wide && wideLanesAvailable();
#else
  wide = false;
#endif
  Lanes l;
  int blockNormals = 0;
  int i = 0;
  for (; i + kBlock <= count; i += kBlock) {
    const float* p = values + i;
#if defined(TELVYRA_WIDE_LANES)
    if (wide) {
      if (takeNormalBlockWide(p, w)) {
        blockNormals += kBlock;
      } else {
        for (int j = 0; j < kBlock; j += kVector) takeMasked(l, load4(p + j));
      }
      continue;
    }
#endif
    // First the extremes, in two chains: a block of normal samples only
    // (NaN, which no comparison takes, shows in the sum) is then summed
    // without a mask; any other block is taken sample by sample in lanes.
    F4 lo0 = splat(kInf);
    F4 hi0 = splat(-kInf);
    F4 lo1 = lo0;
    F4 hi1 = hi0;
    for (int j = 0; j < kBlock; j += 2 * kVector) {
      const F4 a = load4(p + j);
      const F4 b = load4(p + j + kVector);
      lo0 = a < lo0 ? a : lo0;
      hi0 = a > hi0 ? a : hi0;
      lo1 = b < lo1 ? b : lo1;
      hi1 = b > hi1 ? b : hi1;
    }
    const F4 lo = lo1 < lo0 ? lo1 : lo0;
    const F4 hi = hi1 > hi0 ? hi1 : hi0;
    const U4 inside = reinterpret_cast<U4>(lo > -NoValue) & reinterpret_cast<U4>(hi < NoValue);
    if (allSet(inside)) {
      l.lo = lo < l.lo ? lo : l.lo;
      l.hi = hi > l.hi ? hi : l.hi;
      blockNormals += kBlock;
      for (int j = 0; j < kBlock; j += 2 * kVector) {
        addWide(l.sum[0], l.sum[1], load4(p + j));
        addWide(l.sum[2], l.sum[3], load4(p + j + kVector));
      }
    } else {
      for (int j = 0; j < kBlock; j += kVector) takeMasked(l, load4(p + j));
    }
  }
  for (; i + kVector <= count; i += kVector) takeMasked(l, load4(values + i));
  Running r;
  for (; i < count; ++i) takeOne(r, values[i]);

  if (r.unusual || anySet(l.unusual)) return std::nullopt;
  r.lo = std::min(r.lo, leastOf(l.lo));
  r.hi = std::max(r.hi, greatestOf(l.hi));
#if defined(TELVYRA_WIDE_LANES)
  for (int k = 0; k < 8; ++k) {
    r.lo = std::min(r.lo, w.lo[k]);
    r.hi = std::max(r.hi, w.hi[k]);
  }
  for (const double part : w.sum) r.sum += part;
#endif
  r.normals += blockNormals;
  for (int k = 0; k < kVector; ++k) r.normals += l.normals[k];
  r.overSeen = r.overSeen || anySet(l.over);
  r.minusOverSeen = r.minusOverSeen || anySet(l.minusOver);
  for (const D2& lane : l.sum) r.sum += lane[0] + lane[1];

  const double total = r.sum;
  // A NaN in a block taken as normal.
  if (!std::isfinite(total)) return std::nullopt;

  if (r.normals > 0) {
    // The smallest magnitude other than zero: an extreme, unless the samples
    // reach zero or both signs.
    uint32_t smallest;
    if (r.lo > 0.0f) {
      smallest = std::bit_cast<uint32_t>(r.lo);
    } else if (r.hi < 0.0f) {
      smallest = std::bit_cast<uint32_t>(-r.hi);
    } else {
      smallest = smallestMagnitudeBits(values, count);
    }
    const double largest = std::max(-static_cast<double>(r.lo), static_cast<double>(r.hi));
    const int exponent = std::max(static_cast<int>(smallest >> 23), 1);
    const double unit = std::ldexp(1.0, exponent - 150);
    if (!(static_cast<double>(r.normals) * largest < 0x1p53 * unit)) return std::nullopt;
  }

  // The extremes of the candidates: -OVER and +OVER lie beyond every normal
  // sample.
  const bool anyNormal = r.normals > 0;
  if (!anyNormal && !r.overSeen && !r.minusOverSeen) return std::nullopt;  // no candidate
  const float least = r.minusOverSeen ? MinusOverValue : anyNormal ? r.lo : OverValue;
  const float greatest = r.overSeen ? OverValue : anyNormal ? r.hi : MinusOverValue;
  WholeRecordStatis s;
  s.minNo = firstEqual(values, count, least);
  s.maxNo = firstEqual(values, count, greatest);
  if (s.minNo >= count || s.maxNo >= count) return std::nullopt;  // cannot happen: both are values
  // The value comes from that sample (0 and -0 compare equal).
  s.min = values[s.minNo];
  s.max = values[s.maxNo];
  s.sum = total;
  s.normals = r.normals;
  return s;
}
