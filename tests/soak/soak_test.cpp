// Downloads in a row through the load-from-logger command with a fault drawn
// at random for each, over the serial port and over USB, from a logger on a
// base and from a wireless logger through the adapter. The seed is fixed and
// printed; TELVYRA_SOAK_SEED replays another, TELVYRA_SOAK_DOWNLOADS sets how
// many downloads each run makes (scripts/soak runs the long version).
#include <gtest/gtest.h>

#include "tests/soak/DownloadSoak.h"

namespace soak {
namespace {

constexpr uint64_t DefaultSeed = 20261217;
// A download that fails on a time-out waits out the whole data time-out (on
// USB, and the adapter's time-out by its sample count) step by step on the
// test clock: those runs are the shorter ones. Each run meets every fault
// kind at least once.
constexpr int LongRun = 20;
constexpr int ShortRun = 10;

void expectClean(const Figures& f) {
  for (const std::string& problem : f.problems) ADD_FAILURE() << problem;
  // Every fault-free download loaded, and no faulty one.
  for (int k = 0; k < FaultKindCount; ++k) {
    const auto i = static_cast<size_t>(k);
    const bool none = static_cast<FaultKind>(k) == FaultKind::None;
    EXPECT_EQ(f.loadedPerFault[i], none ? f.perFault[i] : 0)
        << faultName(static_cast<FaultKind>(k));
  }
  EXPECT_LE(f.descriptorsEnd, f.descriptorsStart) << "descriptors grew";
  EXPECT_LE(f.threadsEnd, f.threadsStart) << "threads grew";
  // A guard against a stalled event loop, minutes beyond any real pause.
  EXPECT_LT(f.longestTickGapMs, 60000);
}

struct Case {
  const char* name;
  Transport transport;
  Unit unit;
  int downloads;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Soak : public DownloadSoak, public ::testing::WithParamInterface<Case> {};

TEST_P(Soak, DownloadsWithRandomFaults) {
  const Case& c = GetParam();
  const Figures f = run(c.transport, c.unit, downloadsFromEnvironment(c.downloads),
                        seedFromEnvironment(DefaultSeed));
  printFigures(c.name, f);
  expectClean(f);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Soak,
    ::testing::Values(Case{"SerialBase", Transport::Serial, Unit::LoggerOnBase, LongRun},
                      Case{"UsbBase", Transport::Usb, Unit::LoggerOnBase, ShortRun},
                      Case{"SerialAdapter", Transport::Serial, Unit::WirelessLogger, ShortRun},
                      Case{"UsbAdapter", Transport::Usb, Unit::WirelessLogger, ShortRun}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace soak
