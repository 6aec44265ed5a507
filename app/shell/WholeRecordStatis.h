#pragma once
// The whole-record statistics of a channel (minimum and maximum with the
// first index of each, and the sum of the values) computed in independent
// lanes, with results equal to the one-sample-at-a-time loop to the last bit,
// or no result when that equality cannot be guaranteed.
#include <optional>

struct WholeRecordStatis {
  float min = 0.0f;  // the value of the first sample that equals the minimum
  int minNo = 0;
  float max = 0.0f;  // the value of the first sample that equals the maximum
  int maxNo = 0;
  double sum = 0.0;  // of the normal samples
  int normals = 0;   // the number of normal samples
};

// For values[0] to values[count - 1] (count 1 to 32,000), when every value is
// either normal (below NoValue in magnitude) or one of the special sample
// values, and at least one is a candidate for the extremes (any but
// ErrorValue and NoValue): the minimum and maximum of the candidates, each
// with the first index that compares equal to it, and over the normal samples
// their number and the sum `double total = 0; total += value` taken in index
// order, provided no partial sum of that loop is ever rounded (then any order
// gives the same result). Otherwise (an infinity, a NaN, a value beyond NoValue
// that is not special, no candidate, a sum that might round) nullopt, and the
// caller runs the loop itself.
std::optional<WholeRecordStatis> wholeRecordStatisInLanes(const float* values, int count);
// The same, with wide false in the narrow lanes only; wide true takes the
// wide registers where the processor has them (what the call above does).
// Both give the same results.
std::optional<WholeRecordStatis> wholeRecordStatisInLanes(const float* values, int count,
                                                          bool wide);
