#include "tests/soak/DownloadSoak.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>

#include "app/link/protocol/LinkGlobals.h"
#include "app/link/transport/UsbTransport.h"
#include "app/link/ui/LoadFromLogger.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/link/ui/frmLoadLogger.h"
#include "app/secondfamily/frmAskSerial.h"
#include "app/shell/ChData.h"
#include "tests/link/UsbFixture.h"
#include "tests/sim/SimMemory.h"
#include "tests/sim/SimTime.h"
#include "tests/support/ScriptedDialogs.h"

namespace soak {

const char* faultName(FaultKind kind) {
  switch (kind) {
    case FaultKind::None:
      return "none";
    case FaultKind::Silence:
      return "silence";
    case FaultKind::ErrorReply:
      return "error reply";
    case FaultKind::CutStream:
      return "cut stream";
    case FaultKind::WrongSum:
      return "wrong sum";
    case FaultKind::CorruptByte:
      return "corrupt byte";
    case FaultKind::Unplug:
      return "USB unplug";
  }
  return "?";
}

namespace {

int entriesIn(const char* folder) {
  int n = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++n;
  return n;
}

// What a channel slot held, to tell afterwards whether anything touched it.
struct SlotState {
  const ClassData* object = nullptr;
  uint64_t version = 0;
  QString title;
  int dataNum = 0;
};

SlotState stateOf(int slot) {
  const ClassData* d = ChData[static_cast<size_t>(slot)].get();
  if (d == nullptr) return {};
  return {d, d->dataVersion(), d->Title, d->DataNum};
}

bool sameState(const SlotState& a, const SlotState& b) {
  return a.object == b.object && a.version == b.version && a.title == b.title &&
         a.dataNum == b.dataNum;
}

// One download's plan: the logger, its recording, what the user chooses and
// the fault.
struct Plan {
  bool adapter = false;  // a wireless logger through the adapter: one request per channel
  bool clamp = false;    // a clamp-type logger: one read checked against its reported sum
  int channels = 1;      // channels of the recording
  std::array<std::vector<uint16_t>, 2> words;  // the recording per channel
  std::array<bool, 2> chosen{};                // the sources ticked
  std::array<int, 2> dest{};                   // their destination slots
  FaultKind fault = FaultKind::None;
  int faultedRead = 0;  // which data request of the download the fault hits
  size_t faultAt = 0;   // byte of the stream where a cut or a corrupt byte falls
};

// The stream's data words: CH1 and CH2 alternately for two channels.
std::vector<uint16_t> interleaved(const Plan& p) {
  if (p.channels == 1) return p.words[0];
  std::vector<uint16_t> out;
  for (size_t i = 0; i < p.words[0].size(); ++i) {
    out.push_back(p.words[0][i]);
    out.push_back(p.words[1][i]);
  }
  return out;
}

enum class Outcome { Loaded, Emptied, Untouched };

constexpr int WirelessSerial = 40222930;

std::string describe(int index, const Plan& p) {
  std::ostringstream os;
  os << "download " << index << " (" << faultName(p.fault) << ", "
     << (p.adapter ? "wireless logger"
         : p.clamp ? "clamp logger"
                   : "logger")
     << ", " << p.channels << " channel(s), " << p.words[0].size() << " samples, read "
     << p.faultedRead << ", byte " << p.faultAt << ")";
  return os.str();
}

// Starts every worker of Qt's shared thread pool and keeps them; returns
// the expiry time the pool had.
int fillQtThreadPool() {
  QThreadPool& pool = *QThreadPool::globalInstance();
  const int expiry = pool.expiryTimeout();
  pool.setExpiryTimeout(-1);
  std::atomic<int> running{0};
  std::atomic<bool> release{false};
  const int workers = pool.maxThreadCount();
  for (int i = 0; i < workers; ++i)
    pool.start([&] {
      ++running;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
  while (running < workers) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  release = true;
  while (pool.activeThreadCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return expiry;
}

// What each chosen source should come to: a fault fails the read it hits; a
// base's download stands or falls as a whole, while the adapter's passes
// before the failed one stand and those after it are not run. linkWindows:
// how many downloads the command runs.
std::array<Outcome, 2> expectedOutcomes(const Plan& p, int& linkWindows) {
  std::array<Outcome, 2> outcome{Outcome::Untouched, Outcome::Untouched};
  int pass = 0;
  linkWindows = 0;
  for (size_t k = 0; k < 2; ++k) {
    if (!p.chosen[k]) continue;
    if (!p.adapter) {
      outcome[k] = p.fault == FaultKind::None ? Outcome::Loaded : Outcome::Emptied;
      linkWindows = 1;
      continue;
    }
    if (p.fault == FaultKind::None || pass < p.faultedRead)
      outcome[k] = Outcome::Loaded;
    else if (pass == p.faultedRead)
      outcome[k] = Outcome::Emptied;
    if (outcome[k] != Outcome::Untouched) ++linkWindows;
    ++pass;
  }
  return outcome;
}

// The boxes that tell the outcome, without the questions asked on the way
// (overwrite a channel, the adapter's time estimate).
QStringList outcomeMessages(QStringList boxes) {
  const QString overwriteQuestion = QStringLiteral(
      "Specified channel already exists in destination channel.\r\nIf OK to overwrite, select "
      "YES.");
  boxes.removeIf([&](const QString& text) {
    return text == overwriteQuestion || text.startsWith(QStringLiteral("データの取り込みには"));
  });
  return boxes;
}

// What is wrong with the channel slots after a download: a destination must
// hold the whole record (values as the logger's one-decimal words give
// them), be empty after its failed read, or be as it was when its pass did
// not run; every other slot must be as it was.
std::vector<std::string> channelProblems(const Plan& p, const std::array<Outcome, 2>& outcome,
                                         const std::array<SlotState, ChannelCount>& before) {
  std::vector<std::string> wrong;
  for (int s = 0; s < ChannelCount; ++s) {
    const std::string name = "CH" + std::to_string(s + 1);
    int source = -1;
    for (int k = 0; k < 2; ++k)
      if (p.chosen[static_cast<size_t>(k)] && p.dest[static_cast<size_t>(k)] == s) source = k;
    const Outcome o = source < 0 ? Outcome::Untouched : outcome[static_cast<size_t>(source)];
    const ClassData* now = ChData[static_cast<size_t>(s)].get();
    if (o == Outcome::Untouched) {
      if (!sameState(before[static_cast<size_t>(s)], stateOf(s)))
        wrong.push_back(name + (source < 0 ? ", not chosen," : ", whose pass did not run,") +
                        " was touched");
      continue;
    }
    if (o == Outcome::Emptied) {
      if (now != nullptr) wrong.push_back(name + " holds a failed download");
      continue;
    }
    const std::vector<uint16_t>& words = p.words[static_cast<size_t>(source)];
    if (now == nullptr || now->DataNum != static_cast<int>(words.size())) {
      wrong.push_back(name + " does not hold the whole record");
      continue;
    }
    for (size_t i = 0; i < words.size(); ++i) {
      const float want = static_cast<float>(static_cast<int16_t>(words[i])) * 0.1f;
      if (now->getDataY(static_cast<int>(i)) != want) {
        wrong.push_back(name + " sample " + std::to_string(i) + " differs from the record");
        break;
      }
    }
  }
  return wrong;
}

}  // namespace

int openDescriptors() { return entriesIn("/proc/self/fd"); }
int threadCount() { return entriesIn("/proc/self/task"); }

int keptDescriptors() {
  constexpr int Counts = 20;
  constexpr auto Between = std::chrono::milliseconds(25);
  int lowest = openDescriptors();
  for (int i = 1; i < Counts; ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(Between);
    lowest = std::min(lowest, openDescriptors());
  }
  return lowest;
}

uint64_t seedFromEnvironment(uint64_t fallback) {
  const char* text = std::getenv("TELVYRA_SOAK_SEED");
  if (text == nullptr || *text == '\0') return fallback;
  return std::strtoull(text, nullptr, 0);
}

int downloadsFromEnvironment(int fallback) {
  const char* text = std::getenv("TELVYRA_SOAK_DOWNLOADS");
  if (text == nullptr || *text == '\0') return fallback;
  const long n = std::strtol(text, nullptr, 10);
  return n > 0 && n <= 100000 ? static_cast<int>(n) : fallback;
}

void printFigures(const char* title, const Figures& f) {
  std::printf("%s: %d downloads, seed %llu, %.1f s\n", title, f.downloads,
              static_cast<unsigned long long>(f.seed), static_cast<double>(f.totalMs) / 1000.0);
  for (int k = 0; k < FaultKindCount; ++k) {
    if (f.perFault[static_cast<size_t>(k)] == 0) continue;
    std::printf("  %-13s %4d downloads, %4d loaded\n", faultName(static_cast<FaultKind>(k)),
                f.perFault[static_cast<size_t>(k)], f.loadedPerFault[static_cast<size_t>(k)]);
  }
  std::printf("  failures: %zu\n", f.problems.size());
  std::printf("  descriptors kept: %d after the first downloads, %d at the end\n",
              f.descriptorsStart, f.descriptorsEnd);
  std::printf("  threads: %d after the first downloads, %d at the end\n", f.threadsStart,
              f.threadsEnd);
  std::printf("  longest gap between event-loop ticks: %lld ms (download %d)\n",
              static_cast<long long>(f.longestTickGapMs), f.longestGapDownload);
  std::fflush(stdout);
}

Figures DownloadSoak::run(Transport transport, Unit unit, int count, uint64_t seed) {
  Figures figures;
  figures.seed = seed;
  std::mt19937_64 random(seed);
  auto below = [&random](int n) {
    return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(random));
  };

  const bool adapter = unit == Unit::WirelessLogger;
  startUnit(adapter ? sim::DeviceKind::Wexa : sim::DeviceKind::Vuri, transport);
  const bool usb = transport == Transport::Usb;

  // The event loop's pulse: a timer that should tick all through every
  // download, and the longest real time it went without a tick.
  QElapsedTimer sinceTick;
  sinceTick.start();
  int64_t longestGap = 0;
  int downloadNow = 0;
  QTimer ticker;
  ticker.setInterval(5);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const int64_t gap = sinceTick.restart();
    if (gap <= longestGap) return;
    longestGap = gap;
    figures.longestGapDownload = downloadNow;
  });

  // An unplug waits for the data request it is meant for; until it has
  // happened the fake clock must not run the transfer into its time-out.
  bool unplugArmed = false;
  int unplugAtRequest = 0;
  auto unplugDue = [&] {
    return unplugArmed && memory && memory->dataRequests() > unplugAtRequest;
  };
  sim::QuietCheck holdTheClock([&] { return !unplugDue(); });
  QTimer unplugger;
  unplugger.setInterval(1);
  QObject::connect(&unplugger, &QTimer::timeout, [&] {
    if (!unplugDue()) return;
    usbWorld().server->unplug(usbWorld().path);
    unplugArmed = false;
  });

  // Qt's shared thread pool starts its workers as drawing first needs them
  // and lets them go after a while: filled to its limit and kept, its
  // workers do not count as growth.
  const int poolExpiry = fillQtThreadPool();

  QElapsedTimer total;
  total.start();
  ticker.start();
  constexpr int WarmUp = 3;
  bool afterReplug = false;
  std::vector<FaultKind> deck;
  for (int index = 0; index < count; ++index) {
    downloadNow = index;
    if (index == std::min(WarmUp, count - 1)) {
      figures.descriptorsStart = keptDescriptors();
      figures.threadsStart = threadCount();
    }
    Plan p;
    p.adapter = adapter;
    p.clamp = !adapter && below(3) == 0;
    p.channels = adapter ? 2 : p.clamp ? 1 : 1 + below(2);
    const int samples = 1 + below(300);
    for (int c = 0; c < p.channels; ++c)
      for (int i = 0; i < samples; ++i)
        p.words[static_cast<size_t>(c)].push_back(sim::countWord(below(6001) - 3000));
    if (p.channels == 1) {
      p.chosen = {true, false};
    } else {
      const int pick = below(3);
      p.chosen = {pick != 1, pick != 0};
    }
    p.dest[0] = below(ChannelCount);
    do p.dest[1] = below(ChannelCount);
    while (p.dest[1] == p.dest[0]);
    // The faults come from a shuffled deck that holds each fault kind once
    // and two clean downloads, so that even a short run meets every kind.
    if (deck.empty()) {
      deck = {FaultKind::None, FaultKind::None};
      for (int k = 1; k < FaultKindCount; ++k)
        if (usb || static_cast<FaultKind>(k) != FaultKind::Unplug)
          deck.push_back(static_cast<FaultKind>(k));
      std::shuffle(deck.begin(), deck.end(), random);
    }
    // The download right after a replug runs without a fault: it must work.
    if (afterReplug) {
      p.fault = FaultKind::None;
    } else {
      p.fault = deck.back();
      deck.pop_back();
    }
    afterReplug = p.fault == FaultKind::Unplug;
    // A logger on a base is read twice (a clamp logger once, against its
    // reported sum); the adapter sends one channel per request.
    const int reads = adapter ? (p.chosen[0] ? 1 : 0) + (p.chosen[1] ? 1 : 0) : p.clamp ? 1 : 2;
    p.faultedRead = below(reads);

    // The recording, on a fresh memory so that "every later read" starts
    // from this download.
    device->clearFaults();
    device->clearTranscript();
    commands.reset();
    memory = std::make_unique<sim::Memory>(*device);
    commands = std::make_unique<sim::LoadCommands>(*device, *memory);
    const std::vector<uint16_t> stream = sim::oneTimeStream(interleaved(p));
    // The bytes of one data reply a fault may hit: the whole stream from a
    // base; from the adapter its start time, words, marker and sum (what
    // follows is the line end, which no check covers), and a corrupt byte
    // only after the start time, which no sum covers either.
    size_t firstByte = 0;
    size_t checkedBytes = 2 * stream.size();
    if (adapter) {
      sim::AdapterLogger wireless;
      wireless.serial = WirelessSerial;
      wireless.header = sim::wirelessHeader(samples);
      wireless.start = {24, 3, 1, 10, 0, 0};
      wireless.data = p.words;
      memory->adapterLoggers = {wireless};
      commands->setAdapterComments(WirelessSerial, {"Room", "Humidity"});
      checkedBytes = 6 + 2 * (static_cast<size_t>(samples) + 1) + 2;
      if (p.fault == FaultKind::CorruptByte) firstByte = 6;
    } else {
      sim::Logger logger;
      if (p.clamp) {
        logger.memoryType = "2";
        logger.ch1Func = "10";
      }
      device->placeLogger(logger);
      memory->logger.chCount = std::to_string(p.channels);
      memory->logger.stream = stream;
    }
    p.faultAt = firstByte + static_cast<size_t>(below(static_cast<int>(checkedBytes - firstByte)));
    switch (p.fault) {
      case FaultKind::None:
        break;
      case FaultKind::Silence:
        device->addFault({sim::Fault::Kind::Silent, ":data?", 1, "", 0, 0, p.faultedRead});
        break;
      case FaultKind::ErrorReply:
        device->addFault({sim::Fault::Kind::Error, ":data?", 1, "CMD ERROR", 0, 0, p.faultedRead});
        break;
      case FaultKind::CutStream:
        device->addFault({sim::Fault::Kind::Cut, ":data?", 1, "", 0, p.faultAt, p.faultedRead});
        break;
      case FaultKind::CorruptByte:
        device->addFault({sim::Fault::Kind::Flip, ":data?", 1, "", 0, p.faultAt, p.faultedRead});
        break;
      case FaultKind::WrongSum:
        if (adapter) {
          // The adapter's sum behind the data is off; the first pass fails.
          memory->adapterLoggers[0].sumError = 1 + below(100);
          p.faultedRead = 0;
        } else if (p.clamp) {
          // The logger reports one more than the sum of what it sends.
          const int sum = (sim::byteSum(stream) + 1) % 256;
          memory->logger.reportedSum = sum > 127 ? sum - 256 : sum;
        } else {
          // The second read differs from the first in one sample.
          std::vector<uint16_t> later = stream;
          later[static_cast<size_t>(below(static_cast<int>(stream.size()) - 1))] ^= 1;
          memory->logger.laterStream = later;
          p.faultedRead = 1;
        }
        break;
      case FaultKind::Unplug:
        // The device stays silent so that the transfer is still running
        // when it goes.
        device->addFault({sim::Fault::Kind::Silent, ":data?", 1, "", 0, 0, p.faultedRead});
        unplugArmed = true;
        unplugAtRequest = p.faultedRead;
        break;
    }

    // The channels before: some slots hold channels of earlier work.
    for (int s = 0; s < ChannelCount; ++s) {
      if (below(3) == 0) {
        auto old = std::make_unique<ClassData>();
        old->Title = QStringLiteral("kept %1/%2").arg(index).arg(s);
        old->setDataY(0, static_cast<float>(s));
        old->DataNum = 1;
        ChData[static_cast<size_t>(s)] = std::move(old);
      } else {
        ChData[static_cast<size_t>(s)].reset();
      }
    }
    std::array<SlotState, ChannelCount> before{};
    for (int s = 0; s < ChannelCount; ++s) before[static_cast<size_t>(s)] = stateOf(s);

    // The user ticks the sources, picks their destinations, allows an
    // overwrite and starts; a zero-time timer set just before must run
    // while the download does.
    testsupport::dialogs().clear();
    bool overwrite = false;
    for (int k = 0; k < 2; ++k)
      if (p.chosen[static_cast<size_t>(k)] &&
          ChData[static_cast<size_t>(p.dest[static_cast<size_t>(k)])])
        overwrite = true;
    bool windowShown = false;
    bool answeredDuringDownload = false;
    bool started = false;
    if (adapter) {
      onAskSerial([](frmAskSerial& d) {
        d.cboSerial->setEditText(QStringLiteral("%1").arg(WirelessSerial, 9, 10, QLatin1Char('0')));
        d.cmdOk->click();
      });
    }
    onLoadLoggerDialog([&](frmLoadFromLogger& d) {
      windowShown = true;
      for (int k = 0; k < 2; ++k) {
        if (!d.chkInputCh[static_cast<size_t>(k)]->isEnabled()) continue;
        d.chkInputCh[static_cast<size_t>(k)]->setChecked(p.chosen[static_cast<size_t>(k)]);
        d.cboOutputCh[static_cast<size_t>(k)]->setCurrentIndex(p.dest[static_cast<size_t>(k)]);
      }
      if (adapter) testsupport::dialogs().answer(platform::Answer::Yes);  // the time it takes
      if (overwrite) testsupport::dialogs().answer(platform::Answer::Yes);
      QTimer::singleShot(0, [&] { answeredDuringDownload = started; });
      started = true;
      d.cmdLoadStart->click();
      started = false;
    });
    int linkWindows = 0;
    const std::array<Outcome, 2> outcome = expectedOutcomes(p, linkWindows);
    runLinkWindows(linkWindows);
    if (p.fault == FaultKind::Unplug) unplugger.start();
    mnuLoadLoggerSub();
    unplugger.stop();
    unplugArmed = false;
    if (p.fault == FaultKind::Unplug) {
      // The device comes back; as a user would, the soak goes on once the
      // program reaches it again (the library finds it at its next rescan).
      usbWorld().server->plug(usbWorld().path);
      QElapsedTimer back;
      back.start();
      while (!usbTransact(QStringLiteral("*IDN?")) && back.elapsed() < 60000) {
      }
    }

    // What the user was told, and what the channels hold.
    std::vector<std::string> wrong = channelProblems(p, outcome, before);
    const QStringList boxes = outcomeMessages(testsupport::dialogs().boxTexts());
    bool anyLoaded = false;
    for (Outcome o : outcome) anyLoaded = anyLoaded || o == Outcome::Loaded;
    if (!windowShown) wrong.push_back("the load window did not open");
    if (!answeredDuringDownload) wrong.push_back("no event ran during the download");
    if ((LoadFromLoggerResult == LoadResultLoaded) != anyLoaded)
      wrong.push_back(anyLoaded ? "the download failed" : "a faulty download loaded");
    const QStringList expectBoxes = p.fault == FaultKind::None
                                        ? QStringList{QStringLiteral("Data loaded.")}
                                        : QStringList{QStringLiteral("Failed to load data.")};
    if (boxes != expectBoxes)
      wrong.push_back("messages: \"" + boxes.join(QStringLiteral("\" \"")).toStdString() + "\"");
    if (testsupport::dialogs().pending() != 0) wrong.push_back("a queued answer went unused");
    if (main->menuBracketDepth() != 0) wrong.push_back("the menus stay disabled");

    ++figures.downloads;
    ++figures.perFault[static_cast<size_t>(p.fault)];
    if (boxes == QStringList{QStringLiteral("Data loaded.")})
      ++figures.loadedPerFault[static_cast<size_t>(p.fault)];
    if (!wrong.empty()) {
      std::string text = describe(index, p) + ":";
      for (const std::string& w : wrong) text += " " + w + ";";
      figures.problems.push_back(text);
    }
  }
  ticker.stop();
  QThreadPool::globalInstance()->setExpiryTimeout(poolExpiry);
  figures.descriptorsEnd = keptDescriptors();
  figures.threadsEnd = threadCount();
  figures.longestTickGapMs = longestGap;
  figures.totalMs = total.elapsed();
  return figures;
}

}  // namespace soak
