// Statistics over a full channel beside a plain min/max/sum loop over the
// same values, and a full channel copy. For information the statistics are
// also set beside a plain loop with four accumulators, which sums in another
// order; the program keeps its order, so its results do not change.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/shell/ChData.h"
#include "app/shell/ClassData.h"
#include "bench/ChannelBenchSupport.h"

namespace {

// A full channel: values noisy around 20 with a few over-range, under-range
// and error samples.
std::unique_ptr<ClassData> makeFullChannel() {
  return channelbench::makeNoisyChannel(20.0f, 5.0f, 12345, true);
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

// Min, max and sum with four independent accumulators each.
void plainLoopFour(const std::vector<float>& v) {
  float mn[4] = {v[0], v[0], v[0], v[0]};
  float mx[4] = {v[0], v[0], v[0], v[0]};
  double sum[4] = {0.0, 0.0, 0.0, 0.0};
  const size_t n = v.size();
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    for (size_t k = 0; k < 4; ++k) {
      const float x = v[i + k];
      mn[k] = x < mn[k] ? x : mn[k];
      mx[k] = x > mx[k] ? x : mx[k];
      sum[k] += x;
    }
  }
  for (; i < n; ++i) {
    const float x = v[i];
    mn[0] = x < mn[0] ? x : mn[0];
    mx[0] = x > mx[0] ? x : mx[0];
    sum[0] += x;
  }
  float lo = std::min(std::min(mn[0], mn[1]), std::min(mn[2], mn[3]));
  float hi = std::max(std::max(mx[0], mx[1]), std::max(mx[2], mx[3]));
  double total = (sum[0] + sum[1]) + (sum[2] + sum[3]);
  benchmark::DoNotOptimize(lo);
  benchmark::DoNotOptimize(hi);
  benchmark::DoNotOptimize(total);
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
  Clock::duration fourTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    statistics(*d);
    const auto t1 = Clock::now();
    plainLoop(values);
    const auto t2 = Clock::now();
    plainLoopFour(values);
    const auto t3 = Clock::now();
    statsTime += t1 - t0;
    plainTime += t2 - t1;
    fourTime += t3 - t2;
  }
  const double iterations = static_cast<double>(state.iterations());
  const double statsUs = std::chrono::duration<double, std::micro>(statsTime).count() / iterations;
  const double plainUs = std::chrono::duration<double, std::micro>(plainTime).count() / iterations;
  state.counters["stats_us"] = statsUs;
  state.counters["plain_us"] = plainUs;
  const double fourUs = std::chrono::duration<double, std::micro>(fourTime).count() / iterations;
  state.counters["ratio"] = plainUs > 0 ? statsUs / plainUs : 0.0;
  state.counters["plain4_us"] = fourUs;
  state.counters["ratio_plain4"] = fourUs > 0 ? statsUs / fourUs : 0.0;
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
