#pragma once
// What the graph benchmarks share: sixteen full channels of slow waves drawn
// into a 1200 x 700 plot.
#include <cmath>
#include <cstdint>
#include <memory>

#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/MainGlobals.h"

namespace graphbench {

constexpr int kChannels = 16;
constexpr int kSamples = 32000;
constexpr int kInterval = 10;
constexpr int kWidth = 1200;
constexpr int kHeight = 700;

// Smooth data: slow waves with a little noise. Noisy data: the noise spans
// the whole range, so nearly every sample is a column's new minimum or
// maximum.
inline void fillChannels(bool noisy) {
  const double start = makeDate(2024, 5, 6) + makeTime(9, 30, 0);
  const float noiseSpan = noisy ? 30.0f : 1.0f;
  uint32_t noise = 12345;
  for (int ch = 0; ch < kChannels; ++ch) {
    auto data = std::make_unique<ClassData>();
    for (int i = 0; i < kSamples; ++i) {
      noise = noise * 1103515245u + 12345u;
      const float wobble = noiseSpan * (static_cast<float>((noise >> 16) % 1000) / 1000.0f - 0.5f);
      const float v = 20.0f + 3.0f * static_cast<float>(ch) +
                      8.0f * std::sin(static_cast<float>(i) / (300.0f + 40.0f * ch)) + wobble;
      data->setDataX(i, i * kInterval);
      data->setDataY(i, v);
      data->setDataDate(i, addSeconds(start, static_cast<double>(i) * kInterval));
    }
    data->DataNum = kSamples;
    data->Interval = kInterval;
    data->setTimeData();
    ChData[static_cast<size_t>(ch)] = std::move(data);
  }
}

}  // namespace graphbench
