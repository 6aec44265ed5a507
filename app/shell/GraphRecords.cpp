/*
 * Computes the axis steps once, on first use, then only looks them up.
 */
#include "app/shell/GraphRecords.h"

#include <cmath>

float valueLadder(int k) {
  static const std::array<float, ValueLadderCount> ladder = [] {
    std::array<float, ValueLadderCount> v{};
    static const double kMant[3] = {1.0, 2.0, 5.0};
    // Integer division picks the decade: i = 39 gives 1.0 * 10^(13 - 4) = 10^9.
    for (int i = 0; i < ValueLadderCount; ++i)
      v[static_cast<size_t>(i)] =
          static_cast<float>(kMant[i % 3] * std::pow(10.0, static_cast<double>(i / 3 - 4)));
    return v;
  }();
  // An index outside the table takes its nearest end.
  if (k < 0) k = 0;
  if (k >= ValueLadderCount) k = ValueLadderCount - 1;
  return ladder[static_cast<size_t>(k)];
}
