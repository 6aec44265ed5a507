#pragma once
// What the graph benchmarks share: channels of slow waves (sixteen full ones
// drawn into a 1200 x 700 plot, or a few short ones), the scene a benchmark
// program draws with, and the main that runs the benchmarks under a GUI
// application.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <chrono>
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

// Slots 0 .. channels - 1 get `samples` samples kInterval seconds apart:
// waves of period `period + periodStep * slot` samples around 20 + 3 * slot,
// with noise spanning `noiseSpan` (none when 0).
inline void fillWaves(int channels, int samples, float period, float periodStep, float noiseSpan) {
  const double start = makeDate(2024, 5, 6) + makeTime(9, 30, 0);
  uint32_t noise = 12345;
  for (int ch = 0; ch < channels; ++ch) {
    auto data = std::make_unique<ClassData>();
    for (int i = 0; i < samples; ++i) {
      noise = noise * 1103515245u + 12345u;
      const float wobble = noiseSpan * (static_cast<float>((noise >> 16) % 1000) / 1000.0f - 0.5f);
      const float v =
          20.0f + 3.0f * static_cast<float>(ch) +
          8.0f * std::sin(static_cast<float>(i) / (period + periodStep * static_cast<float>(ch))) +
          wobble;
      data->setDataX(i, i * kInterval);
      data->setDataY(i, v);
      data->setDataDate(i, addSeconds(start, static_cast<double>(i) * kInterval));
    }
    data->DataNum = samples;
    data->Interval = kInterval;
    data->setTimeData();
    ChData[static_cast<size_t>(ch)] = std::move(data);
  }
}

// The sixteen full channels. Smooth data: slow waves with a little noise.
// Noisy data: the noise spans the whole range, so nearly every sample is a
// column's new minimum or maximum.
inline void fillChannels(bool noisy) {
  fillWaves(kChannels, kSamples, 300.0f, 40.0f, noisy ? 30.0f : 1.0f);
}

using Clock = std::chrono::steady_clock;
inline double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The one scene of a benchmark program: made by the first benchmark that
// draws, replaced by one that needs another, destroyed in runWithScene before
// the application it draws with.
template <class Scene>
std::unique_ptr<Scene>& sceneSlot() {
  static std::unique_ptr<Scene> slot;
  return slot;
}

template <class Scene>
Scene& scene() {
  std::unique_ptr<Scene>& slot = sceneSlot<Scene>();
  if (!slot) slot = std::make_unique<Scene>();
  return *slot;
}

// A full redraw of the scene's plot, once per iteration.
template <class Scene>
void fullRedraw(benchmark::State& state) {
  Scene& s = scene<Scene>();
  for (auto _ : state) {
    s.fullRedraw();
    benchmark::DoNotOptimize(s.core.surfaces.plot.constBits());
  }
}

// The body of main. The application lives in main: a static one would be
// destroyed at exit after the toolkit's own statics that it made and still
// uses on the way out.
template <class Scene>
int runWithScene(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sceneSlot<Scene>().reset();
  return 0;
}

}  // namespace graphbench
