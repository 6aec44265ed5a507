// Converting a module's record log of 100,000 data records (six values each)
// into its CSV files, beside a plain loop that formats the same dates and
// numbers with snprintf into memory. The counter "ratio" is conversion time
// over plain time; the goal is at most 2.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "settinglib/ZeLib.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRecords = 100000;
constexpr int kValues = 6;
// Counts seconds from 2000-01-01: 1,886 whole days of 86,400 s, so the first record falls on
// midnight.
constexpr int32_t kStart = 162950400;  // 2005-03-01

// Input shared by both benchmarks: the record log on disk for the converter, and the same times
// and values in memory for the plain loop. The fixed seed repeats the same numbers on every run.
struct Fixture {
  std::filesystem::path folder;
  std::string base;
  std::vector<float> values;
  std::vector<int32_t> times;

  Fixture() {
    char pattern[] = "/tmp/zelib-bench-XXXXXX";
    folder = mkdtemp(pattern);
    base = (folder / "log").string();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> mantissa(-1000.0f, 1000.0f);
    std::uniform_int_distribution<int> decade(-6, 6);
    for (int r = 0; r < kRecords; ++r) {
      times.push_back(kStart + 10 * r);
      for (int k = 0; k < kValues; ++k)
        values.push_back(mantissa(random) * std::pow(10.0f, decade(random)));
    }
    // 32768-byte blocks numbered from 0, each record 32 bytes (type 104).
    std::string log;
    size_t blockStart = 0;
    uint32_t number = 0;
    // High byte first; put32 builds on this, so the numbers in the log are big-endian.
    auto put16 = [&](uint32_t v) { log += static_cast<char>(v >> 8), log += static_cast<char>(v); };
    auto put32 = [&](uint32_t v) { put16(v >> 16), put16(v & 0xFFFF); };
    // Fills the current block up to 32,768 bytes with 0xFF, then opens the next with its two-byte
    // number. On the first call the log is empty and nothing is filled.
    auto newBlock = [&] {
      log.resize(blockStart + (log.empty() ? 0 : 32768), '\xFF');
      blockStart = log.size();
      put16(number);
      number = (number + 1) % 32768;
    };
    newBlock();
    for (int r = 0; r < kRecords; ++r) {
      // A record never spans two blocks: after the block number 1,023 records fit (2 + 1,023 x 32
      // = 32,738), and the last 30 bytes stay 0xFF.
      if (log.size() - blockStart + 32 > 32768) newBlock();
      // 30 equals the bytes that follow this word: 2 up to the type, 4 for the time and 24 for six
      // floats.
      put16(0x5800 | 30);
      log += '\0';
      log += static_cast<char>(104);
      put32(static_cast<uint32_t>(times[r]));
      for (int k = 0; k < kValues; ++k) {
        uint32_t bits;
        std::memcpy(&bits, &values[r * kValues + k], 4);
        put32(bits);
      }
    }
    log.resize(blockStart + 32768, '\xFF');
    std::FILE* f = std::fopen((base + ".bin").c_str(), "wb");
    std::fwrite(log.data(), 1, log.size(), f);
    std::fclose(f);
  }
  ~Fixture() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// The same lines with snprintf, into memory.
size_t plainLoop(const Fixture& f) {
  std::string out;
  // A line takes at most 91 bytes (17 for date and time, 6 x 12 for the values, 2 for CR LF), so
  // the string never reallocates while timed.
  out.reserve(static_cast<size_t>(kRecords) * 96);
  char line[256];
  for (int r = 0; r < kRecords; ++r) {
    // The last record lies 999,990 s after the start, which gives day 1 + 11 = 12 and 13:46:30, so
    // month and year can stay constants.
    const int32_t t = f.times[r] - kStart;  // days within a few months: a plain day count suffices
    int n = std::snprintf(line, sizeof line, "%02d/%02d/%02d,%02d:%02d:%02d", 5, 3, 1 + t / 86400,
                          t / 3600 % 24, t / 60 % 60, t % 60);
    for (int k = 0; k < kValues; ++k)
      n += std::snprintf(line + n, sizeof line - n, ",%.4E",
                         static_cast<double>(f.values[r * kValues + k]));
    out.append(line, static_cast<size_t>(n));
    out += "\r\n";
  }
  return out.size();
}

// Each iteration runs the conversion and then the plain loop. Only the conversion becomes the
// iteration time; the plain loop's time goes into the counters. The fixture is built before the
// loop, so its cost is in neither.
void BM_ConvertLog(benchmark::State& state) {
  const Fixture& f = fixture();
  std::vector<uint8_t> lowpower(232);
  InitStructLowpower(lowpower.data(), 1);
  double convertSeconds = 0, plainSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const int32_t result = ConvBin2Cvs(f.base.c_str(), 1, 1, lowpower.data());
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(plainLoop(f));
    const auto t2 = Clock::now();
    if (result != 1) state.SkipWithError("conversion failed");
    const double c = std::chrono::duration<double>(t1 - t0).count();
    convertSeconds += c;
    plainSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(c);
  }
  state.counters["plain_ms"] = 1000 * plainSeconds / static_cast<double>(state.iterations());
  state.counters["ratio"] = plainSeconds > 0 ? convertSeconds / plainSeconds : 0;
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ConvertLog)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlainSnprintfLoop(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(plainLoop(f));
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_PlainSnprintfLoop)->Unit(benchmark::kMillisecond);

}  // namespace
