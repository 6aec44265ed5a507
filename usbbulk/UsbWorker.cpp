// The worker thread: takes the caller's requests, rescans for devices every
// rescan period of idleness, opens the pipes of a device it finds (on short
// opener threads), and runs the transfers.
#include "UsbWorker.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "DeviceLookup.h"

namespace zeusbb {

namespace {
constexpr int kPipeNumbers[4] = {0, 1, 3, 4};
// The rest of a reply that did not fit the buffer is over once the device
// has sent nothing for this long, and is read no further than this.
constexpr int kDrainQuietMs = 500;
constexpr size_t kMaxDrain = 16u << 20;
}  // namespace

void UsbLibrary::notifyCaller() {
  // Taking the lock orders the flag written before it with the caller's check
  // under it, so no wake-up is lost.
  { std::lock_guard lock(notifyMutex_); }
  notifyCv_.notify_all();
}

bool UsbLibrary::finishState(int16_t state) {
  int16_t expected = -1;
  return state_.compare_exchange_strong(expected, state, std::memory_order_acq_rel);
}

void UsbLibrary::workerMain() {
  workerAlive_.store(true, std::memory_order_release);
  notifyCaller();
  bool scanAllowed = !multiPort_;
  uint32_t bits = 0;
  std::array<PortConfigEntry, kPortCount> table{};
  for (;;) {
    {
      std::unique_lock lock(requestMutex_);
      if (bits == 0 && posted_ == 0) {
        if (!wakeCv_.wait_for(lock, std::chrono::milliseconds(waitMs_),
                              [&] { return posted_ != 0; })) {
          bits |= kRescan;
        }
      }
      bits |= posted_;
      posted_ = 0;
      if ((bits & kConfigure) != 0) table = config_;
      ackSeq_.store(postSeq_, std::memory_order_release);
    }
    notifyCaller();

    if ((bits & kConfigure) != 0) {
      configure(table);
      bits = (bits & ~kConfigure) | kRescan;
      scanAllowed = true;
    }
    if ((bits & kRescan) != 0) {
      if (scanAllowed) {
        if (multiPort_) {
          rescanMulti();
        } else {
          rescanSingle();
        }
        scanDone_.store(true, std::memory_order_release);
        notifyCaller();
      }
      bits &= ~kRescan;
    }
    if ((bits & kTransfer) != 0) {
      const int16_t state = runTransfer();
      bits &= ~kTransfer;
      if (!multiPort_ || state == 4) bits |= kRescan;
    }
    if ((bits & kQuit) != 0) {
      workerAlive_.store(false, std::memory_order_release);
      notifyCaller();
      return;
    }
  }
}

void UsbLibrary::configure(const std::array<PortConfigEntry, kPortCount>& table) {
  scanDone_.store(false, std::memory_order_release);
  for (int i = 0; i < kPortCount; ++i) {
    PortRecord& port = ports_[i];
    closePort(port);
    port.productId.store(table[i].productId);
    port.serial.store(table[i].serial);
    port.inUse.store(table[i].productId != 0 ? 1 : 0);
    port.opened.store(0);
  }
}

void UsbLibrary::rescanSingle() {
  uint16_t productId = 0;
  uint32_t serial = 0;
  std::string path;
  const bool found = findDevice(*backend_, productId, serial, path);
  PortRecord& port = ports_[0];
  const bool open = port.opened.load() != 0;
  std::array<bool, kPortCount> toOpen{};
  if (found && open && path == port.devicePath) return;
  if (found && open) {
    // Another device took the first place: let go of the old one; the next
    // rescan opens the new one.
    closePort(port);
    port.opened.store(0);
    port.productId.store(0);
    port.serial.store(0);
  } else if (found) {
    port.devicePath = path;
    port.productId.store(productId);
    port.serial.store(serial);
    toOpen[0] = true;
  } else if (open) {
    closePort(port);
    port.opened.store(0);
  }
  runOpeners(toOpen);
}

void UsbLibrary::rescanMulti() {
  std::array<bool, kPortCount> toOpen{};
  for (int i = 0; i < kPortCount; ++i) {
    PortRecord& port = ports_[i];
    uint16_t productId = port.productId.load();
    if (productId == 0) continue;
    uint32_t serial = port.serial.load();
    std::string path;
    if (findDevice(*backend_, productId, serial, path)) {
      port.serial.store(serial);
      port.devicePath = path;
      if (port.opened.load() == 0) toOpen[i] = true;
    } else if (port.opened.load() != 0) {
      closePort(port);
      port.opened.store(0);
    }
  }
  runOpeners(toOpen);
}

void UsbLibrary::runOpeners(const std::array<bool, kPortCount>& toOpen) {
  std::vector<std::thread> openers;
  for (int i = 0; i < kPortCount; ++i) {
    if (!toOpen[i]) continue;
    auto open = [this, i] { ports_[i].opened.store(openPortPipes(ports_[i])); };
    try {
      openers.emplace_back(open);
    } catch (const std::system_error&) {
      open();
    }
  }
  for (std::thread& opener : openers) opener.join();
}

int32_t UsbLibrary::openPortPipes(PortRecord& port) {
  if (port.devicePath.empty()) return 0;
  port.readEvent.reset();
  for (size_t i = 0; i < port.pipes.size(); ++i) {
    if (port.pipes[i]) continue;
    port.pipes[i] = backend_->openPipe(port.devicePath, kPipeNumbers[i]);
    if (!port.pipes[i]) {
      closePort(port);
      return 0;
    }
  }
  // The device needs this long to settle after its pipes were opened.
  std::this_thread::sleep_for(std::chrono::milliseconds(waitMs_));
  return 1;
}

void UsbLibrary::closePort(PortRecord& port) {
  for (auto& pipe : port.pipes) {
    if (!pipe) continue;
    pipe->cancel();
    pipe.reset();
  }
  port.readEvent.reset();
  port.devicePath.clear();
}

int16_t UsbLibrary::runTransfer() {
  PortRecord& port = ports_[static_cast<size_t>(currentPort_)];
  bool ioError = false;

  Pipe* out = port.pipes[0].get();
  size_t written = 0;
  if (out == nullptr || !out->write(command_.data(), commandLength_, &written, &port.readEvent) ||
      written != commandLength_) {
    // A write that an abort ended is no input/output error.
    if (finishState(4)) ioError = true;
  }
  bool overflowed = false;
  if (!ioError && state_.load(std::memory_order_acquire) == -1) {
    overflowed = readReply(port, ioError);
  }
  // The rest of a reply that did not fit would otherwise be taken as the
  // answer of the next transaction.
  const bool drainAborted = overflowed && !drainReply(port);
  // Text replies are handed out without their closing CR LF.
  if (!ioError && !mode_.keepTail) count_ -= 2;

  const int16_t state = state_.load(std::memory_order_acquire);
  if (state == 2 || state == 3 || drainAborted) {
    // The abort: drop the pipes (which ends a waiting read) and open the
    // device again at once.
    closePort(port);
    uint16_t productId = port.productId.load();
    uint32_t serial = port.serial.load();
    std::string path;
    if (findDevice(*backend_, productId, serial, path)) {
      port.devicePath = path;
      port.opened.store(openPortPipes(port));
    } else {
      port.opened.store(0);
    }
  } else if (state == 4) {
    // Dead pipes are let go at once, so that the rescan that follows opens
    // the device again even when it came back under the same path.
    closePort(port);
    port.opened.store(0);
  }
  busy_.store(false, std::memory_order_release);
  notifyCaller();
  return state;
}

// True when the reply filled the buffer without meeting the completion rule
// (state 0): the device may have more of it to send.
bool UsbLibrary::readReply(PortRecord& port, bool& ioError) {
  Pipe* in = port.pipes[1].get();
  while (state_.load(std::memory_order_acquire) == -1) {
    const size_t received = static_cast<size_t>(count_);
    const size_t ask = std::min(kPacketSize, kReplySize - received);
    if (in == nullptr || !in->startRead(ask)) {
      if (finishState(4)) ioError = true;
      return false;
    }
    const IoStatus status = in->waitRead(&port.readEvent, -1);
    if (status == IoStatus::Failed) {
      if (finishState(4)) ioError = true;
      return false;
    }
    if (status == IoStatus::Aborted) {
      in->cancel();
      return false;
    }
    const size_t got = in->takeRead(reply_.data() + received, ask);
    if (got == 0) continue;
    count_ += static_cast<int32_t>(got);
    const size_t total = received + got;
    const int16_t result = completionState(reply_.data(), total, mode_);
    if (result != -1) {
      finishState(result);
    } else if (total >= kReplySize) {
      return finishState(0);
    }
  }
  return false;
}

// Reads and drops the rest of a reply that filled the buffer, up to where the
// transfer's completion rule is met on the whole reply or an empty packet
// closes it, or until the device has been quiet for kDrainQuietMs (the read
// then runs on into the next transfer), a read fails or kMaxDrain bytes were
// dropped. The transfer keeps its state and the bytes it has. False when an
// abort ended the draining.
bool UsbLibrary::drainReply(PortRecord& port) {
  Pipe* in = port.pipes[1].get();
  // The end of the reply so far, enough of it for the completion rule.
  std::array<uint8_t, kRuleTailSize + kPacketSize> tail{};
  size_t kept = kRuleTailSize;
  std::memcpy(tail.data(), reply_.data() + kReplySize - kept, kept);
  size_t total = kReplySize;
  while (total - kReplySize < kMaxDrain) {
    if (in == nullptr || !in->startRead(kPacketSize)) return true;
    const IoStatus status = in->waitRead(&port.readEvent, kDrainQuietMs);
    if (status == IoStatus::Aborted) return false;
    if (status != IoStatus::Done) return true;
    const size_t got = in->takeRead(tail.data() + kept, kPacketSize);
    if (got == 0) return true;
    kept += got;
    total += got;
    if (completionStateOfTail(tail.data(), kept, total, mode_) != -1) return true;
    std::memmove(tail.data(), tail.data() + kept - kRuleTailSize, kRuleTailSize);
    kept = kRuleTailSize;
  }
  return true;
}

}  // namespace zeusbb
