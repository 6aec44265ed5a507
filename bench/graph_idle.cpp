// The graph window at rest: the window open with a few channels drawn and
// nothing changing. Counts how often the main thread's event loop wakes up
// from its wait; a window that only reacts to events wakes up never.
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <cstring>

#include "app/graph/FormGraph.h"
#include "app/graph/GraphCore.h"
#include "app/graph/GraphGlobals.h"
#include "app/graph/GraphWindowHost.h"
#include "app/shell/ChData.h"
#include "bench/GraphBenchSupport.h"

namespace {

// One iteration lets the event loop run this long.
constexpr int kSliceMs = 250;

// Four short channels of smooth waves.
void fillChannels() { graphbench::fillWaves(4, 2000, 60.0f, 10.0f, 0.0f); }

// Counts the event loop's rounds that deliver an event to anyone but the
// benchmark's own loop and its time-out: each such round began with the main
// thread waking up to run something. The time-out's round and the one that
// ends the loop deliver nothing else, so they do not count.
class WakeupCounter : public QObject {
 public:
  int64_t wakeups = 0;

  WakeupCounter() {
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { counted_ = false; });
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~WakeupCounter() override { QCoreApplication::instance()->removeEventFilter(this); }

  // Runs the event loop for ms milliseconds.
  void runFor(int ms) {
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    ownLoop_ = &loop;
    ownTimer_ = &timeout;
    timeout.start(ms);
    loop.exec();
    ownLoop_ = nullptr;
    ownTimer_ = nullptr;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!counted_ && watched != ownLoop_ && watched != ownTimer_ && watched != this) {
      counted_ = true;
      ++wakeups;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool counted_ = true;
  QObject* ownLoop_ = nullptr;
  QObject* ownTimer_ = nullptr;
};

void BM_IdleGraphWindow(benchmark::State& state) {
  fillChannels();
  FormGraph* form = showGraphWindow();
  autosetGraphAxes();
  WakeupCounter counter;
  // Let the first drawings, and whatever they leave to do, finish.
  counter.runFor(1000);
  counter.wakeups = 0;

  QElapsedTimer clock;
  clock.start();
  for (auto _ : state) counter.runFor(kSliceMs);
  const double seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
  state.counters["wakeups_per_s"] = static_cast<double>(counter.wakeups) / seconds;
  state.counters["plot_width"] = static_cast<double>(form->core().view.ScaleWidth);

  unloadGraphWindow();
  for (auto& slot : ChData) slot.reset();
}

bool hasFlag(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
  return false;
}

}  // namespace

// The application lives in main: a static one would be destroyed at exit
// after the toolkit's own statics that it made and still uses on the way out.
int main(int argc, char** argv) {
  // A few seconds of rest unless the run asks for a shorter one.
  const bool ownMinTime = !hasFlag(argc, argv, "--benchmark_min_time");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  auto* bm = benchmark::RegisterBenchmark("BM_IdleGraphWindow", BM_IdleGraphWindow);
  bm->Unit(benchmark::kMillisecond)->UseRealTime();
  if (ownMinTime) bm->MinTime(3.0);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
