// Redrawing the graph: a full drawing of 16 channels of 32,000 samples into a
// 1200 x 700 plot, beside the same samples drawn as one QPainter::drawPolyline
// per channel, and a scroll by one step. The Ratio benchmarks time both sides
// in the same loop and report redraw / polyline and scroll / redraw.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "app/graph/GraphCore.h"
#include "app/graph/GraphGlobals.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/GraphRecordIO.h"
#include "app/shell/MainGlobals.h"

namespace {

constexpr int kChannels = 16;
constexpr int kSamples = 32000;
constexpr int kInterval = 10;
constexpr int kWidth = 1200;
constexpr int kHeight = 700;

void fillChannels() {
  const double start = makeDate(2024, 5, 6) + makeTime(9, 30, 0);
  uint32_t noise = 12345;
  for (int ch = 0; ch < kChannels; ++ch) {
    auto data = std::make_unique<ClassData>();
    for (int i = 0; i < kSamples; ++i) {
      noise = noise * 1103515245u + 12345u;
      const float wobble = static_cast<float>((noise >> 16) % 1000) / 1000.0f - 0.5f;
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

// One engine with all channels shown and both axes fitted to the data.
struct Scene {
  GraphCore core;
  std::vector<std::vector<QPoint>> polylines;

  Scene() {
    fillChannels();
    GraphDrawEnabled = -1;
    core.setPlotSize(kWidth, kHeight);
    for (int ch = 0; ch < kChannels; ++ch) core.initGraphCh(static_cast<int16_t>(ch), 0);
    core.chSetJob(0);
    core.autosetTYAxis();
    // The reference draws the same samples at the same pixels.
    const GraphView& v = core.view;
    for (int ch = 0; ch < kChannels; ++ch) {
      ClassData& d = *ChData[static_cast<size_t>(ch)];
      std::vector<QPoint> points;
      points.reserve(kSamples);
      for (int i = 0; i < kSamples; ++i) {
        const double x = static_cast<double>(v.TimeScale) * (d.getDataXGraph(i) - v.IndexTime);
        const double y = v.ScaleHeight - (d.getDataY(i) - v.YPosition) * v.YScale - 1.0;
        points.emplace_back(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
      }
      polylines.push_back(std::move(points));
    }
  }
  ~Scene() {
    for (auto& slot : ChData) slot.reset();
  }

  void fullRedraw() { core.drawDataAt(0, 0); }

  void polylineReference(QImage& target) {
    target.fill(Qt::white);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int ch = 0; ch < kChannels; ++ch) {
      painter.setPen(QPen(QColor(rgbFromLong(getDefaultColor(ch))), 0));
      const auto& pts = polylines[static_cast<size_t>(ch)];
      painter.drawPolyline(pts.data(), static_cast<int>(pts.size()));
    }
  }

  // One step of the time scroll bar: a pixel's worth of whole seconds.
  int32_t step() const {
    const float q = 1.0f / core.view.TimeScale;
    return q >= 1.0f ? static_cast<int32_t>(std::lround(q)) : 1;
  }
};

// Made by the first benchmark that draws, destroyed in main before the
// application it draws with.
std::unique_ptr<Scene> g_scene;

Scene& scene() {
  if (!g_scene) g_scene = std::make_unique<Scene>();
  return *g_scene;
}

void BM_FullRedraw(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    s.fullRedraw();
    benchmark::DoNotOptimize(s.core.surfaces.plot.constBits());
  }
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_PolylineReference(benchmark::State& state) {
  Scene& s = scene();
  QImage target(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    s.polylineReference(target);
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_PolylineReference)->Unit(benchmark::kMillisecond);

void BM_ScrollOneStep(benchmark::State& state) {
  Scene& s = scene();
  s.fullRedraw();
  const int32_t step = s.step();
  int32_t t = 0;
  bool forward = true;
  for (auto _ : state) {
    // Back and forth between two neighbouring steps, so every scroll is one step.
    t = forward ? t + step : t - step;
    forward = !forward;
    s.core.drawDataAt(t, 1);
    benchmark::DoNotOptimize(s.core.surfaces.plot.constBits());
  }
}
BENCHMARK(BM_ScrollOneStep)->Unit(benchmark::kMicrosecond);

using Clock = std::chrono::steady_clock;
double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_RatioRedrawToPolyline(benchmark::State& state) {
  Scene& s = scene();
  QImage target(kWidth, kHeight, QImage::Format_RGB32);
  double redraw = 0.0;
  double polyline = 0.0;
  for (auto _ : state) {
    const auto a = Clock::now();
    s.fullRedraw();
    const auto b = Clock::now();
    s.polylineReference(target);
    const auto c = Clock::now();
    redraw += secondsOf(b - a);
    polyline += secondsOf(c - b);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["redraw_ms"] = 1000.0 * redraw / n;
  state.counters["polyline_ms"] = 1000.0 * polyline / n;
  state.counters["ratio"] = polyline > 0.0 ? redraw / polyline : 0.0;
}
BENCHMARK(BM_RatioRedrawToPolyline)->Unit(benchmark::kMillisecond);

void BM_RatioScrollToRedraw(benchmark::State& state) {
  Scene& s = scene();
  const int32_t step = s.step();
  double scroll = 0.0;
  double redraw = 0.0;
  for (auto _ : state) {
    const auto a = Clock::now();
    s.fullRedraw();
    const auto b = Clock::now();
    s.core.drawDataAt(step, 1);
    const auto c = Clock::now();
    redraw += secondsOf(b - a);
    scroll += secondsOf(c - b);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["redraw_ms"] = 1000.0 * redraw / n;
  state.counters["scroll_ms"] = 1000.0 * scroll / n;
  state.counters["ratio"] = redraw > 0.0 ? scroll / redraw : 0.0;
}
BENCHMARK(BM_RatioScrollToRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

// The application lives in main: a static one would be destroyed at exit
// after the toolkit's own statics that it made and still uses on the way out.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_scene.reset();
  return 0;
}
