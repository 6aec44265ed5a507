/*
 * Loads the USB library at run time, binds its exports to function pointers and runs transfers
 * against a simulated server. The fixture makes a temporary folder, starts the server on a socket
 * in it, points the library there through environment variables and only then loads it. A transfer
 * is started by one library call and then polled until it ends, and both results are gathered in a
 * Transaction.
 */
#include "tests/usbbulk/UsbTestSupport.h"

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "usbbulk/UsbSimProtocol.h"

namespace usbtest {

namespace {

// Fn is deduced from the member, whose type comes from the library's own header, so the cast
// follows the declared signature. A missing export throws with its name instead of leaving a null
// pointer to be called later.
template <class Fn>
void bind(void* handle, Fn& fn, const char* name) {
  fn = reinterpret_cast<Fn>(dlsym(handle, name));
  if (fn == nullptr) throw std::runtime_error(std::string("missing export ") + name);
}

}  // namespace

ZeUsbBLib::ZeUsbBLib() {
  handle = dlopen(ZEUSBB_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) throw std::runtime_error(dlerror());
  bind(handle, GetZeUsbBDLLVersion, "GetZeUsbBDLLVersion");
  bind(handle, GetWinVersion, "GetWinVersion");
  bind(handle, MakeUSBList, "MakeUSBList");
  bind(handle, InitUSBDll, "InitUSBDll");
  bind(handle, EndUSBDll, "EndUSBDll");
  bind(handle, InitUSBPort, "InitUSBPort");
  bind(handle, USBPacket, "USBPacket");
  bind(handle, USBPacketVormello, "USBPacketVormello");
  bind(handle, CheckUSBPacket, "CheckUSBPacket");
  bind(handle, SetUSBMessagePump, "SetUSBMessagePump");
  bind(handle, OpenUSBBulkFile, "OpenUSBBulkFile");
  bind(handle, OpenUSBBulkFileAsync, "OpenUSBBulkFileAsync");
  bind(handle, CloseHandleAsync, "CloseHandleAsync");
  bind(handle, ReadUSBBulk, "ReadUSBBulk");
  bind(handle, ReadUSBBulkAsync, "ReadUSBBulkAsync");
  bind(handle, WriteUSBBulk, "WriteUSBBulk");
  bind(handle, GetOverlappedResultAsync, "GetOverlappedResultAsync");
  bind(handle, OpenUSBBulkFileEx, "OpenUSBBulkFileEx");
  bind(handle, CloseHandleEx, "CloseHandleEx");
  bind(handle, ReadUSBBulkEx, "ReadUSBBulkEx");
}

ZeUsbBLib::~ZeUsbBLib() {
  if (handle != nullptr) dlclose(handle);
}

// The vendor is printed in hexadecimal but the product in decimal: vendor 0x0ABC, product 12 and
// serial 345 give \\?\USB#VID_0ABC&PID_0012#000000345#{IF00}.
std::string devicePath(uint16_t productId, uint32_t serial, uint16_t vendorId) {
  char path[128];
  std::snprintf(path, sizeof path, "\\\\?\\USB#VID_%04X&PID_%04u#%09u#{IF00}", vendorId,
                static_cast<unsigned>(productId), serial);
  return path;
}

void UsbFixture::SetUp() {
  char pattern[] = "/tmp/zeusbb-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  dir_ = pattern;
  server_ = std::make_unique<sim::UsbSimServer>(dir_ + "/sim.sock");
  // Both variables are set before the library is loaded, so they are in place however early it
  // reads them.
  setenv(zeusbb::simproto::kSocketEnv, server_->socketPath().c_str(), 1);
  setenv(zeusbb::simproto::kWaitEnv, std::to_string(kWaitMs).c_str(), 1);
  lib_ = std::make_unique<ZeUsbBLib>();
}

void UsbFixture::TearDown() {
  // The library is null when SetUp stopped at its assertion, since TearDown runs even then.
  if (lib_) {
    lib_->CloseHandleEx();
    lib_->EndUSBDll();
  }
  lib_.reset();
  server_.reset();
  unsetenv(zeusbb::simproto::kSocketEnv);
  unsetenv(zeusbb::simproto::kWaitEnv);
  // rmdir removes only an empty folder, so this comes after the server is gone.
  if (!dir_.empty()) rmdir(dir_.c_str());
}

void UsbFixture::reload() {
  // The old copy must be closed first: a dlopen while it is still loaded would return the same
  // library with its state kept.
  lib_.reset();
  lib_ = std::make_unique<ZeUsbBLib>();
}

Transaction UsbFixture::poll(int32_t started, int limitMs) {
  Transaction t;
  t.started = started;
  std::vector<uint8_t> buffer(ZeUsbBReplySize);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  int16_t state = -1;
  int32_t count = 0;
  for (;;) {
    // The transfer counts as ended only when the call returns 1 and the state has left -1.
    if (lib_->CheckUSBPacket(buffer.data(), &count, &state) == 1 && state != -1) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "transfer did not end within " << limitMs << " ms";
      // State is also an input: passing 2 asks the library to abort, and the values this last call
      // leaves are the ones reported.
      state = 2;
      lib_->CheckUSBPacket(buffer.data(), &count, &state);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  t.state = state;
  t.count = count;
  // The reply is built by length, so zero bytes inside it are kept.
  if (count > 0) t.reply.assign(reinterpret_cast<const char*>(buffer.data()), count);
  return t;
}

Transaction UsbFixture::packet(const std::string& command, int16_t expectBlock) {
  return poll(lib_->USBPacket(0, 0, command.c_str(), expectBlock));
}

Transaction UsbFixture::vormello(const std::string& command, int16_t expectBlock, int16_t binary,
                                 uint32_t expectedLength, int16_t keepTail, int16_t byLength) {
  return poll(lib_->USBPacketVormello(command.c_str(), expectBlock, binary, expectedLength,
                                      keepTail, byLength));
}

}  // namespace usbtest
