#pragma once
// A download against a simulated instrument, over the serial port (a
// pseudo-terminal standing for COM1) or over USB (the simulated USB device),
// with the download's globals, the channel slots and the link put back to
// their start-up state around each test.
#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <ostream>
#include <vector>

#include "tests/link/LinkFixture.h"
#include "tests/sim/SimInstrument.h"
#include "tests/sim/SimMemory.h"
#include "tests/sim/SimPty.h"

enum class Transport { Serial, Usb };

inline std::ostream& operator<<(std::ostream& os, Transport t) {
  return os << (t == Transport::Serial ? "Serial" : "Usb");
}

// Tables filled, channel slots and headers emptied, the link reset
// (resetLinkForTest) with the download of source CH1 into CH1 selected, and
// the second family's records emptied.
void resetDownloadState();

class InstrumentTest : public ::testing::Test {
 protected:
  void TearDown() override;
  // The instrument of the kind, with its recordings, on the transport.
  void start(sim::DeviceKind kind, Transport transport = Transport::Serial);

  FakeLinkClock time;
  std::unique_ptr<sim::Instrument> device;
  std::unique_ptr<sim::Memory> memory;
  std::unique_ptr<sim::PtyLink> pty;
  Transport transport_ = Transport::Serial;
};

class DownloadTest : public InstrumentTest, public ::testing::WithParamInterface<Transport> {
 protected:
  void start(sim::DeviceKind kind) { InstrumentTest::start(kind, GetParam()); }
};

// The values of samples 0..n-1 of a channel slot (0..15).
std::vector<float> channelValues(int slot);
