#pragma once
// The library as the program binds it (dlopen by path, dlsym by name), a
// simulator to point it at, and helpers to run transactions.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "tests/sim/UsbSimServer.h"
#include "usbbulk/ZeUsbB.h"

namespace usbtest {

// The rescan period and settle time the tests ask the library for.
inline constexpr int kWaitMs = 100;

// How long a transfer may take before a test calls it hung. A 64 KB reply
// takes about a second in the sanitizer build on a loaded core, so this is
// far beyond any slow run and only stops a transfer that never ends.
inline constexpr int kTransferLimitMs = 60000;

struct ZeUsbBLib {
  ZeUsbBLib();
  ~ZeUsbBLib();
  ZeUsbBLib(const ZeUsbBLib&) = delete;
  ZeUsbBLib& operator=(const ZeUsbBLib&) = delete;

  void* handle = nullptr;
  decltype(&::GetZeUsbBDLLVersion) GetZeUsbBDLLVersion = nullptr;
  decltype(&::GetWinVersion) GetWinVersion = nullptr;
  decltype(&::MakeUSBList) MakeUSBList = nullptr;
  decltype(&::InitUSBDll) InitUSBDll = nullptr;
  decltype(&::EndUSBDll) EndUSBDll = nullptr;
  decltype(&::InitUSBPort) InitUSBPort = nullptr;
  decltype(&::USBPacket) USBPacket = nullptr;
  decltype(&::USBPacketVormello) USBPacketVormello = nullptr;
  decltype(&::CheckUSBPacket) CheckUSBPacket = nullptr;
  decltype(&::SetUSBMessagePump) SetUSBMessagePump = nullptr;
  decltype(&::OpenUSBBulkFile) OpenUSBBulkFile = nullptr;
  decltype(&::OpenUSBBulkFileAsync) OpenUSBBulkFileAsync = nullptr;
  decltype(&::CloseHandleAsync) CloseHandleAsync = nullptr;
  decltype(&::ReadUSBBulk) ReadUSBBulk = nullptr;
  decltype(&::ReadUSBBulkAsync) ReadUSBBulkAsync = nullptr;
  decltype(&::WriteUSBBulk) WriteUSBBulk = nullptr;
  decltype(&::GetOverlappedResultAsync) GetOverlappedResultAsync = nullptr;
  decltype(&::OpenUSBBulkFileEx) OpenUSBBulkFileEx = nullptr;
  decltype(&::CloseHandleEx) CloseHandleEx = nullptr;
  decltype(&::ReadUSBBulkEx) ReadUSBBulkEx = nullptr;
};

// A device path of the layout the library parses, with letters in upper case
// as a device may report them.
std::string devicePath(uint16_t productId, uint32_t serial,
                       uint16_t vendorId = ZEUSBB_TEST_VENDOR_ID);

struct Transaction {
  int32_t started = 0;
  int16_t state = -1;
  int32_t count = -1;
  std::string reply;
};

// A simulator on a fresh socket, the library pointed at it and loaded; the
// library is ended and unloaded after each test.
class UsbFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Polls the running transfer as the program does until it ends; fails the
  // test (and aborts the transfer) when it has not ended within `limitMs`.
  Transaction poll(int32_t started, int limitMs = kTransferLimitMs);
  Transaction packet(const std::string& command, int16_t expectBlock = 0);
  Transaction vormello(const std::string& command, int16_t expectBlock, int16_t binary,
                       uint32_t expectedLength, int16_t keepTail, int16_t byLength);

  // Reloads the library (dlclose, dlopen).
  void reload();

  std::string dir_;
  std::unique_ptr<sim::UsbSimServer> server_;
  std::unique_ptr<ZeUsbBLib> lib_;
};

}  // namespace usbtest
