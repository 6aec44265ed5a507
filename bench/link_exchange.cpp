// The link's cost: command/reply exchanges with a simulated base that answers
// at once over a pseudo-terminal, and the processor time the program spends
// while it waits for a base that stays silent.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "app/link/transport/SerialPort.h"
#include "app/link/transport/UsbTransport.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/shell/MainGlobals.h"
#include "tests/sim/SimInstrument.h"
#include "tests/sim/SimPty.h"

namespace {

struct Bench {
  Bench() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
    link = std::make_unique<sim::PtyLink>(base);
    link->becomeCom(1);
    CommPortNo = 0;
    openCommPort(0);
  }
  int argc = 1;
  char name[8] = "bench";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> app;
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

}  // namespace
