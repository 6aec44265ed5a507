// Each derivation of the processing windows over a full channel (32,000
// samples), through the derived-channel frame with a progress bar that lets
// events run, beside a plain loop that makes the same samples (time stamp,
// seconds from the graph's origin, the same value formula) into plain arrays.
// The counter "ratio" is frame time over plain time; the goal is at most 3.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QProgressBar>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "app/processing/DerivedChannel.h"
#include "app/processing/DerivedValues.h"
#include "app/processing/DewPoint.h"
#include "app/processing/WindowKit.h"
#include "app/shell/ChData.h"
#include "app/shell/MainGlobals.h"
#include "bench/ChannelBenchSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

QApplication& app() {
  static int argc = 1;
  static char name[] = "bench_processing_derive";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *instance;
}

// A full channel in slot ch: values around mean with a few over-range and
// error samples.
void putFullChannel(int ch, float mean, float spread, uint32_t seed) {
  auto d = channelbench::makeNoisyChannel(mean, spread, seed, false);
  GraphStartDate = d->MeasureStartDate;
  ChData[static_cast<size_t>(ch)] = std::move(d);
}

// The samples a derivation makes, in plain arrays.
struct PlainOut {
  std::vector<double> date = std::vector<double>(MaxDataCount);
  std::vector<int32_t> x = std::vector<int32_t>(MaxDataCount);
  std::vector<float> y = std::vector<float>(MaxDataCount);
};

struct PlainIn {
  std::vector<double> date;
  std::vector<float> y;
  explicit PlainIn(const ClassData& d) : date(MaxDataCount), y(MaxDataCount) {
    for (int i = 0; i < MaxDataCount; ++i) {
      date[static_cast<size_t>(i)] = d.getDataDate0(i);
      y[static_cast<size_t>(i)] = d.getDataY(i);
    }
  }
};

template <class Formula>
void plainLoop(const PlainIn& in, PlainOut& out, Formula&& formula) {
  const double origin = GraphStartDate;
  for (size_t i = 0; i < MaxDataCount; ++i) {
    out.date[i] = in.date[i];
    out.x[i] = static_cast<int32_t>(std::nearbyint((in.date[i] - origin) * 86400.0));
    out.y[i] = formula(in.y[i]);
  }
  benchmark::DoNotOptimize(out.y.data());
  benchmark::ClobberMemory();
}

// The same into arrays allocated for the run, as a new channel needs them:
// the first write to fresh memory costs what it costs the frame's new
// channel object.
template <class Formula>
void plainLoopNewArrays(const PlainIn& in, Formula&& formula) {
  std::unique_ptr<double[]> date(new double[MaxDataCount]);
  std::unique_ptr<int32_t[]> x(new int32_t[MaxDataCount]);
  std::unique_ptr<float[]> y(new float[MaxDataCount]);
  const double origin = GraphStartDate;
  for (size_t i = 0; i < MaxDataCount; ++i) {
    date[i] = in.date[i];
    x[i] = static_cast<int32_t>(std::nearbyint((in.date[i] - origin) * 86400.0));
    y[i] = formula(in.y[i]);
  }
  benchmark::DoNotOptimize(date.get());
  benchmark::DoNotOptimize(x.get());
  benchmark::DoNotOptimize(y.get());
  benchmark::ClobberMemory();
}

double microseconds(Clock::duration d, double n) {
  return std::chrono::duration<double, std::micro>(d).count() / n;
}

// ratio: frame over the plain loop into arrays reused from run to run;
// ratio_new: frame over the plain loop into arrays allocated for each run.
void report(benchmark::State& state, Clock::duration frame, Clock::duration plain,
            Clock::duration plainNew) {
  const double n = static_cast<double>(state.iterations());
  const double frameUs = microseconds(frame, n);
  const double plainUs = microseconds(plain, n);
  const double plainNewUs = microseconds(plainNew, n);
  state.counters["frame_us"] = frameUs;
  state.counters["plain_us"] = plainUs;
  state.counters["plain_new_us"] = plainNewUs;
  state.counters["ratio"] = plainUs > 0 ? frameUs / plainUs : 0.0;
  state.counters["ratio_new"] = plainNewUs > 0 ? frameUs / plainNewUs : 0.0;
}

// One derivation kind: the frame from slot 0 into slot 1, then the plain
// loop, timed in the same run so that the ratio compares like with like.
template <class MakeFormula>
void deriveVsPlain(benchmark::State& state, float mean, MakeFormula makeFormula) {
  app();
  putFullChannel(0, mean, 30.0f, 12345);
  QProgressBar bar;
  const PlainIn in(*ChData[0]);
  PlainOut out;
  Clock::duration frame{};
  Clock::duration plain{};
  Clock::duration plainNew{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    auto formula = makeFormula(in.y);
    const bool made = runDerivation(
        0, 1, DerivedMarks{}, true, [&formula](int, float y) { return formula(y); },
        barProgress(&bar, MaxDataCount));
    const auto t1 = Clock::now();
    auto plainFormula = makeFormula(in.y);
    plainLoop(in, out, plainFormula);
    const auto t2 = Clock::now();
    auto newFormula = makeFormula(in.y);
    plainLoopNewArrays(in, newFormula);
    const auto t3 = Clock::now();
    if (!made) state.SkipWithError("the derivation was refused");
    frame += t1 - t0;
    plain += t2 - t1;
    plainNew += t3 - t2;
  }
  report(state, frame, plain, plainNew);
  ChData[0].reset();
  ChData[1].reset();
}

void BM_Scale(benchmark::State& state) {
  deriveVsPlain(state, 20.0f, [](const std::vector<float>&) {
    return [](float y) { return scaleValue(y, 1.8f, 32.0f); };
  });
}
BENCHMARK(BM_Scale)->Unit(benchmark::kMicrosecond);

void BM_OverRangeCorrection(benchmark::State& state) {
  deriveVsPlain(state, 50.0f, [](const std::vector<float>& v) {
    return OFCorrection(90.0f, 100.0f, 10.0f, 0.0f, v.data(), static_cast<int>(v.size()));
  });
}
BENCHMARK(BM_OverRangeCorrection)->Unit(benchmark::kMicrosecond);

void BM_Integration(benchmark::State& state) {
  deriveVsPlain(state, 20.0f, [](const std::vector<float>&) { return RunningSum(); });
}
BENCHMARK(BM_Integration)->Unit(benchmark::kMicrosecond);

// Dew point: the pairing by time stamp and the channel from slots 0 and 2
// into slot 1, beside a plain loop over samples of equal index.
void BM_DewPoint(benchmark::State& state) {
  app();
  putFullChannel(0, 20.0f, 8.0f, 1);
  putFullChannel(2, 60.0f, 15.0f, 2);
  const DewPointCalc calc;
  const PlainIn temp(*ChData[0]);
  const PlainIn humid(*ChData[2]);
  PlainOut out;
  Clock::duration frame{};
  Clock::duration plain{};
  Clock::duration plainNew{};
  const auto dew = [&calc](const float* t, const float* rh, size_t i) {
    return dewPointSample(calc, t[i], rh[i]);
  };
  for (auto _ : state) {
    const auto t0 = Clock::now();
    int count = 0;
    auto channel = makeDewPointChannel(*ChData[0], *ChData[2], 1, calc, count);
    if (!channel) state.SkipWithError("nothing paired");
    installDerivedChannel(1, std::move(channel), count, false);
    const auto t1 = Clock::now();
    const double origin = GraphStartDate;
    for (size_t i = 0; i < MaxDataCount; ++i) {
      out.date[i] = temp.date[i];
      out.x[i] = static_cast<int32_t>(std::nearbyint((temp.date[i] - origin) * 86400.0));
      out.y[i] = dew(temp.y.data(), humid.y.data(), i);
    }
    benchmark::DoNotOptimize(out.y.data());
    const auto t2 = Clock::now();
    size_t next = 0;
    plainLoopNewArrays(temp, [&](float) { return dew(temp.y.data(), humid.y.data(), next++); });
    const auto t3 = Clock::now();
    frame += t1 - t0;
    plain += t2 - t1;
    plainNew += t3 - t2;
  }
  report(state, frame, plain, plainNew);
  for (auto& slot : ChData) slot.reset();
}
BENCHMARK(BM_DewPoint)->Unit(benchmark::kMillisecond);

}  // namespace
