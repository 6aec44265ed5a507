// Statistics over a full channel beside a plain min/max/sum loop over the
// same values, and a full channel copy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "app/shell/ChData.h"
#include "app/shell/ClassData.h"
#include "app/shell/DateTime.h"
#include "app/shell/SampleValues.h"

namespace {

// A full channel: 32,000 samples 10 s apart, values noisy around 20 with a
// few over-range and error samples.
std::unique_ptr<ClassData> makeFullChannel() {
  auto d = std::make_unique<ClassData>();
  std::mt19937 rng(12345);
  std::normal_distribution<float> noise(20.0f, 5.0f);
  const double start = makeDate(2024, 1, 1);
  for (int i = 0; i < MaxDataCount; ++i) {
    float v = noise(rng);
    if (i % 997 == 0) v = OverValue;
    if (i % 1499 == 0) v = MinusOverValue;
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

std::vector<float> valuesOf(const ClassData& d) {
  std::vector<float> v(static_cast<size_t>(d.DataNum));
  for (int i = 0; i < d.DataNum; ++i) v[static_cast<size_t>(i)] = d.getDataY(i);
  return v;
}

void plainLoop(const std::vector<float>& v) {
  float mn = v[0];
  float mx = v[0];
  double sum = 0.0;
  for (const float x : v) {
    if (x < mn) mn = x;
    if (x > mx) mx = x;
    sum += x;
  }
  benchmark::DoNotOptimize(mn);
  benchmark::DoNotOptimize(mx);
  benchmark::DoNotOptimize(sum);
}

void statistics(const ClassData& d) {
  int16_t minNo = 0, maxNo = 0;
  float mn = 0, mx = 0, ptop = 0, ave = 0;
  double sum = 0;
  d.calcStatisSub(0, 0, d.getDataX(d.LastDataNo), minNo, mn, maxNo, mx, sum, ptop, ave);
  benchmark::DoNotOptimize(mn);
  benchmark::DoNotOptimize(mx);
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(ave);
}

// Both in the same run, so the ratio compares like with like.
void BM_StatisticsVsPlainLoop(benchmark::State& state) {
  const auto d = makeFullChannel();
  const std::vector<float> values = valuesOf(*d);
  using Clock = std::chrono::steady_clock;
  Clock::duration statsTime{};
  Clock::duration plainTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    statistics(*d);
    const auto t1 = Clock::now();
    plainLoop(values);
    const auto t2 = Clock::now();
    statsTime += t1 - t0;
    plainTime += t2 - t1;
  }
  const double iterations = static_cast<double>(state.iterations());
  const double statsUs = std::chrono::duration<double, std::micro>(statsTime).count() / iterations;
  const double plainUs = std::chrono::duration<double, std::micro>(plainTime).count() / iterations;
  state.counters["stats_us"] = statsUs;
  state.counters["plain_us"] = plainUs;
  state.counters["ratio"] = plainUs > 0 ? statsUs / plainUs : 0.0;
}
BENCHMARK(BM_StatisticsVsPlainLoop)->Unit(benchmark::kMicrosecond);

void BM_CalcStatisSub(benchmark::State& state) {
  const auto d = makeFullChannel();
  for (auto _ : state) statistics(*d);
  state.SetItemsProcessed(state.iterations() * MaxDataCount);
}
BENCHMARK(BM_CalcStatisSub)->Unit(benchmark::kMicrosecond);

void BM_PlainMinMaxSum(benchmark::State& state) {
  const auto d = makeFullChannel();
  const std::vector<float> values = valuesOf(*d);
  for (auto _ : state) plainLoop(values);
  state.SetItemsProcessed(state.iterations() * MaxDataCount);
}
BENCHMARK(BM_PlainMinMaxSum)->Unit(benchmark::kMicrosecond);

void BM_CopyChDataFull(benchmark::State& state) {
  const auto source = makeFullChannel();
  ChData[0] = std::make_unique<ClassData>();
  for (auto _ : state) {
    copyChData(*source, *ChData[0], 0);
    benchmark::ClobberMemory();
  }
  ChData[0].reset();
  state.SetItemsProcessed(state.iterations() * MaxDataCount);
}
BENCHMARK(BM_CopyChDataFull)->Unit(benchmark::kMicrosecond);

}  // namespace
