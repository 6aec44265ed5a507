// The USB library's reply handling on any device answer: the simulated
// device behind the library's pipes answers each command with bytes of the
// input, cut into packets of a size the input gives, and the calls the
// program makes for a command line and for a data download run over it
// (USBPacket, USBPacketVormello, polled with CheckUSBPacket), as the
// program polls them; a transfer that the device leaves unfinished is
// aborted the way the program's watchdog aborts it.
//
// Input: up to two transactions, each a flags byte (bit 0 the download's
// call, 1 expect a data block, 2 binary, 3 keep the tail, 4 complete on the
// length, 5 abort at once, 6 the answer repeated, 7 the answer as it stands:
// otherwise it gets the end its transfer looks for), the packet size, the
// expected length (16 bits), the command (a length byte and its bytes), the
// answer (a 16-bit length and its bytes, and with bit 6 a repeat byte: from
// 0xF0 on it repeats the answer about a thousand times, below that 1 to 8).
//
// Properties: every transfer ends with a state the library documents, a
// count within the buffer and nothing written into the caller's buffer past
// that count; an abort always ends the transfer.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/SimUsbDevice.h"
#include "tests/sim/SimTime.h"
#include "tests/sim/UsbSimServer.h"
#include "usbbulk/ZeUsbB.h"

namespace {

void noPump() {}

fuzzsupport::SimUsbDevice& simDevice() {
  static fuzzsupport::SimUsbDevice* made = [] {
    // Rescans and the settle time of an opened device: short, as the tests
    // ask for them.
    auto* device = new fuzzsupport::SimUsbDevice(7u, 123456789u, "2");
    SetUSBMessagePump(&noPump);
    if (InitUSBDll(0) != 1) fuzzsupport::fail("the library does not start");
    return device;
  }();
  return *made;
}

bool validState(int16_t s) {
  return s == ZeUsbBStateFailed || s == ZeUsbBStateComplete || s == ZeUsbBStateAbort ||
         s == ZeUsbBStateAbort2 || s == ZeUsbBStateIoError || s == ZeUsbBStateError2 ||
         s == ZeUsbBStateError4;
}

constexpr uint8_t kCanary = 0xA5;

void checkBuffer(const std::vector<uint8_t>& buffer, int32_t count) {
  if (count < 0 || count > ZeUsbBReplySize) fuzzsupport::fail("a count outside the buffer");
  for (size_t i = static_cast<size_t>(count); i < buffer.size(); ++i)
    if (buffer[i] != kCanary) fuzzsupport::fail("the buffer written past the count");
}

// Polls the transfer as the program does until it ends. When the device has
// nothing more on its way and the transfer still waits, it is aborted as the
// program's watchdog would abort it.
void finish(bool abortAtOnce) {
  std::vector<uint8_t> buffer(ZeUsbBReplySize, kCanary);
  int32_t count = -7;
  int16_t state = -1;
  int quietPolls = 0;
  const auto hang = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  if (!abortAtOnce) {
    for (;;) {
      if (CheckUSBPacket(buffer.data(), &count, &state) == 1 && state != -1) {
        if (!validState(state)) fuzzsupport::fail("a state the library does not document");
        checkBuffer(buffer, count);
        return;
      }
      // The library takes what the device sent a moment after the device
      // counts as quiet: some polls of quiet before the abort.
      quietPolls = sim::allQuiet() ? quietPolls + 1 : 0;
      if (quietPolls > 10) break;
      if (std::chrono::steady_clock::now() > hang) fuzzsupport::fail("a transfer that never ends");
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  state = ZeUsbBStateAbort;
  if (CheckUSBPacket(buffer.data(), &count, &state) != 1)
    fuzzsupport::fail("an abort that did not end");
  if (state != ZeUsbBStateAbort) fuzzsupport::fail("an abort that did not keep its state");
  checkBuffer(buffer, count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::prepare();
  fuzzsupport::SimUsbDevice& sim = simDevice();
  fuzzsupport::InputReader in{data, size};
  for (int t = 0; t < 2 && !in.empty(); ++t) {
    const uint8_t flags = in.byte();
    const size_t packet = 1 + in.byte() % sim::UsbSimDevice::kMaxPacket;
    const uint16_t expectedLength = in.word();
    std::string command = in.take(in.byte());
    const size_t zero = command.find('\0');
    if (zero != std::string::npos) command.resize(zero);
    std::string answer = in.take(in.word());
    if ((flags & 0x40) != 0) {
      // A full reply buffer (and the draining of the rest, half a second
      // of quiet) only now and then.
      const uint8_t r = in.byte();
      const int repeat = r >= 0xF0 ? 1 + 4 * r : 1 + (r & 7);
      std::string once = answer;
      for (int i = 1; i < repeat; ++i) answer += once;
    }
    // Most answers end as a device ends them, so that most runs complete
    // (an abort costs the reopening of the device).
    if ((flags & 0x80) == 0) {
      if ((flags & 4) != 0)
        answer += "\x88\x88";
      else if ((flags & 2) != 0)
        answer += std::string("\x88\x88\0\0\r\n", 6);
      else
        answer += "\r\n";
    }
    sim.setAnswers({std::move(answer)});
    sim.device().setPacketSize(packet);
    const int16_t expectBlock = (flags & 2) != 0 ? -1 : 0;
    int32_t started = 0;
    if ((flags & 1) != 0) {
      started =
          USBPacketVormello(command.c_str(), expectBlock, (flags & 4) != 0 ? -1 : 0, expectedLength,
                            (flags & 8) != 0 ? -1 : 0, (flags & 16) != 0 ? -1 : 0);
    } else {
      started = USBPacket(0, 0, command.c_str(), expectBlock);
    }
    if (started != 1) {
      // Refused or no device: the state says so at once.
      std::vector<uint8_t> buffer(ZeUsbBReplySize, kCanary);
      int32_t count = -7;
      int16_t state = -1;
      if (CheckUSBPacket(buffer.data(), &count, &state) != 1 || !validState(state))
        fuzzsupport::fail("a refused transfer without its state");
      checkBuffer(buffer, count);
      continue;
    }
    finish((flags & 0x20) != 0);
  }
  return 0;
}
