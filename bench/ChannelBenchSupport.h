#pragma once
// What the benchmarks over one full channel share: 32,000 noisy samples with
// the program's special values among them.
#include <cstdint>
#include <memory>
#include <random>

#include "app/shell/ClassData.h"
#include "app/shell/DateTime.h"
#include "app/shell/SampleValues.h"

namespace channelbench {

// A full channel: 32,000 samples 10 s apart from 2024-01-01, values drawn
// around `mean` (normal, `spread`, from `seed`), an over-range sample every
// 997th, with `minusOver` an under-range one every 1499th, and an error
// sample every 4001st (the later mark wins where two fall together).
inline std::unique_ptr<ClassData> makeNoisyChannel(float mean, float spread, uint32_t seed,
                                                   bool minusOver) {
  auto d = std::make_unique<ClassData>();
  std::mt19937 rng(seed);
  std::normal_distribution<float> noise(mean, spread);
  const double start = makeDate(2024, 1, 1);
  for (int i = 0; i < MaxDataCount; ++i) {
    float v = noise(rng);
    if (i % 997 == 0) v = OverValue;
    if (minusOver && i % 1499 == 0) v = MinusOverValue;
    if (i % 4001 == 0) v = ErrorValue;
    d->setDataY(i, v);
    d->setDataX(i, i * 10);
    d->setDataDate(i, addSeconds(start, i * 10.0));
  }
  d->DataNum = MaxDataCount;
  d->Interval = 10;
  d->IntervalNo = 2;
  d->MeasureStartDate = start;
  d->setTimeData();
  return d;
}

}  // namespace channelbench
