// Starting and ending the library, again and again, loaded and unloaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/usbbulk/UsbTestSupport.h"
#include "usbbulk/UsbSimProtocol.h"

namespace usbtest {
namespace {

TEST_F(UsbFixture, StartsAndEndsManyTimesInARow) {
  auto device = server_->addDevice(devicePath(1, 1), [](const std::string&) { return "OK\r\n"; });
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(lib_->InitUSBDll(0), 1) << i;
    // Single-port mode always closes port 0 at the end.
    ASSERT_EQ(lib_->EndUSBDll(), 0) << i;
  }
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(lib_->InitUSBDll(0), 1);
    EXPECT_EQ(packet("ID?\r\n").state, 1);
    EXPECT_EQ(lib_->EndUSBDll(), 0);
    reload();
  }
  EXPECT_EQ(device->commands().size(), 3u);
}

TEST_F(UsbFixture, CallsOutOfOrderChangeNothing) {
  EXPECT_NE(lib_->EndUSBDll(), 0);
  uint8_t config[256] = {};
  config[0] = 1;
  EXPECT_EQ(lib_->InitUSBPort(config), 0);
  ASSERT_EQ(lib_->InitUSBDll(0), 1);
  EXPECT_EQ(lib_->InitUSBDll(0), 0);
  // Single-port mode takes no port table.
  EXPECT_EQ(lib_->InitUSBPort(config), 0);
  EXPECT_EQ(lib_->EndUSBDll(), 0);
}

TEST_F(UsbFixture, UnloadWhileRunningEndsTheWorker) {
  server_->addDevice(devicePath(1, 1), [](const std::string&) { return "OK\r\n"; });
  ASSERT_EQ(lib_->InitUSBDll(0), 1);
  EXPECT_EQ(packet("ID?\r\n").state, 1);
  reload();  // without EndUSBDll
  ASSERT_EQ(lib_->InitUSBDll(0), 1);
  EXPECT_EQ(packet("ID?\r\n").state, 1);
}

TEST_F(UsbFixture, EndDuringATransferToASilentDeviceReturns) {
  server_->addDevice(devicePath(1, 1), [](const std::string&) { return std::string(); });
  ASSERT_EQ(lib_->InitUSBDll(0), 1);
  ASSERT_EQ(lib_->USBPacket(0, 0, "SILENT\r\n", 0), 1);
  EXPECT_EQ(lib_->EndUSBDll(), 0);
  // Started again, the library finds the device again.
  ASSERT_EQ(lib_->InitUSBDll(0), 1);
  ASSERT_EQ(lib_->USBPacket(0, 0, "SILENT\r\n", 0), 1);
  reload();  // unloaded without EndUSBDll while the transfer waits
}

// The real USB stack (no simulator named): it starts and ends, and what it
// lists (normally nothing here) is in the lookup's layout.
TEST_F(UsbFixture, RealUsbStackStartsAndEnds) {
  unsetenv(zeusbb::simproto::kSocketEnv);
  std::vector<uint8_t> list(ZeUsbBDeviceListSize, 0xAA);
  const int32_t count = lib_->MakeUSBList(0, 0, list.data());
  ASSERT_GE(count, 0);
  char vid[16];
  std::snprintf(vid, sizeof vid, "vid_%04x", ZEUSBB_TEST_VENDOR_ID);
  for (int i = 0; i < ZeUsbBDeviceListCount; ++i) {
    const uint8_t* entry = list.data() + static_cast<size_t>(i) * ZeUsbBDeviceEntrySize;
    const bool valid = entry[260] == 1;
    EXPECT_EQ(valid, i < count);
    if (valid) {
      EXPECT_NE(std::string(reinterpret_cast<const char*>(entry)).find(vid), std::string::npos);
    }
  }
  ASSERT_EQ(lib_->InitUSBDll(0), 1);
  EXPECT_EQ(lib_->EndUSBDll(), 0);
}

}  // namespace
}  // namespace usbtest
