// One step of a measurement cursor with 16 channels of 32,000 samples each,
// all shown: the snapping to the next sample time over every channel, the
// erase and the draw of the line on the plot, and the readout's cursor cells
// of both cursors. Beside it a full redraw of the same plot; the Ratio
// benchmark times both in one loop and reports step / redraw.
#include <benchmark/benchmark.h>

#include "app/graph/ClassCursor.h"
#include "app/graph/GraphCore.h"
#include "app/graph/GraphGlobals.h"
#include "app/graph/GraphReadoutCells.h"
#include "app/shell/ChData.h"
#include "bench/GraphBenchSupport.h"

namespace {

using graphbench::Clock;
using graphbench::fillChannels;
using graphbench::kChannels;
using graphbench::kHeight;
using graphbench::kWidth;
using graphbench::secondsOf;

struct Scene {
  GraphCore core;
  GraphCursors cursors{core};
  CursorCells cells;
  bool forward = true;

  Scene() {
    fillChannels(false);
    GraphDrawEnabled = -1;
    core.setPlotSize(kWidth, kHeight);
    GraphLayers layers = core.layers();
    layers.cursors = &cursors;
    core.setLayers(layers);
    cursors.recomputeGeometry();
    for (int ch = 0; ch < kChannels; ++ch) core.initGraphCh(static_cast<int16_t>(ch), 0);
    core.chSetJob(0);
    core.autosetTYAxis();
    cursors.cursor(0).setTime(core.view.MaxTime / 3);
    cursors.cursor(1).setTime(2 * core.view.MaxTime / 3);
    core.drawDataAt(core.view.IndexTime, 0);
  }
  ~Scene() {
    for (auto& slot : ChData) slot.reset();
  }

  // Cursor A one sample time on (as an arrow of its scroll bar asks), back
  // and forth, so every step crosses one sample interval.
  void step() {
    ClassCursor& a = cursors.cursor(0);
    a.moveCursor(forward ? a.Time() + 1 : a.Time() - 1, 0);
    forward = !forward;
    fillCursorCells(core, cursors.cursor(0), cursors.cursor(1), cells);
  }
  void fullRedraw() { core.drawDataAt(core.view.IndexTime, 0); }
};

void BM_CursorStep(benchmark::State& state) {
  Scene& s = graphbench::scene<Scene>();
  for (auto _ : state) {
    s.step();
    benchmark::DoNotOptimize(s.core.surfaces.plot.constBits());
  }
}
BENCHMARK(BM_CursorStep)->Unit(benchmark::kMicrosecond);

void BM_FullRedraw(benchmark::State& state) { graphbench::fullRedraw<Scene>(state); }
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

// Ten cursor steps and one full redraw per round; reports the mean step and
// redraw in milliseconds and step / redraw (goal: at most 2 ms and below 0.1).
void BM_RatioStepToRedraw(benchmark::State& state) {
  Scene& s = graphbench::scene<Scene>();
  double steps = 0.0;
  double redraws = 0.0;
  constexpr int kStepsPerRound = 10;
  for (auto _ : state) {
    const auto a = Clock::now();
    for (int k = 0; k < kStepsPerRound; ++k) s.step();
    const auto b = Clock::now();
    s.fullRedraw();
    const auto c = Clock::now();
    steps += secondsOf(b - a);
    redraws += secondsOf(c - b);
  }
  const double n = static_cast<double>(state.iterations());
  const double step = steps / (n * kStepsPerRound);
  const double redraw = redraws / n;
  state.counters["step_ms"] = 1000.0 * step;
  state.counters["redraw_ms"] = 1000.0 * redraw;
  state.counters["ratio"] = redraw > 0.0 ? step / redraw : 0.0;
}
BENCHMARK(BM_RatioStepToRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return graphbench::runWithScene<Scene>(argc, argv); }
