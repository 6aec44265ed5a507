// Saving and loading 16 full channels (32,000 samples each) through the
// binary measurement file, beside writing and reading the same number of
// bytes with plain fwrite / fread in the same run; the ratios are reported.
// The save flushes to disk and renames the finished file over the target, so
// it is also measured beside fwrite + fdatasync + rename of the same bytes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "app/files/BinaryFile.h"
#include "app/files/FileJob.h"
#include "app/files/frmSelectLoadCh.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/Language.h"
#include "app/shell/SampleValues.h"
#include "app/shell/Tables.h"
#include "platform/Modal.h"

namespace {

using Clock = std::chrono::steady_clock;

// The load dialog shows the file's channels; the benchmark takes its defaults.
void ensureApplication() {
  // Never destroyed: it must outlive every static of the benchmark.
  static QApplication* app = nullptr;
  if (app) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_measurement_file";
  static char* argv[] = {name, nullptr};
  app = new QApplication(argc, argv);
  initUiSettings();
  initIntervalTable();
  initUnitTable();
  initDotTable();
  initAlarmJudgeTable();
  platform::setModalHandler([](QDialog& dialog) {
    if (auto* box = dynamic_cast<frmSelectLoadCh*>(&dialog)) box->cmdLoadStart_Click();
    return dialog.result();
  });
}

void fillSixteenFullChannels() {
  const double start = makeDate(2024, 1, 1);
  for (int ch = 0; ch < ChannelCount; ++ch) {
    auto d = std::make_unique<ClassData>();
    for (int i = 0; i < MaxDataCount; ++i) {
      float v = 20.0f + 0.001f * float((i * 7919 + ch * 131) % 10007);
      if (i % 997 == 0) v = OverValue;
      d->setDataY(i, v);
    }
    d->DataNum = MaxDataCount;
    d->Interval = 10;
    d->IntervalNo = 2;
    d->MeasureStartDate = start;
    d->MeasureDot = 1;
    d->Title = QStringLiteral("Channel %1").arg(ch + 1);
    d->MeasureUnitStr = UnitStr[0];
    makeTimeData(*d);
    d->setTimeData();
    ChData[static_cast<size_t>(ch)] = std::move(d);
  }
}

void selectAll() {
  for (ChSelection& s : ChSelections) s.Selected = -1;
}

bool saveFile(const QString& path) {
  OpenWriteError kind;
  QString error;
  FileJobFileNo = openJobFileForWriting(path, kind, error);
  if (FileJobFileNo == -1) return false;
  selectAll();
  return SaveToBinaryFile(FileJobFileNo);
}

bool loadFile(const QString& path) {
  QString error;
  FileJobFileNo = openJobFileForReading(path, error);
  if (FileJobFileNo == -1) return false;
  return LoadFromBinaryFile(FileJobFileNo) == 0;
}

void plainWrite(const std::string& path, const std::vector<char>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The same bytes as a careful writer puts them in place: a temporary file
// in the target's folder, written, flushed to disk, then renamed over the target.
void durableWrite(const std::string& tempPath, const std::string& path,
                  const std::vector<char>& bytes) {
  std::FILE* f = std::fopen(tempPath.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fflush(f);
  ::fdatasync(::fileno(f));
  std::fclose(f);
  std::rename(tempPath.c_str(), path.c_str());
}

void plainRead(const std::string& path, std::vector<char>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return;
  const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
  benchmark::DoNotOptimize(n);
  std::fclose(f);
}

double microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

// Times the program's save of sixteen full channels beside a reference that
// writes the same number of bytes (given the bytes and the reference file's
// path), and reports both and their ratio; refName names the reference's
// counter.
void saveBesideReference(
    benchmark::State& state, const char* refName,
    const std::function<void(const std::string& path, const std::vector<char>& bytes)>& reference) {
  ensureApplication();
  fillSixteenFullChannels();
  QTemporaryDir dir;
  const QString path = dir.filePath("bench.rqb");
  const std::string plainPath = dir.filePath("plain.bin").toStdString();
  if (!saveFile(path)) {
    state.SkipWithError("the save failed");
    return;
  }
  std::vector<char> bytes(static_cast<size_t>(QFileInfo(path).size()), 'x');
  Clock::duration saveTime{};
  Clock::duration plainTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    saveFile(path);
    const auto t1 = Clock::now();
    reference(plainPath, bytes);
    const auto t2 = Clock::now();
    saveTime += t1 - t0;
    plainTime += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["save_us"] = microseconds(saveTime) / n;
  state.counters[refName] = microseconds(plainTime) / n;
  state.counters["ratio"] =
      microseconds(plainTime) > 0 ? microseconds(saveTime) / microseconds(plainTime) : 0.0;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  for (auto& slot : ChData) slot.reset();
}

// Against a plain fwrite of the same bytes (no flush to disk, no rename).
void BM_SaveVsFwrite(benchmark::State& state) {
  saveBesideReference(state, "fwrite_us", plainWrite);
}
BENCHMARK(BM_SaveVsFwrite)->Unit(benchmark::kMicrosecond);

// Against what a save must do as well: write a temporary file, flush it to
// disk and rename it over the target.
void BM_SaveVsDurableWrite(benchmark::State& state) {
  saveBesideReference(state, "durable_us",
                      [](const std::string& path, const std::vector<char>& bytes) {
                        durableWrite(path + ".tmp", path, bytes);
                      });
}
BENCHMARK(BM_SaveVsDurableWrite)->Unit(benchmark::kMicrosecond);

void BM_LoadVsFread(benchmark::State& state) {
  ensureApplication();
  fillSixteenFullChannels();
  QTemporaryDir dir;
  const QString path = dir.filePath("bench.rqb");
  if (!saveFile(path)) {
    state.SkipWithError("the save failed");
    return;
  }
  const std::string plainPath = path.toStdString();
  std::vector<char> bytes(static_cast<size_t>(QFileInfo(path).size()));
  Clock::duration loadTime{};
  Clock::duration plainTime{};
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& slot : ChData) slot.reset();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    if (!loadFile(path)) {
      state.SkipWithError("the load failed");
      break;
    }
    const auto t1 = Clock::now();
    plainRead(plainPath, bytes);
    const auto t2 = Clock::now();
    loadTime += t1 - t0;
    plainTime += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["load_us"] = microseconds(loadTime) / n;
  state.counters["fread_us"] = microseconds(plainTime) / n;
  state.counters["ratio"] =
      microseconds(plainTime) > 0 ? microseconds(loadTime) / microseconds(plainTime) : 0.0;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  for (auto& slot : ChData) slot.reset();
}
BENCHMARK(BM_LoadVsFread)->Unit(benchmark::kMicrosecond);

}  // namespace
