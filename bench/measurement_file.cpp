// Saving and loading 16 full channels (32,000 samples each) through the
// binary measurement file, beside writing and reading the same number of
// bytes with plain fwrite / fread in the same run; the ratios are reported.
// The save flushes to disk and renames the finished file over the target, so
// it is also measured beside fwrite + fdatasync + rename of the same bytes.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/files/BinaryFile.h"
#include "app/files/FileJob.h"
#include "app/files/frmSelectLoadCh.h"
#include "bench/FileBenchSupport.h"
#include "platform/Modal.h"

namespace {

using filebench::Clock;
using filebench::ensureApplication;
using filebench::fillSixteenFullChannels;
using filebench::microseconds;
using filebench::openJobFileToRead;
using filebench::openJobFileToWrite;
using filebench::plainRead;
using filebench::timeBesideReference;

// The same bytes with a plain fwrite, or durably (flushed to disk, renamed
// into place).
void referenceWrite(const std::string& path, const std::vector<char>& bytes, bool durable) {
  filebench::referenceWrite(path, std::array<std::span<const char>, 1>{std::span(bytes)}, durable);
}
void plainWrite(const std::string& path, const std::vector<char>& bytes) {
  referenceWrite(path, bytes, false);
}

void selectAll() {
  for (ChSelection& s : ChSelections) s.Selected = -1;
}

bool saveFile(const QString& path) {
  if (!openJobFileToWrite(path)) return false;
  selectAll();
  return SaveToBinaryFile(FileJobFileNo);
}

bool loadFile(const QString& path) {
  if (!openJobFileToRead(path)) return false;
  return LoadFromBinaryFile(FileJobFileNo) == 0;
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
  timeBesideReference(
      state, "save_us", refName, "the save failed", [&] { return saveFile(path); },
      [&] { reference(plainPath, bytes); });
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
                        referenceWrite(path, bytes, true);
                      });
}
BENCHMARK(BM_SaveVsDurableWrite)->Unit(benchmark::kMicrosecond);

// The reading halves of the load without the dialog, with the choice the
// dialog left in ChSelections.
bool loadWithoutDialog(const QString& path) {
  if (!openJobFileToRead(path)) return false;
  QIODevice* file = jobFile(FileJobFileNo);
  bool ok = false;
  try {
    if (file != nullptr && readMeasFileRecords(*file)) {
      readChosenChannels(*file, false);
      ok = true;
    }
  } catch (const ChannelDataError&) {
    ok = false;
  }
  closeJobFile();
  return ok;
}

// The load dialog alone, shown and answered with its defaults.
void dialogOnly() {
  LoadChDialogMode = 0;
  frmSelectLoadCh dialog(nullptr);
  platform::execModal(dialog);
}

// The whole load (ratio), the load without its dialog (ratio_no_dialog) and
// the dialog alone (dialog_us), each beside fread of the file.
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
  Clock::duration noDialogTime{};
  Clock::duration dialogTime{};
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
    state.PauseTiming();
    for (auto& slot : ChData) slot.reset();
    state.ResumeTiming();
    // The dialog first, on empty slots as in the whole load (over loaded
    // channels it would ask before overwriting them).
    const auto t3 = Clock::now();
    dialogOnly();
    const auto t4 = Clock::now();
    if (!loadWithoutDialog(path)) {
      state.SkipWithError("the load without the dialog failed");
      break;
    }
    const auto t5 = Clock::now();
    loadTime += t1 - t0;
    plainTime += t2 - t1;
    dialogTime += t4 - t3;
    noDialogTime += t5 - t4;
  }
  const double n = static_cast<double>(state.iterations());
  const double plainUs = microseconds(plainTime);
  state.counters["load_us"] = microseconds(loadTime) / n;
  state.counters["load_no_dialog_us"] = microseconds(noDialogTime) / n;
  state.counters["dialog_us"] = microseconds(dialogTime) / n;
  state.counters["fread_us"] = plainUs / n;
  state.counters["ratio"] = plainUs > 0 ? microseconds(loadTime) / plainUs : 0.0;
  state.counters["ratio_no_dialog"] = plainUs > 0 ? microseconds(noDialogTime) / plainUs : 0.0;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  for (auto& slot : ChData) slot.reset();
}
BENCHMARK(BM_LoadVsFread)->Unit(benchmark::kMicrosecond);

}  // namespace
