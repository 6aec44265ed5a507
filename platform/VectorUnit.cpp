/*
 * Zeroes the upper AVX register halves where the processor has them; other builds get an empty
 * function.
 */
#include "platform/VectorUnit.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace platform {
namespace {
[[gnu::target("avx")]] void clearUpperHalvesAvx() { _mm256_zeroupper(); }
}  // namespace

void clearUpperVectorHalves() {
  static const bool hasAvx = __builtin_cpu_supports("avx");
  // Without AVX the instruction would fault.
  if (hasAvx) clearUpperHalvesAvx();
}
}  // namespace platform
#else
namespace platform {
void clearUpperVectorHalves() {}
}  // namespace platform
#endif
