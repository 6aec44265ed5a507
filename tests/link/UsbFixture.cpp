/*
 * Builds the simulated USB device and starts the USB library on the first call of usbWorld(), then
 * hands the same world to later calls. A test attaches its own instrument as the device's
 * responder in SetUp and clears it in TearDown, before the instrument is destroyed. A global
 * environment ends the library after the last test and removes the socket and its folder.
 */
#include "tests/link/UsbFixture.h"

#include <cstdio>
#include <cstdlib>

#include "app/link/transport/UsbTransport.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/shell/MainGlobals.h"
#include "tests/link/LinkFixture.h"
#include "tests/sim/SimUsb.h"

namespace {

std::string devicePath(uint16_t productId, uint32_t serial) {
  char path[128];
  // Vendor is in hex, product and serial in decimal: product 1 with serial 1 ends in
  // &PID_0001#000000001#{IF00}.
  std::snprintf(path, sizeof path, "\\\\?\\USB#VID_%04X&PID_%04u#%09u#{IF00}",
                static_cast<unsigned>(ZEUSBB_TEST_VENDOR_ID), static_cast<unsigned>(productId),
                serial);
  return path;
}

class UsbEnvironment : public ::testing::Environment {
 public:
  void TearDown() override;
};

UsbWorld* g_world = nullptr;
std::string g_dir;

void UsbEnvironment::TearDown() {
  // Still null when no test asked for USB.
  if (g_world == nullptr) return;
  endUsb();
  delete g_world;
  g_world = nullptr;
  std::remove((g_dir + "/sim.sock").c_str());
  // A folder can be removed only when empty, so the socket goes first.
  std::remove(g_dir.c_str());
}

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new UsbEnvironment);

}  // namespace

UsbWorld& usbWorld() {
  if (g_world != nullptr) return *g_world;
  char pattern[] = "/tmp/telvyra-link-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array.
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary folder");
  g_dir = pattern;
  g_world = new UsbWorld;
  g_world->server = std::make_unique<sim::UsbSimServer>(g_dir + "/sim.sock");
  setenv("TELVYRA_USB_SIM", g_world->server->socketPath().c_str(), 1);
  // Short rescan and settle times: tests need not wait as a real device asks.
  setenv("TELVYRA_USB_SIM_WAIT_MS", "50", 1);
  g_world->path = devicePath(1, 1);
  g_world->device = g_world->server->addDevice(g_world->path, {});
  if (!startUsb()) throw std::runtime_error("the USB library cannot be loaded");
  return *g_world;
}

void UsbLinkTest::SetUp() {
  installLinkWindow();
  resetLinkForTest();
  UsbWorld& world = usbWorld();
  sim::attachInstrument(*world.device, device);
  CommPortNo = CommPortUsb;
}

void UsbLinkTest::TearDown() {
  usbWorld().device->setResponder({});
  resetLinkForTest();
}
