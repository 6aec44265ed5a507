// The link's cost: command/reply exchanges with a simulated base that answers
// at once over a pseudo-terminal, the processor time the program spends
// while it waits for a base that stays silent, and a download from a base
// whose replies come at the pace of a 19,200-baud line.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "app/link/protocol/BaseMemory.h"
#include "app/link/protocol/Download.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/InfoReaders.h"
#include "app/link/protocol/LinkGlobals.h"
#include "app/link/transport/SerialPort.h"
#include "app/link/transport/UsbTransport.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/Tables.h"
#include "bench/DownloadBenchSupport.h"
#include "tests/sim/SimInstrument.h"
#include "tests/sim/SimMemory.h"
#include "tests/sim/SimPty.h"

namespace {

struct Application {
  Application() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
  }
  int argc = 1;
  char name[8] = "bench";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> app;
};

void application() { static Application a; }

struct Bench {
  Bench() {
    application();
    link = std::make_unique<sim::PtyLink>(base);
    link->becomeCom(1);
    CommPortNo = 0;
    openCommPort(0);
  }
  sim::Instrument base{sim::DeviceKind::Vesk};
  std::unique_ptr<sim::PtyLink> link;
};

Bench& bench() {
  static Bench b;
  return b;
}

double cpuSeconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The processor time of the whole process, every thread, user and system.
double processUsageSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& tv) {
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_CommandExchange(benchmark::State& state) {
  Bench& b = bench();
  frmConnectVesk& window = linkWindow();
  b.base.clearFaults();
  setLinkTimeout(5);
  int64_t failures = 0;
  for (auto _ : state) {
    if (!window.PrintAndInputVesk(QStringLiteral(":sensor?"))) ++failures;
  }
  b.base.clearTranscript();
  state.SetItemsProcessed(state.iterations());
  state.counters["exchanges_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["failures"] = static_cast<double>(failures);
}
BENCHMARK(BM_CommandExchange)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SilentDeviceWait(benchmark::State& state) {
  Bench& b = bench();
  frmConnectVesk& window = linkWindow();
  setLinkTimeout(5);
  double threadCpu = 0;
  double processCpu = 0;
  double usageCpu = 0;
  double waitSeconds = 0;
  for (auto _ : state) {
    b.base.addFault({sim::Fault::Kind::Silent, ":sensor?"});
    const auto w0 = std::chrono::steady_clock::now();
    const double u0 = processUsageSeconds();
    const double t0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double p0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    benchmark::DoNotOptimize(window.PrintAndInputVesk(QStringLiteral(":sensor?")));
    threadCpu += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - t0;
    processCpu += cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - p0;
    usageCpu += processUsageSeconds() - u0;
    waitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["wait_cpu_ms"] = threadCpu / n * 1000.0;
  state.counters["process_cpu_ms"] = processCpu / n * 1000.0;
  state.counters["wait_ms"] = waitSeconds / n * 1000.0;
  // The share of one processor the whole process used while it waited.
  state.counters["cpu_share_pct"] = waitSeconds > 0.0 ? usageCpu / waitSeconds * 100.0 : 0.0;
}
BENCHMARK(BM_SilentDeviceWait)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 8N1: ten bits per byte.
constexpr int kLineBytesPerSecond = 19200 / 10;
// A short recording, so that one download takes about a second.
constexpr int kLineRateWords = 1000;

// A Vosa on COM2 whose memory entry 0 holds a two-channel one-time
// recording, its replies paced by the line.
struct LineRateBench {
  LineRateBench() {
    application();
    initRecordingTables();
    memory = std::make_unique<sim::Memory>(base);
    putTwoChannelRecording(*memory, kLineRateWords);
    link = std::make_unique<sim::PtyLink>(base);
    link->becomeCom(2);
  }
  // Makes this base the program's line, with the download it asks for.
  void select() {
    resetLinkState();
    CommPortNo = 1;
    clearBaseMemoryTable();
    setLinkTimeout(5);
    link->setLineRate(0);
    chooseFirstMemoryEntry();
    // One download at full speed first: what the program sets up once (the
    // first use of its code and tables) is no cost of a download.
    LoadDataFromVesk();
  }
  sim::Instrument base{sim::DeviceKind::Vosa};
  std::unique_ptr<sim::Memory> memory;
  std::unique_ptr<sim::PtyLink> link;
};

// A download of the recording while the base's replies come at 19,200 baud,
// byte by byte or in bursts as a UART hands them over (the argument): how
// many bytes each read of the port brings and what share of the program's
// thread the download takes.
void BM_DownloadAtLineRate(benchmark::State& state) {
  static LineRateBench b;
  b.select();
  b.link->setLineRate(kLineBytesPerSecond, static_cast<int>(state.range(0)));
  int64_t failures = 0;
  double threadCpu = 0;
  double wall = 0;
  const SerialReadTally before = serialReadTally();
  for (auto _ : state) {
    const double t0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double w0 = cpuSeconds(CLOCK_MONOTONIC);
    if (!LoadDataFromVesk()) ++failures;
    threadCpu += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - t0;
    wall += cpuSeconds(CLOCK_MONOTONIC) - w0;
  }
  const SerialReadTally after = serialReadTally();
  b.link->setLineRate(0);
  resetLinkState();
  const auto reads = static_cast<double>(after.reads - before.reads);
  state.counters["failures"] = static_cast<double>(failures);
  state.counters["bytes_per_read"] =
      reads > 0 ? static_cast<double>(after.bytes - before.bytes) / reads : 0.0;
  state.counters["cpu_pct"] = wall > 0 ? threadCpu / wall * 100.0 : 0.0;
}
BENCHMARK(BM_DownloadAtLineRate)
    ->ArgName("burst")
    ->Arg(1)
    ->Arg(14)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
