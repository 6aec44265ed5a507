#pragma once
// Many downloads in a row through the load-from-logger command, the way a
// user runs them ("Start loading" in the load window), against one simulated
// base or adapter that stays connected over the serial port or over USB, each
// download with a fault drawn at random. After each download the soak checks
// the message the user got, the destination channels (the whole record, bit
// for bit; empty after the failure path; as they were when an adapter pass
// did not run) and every other channel (untouched); over the run it watches
// the process's descriptors and threads and how long the event loop went
// without running a timer.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/loadcommands/LoadFixture.h"

namespace soak {

enum class FaultKind {
  None,         // the download runs as it should
  Silence,      // the data request gets no reply
  ErrorReply,   // the data request is answered with "CMD ERROR"
  CutStream,    // the stream stops part way
  WrongSum,     // the two reads differ, or the logger reports another sum
  CorruptByte,  // one byte of the stream is inverted
  Unplug,       // the USB device goes away during the transfer and comes back
};
inline constexpr int FaultKindCount = 7;
const char* faultName(FaultKind kind);

struct Figures {
  uint64_t seed = 0;
  int downloads = 0;
  std::array<int, FaultKindCount> perFault{};
  std::array<int, FaultKindCount> loadedPerFault{};  // ended with "Data loaded."
  // Downloads whose checks failed, with what was wrong.
  std::vector<std::string> problems;
  int descriptorsStart = 0, descriptorsEnd = 0;  // kept descriptors (keptDescriptors)
  int threadsStart = 0, threadsEnd = 0;
  int64_t longestTickGapMs = 0;  // real time the event loop went without a timer tick
  int longestGapDownload = 0;    // during this download
  int64_t totalMs = 0;
};

// Open descriptors and threads of this process, from /proc.
int openDescriptors();
int threadCount();
// The descriptors the process keeps: the lowest of several counts taken
// over half a second while events run. A descriptor that lives for a moment
// (a connection to the simulated device's server that one side has not
// closed yet) raises some counts but not all of them; one that was lost
// stays in every count.
int keptDescriptors();

// The seed and number of downloads: TELVYRA_SOAK_SEED and
// TELVYRA_SOAK_DOWNLOADS when set, the given defaults otherwise.
uint64_t seedFromEnvironment(uint64_t fallback);
int downloadsFromEnvironment(int fallback);

// What the downloads read: a first-family logger on a base (a plain logger
// with one or two channels, or a clamp logger), or a wireless logger of the
// second family through the adapter.
enum class Unit { LoggerOnBase, WirelessLogger };

class DownloadSoak : public LoadCommandTest {
 protected:
  // Runs `count` downloads on the transport, the faults drawn from `seed`.
  Figures run(Transport transport, Unit unit, int count, uint64_t seed);
};

void printFigures(const char* title, const Figures& f);

}  // namespace soak
