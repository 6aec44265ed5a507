#pragma once
// What the file benchmarks share: the application with the tables a file job
// reads and the load dialog answered with its defaults, sixteen full
// channels, the job file opened as the commands open it, and the reference
// reads and writes they are timed against.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/files/FileJob.h"
#include "app/files/frmSelectLoadCh.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/Language.h"
#include "app/shell/SampleValues.h"
#include "app/shell/Tables.h"
#include "platform/Modal.h"

namespace filebench {

using Clock = std::chrono::steady_clock;

inline double microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

// The load dialog shows the file's channels; the benchmarks take its defaults.
inline void ensureApplication() {
  // Never destroyed: it must outlive every static of the benchmark.
  static QApplication* app = nullptr;
  if (app) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  app = new QApplication(argc, argv);
  initUiSettings();
  initRecordingTables();
  platform::setModalHandler([](QDialog& dialog) {
    if (auto* box = dynamic_cast<frmSelectLoadCh*>(&dialog)) box->cmdLoadStart_Click();
    return dialog.result();
  });
}

// Sixteen channels of 32,000 samples every 10 s, an OVER sample now and then.
inline void fillSixteenFullChannels() {
  const double start = makeDate(2024, 1, 1);
  for (int ch = 0; ch < ChannelCount; ++ch) {
    auto d = std::make_unique<ClassData>();
    for (int i = 0; i < MaxDataCount; ++i) {
      float v = 20.0f + 0.01f * float((i * 7919 + ch * 131) % 10007);
      if (i % 997 == 0) v = OverValue;
      d->setDataY(i, v);
    }
    d->DataNum = MaxDataCount;
    d->Interval = 10;
    d->IntervalNo = 2;
    d->MeasureStartDate = start;
    d->MeasureDot = 1;
    d->SensorKind = 2;
    d->AlarmDp = -1;
    d->Title = QStringLiteral("Channel %1").arg(ch + 1);
    d->MeasureUnitStr = UnitStr[0];
    d->SerialNoStr = QStringLiteral("52D8%1").arg(1000 + ch);
    makeTimeData(*d);
    d->setTimeData();
    ChData[static_cast<size_t>(ch)] = std::move(d);
  }
}

// Opens `path` as the job's file (FileJobFileNo), for reading or for
// writing; false when it cannot be opened.
inline bool openJobFileToRead(const QString& path) {
  QString error;
  FileJobFileNo = openJobFileForReading(path, error);
  return FileJobFileNo != -1;
}
inline bool openJobFileToWrite(const QString& path) {
  OpenWriteError kind;
  QString error;
  FileJobFileNo = openJobFileForWriting(path, kind, error);
  return FileJobFileNo != -1;
}

inline void plainRead(const std::string& path, std::vector<char>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return;
  const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
  benchmark::DoNotOptimize(n);
  std::fclose(f);
}

// Writes the pieces (byte containers) one after the other with fwrite. A
// durable write puts them in place as a careful writer does: a temporary
// file beside the target, written, flushed to disk, renamed over the target.
template <class Pieces>
void referenceWrite(const std::string& path, const Pieces& pieces, bool durable) {
  const std::string target = durable ? path + ".tmp" : path;
  std::FILE* f = std::fopen(target.c_str(), "wb");
  if (!f) return;
  for (const auto& piece : pieces) std::fwrite(piece.data(), 1, piece.size(), f);
  if (durable) {
    std::fflush(f);
    ::fdatasync(::fileno(f));
  }
  std::fclose(f);
  if (durable) std::rename(target.c_str(), path.c_str());
}

// Each iteration times the program's job, then the reference beside it, and
// reports both per iteration (as jobName and refName) and the job's time
// over the reference's (ratio). untimed, when given, runs before each job
// outside the timing. A job that returns false ends the run with failure.
template <class Job, class Reference>
void timeBesideReference(benchmark::State& state, const char* jobName, const char* refName,
                         const char* failure, Job job, Reference reference,
                         const std::function<void()>& untimed = {}) {
  Clock::duration jobTime{};
  Clock::duration refTime{};
  for (auto _ : state) {
    if (untimed) {
      state.PauseTiming();
      untimed();
      state.ResumeTiming();
    }
    const auto t0 = Clock::now();
    if (!job()) {
      state.SkipWithError(failure);
      break;
    }
    const auto t1 = Clock::now();
    reference();
    const auto t2 = Clock::now();
    jobTime += t1 - t0;
    refTime += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters[jobName] = microseconds(jobTime) / n;
  state.counters[refName] = microseconds(refTime) / n;
  state.counters["ratio"] =
      microseconds(refTime) > 0 ? microseconds(jobTime) / microseconds(refTime) : 0.0;
}

}  // namespace filebench
