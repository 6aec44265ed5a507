#pragma once
// The program's USB transport against the simulated USB device: one
// simulator and one started library per test program (the library is
// started once per process, as in the program), and per test a fresh
// simulated instrument as the device's responder, with USB selected, on a
// fake clock.
#include <gtest/gtest.h>

#include <memory>

#include "tests/link/LinkFixture.h"
#include "tests/sim/SimInstrument.h"
#include "tests/sim/UsbSimServer.h"

// The device the library finds; plug and unplug it through the server.
struct UsbWorld {
  std::unique_ptr<sim::UsbSimServer> server;
  std::shared_ptr<sim::UsbSimDevice> device;
  std::string path;
};
UsbWorld& usbWorld();

class UsbLinkTest : public ::testing::Test {
 protected:
  explicit UsbLinkTest(sim::DeviceKind kind = sim::DeviceKind::Vuri) : device(kind) {}
  void SetUp() override;
  void TearDown() override;

  FakeLinkClock time;
  sim::Instrument device;
};
