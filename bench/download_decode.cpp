// The cost of a download beside its transfer time: decoding, checking,
// ordering and storing a full two-channel ring stream of 32,000 words (over
// a 19,200-baud line that stream takes about 33 s), and a full download from
// the simulated base over a pseudo-terminal without a baud limit, with its
// rate against what a 19,200-baud line carries.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>

#include "app/link/protocol/BaseMemory.h"
#include "app/link/protocol/DataStream.h"
#include "app/link/protocol/Download.h"
#include "app/link/protocol/DownloadSelection.h"
#include "app/link/protocol/DownloadStore.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/InfoReaders.h"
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

constexpr int kWordLimit = 32000;
// 8N1: ten bits per byte.
constexpr double kLineBytesPerSecond = 19200.0 / 10.0;

void BM_DecodeCheckOrderStore(benchmark::State& state) {
  initRecordingTables();
  selectTwoChannels();
  // A two-channel ring memory of a clamp logger, wrapped 10,000 words ago.
  const std::string bytes =
      sim::lowFirstBytes(sim::ringStream(twoChannelWords(kWordLimit), 2, kWordLimit, 10000));
  const int expectedSum =
      sim::byteSum(sim::ringStream(twoChannelWords(kWordLimit), 2, kWordLimit, 10000));
  DataWords raw = makeDataWords();
  DataWords ordered = makeDataWords();
  int64_t failures = 0;
  for (auto _ : state) {
    StreamLayout layout;
    layout.ring = true;
    layout.twoChannels = true;
    layout.wordLimit = kWordLimit;
    StreamDecoder decoder(layout, raw);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      if (decoder.take(static_cast<uint8_t>(bytes[i]), static_cast<uint8_t>(bytes[i + 1])) !=
          StreamDecoder::Result::More)
        break;
    }
    if (!sumsAgree(decoder.sum(), expectedSum)) ++failures;
    orderWords(raw, ordered, decoder.count(), decoder.markerPos(), true, kWordLimit);
    int32_t failedAt = 0;
    storeLoggerWords(ordered, decoder.count(), kWordLimit, nullptr, failedAt);
    for (int k = 0; k < 2; ++k) {
      ChHeader[static_cast<size_t>(k)] = LoggerChInfo[static_cast<size_t>(k)];
      headerToChData(k);
    }
    benchmark::DoNotOptimize(ChData[1]->MeasureMax);
  }
  if (ChData[0]->DataNum != kWordLimit / 2) ++failures;
  state.counters["failures"] = static_cast<double>(failures);
  state.counters["words"] = static_cast<double>(bytes.size() / 2);
  state.counters["line_seconds"] = static_cast<double>(bytes.size()) / kLineBytesPerSecond;
}
BENCHMARK(BM_DecodeCheckOrderStore)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

struct PtyBench {
  PtyBench() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
    initRecordingTables();
    memory = std::make_unique<sim::Memory>(base);
    // A Lagi's one-time recording of 32,000 words in entry 0 of a Vosa.
    putTwoChannelRecording(*memory, kWordLimit);
    link = std::make_unique<sim::PtyLink>(base);
    link->becomeCom(1);
    CommPortNo = 0;
    clearBaseMemoryTable();
    setLinkTimeout(5);
    chooseFirstMemoryEntry();
  }
  int argc = 1;
  char name[8] = "bench";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> app;
  sim::Instrument base{sim::DeviceKind::Vosa};
  std::unique_ptr<sim::Memory> memory;
  std::unique_ptr<sim::PtyLink> link;
};

void BM_FullDownloadOverPty(benchmark::State& state) {
  static PtyBench b;
  const double bytes = static_cast<double>(b.memory->entries[0].stream.size() * 2);
  int64_t failures = 0;
  for (auto _ : state) {
    if (!LoadDataFromVesk()) ++failures;
  }
  state.counters["failures"] = static_cast<double>(failures);
  state.counters["bytes_per_s"] = benchmark::Counter(
      bytes * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["line_bytes_per_s"] = kLineBytesPerSecond;
  state.counters["line_seconds"] = bytes / kLineBytesPerSecond;
}
BENCHMARK(BM_FullDownloadOverPty)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
