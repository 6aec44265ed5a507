// telvyra_simulator: a simulated communication base or adapter on a
// pseudo-terminal, for trying the program by hand. It prints the terminal's
// path; start the program with TELVYRA_COM1 (or another COMn) set to it and
// choose that port.
//
//   telvyra_simulator [vesk|vosa|vuri|wexa] [lapz|lagi|lezo|liku|lomi|luno|lyro|ulfex]
//
// The second word names the logger on a base (default lapz). When the
// simulator ends (Ctrl+C, SIGTERM) it prints every line it received with the
// seconds since its start.
//
// A base holds two recordings in its memory (a day of temperature and
// humidity at one-minute steps, and an hour of temperature at ten-second
// steps) and has a logger with a recording on it; the adapter holds two
// memory entries and reaches one wireless logger, serial 040222930.
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/sim/SimAdapterCommands.h"
#include "tests/sim/SimConditionCommands.h"
#include "tests/sim/SimInstrument.h"
#include "tests/sim/SimLoadCommands.h"
#include "tests/sim/SimMemory.h"
#include "tests/sim/SimPty.h"
#include "tests/sim/SimTime.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) { g_stop = 1; }

// n counts of a slow wave around centre (in counts).
std::vector<uint16_t> wave(int n, double centre, double swing, double period) {
  std::vector<uint16_t> out;
  for (int i = 0; i < n; ++i) {
    const double v = centre + swing * std::sin(2.0 * M_PI * i / period) +
                     0.15 * swing * std::sin(2.0 * M_PI * i / (period / 7.0));
    out.push_back(sim::countWord(static_cast<int>(std::lround(v))));
  }
  return out;
}

std::vector<uint16_t> interleave(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
  std::vector<uint16_t> out;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    out.push_back(a[i]);
    out.push_back(b[i]);
  }
  return out;
}

void fillBase(sim::Instrument& device, sim::Memory& memory) {
  // Entry 0: one day of temperature (0.1 degC) and humidity (0.1 %rh), 1 min.
  sim::BaseEntry& day = memory.entries[0];
  day.kind = 1;
  day.channel = "2,0,2,0,0,2,2";
  day.header = {"0", "24", "3", "14", "0", "0", "0", "6"};
  day.comment = "Warehouse north";
  day.serial = "71234567";
  day.stream = sim::oneTimeStream(interleave(wave(1440, 215, 45, 1440), wave(1440, 550, 120, 720)));
  // Entry 3: one hour of temperature at 10 s.
  sim::BaseEntry& hour = memory.entries[3];
  hour.kind = 1;
  hour.channel = "1,0,2,0,0,0,0";
  hour.header = {"0", "24", "3", "15", "8", "0", "0", "2"};
  hour.comment = "Cold room";
  hour.serial = "71234568";
  hour.stream = sim::oneTimeStream(wave(360, 42, 18, 360));

  // A logger on the base with a recording of its own.
  device.placeLogger(sim::Logger{});
  memory.logger.chCount = "1";
  memory.logger.ch1Point = "2";
  memory.logger.ch1Unit = "0";
  memory.logger.comment = "Office";
  memory.logger.header = {"0", "24", "3", "16", "12", "0", "0", "6"};
  memory.logger.stream = sim::oneTimeStream(wave(600, 230, 20, 300));
}

void fillAdapter(sim::Memory& memory, sim::LoadCommands& commands) {
  for (int e = 0; e < 2; ++e) {
    sim::AdapterEntry entry;
    entry.header =
        sim::adapterEntryHeader("04022293" + std::to_string(e), {24, 3, 14, 0, 0, 0}, 7, 1, 1);
    entry.comment = e == 0 ? "Greenhouse" : "Shed";
    entry.data = wave(720, 180 + 40 * e, 60, 720);
    memory.adapterEntries.push_back(entry);
  }
  sim::AdapterLogger logger;
  logger.serial = 40222930;
  logger.header = std::vector<std::string>(47, "0");
  logger.header[0] = "500";
  logger.header[9] = "7";
  logger.header[10] = "0";
  logger.header[11] = "1";
  logger.header[12] = "1";
  logger.header[23] = "2";
  logger.header[24] = "1";
  logger.start = {24, 3, 20, 6, 0, 0};
  logger.data[0] = wave(500, 200, 50, 500);
  logger.data[1] = wave(500, 600, 100, 250);
  memory.adapterLoggers.push_back(logger);
  commands.setAdapterComments(40222930, {"Room", "Humidity"});
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kindName = argc > 1 ? argv[1] : "vosa";
  sim::DeviceKind kind = sim::DeviceKind::Vosa;
  if (kindName == "vesk") {
    kind = sim::DeviceKind::Vesk;
  } else if (kindName == "vuri") {
    kind = sim::DeviceKind::Vuri;
  } else if (kindName == "wexa") {
    kind = sim::DeviceKind::Wexa;
  } else if (kindName != "vosa") {
    std::fprintf(stderr,
                 "usage: %s [vesk|vosa|vuri|wexa] "
                 "[lapz|lagi|lezo|liku|lomi|luno|lyro|ulfex]\n",
                 argv[0]);
    return 2;
  }
  sim::Logger logger;
  const std::string loggerName = argc > 2 ? argv[2] : "lapz";
  struct Kind {
    const char* name;
    const char* memoryType;
    const char* ch1;
    const char* ch2;
  };
  const Kind loggers[] = {{"lapz", "-1", "0", "0"}, {"lagi", "2", "0", "0"},
                          {"lezo", "3", "0", "0"},  {"liku", "2", "0", "16"},
                          {"lomi", "2", "12", "0"}, {"luno", "3", "18", "0"},
                          {"lyro", "3", "20", "0"}, {"ulfex", "90", "0", "0"}};
  bool known = false;
  for (const Kind& k : loggers) {
    if (loggerName != k.name) continue;
    logger = sim::Logger{k.memoryType, k.ch1, k.ch2};
    known = true;
  }
  if (!known) {
    std::fprintf(stderr, "unknown logger: %s\n", loggerName.c_str());
    return 2;
  }
  sim::Instrument device(kind);
  sim::Memory memory(device);
  sim::LoadCommands commands(device, memory);
  // The adapter also relays condition commands to its wireless logger and
  // keeps a registration list, with that logger registered.
  std::optional<sim::AdapterCommands> adapter;
  if (kind == sim::DeviceKind::Wexa) {
    fillAdapter(memory, commands);
    adapter.emplace(device);
    sim::WirelessLogger wireless;
    wireless.serial = 40222930;
    adapter->addLogger(wireless);
    adapter->registerLoggers({40222930});
  } else {
    fillBase(device, memory);
    device.placeLogger(logger);
  }
  sim::ConditionCommands conditions(device, commands);

  sim::PtyLink pty(device);
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::printf("%s\n", pty.slavePath().c_str());
  std::fflush(stdout);
  const auto started = sim::now();
  while (g_stop == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (const sim::TranscriptEntry& e : device.transcript()) {
    std::string line = e.line;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    const double seconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(e.at - started).count() / 1000.0;
    std::printf("%9.3f  %s\n", seconds, line.c_str());
  }
  std::fflush(stdout);
  return 0;
}
