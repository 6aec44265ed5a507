// ZeUsbB against the simulated device: the processor time of the idle
// library, and how long a 64 KB reply takes to arrive through it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/sim/UsbSimServer.h"
#include "usbbulk/UsbSimProtocol.h"
#include "usbbulk/ZeUsbB.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string devicePath() {
  char path[96];
  std::snprintf(path, sizeof path, "\\\\?\\usb#vid_%04x&pid_0001#000000001#if00",
                ZEUSBB_BENCH_VENDOR_ID);
  return path;
}

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A simulator on a fresh socket with one device, and the library started on
// it (rescan period and settle time: waitMs, 0 = the real 2 s).
class Session {
 public:
  Session(sim::UsbResponder responder, int waitMs) {
    char pattern[] = "/tmp/zeusbb-bench-XXXXXX";
    if (mkdtemp(pattern) != nullptr) dir_ = pattern;
    server_ = std::make_unique<sim::UsbSimServer>(dir_ + "/sim.sock");
    device_ = server_->addDevice(devicePath(), std::move(responder));
    setenv(zeusbb::simproto::kSocketEnv, server_->socketPath().c_str(), 1);
    if (waitMs > 0) {
      setenv(zeusbb::simproto::kWaitEnv, std::to_string(waitMs).c_str(), 1);
    } else {
      unsetenv(zeusbb::simproto::kWaitEnv);
    }
    InitUSBDll(0);
  }
  ~Session() {
    EndUSBDll();
    server_.reset();
    unsetenv(zeusbb::simproto::kSocketEnv);
    unsetenv(zeusbb::simproto::kWaitEnv);
    rmdir(dir_.c_str());
  }

  // Runs one transfer as the program does (poll, 1 ms sleep); the state.
  int16_t run(const char* command, bool binaryByLength, int32_t* count) {
    const int32_t started = binaryByLength ? USBPacketVormello(command, 0, -1, 65536, -1, -1)
                                           : USBPacket(0, 0, command, 0);
    (void)started;
    int16_t state = -1;
    while (CheckUSBPacket(buffer_.data(), count, &state) == 0 || state == -1) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return state;
  }

  sim::UsbSimServer& server() { return *server_; }
  sim::UsbSimDevice& device() { return *device_; }

 private:
  std::string dir_;
  std::unique_ptr<sim::UsbSimServer> server_;
  std::shared_ptr<sim::UsbSimDevice> device_;
  std::vector<uint8_t> buffer_ = std::vector<uint8_t>(ZeUsbBReplySize);
};

// Five idle seconds of the library with the real rescan period and settle
// time: processor time of the whole process (library, simulator, this loop).
void BM_IdleFiveSeconds(benchmark::State& state) {
  Session session([](const std::string&) { return std::string("OK\r\n"); }, 0);
  int32_t count = 0;
  session.run("ID?\r\n", false, &count);  // waits for the first scan and settle
  for (auto _ : state) {
    const int listsBefore = session.server().listCount();
    const double cpuBefore = processCpuSeconds();
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = processCpuSeconds() - cpuBefore;
    state.SetIterationTime(wall);
    state.counters["idle_cpu_ms"] = cpu * 1000.0;
    state.counters["rescans"] = session.server().listCount() - listsBefore;
  }
}
BENCHMARK(BM_IdleFiveSeconds)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A 64 KB binary reply, 1,024 packets of 64 bytes. interval_us is the pause
// the device takes before each packet (0: as fast as it can), so the device
// needs 1,024 x interval_us to send it; "after_last_packet_ms" is how long the
// caller still waited after that.
void BM_Reply64K(benchmark::State& state) {
  const auto interval = std::chrono::microseconds(state.range(0));
  Session session([](const std::string&) { return std::string(65536, 'd'); }, 50);
  int32_t warmUp = 0;
  session.run("DATA\r\n", true, &warmUp);  // waits for the first scan and settle
  session.device().setPacketInterval(interval);
  double sendSeconds = std::chrono::duration<double>(interval * 1024).count();
  double worstAfter = 0;
  for (auto _ : state) {
    int32_t count = 0;
    const auto start = Clock::now();
    const int16_t result = session.run("DATA\r\n", true, &count);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    if (result != 1 || count != 65536) state.SkipWithError("transfer failed");
    state.SetIterationTime(took);
    worstAfter = std::max(worstAfter, took - sendSeconds);
  }
  state.counters["device_send_ms"] = sendSeconds * 1000.0;
  state.counters["worst_after_last_packet_ms"] = worstAfter * 1000.0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 65536);
}
BENCHMARK(BM_Reply64K)
    ->Arg(0)
    ->Arg(50)
    ->Arg(1000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
