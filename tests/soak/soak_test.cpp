// Downloads in a row through the load-from-logger command with a fault drawn
// at random for each, over the serial port and over USB. The seed is fixed
// and printed; TELVYRA_SOAK_SEED replays another, TELVYRA_SOAK_DOWNLOADS sets
// how many downloads a run makes (scripts/soak runs the long version).
#include <gtest/gtest.h>

#include "tests/soak/DownloadSoak.h"

namespace soak {
namespace {

constexpr uint64_t DefaultSeed = 20261217;
// USB downloads that fail on a time-out wait for the whole data time-out,
// step by step on the test clock: the USB run is the shorter one.
constexpr int SerialDownloads = 20;
constexpr int UsbDownloads = 12;

void expectClean(const Figures& f) {
  for (const std::string& problem : f.problems) ADD_FAILURE() << problem;
  // Every fault-free download loaded, and no faulty one.
  for (int k = 0; k < FaultKindCount; ++k) {
    if (f.perFault[static_cast<size_t>(k)] == 0) continue;
    const bool none = static_cast<FaultKind>(k) == FaultKind::None;
    EXPECT_EQ(f.loadedPerFault[static_cast<size_t>(k)], none ? f.perFault[static_cast<size_t>(k)] : 0)
        << faultName(static_cast<FaultKind>(k));
  }
  EXPECT_LE(f.descriptorsEnd, f.descriptorsStart) << "descriptors grew";
  EXPECT_LE(f.threadsEnd, f.threadsStart) << "threads grew";
  // A guard against a stalled event loop, minutes beyond any real pause.
  EXPECT_LT(f.longestTickGapMs, 60000);
}

class Soak : public DownloadSoak {};

TEST_F(Soak, SerialDownloadsWithRandomFaults) {
  const Figures f = run(Transport::Serial, downloadsFromEnvironment(SerialDownloads),
                        seedFromEnvironment(DefaultSeed));
  printFigures("Serial", f);
  expectClean(f);
}

TEST_F(Soak, UsbDownloadsWithRandomFaults) {
  const Figures f = run(Transport::Usb, downloadsFromEnvironment(UsbDownloads),
                        seedFromEnvironment(DefaultSeed));
  printFigures("USB", f);
  expectClean(f);
}

}  // namespace
}  // namespace soak
