// The caller's side of the library: starting and ending the worker, starting
// transfers, polling and aborting them. Every wait here runs the caller's
// message pump, so the caller's windows and timers keep working.
#include <chrono>
#include <cstring>
#include <system_error>

#include "UsbWorker.h"
#include "ZeUsbB.h"

namespace zeusbb {

namespace {

constexpr auto kPumpInterval = std::chrono::milliseconds(1);
constexpr auto kSleepInterval = std::chrono::milliseconds(10);

uint16_t getLe16(const uint8_t* in) { return static_cast<uint16_t>(in[0] | (in[1] << 8)); }

uint32_t getLe32(const uint8_t* in) {
  return static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) |
         (static_cast<uint32_t>(in[2]) << 16) | (static_cast<uint32_t>(in[3]) << 24);
}

}  // namespace

UsbLibrary& UsbLibrary::instance() {
  static UsbLibrary library;
  return library;
}

UsbLibrary::~UsbLibrary() {
  // A caller that never ended the library: stop the worker before the
  // library goes away, without calling back into a caller that may be gone.
  if (running_) {
    pump_.store(nullptr);
    end();
  }
}

template <class Done>
void UsbLibrary::waitPumping(Done done) {
  while (!done()) {
    void (*pump)() = pump_.load(std::memory_order_acquire);
    if (pump != nullptr) {
      pump();
      if (done()) return;
    }
    std::unique_lock lock(notifyMutex_);
    notifyCv_.wait_for(lock, pump != nullptr ? kPumpInterval : kSleepInterval, done);
  }
}

void UsbLibrary::postRequest(uint32_t code) {
  uint64_t seq = 0;
  {
    std::lock_guard lock(requestMutex_);
    // Requests are bits, so several posted before the worker looks are merged. The sequence number
    // tells this caller when its own one is acknowledged: after seq 5 is handed out, an
    // acknowledgement of 5 or more ends the wait.
    posted_ |= code;
    seq = ++postSeq_;
  }
  wakeCv_.notify_one();
  waitPumping([&] { return ackSeq_.load(std::memory_order_acquire) >= seq; });
}

int32_t UsbLibrary::init(int16_t multiPortMode) {
  if (running_) return 0;
  multiPort_ = multiPortMode != 0;
  // The tables and flags are reset while no worker runs, so nothing else reads them yet.
  for (PortRecord& port : ports_) {
    port.inUse.store(0);
    port.productId.store(0);
    port.serial.store(0);
    port.opened.store(0);
    port.devicePath.clear();
    for (auto& pipe : port.pipes) pipe.reset();
    // end() may have left this event set when it aborted a transfer.
    port.readEvent.reset();
  }
  workerAlive_.store(false);
  scanDone_.store(false);
  busy_.store(false);
  {
    std::lock_guard lock(requestMutex_);
    posted_ = 0;
    postSeq_ = 0;
    ackSeq_.store(0);
    config_ = {};
  }
  count_ = 0;
  state_.store(0);
  currentPort_ = 0;
  backend_ = backendFromEnvironment();
  waitMs_ = waitPeriodFromEnvironment();
  try {
    worker_ = std::thread(&UsbLibrary::workerMain, this);
  } catch (const std::system_error&) {
    backend_.reset();
    return 0;
  }
  running_ = true;
  // Elsewhere a false workerAlive_ means that the worker is gone, so init must not return before
  // the worker has set it.
  waitPumping([&] { return workerAlive_.load(std::memory_order_acquire); });
  return 1;
}

int32_t UsbLibrary::end() {
  if (!running_) return 1;
  // A transfer that still waits for a silent device would keep the worker
  // from ever taking the quit request: abort it first.
  if (busy_.load(std::memory_order_acquire)) {
    finishState(2);
    ports_[static_cast<size_t>(currentPort_)].readEvent.set();
  }
  postRequest(kQuit);
  // join() would block without running the caller's pump, so the pumping wait comes first and
  // join() then has little left to wait for.
  waitPumping([&] { return !workerAlive_.load(std::memory_order_acquire); });
  worker_.join();
  bool closedRecord = false;
  for (int i = 0; i < kPortCount; ++i) {
    PortRecord& port = ports_[i];
    // In single-port mode record 0 is closed whether in use or not, so end() then returns 0; the
    // result is 1 when nothing was closed or the library was not running.
    if (port.inUse.load() != 0 || (!multiPort_ && i == 0)) {
      closePort(port);
      port.opened.store(0);
      closedRecord = true;
    }
  }
  backend_.reset();
  running_ = false;
  return closedRecord ? 0 : 1;
}

int32_t UsbLibrary::initPort(const uint8_t* config) {
  if (!running_ || !multiPort_ || config == nullptr) return 0;
  {
    std::lock_guard lock(requestMutex_);
    for (int i = 0; i < kPortCount; ++i) {
      // Each entry takes 8 bytes: the product id at offset 0 and the serial at offset 4, both
      // little-endian; bytes 2 and 3 are not read. 34 12 00 00 78 56 34 12 gives 0x1234 and
      // 0x12345678. The caller must supply kPortCount entries.
      const uint8_t* entry = config + static_cast<size_t>(i) * 8;
      config_[i].productId = getLe16(entry);
      config_[i].serial = getLe32(entry + 4);
    }
  }
  // No transfer may start on the old table once this returns.
  scanDone_.store(false, std::memory_order_release);
  postRequest(kConfigure);
  return 1;
}

int UsbLibrary::findPortIndex(uint16_t productId, uint32_t serial) const {
  // Single-port mode ignores the product id and serial passed in.
  if (!multiPort_) return ports_[0].opened.load() != 0 ? 0 : -1;
  for (int i = 0; i < kPortCount; ++i) {
    const PortRecord& port = ports_[i];
    // A product id of 0 marks an unused record, so asking for product 0 in multi-port mode finds
    // nothing. With duplicates the lowest index wins.
    if (port.productId.load() == 0 || port.opened.load() == 0) continue;
    if (port.productId.load() == productId && port.serial.load() == serial) return i;
  }
  return -1;
}

int32_t UsbLibrary::startTransfer(uint16_t productId, uint32_t serial, const char* command,
                                  TransferMode mode) {
  // One transfer at a time: a transfer that still runs keeps its buffers.
  if (busy_.load(std::memory_order_acquire)) return 0;
  count_ = 0;
  command_.fill(0);
  reply_.fill(0);
  // From here on check() reports the transfer as unfinished until a final state is stored.
  state_.store(-1, std::memory_order_release);
  if (!running_) {
    finishState(4);
    return 0;
  }
  // The command must fit its buffer with the ending zero; a longer one is
  // refused rather than cut.
  const size_t length = command != nullptr ? strnlen(command, kCommandSize) : kCommandSize;
  if (length >= kCommandSize) {
    finishState(0);
    return 0;
  }
  std::memcpy(command_.data(), command, length);
  commandLength_ = length;
  mode.memDataCommand = isMemDataCommand(command, length);
  mode_ = mode;

  // Waits for the device scan, which initPort() marks as outstanding again. A worker that has
  // ended also stops the wait, as no scan would follow.
  waitPumping([&] {
    return scanDone_.load(std::memory_order_acquire) ||
           !workerAlive_.load(std::memory_order_acquire);
  });
  const int port = findPortIndex(productId, serial);
  if (port < 0) {
    finishState(4);
    return 0;
  }
  currentPort_ = port;
  // Port, command and mode are in place before busy_ is set, and busy_ is set before the request
  // goes out, so check() cannot take the transfer for finished in between.
  busy_.store(true, std::memory_order_release);
  postRequest(kTransfer);
  return 1;
}

void UsbLibrary::copyReply(uint8_t* buffer, int32_t* count) const {
  const int32_t n = count_;
  // A count outside 1 to kReplySize copies nothing and reports 0. No capacity is passed, so the
  // buffer must have room for kReplySize bytes.
  const bool copy = buffer != nullptr && n >= 1 && n <= static_cast<int32_t>(kReplySize);
  if (copy) std::memcpy(buffer, reply_.data(), static_cast<size_t>(n));
  if (count != nullptr) *count = copy ? n : 0;
}

int32_t UsbLibrary::check(uint8_t* buffer, int32_t* count, int16_t* state) {
  // The state argument works both ways: 2 or 3 on entry ends the transfer with that state,
  // anything else or null only polls.
  const int16_t callerState = state != nullptr ? *state : 0;
  if (callerState == 2 || callerState == 3) {
    finishState(callerState);
    PortRecord& port = ports_[static_cast<size_t>(currentPort_)];
    port.readEvent.set();
    waitPumping([&] { return !busy_.load(std::memory_order_acquire); });
    // The event stays set until reset, and left set it would carry over into the next transfer on
    // this port.
    port.readEvent.reset();
    copyReply(buffer, count);
    return 1;
  }
  if (busy_.load(std::memory_order_acquire)) return 0;
  const int16_t current = state_.load(std::memory_order_acquire);
  if (current == -1) return 0;
  if (state != nullptr) *state = current;
  copyReply(buffer, count);
  return 1;
}

}  // namespace zeusbb

using zeusbb::TransferMode;
using zeusbb::UsbLibrary;

ZEUSBB_API int32_t InitUSBDll(int16_t multiPortMode) {
  return UsbLibrary::instance().init(multiPortMode);
}

ZEUSBB_API int32_t EndUSBDll() { return UsbLibrary::instance().end(); }

ZEUSBB_API int32_t InitUSBPort(const uint8_t* portConfig) {
  return UsbLibrary::instance().initPort(portConfig);
}

ZEUSBB_API int32_t USBPacket(uint16_t productId, uint32_t serial, const char* command,
                             int16_t expectBlock) {
  TransferMode mode;
  mode.expectBlock = expectBlock != 0;
  return UsbLibrary::instance().startTransfer(productId, serial, command, mode);
}

ZEUSBB_API int32_t USBPacketVormello(const char* command, int16_t expectBlock, int16_t binary,
                                     uint32_t expectedLength, int16_t keepTail, int16_t byLength) {
  TransferMode mode;
  mode.expectBlock = expectBlock != 0;
  mode.binary = binary != 0;
  // Binary mode turns keepTail on whatever the caller passed.
  mode.keepTail = keepTail != 0 || binary != 0;
  mode.byLength = byLength != 0;
  mode.expectedLength = expectedLength;
  // Product 0 and serial 0 fit single-port mode, where they are ignored; in multi-port mode no
  // record matches and the transfer ends with state 4.
  return UsbLibrary::instance().startTransfer(0, 0, command, mode);
}

ZEUSBB_API int32_t CheckUSBPacket(uint8_t* buffer, int32_t* count, int16_t* state) {
  return UsbLibrary::instance().check(buffer, count, state);
}

ZEUSBB_API int32_t SetUSBMessagePump(void (*pump)(void)) {
  UsbLibrary::instance().setPump(pump);
  return 1;
}
