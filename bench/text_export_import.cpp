// The text export of 16 full channels (32,000 samples each, merged by time)
// beside writing the same bytes as preformatted lines with plain fwrite (and
// with fwrite + fdatasync + rename, which a save into place also does); and
// the import of the second binary format beside fread of the same file. The
// ratios are reported as counters.
//
// The second format holds at most 32,768 samples in all, so the import is
// measured on the largest such file: 16 channels of 2,048 samples.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/files/FileJob.h"
#include "app/files/ImportFile.h"
#include "app/files/TextExport.h"
#include "app/files/frmSelectLoadCh.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/Language.h"
#include "app/shell/SampleValues.h"
#include "app/shell/Tables.h"
#include "bench/FileBenchSupport.h"
#include "platform/Modal.h"

namespace {

using filebench::ensureApplication;
using filebench::fillSixteenFullChannels;
using filebench::openJobFileToRead;
using filebench::openJobFileToWrite;
using filebench::plainRead;
using filebench::timeBesideReference;

bool exportFile(const QString& path) {
  if (!openJobFileToWrite(path)) return false;
  for (ChSelection& s : ChSelections) s.Selected = -1;
  FileJobMode = FileJobSave;
  SaveKind = 1;
  TextDelimiter = 0;
  return SaveToTextFile2(FileJobFileNo);
}

// The exported file's lines, each with its CR LF.
std::vector<std::string> linesOf(const QString& path) {
  QFile file(path);
  std::vector<std::string> lines;
  if (!file.open(QIODevice::ReadOnly)) return lines;
  const QByteArray all = file.readAll();
  qsizetype from = 0;
  while (from < all.size()) {
    qsizetype end = all.indexOf("\r\n", from);
    end = end < 0 ? all.size() : end + 2;
    lines.emplace_back(all.constData() + from, static_cast<size_t>(end - from));
    from = end;
  }
  return lines;
}

void plainWriteLines(const std::string& path, const std::vector<std::string>& lines) {
  filebench::referenceWrite(path, lines, false);
}

void durableWriteLines(const std::string& path, const std::vector<std::string>& lines) {
  filebench::referenceWrite(path, lines, true);
}

void exportBesideReference(
    benchmark::State& state, const char* refName,
    const std::function<void(const std::string&, const std::vector<std::string>&)>& reference) {
  ensureApplication();
  fillSixteenFullChannels();
  QTemporaryDir dir;
  const QString path = dir.filePath("bench.csv");
  const std::string plainPath = dir.filePath("plain.csv").toStdString();
  if (!exportFile(path)) {
    state.SkipWithError("the export failed");
    return;
  }
  const std::vector<std::string> lines = linesOf(path);
  timeBesideReference(
      state, "export_us", refName, "the export failed", [&] { return exportFile(path); },
      [&] { reference(plainPath, lines); });
  state.counters["lines"] = static_cast<double>(lines.size());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(QFileInfo(path).size()));
  for (auto& slot : ChData) slot.reset();
}

void BM_ExportVsFwrite(benchmark::State& state) {
  exportBesideReference(state, "fwrite_us", plainWriteLines);
}
BENCHMARK(BM_ExportVsFwrite)->Unit(benchmark::kMillisecond);

void BM_ExportVsDurableWrite(benchmark::State& state) {
  exportBesideReference(state, "durable_us", durableWriteLines);
}
BENCHMARK(BM_ExportVsDurableWrite)->Unit(benchmark::kMillisecond);

// ---- Import ----

void putLe(QByteArray& out, int64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

QByteArray textField(QByteArray text, int width) {
  return text + QByteArray(width - text.size(), ' ');
}

// 16 channels one after the other, samples 10 s apart.
QByteArray largestImportFile() {
  constexpr int perChannel = ImportMaxSamples / 16;
  QByteArray out;
  out += textField(ImportMagicText, 50);
  out += QByteArray(74, ' ');
  out += textField("Tolu-50\r", 20) + textField("ABCDEFGHIJK\r", 20) + QByteArray(70, ' ');
  putLe(out, 0, 2);
  putLe(out, 0, 2);
  putLe(out, ImportMaxSamples, 4);
  for (int ch = 1; ch <= 16; ++ch) {
    for (int k = 0; k < perChannel; ++k) {
      const int s = 10 * k;
      putLe(out, 2024, 2);
      for (int v : {1, 2, s / 3600, s / 60 % 60, s % 60}) putLe(out, v, 1);
      putLe(out, (k * 37 + ch) % 3000, 2);
      putLe(out, 0, 2);
      putLe(out, 0, 5);
      putLe(out, ch, 1);
    }
  }
  return out;
}

// The reading part of the import (the file taken apart and every run made a
// channel), without the load dialog.
bool importWithoutDialog(const QString& path) {
  if (!openJobFileToRead(path)) return false;
  const bool parsed = ParseImportFile(FileJobFileNo) == ImportParsed;
  closeJobFile();
  if (!parsed) return false;
  for (int16_t run = 0; run < 16; ++run) SetImportChData(run, run);
  freeImportBuffers();
  return true;
}

// Only taking the file apart into its runs and channel records.
bool parseOnly(const QString& path) {
  if (!openJobFileToRead(path)) return false;
  const bool parsed = ParseImportFile(FileJobFileNo) == ImportParsed;
  closeJobFile();
  freeImportBuffers();
  return parsed;
}

// The whole load job, the load dialog with its defaults included.
bool importJob(const QString& path) {
  if (!openJobFileToRead(path)) return false;
  const bool loaded = LoadFromImportFile(FileJobFileNo) == 0;
  freeImportBuffers();
  return loaded;
}

void importBesideFread(benchmark::State& state, const std::function<bool(const QString&)>& load) {
  ensureApplication();
  QTemporaryDir dir;
  const QString path = dir.filePath("bench.rqt");
  const QByteArray bytes = largestImportFile();
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
      state.SkipWithError("cannot write the file");
      return;
    }
    file.write(bytes);
  }
  std::vector<char> buffer(static_cast<size_t>(bytes.size()));
  timeBesideReference(
      state, "import_us", "fread_us", "the import failed", [&] { return load(path); },
      [&] { plainRead(path.toStdString(), buffer); },
      [] {
        for (auto& slot : ChData) slot.reset();
      });
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  for (auto& slot : ChData) slot.reset();
}

void BM_ImportVsFread(benchmark::State& state) { importBesideFread(state, importWithoutDialog); }
BENCHMARK(BM_ImportVsFread)->Unit(benchmark::kMicrosecond);

void BM_ImportParseVsFread(benchmark::State& state) { importBesideFread(state, parseOnly); }
BENCHMARK(BM_ImportParseVsFread)->Unit(benchmark::kMicrosecond);

void BM_ImportJobWithDialogVsFread(benchmark::State& state) { importBesideFread(state, importJob); }
BENCHMARK(BM_ImportJobWithDialogVsFread)->Unit(benchmark::kMicrosecond);

}  // namespace
