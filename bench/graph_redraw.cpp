// Redrawing the graph: a full drawing of 16 channels of 32,000 samples into a
// 1200 x 700 plot, beside two references drawn into the same kind of picture:
// every sample joined by one QPainter drawPolyline per channel, and the min/max
// envelope, which is what any decimating renderer has to do at least: it reads
// every sample's time and value, maps them to pixels, keeps each pixel
// column's lowest and highest row, joins each column to the previous column's
// last row and writes the pixels straight into the picture. Then a scroll by
// one step and a resize of the plot with noisy data. The Ratio benchmarks time
// both sides in the same loop and report redraw / envelope (the first drawing
// after new data, and a repaint of the same view) and scroll / redraw.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include "app/graph/GraphCore.h"
#include "app/graph/GraphGlobals.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/GraphRecordIO.h"
#include "app/shell/MainGlobals.h"
#include "bench/GraphBenchSupport.h"
#include "platform/VectorUnit.h"

namespace {

using graphbench::Clock;
using graphbench::fillChannels;
using graphbench::kChannels;
using graphbench::kHeight;
using graphbench::kSamples;
using graphbench::kWidth;
using graphbench::secondsOf;

// One engine with all channels shown and both axes fitted to the data.
struct Scene {
  GraphCore core;
  std::vector<std::vector<QPoint>> polylines;

  explicit Scene(bool noisy = false) {
    fillChannels(noisy);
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
  // The traces keep their last drawing and play it again while nothing it
  // depends on changed; this makes the next drawing go through every sample,
  // as the first one after a change of scale or data does.
  void forgetDrawings() {
    for (ClassGraph& t : core.traces) t.forgetDrawing();
  }
  // New data in every channel (the same values written again): the next
  // drawing also converts every sample's time stamp again.
  void renewData() {
    for (int ch = 0; ch < kChannels; ++ch) {
      ClassData& d = *ChData[static_cast<size_t>(ch)];
      d.setDataY(0, d.getDataY(0));
    }
  }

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

  // The envelope from the samples: per channel and pixel column the lowest
  // and highest row, the column joined to the previous column's last row by
  // a vertical span, written into the picture pixel by pixel.
  void envelopeReference(QImage& target) {
    target.fill(Qt::white);
    // The fill's wide vector code may leave the vector registers' upper
    // halves in use, which on some processors slows every scalar
    // floating-point instruction after it several times over until they
    // are cleared; the drawing clears them before its traces, so the
    // reference does too, and the ratio is the same on every machine.
    platform::clearUpperVectorHalves();
    const GraphView& v = core.view;
    const double timeScale = static_cast<double>(v.TimeScale);
    const double index = static_cast<double>(v.IndexTime);
    const float top = v.ScaleHeight - 1.0f;
    auto* pixels = reinterpret_cast<QRgb*>(target.bits());
    const qsizetype row = target.bytesPerLine() / 4;
    // To the nearest whole pixel (the scene stays far inside the range
    // where adding 1.5 * 2^52 rounds).
    const auto px = [](double u) {
      constexpr double magic = 6755399441055744.0;
      return static_cast<int>((u + magic) - magic);
    };
    for (int ch = 0; ch < kChannels; ++ch) {
      const QRgb color = rgbFromLong(getDefaultColor(ch)) | 0xFF000000u;
      ClassData& d = *ChData[static_cast<size_t>(ch)];
      const float* values = d.valuesData();
      const int32_t* seconds = d.graphSeconds(kSamples).seconds;
      int column = INT_MIN;
      int lo = 0;
      int hi = 0;
      int last = 0;
      int joined = INT_MIN;  // the previous column's last row
      const auto put = [&] {
        if (column < 0 || column >= kWidth) return;
        int from = lo;
        int to = hi;
        if (joined != INT_MIN) {
          from = std::min(from, joined);
          to = std::max(to, joined);
        }
        from = std::max(from, 0);
        to = std::min(to, kHeight - 1);
        for (int y = from; y <= to; ++y) pixels[y * row + column] = color;
      };
      for (int i = 0; i < kSamples; ++i) {
        const int x = px(timeScale * (static_cast<double>(seconds[i]) - index));
        const int y = px(top - (values[i] - v.YPosition) * v.YScale);
        if (x != column) {
          put();
          joined = column == INT_MIN ? INT_MIN : last;
          column = x;
          lo = hi = y;
        } else {
          lo = std::min(lo, y);
          hi = std::max(hi, y);
        }
        last = y;
      }
      put();
    }
  }

  // One step of the time scroll bar: a pixel's worth of whole seconds.
  int32_t step() const {
    const float q = 1.0f / core.view.TimeScale;
    return q >= 1.0f ? static_cast<int32_t>(std::lround(q)) : 1;
  }
};

void BM_FullRedraw(benchmark::State& state) { graphbench::fullRedraw<Scene>(state); }
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

// One of the scene's reference drawings into a picture of the plot's size,
// once per iteration.
void drawReference(benchmark::State& state, void (Scene::*draw)(QImage&)) {
  Scene& s = graphbench::scene<Scene>();
  QImage target(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    (s.*draw)(target);
    benchmark::DoNotOptimize(target.constBits());
  }
}

void BM_PolylineReference(benchmark::State& state) {
  drawReference(state, &Scene::polylineReference);
}
BENCHMARK(BM_PolylineReference)->Unit(benchmark::kMillisecond);

void BM_EnvelopeReference(benchmark::State& state) {
  drawReference(state, &Scene::envelopeReference);
}
BENCHMARK(BM_EnvelopeReference)->Unit(benchmark::kMillisecond);

void BM_ScrollOneStep(benchmark::State& state) {
  Scene& s = graphbench::scene<Scene>();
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

void BM_RatioRedrawToEnvelope(benchmark::State& state) {
  Scene& s = graphbench::scene<Scene>();
  QImage target(kWidth, kHeight, QImage::Format_RGB32);
  double replay = 0.0;
  double envelope = 0.0;
  double first = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    s.renewData();
    state.ResumeTiming();
    const auto a = Clock::now();
    s.fullRedraw();
    const auto b = Clock::now();
    s.fullRedraw();
    const auto c = Clock::now();
    // The envelope converts the time stamps as the drawing did.
    s.renewData();
    const auto c2 = Clock::now();
    s.envelopeReference(target);
    const auto d = Clock::now();
    first += secondsOf(b - a);
    replay += secondsOf(c - b);
    envelope += secondsOf(d - c2);
    benchmark::DoNotOptimize(target.constBits());
  }
  const double n = static_cast<double>(state.iterations());
  // first_ratio: the drawing after new data, through every sample and its
  // time stamp; replay_ratio: a repaint of the unchanged view, which plays
  // the kept drawing calls again.
  state.counters["first_redraw_ms"] = 1000.0 * first / n;
  state.counters["replay_ms"] = 1000.0 * replay / n;
  state.counters["envelope_ms"] = 1000.0 * envelope / n;
  state.counters["first_ratio"] = envelope > 0.0 ? first / envelope : 0.0;
  state.counters["replay_ratio"] = envelope > 0.0 ? replay / envelope : 0.0;
}
BENCHMARK(BM_RatioRedrawToEnvelope)->Unit(benchmark::kMillisecond);

void BM_RatioScrollToRedraw(benchmark::State& state) {
  Scene& s = graphbench::scene<Scene>();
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

// The graph window resized by a few pixels back and forth with noisy data:
// new surfaces, new scroll ranges and a full repaint of the plot. Runs last,
// because it replaces the smooth scene with a noisy one.
void BM_ResizeNoisy(benchmark::State& state) {
  std::unique_ptr<Scene>& slot = graphbench::sceneSlot<Scene>();
  slot.reset();
  slot = std::make_unique<Scene>(true);
  Scene& s = *slot;
  bool smaller = true;
  double total = 0.0;
  double cpu = 0.0;
  for (auto _ : state) {
    const int w = smaller ? kWidth - 8 : kWidth;
    const int h = smaller ? kHeight - 6 : kHeight;
    smaller = !smaller;
    const std::clock_t cpuStart = std::clock();
    const auto a = Clock::now();
    s.core.setPlotSize(w, h);
    s.core.setHScrollRange();
    s.core.setVScrollRange();
    s.core.gamenRefreshJob();
    total += secondsOf(Clock::now() - a);
    cpu += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    benchmark::DoNotOptimize(s.core.surfaces.plot.constBits());
  }
  // Wall time of one resize and the processor time it took (on a loaded
  // machine the wall time also counts the waits for a processor).
  state.counters["ms"] = 1000.0 * total / static_cast<double>(state.iterations());
  state.counters["cpu_ms"] = 1000.0 * cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ResizeNoisy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return graphbench::runWithScene<Scene>(argc, argv); }
