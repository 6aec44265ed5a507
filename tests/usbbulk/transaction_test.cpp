// Command transactions through the exports, against the simulated device:
// completion rules and states, abort, no device, unplug and plug.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include "tests/usbbulk/UsbTestSupport.h"

namespace usbtest {
namespace {

using namespace std::chrono_literals;

// Builds a string from byte values. It takes ints because a value such as 0x88 may not fit a
// signed char without a cast, and it keeps zero bytes, which a C string would cut at.
std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// Selects the fixture helper that runs a case: packet() passes only the expect-block flag,
// vormello() all five transfer settings.
enum class Call { Packet, Vormello };

// One row of the completion table: the command, the device's reply and packet size, the transfer
// settings, and the state and bytes the caller must get.
struct TransferCase {
  const char* name;
  std::string command;
  std::string reply;
  // How many bytes the simulated device puts in one packet. It decides where a reply is split, and
  // so at which points the library can judge whether the reply is complete.
  size_t packetSize;
  Call call;
  // The flags in this table are 0 for off and -1 for on.
  int16_t expectBlock;
  int16_t binary;
  uint32_t expectedLength;
  int16_t keepTail;
  int16_t byLength;
  // 1 is a normal end. A reply ending in ERR2 gives 10 and one ending in ERR4 gives 13, also after
  // other text as in "XYERR2"; ERR1 and a full buffer give 0.
  int16_t state;
  // What must arrive in the caller's buffer. Without keepTail, text and block replies lose their
  // last two bytes: "OK\r\n" arrives as "OK".
  std::string delivered;
};

std::vector<TransferCase> transferCases() {
  // Six data bytes, the marker 0x88 0x88, two more bytes and CR LF. The 12 bytes just meet the
  // minimum for a block, and 10 are delivered.
  const std::string block12 = bytes({1, 2, 3, 4, 5, 6, 0x88, 0x88, 0x11, 0x22, 13, 10});
  // The same shape in 8 bytes. For an ordinary command that is below 12, so the transfer runs on
  // through a second copy and delivers 14 of 16 bytes; for :mem:data one copy is enough and 6 are
  // delivered.
  const std::string shortBlock = bytes({1, 2, 0x88, 0x88, 0x11, 0x22, 13, 10});
  const std::string longText(150, 'a');
  std::string binary128;
  // The values 0 to 127 include zero, CR and LF. With 64-byte packets an expected length of 100 is
  // passed only by the second packet, so all 128 bytes are delivered, not 100.
  for (int i = 0; i < 128; ++i) binary128.push_back(static_cast<char>(i));
  // The end marker straddles two packets, and a CR LF inside does not end a
  // binary transfer.
  std::string binaryMarked = "AB\r\n" + std::string(59, 'z') + bytes({0x88, 0x88});
  // Never brings a line end, so the transfer stops after 65536 bytes with state 0. The tail rule
  // still removes two bytes, which leaves 65534.
  const std::string full(65536, 'x');
  return {
      {"plain reply", "ID?\r\n", "OK\r\n", 64, Call::Packet, 0, 0, 0, 0, 0, 1, "OK"},
      {"reply over packets", "LONG\r\n", longText + "\r\n", 64, Call::Packet, 0, 0, 0, 0, 0, 1,
       longText},
      {"error reply 2", "E2\r\n", "ERR2\r\n", 64, Call::Packet, 0, 0, 0, 0, 0, 10, "ERR2"},
      {"error reply 4", "E4\r\n", "ERR4\r\n", 64, Call::Packet, 0, 0, 0, 0, 0, 13, "ERR4"},
      {"other error reply", "E1\r\n", "ERR1\r\n", 64, Call::Packet, 0, 0, 0, 0, 0, 0, "ERR1"},
      {"error reply after text", "EX\r\n", "XYERR2\r\n", 64, Call::Packet, 0, 0, 0, 0, 0, 10,
       "XYERR2"},
      {"expect-block of 12 bytes", "BLOCK\r\n", block12, 64, Call::Packet, -1, 0, 0, 0, 0, 1,
       block12.substr(0, 10)},
      {"expect-block passes a text line", "LINEBLOCK\r\n", "AB\r\n" + block12.substr(2), 4,
       Call::Packet, -1, 0, 0, 0, 0, 1, "AB\r\n" + block12.substr(2, 8)},
      {"expect-block needs 12 bytes", "BLK\r\n", shortBlock + shortBlock, 8, Call::Packet, -1, 0, 0,
       0, 0, 1, shortBlock + shortBlock.substr(0, 6)},
      {"expect-block of :mem:data needs 6", ":MEM:DATA 1\r\n", shortBlock, 8, Call::Packet, -1, 0,
       0, 0, 0, 1, shortBlock.substr(0, 6)},
      {"short command counts as :mem:data", ":mem", shortBlock, 8, Call::Packet, -1, 0, 0, 0, 0, 1,
       shortBlock.substr(0, 6)},
      {"text with kept tail", "KT\r\n", "OK\r\n", 64, Call::Vormello, 0, 0, 0, -1, 0, 1, "OK\r\n"},
      {"binary by length", "DATA 1\r\n", binary128, 64, Call::Vormello, 0, -1, 100, -1, -1, 1,
       binary128},
      {"binary to end marker", "DATA 2\r\n", binaryMarked, 64, Call::Vormello, 0, -1, 0, 0, 0, 1,
       binaryMarked},
      {"64 KB without completion", "FULL\r\n", full, 64, Call::Packet, 0, 0, 0, 0, 0, 0,
       full.substr(0, 65534)},
  };
}

TEST_F(UsbFixture, TransactionsEndByTheCompletionRules) {
  const std::vector<TransferCase> cases = transferCases();
  std::map<std::string, std::string> replies;
  // Replies are looked up by command, so each case needs a command of its own; a repeated one
  // would overwrite the earlier reply.
  for (const TransferCase& c : cases) replies[c.command] = c.reply;
  // The responder holds the map by reference, so the map has to outlive the transfers.
  auto device = server_->addDevice(devicePath(1, 123456789), [&](const std::string& command) {
    auto it = replies.find(command);
    return it == replies.end() ? std::string() : it->second;
  });
  // Started once for all cases, so bytes left over from one transfer would show up in the next
  // case.
  ASSERT_EQ(lib_->InitUSBDll(0), 1);

  for (const TransferCase& c : cases) {
    SCOPED_TRACE(c.name);
    device->setPacketSize(c.packetSize);
    const Transaction t = c.call == Call::Packet
                              ? packet(c.command, c.expectBlock)
                              : vormello(c.command, c.expectBlock, c.binary, c.expectedLength,
                                         c.keepTail, c.byLength);
    EXPECT_EQ(t.started, 1);
    EXPECT_EQ(t.state, c.state);
    EXPECT_EQ(t.count, static_cast<int32_t>(c.delivered.size()));
    // Compared inside EXPECT_TRUE so that a mismatch does not print up to 64 KB of reply.
    EXPECT_TRUE(t.reply == c.delivered);
    // back() on an empty vector is undefined, so this check has to be fatal.
    ASSERT_FALSE(device->commands().empty());
    EXPECT_EQ(device->commands().back(), c.command);
  }
}

TEST_F(UsbFixture, FullReplyStaysInsideTheCallersBuffer) {
  server_->addDevice(devicePath(1, 1), [](const std::string&) { return std::string(65536, 'x'); });
  ASSERT_EQ(lib_->InitUSBDll(0), 1);
  // The caller's buffer with a guard area behind it.
  std::vector<uint8_t> memory(ZeUsbBReplySize + 64, 0xA5);
  // The -1 keeps the tail, so all 65536 bytes are delivered and the last byte of the reply is
  // written too, right up against the guard area.
  ASSERT_EQ(lib_->USBPacketVormello("FULL\r\n", 0, 0, 0, -1, 0), 1);
  int16_t state = -1;
  int32_t count = 0;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kTransferLimitMs);
  // state is input as well as output: -1 only asks, while 2 or 3 would abort. The loop goes on
  // until the call reports an end and has replaced the -1.
  while (lib_->CheckUSBPacket(memory.data(), &count, &state) == 0 || state == -1) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(state, 0);
  EXPECT_EQ(count, 65536);
  EXPECT_EQ(memory[65535], 'x');
  for (size_t i = ZeUsbBReplySize; i < memory.size(); ++i) ASSERT_EQ(memory[i], 0xA5) << i;
}

// A reply longer than the buffer ends its transaction with state 0 and the
// buffer's worth of bytes; the rest of it must not become the answer of the
// next transaction, whether it ends by the transfer's rule or not at all.
TEST_F(UsbFixture, RestOfAnOversizeReplyIsNotTheNextAnswer) {
  struct Case {
    const char* name;
    std::string reply;
    // Picks the transfer kind: binary with the reply's full size as expected length, or plain
    // text.
    bool binaryByLength;
  };
  const std::string head(65536, 'x');
  const std::vector<Case> cases = {
      {"text that ends after the buffer", head + std::string(100, 'y') + "\r\n", false},
      {"text that never ends", head + std::string(300, 'z'), false},
      {"binary by length beyond the buffer", std::string(70000, 'b'), true},
  };
  auto device = server_->addDevice(devicePath(1, 1), [](const std::string&) { return "OK\r\n"; });
  ASSERT_EQ(lib_->InitUSBDll(0), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the responder for this case. Only BIG gets the oversize reply, so the ID? that
    // follows has a short, known answer.
    device->setResponder([reply = c.reply](const std::string& command) {
      return command == "BIG\r\n" ? reply : std::string("OK\r\n");
    });
    const Transaction big =
        c.binaryByLength ? vormello("BIG\r\n", 0, -1, static_cast<uint32_t>(c.reply.size()), -1, -1)
                         : packet("BIG\r\n");
    // The binary transfer keeps all 65536 bytes. The text transfer drops two as its tail, although
    // they are plain 'x' here and not CR LF.
    const size_t kept = c.binaryByLength ? 65536 : 65534;
    EXPECT_EQ(big.state, 0);
    EXPECT_EQ(big.count, static_cast<int32_t>(kept));
    EXPECT_TRUE(big.reply == c.reply.substr(0, kept));

    // Sent straight after the oversize reply. In the first case 100 'y' and a CR LF were still to
    // come, and they must not be taken for this answer.
    const Transaction next = packet("ID?\r\n");
    EXPECT_EQ(next.state, 1);
    EXPECT_TRUE(next.reply == "OK") << next.reply.size() << " bytes: " << next.reply.substr(0, 16);
  }
}

TEST_F(UsbFixture, CheckReportsRunningUntilTheWorkerHasFinished) {
  auto device = server_->addDevice(devicePath(1, 1), [](const std::string&) { return "OK\r\n"; });
  ASSERT_EQ(lib_->InitUSBDll(0), 1);
  // Delays the reply so that the check below still finds the transfer running.
  device->setPacketInterval(100ms);
  ASSERT_EQ(lib_->USBPacket(0, 0, "ID?\r\n", 0), 1);
  std::vector<uint8_t> buffer(ZeUsbBReplySize);
  // An arbitrary value that must survive: while the transfer runs, the check leaves both count and
  // state alone.
  int32_t count = 77;
  int16_t state = -1;
  EXPECT_EQ(lib_->CheckUSBPacket(buffer.data(), &count, &state), 0);
  EXPECT_EQ(state, -1);
  EXPECT_EQ(count, 77);
  // Passes on the 1 that USBPacket returned above, so poll() picks up the running transfer and
  // does not start another.
  const Transaction t = poll(1);
  EXPECT_EQ(t.state, 1);
  EXPECT_EQ(t.reply, "OK");
}

TEST_F(UsbFixture, AbortOfASilentDeviceReopensItAndTheNextTransactionWorks) {
  const std::string path = devicePath(1, 42);
  server_->addDevice(path, [](const std::string& command) {
    return command == "SILENT\r\n" ? std::string() : std::string("OK\r\n");
  });
  ASSERT_EQ(lib_->InitUSBDll(0), 1);
  ASSERT_EQ(packet("ID?\r\n").state, 1);

  // Both abort values must behave alike, and the caller gets back the one it passed in.
  for (int16_t abortState : {int16_t{2}, int16_t{3}}) {
    SCOPED_TRACE(abortState);
    // Pipe 1 is the in pipe. Its open count shows whether the abort really opened the device
    // again.
    const int opensBefore = server_->openCount(path, 1);
    ASSERT_EQ(lib_->USBPacket(0, 0, "SILENT\r\n", 0), 1);
    std::vector<uint8_t> buffer(ZeUsbBReplySize);
    int32_t count = -1;
    int16_t state = -1;
    for (int i = 0; i < 20; ++i) {
      // Called with state -1 these checks only ask, so the transfer must still be running after 20
      // of them.
      ASSERT_EQ(lib_->CheckUSBPacket(buffer.data(), &count, &state), 0);
      std::this_thread::sleep_for(1ms);
    }
    // Writing the abort value into state turns the next check into an abort request.
    state = abortState;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(lib_->CheckUSBPacket(buffer.data(), &count, &state), 1);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(state, abortState);
    EXPECT_EQ(count, 0);
    // It returns after the pipes were opened again and the device settled.
    EXPECT_EQ(server_->openCount(path, 1), opensBefore + 1);
    EXPECT_GE(took, std::chrono::milliseconds(kWaitMs));

    // No pause is needed here, because the abort returned only once the device was ready again.
    const Transaction next = packet("ID?\r\n");
    EXPECT_EQ(next.state, 1);
    EXPECT_TRUE(next.reply == "OK") << next.reply.size() << " bytes: " << next.reply.substr(0, 16);
  }
}

TEST_F(UsbFixture, NoDeviceEndsWithState4) {
  ASSERT_EQ(lib_->InitUSBDll(0), 1);
  const Transaction t = packet("ID?\r\n");
  EXPECT_EQ(t.started, 0);
  EXPECT_EQ(t.state, 4);
  EXPECT_EQ(t.count, 0);
}

// Without InitUSBDll the caller sees the same result as with no device: not started, state 4.
TEST_F(UsbFixture, TransferWithoutStartedLibraryEndsWithState4) {
  const Transaction t = packet("ID?\r\n");
  EXPECT_EQ(t.started, 0);
  EXPECT_EQ(t.state, 4);
}

TEST_F(UsbFixture, OverlongCommandIsRefused) {
  auto device = server_->addDevice(devicePath(1, 1), [](const std::string&) { return "OK\r\n"; });
  ASSERT_EQ(lib_->InitUSBDll(0), 1);
  // One character over the limit. The refusal gives state 0, unlike the 4 for a missing device.
  const Transaction t = packet(std::string(1024, 'A'));
  EXPECT_EQ(t.started, 0);
  EXPECT_EQ(t.state, 0);
  // 1023 characters is the longest command accepted; it needs no line end to be sent.
  const std::string longest(1023, 'A');
  EXPECT_EQ(packet(longest).state, 1);
  // Only the accepted command is recorded, so the refused one was not sent in part either.
  EXPECT_EQ(device->commands(), std::vector<std::string>{longest});
}

TEST_F(UsbFixture, DevicePluggedInAgainWithinTheRescanPeriodWorksAgain) {
  const std::string path = devicePath(1, 7);
  server_->addDevice(path, [](const std::string&) { return "OK\r\n"; });
  ASSERT_EQ(lib_->InitUSBDll(0), 1);
  ASSERT_EQ(packet("ID?\r\n").state, 1);

  // Out and in again before the next rescan: the path stays the same, the
  // old pipes are dead.
  server_->unplug(path);
  server_->plug(path);
  // The library still holds the pipes from before the unplug, so this first transfer fails even
  // though the device is back.
  const Transaction broken = packet("ID?\r\n");
  EXPECT_EQ(broken.state, 4);

  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kTransferLimitMs);
  int16_t state = -1;
  // Recovery is not immediate. Until it happens, each attempt must fail cleanly with state 4 and
  // nothing else.
  while (std::chrono::steady_clock::now() < deadline) {
    state = packet("ID?\r\n").state;
    if (state == 1) break;
    EXPECT_EQ(state, 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(kWaitMs / 4));
  }
  EXPECT_EQ(state, 1);
}

TEST_F(UsbFixture, DeviceUnpluggedIsDroppedByTheRescanAndFoundAgain) {
  const std::string path = devicePath(1, 8);
  server_->addDevice(path, [](const std::string&) { return "OK\r\n"; });
  ASSERT_EQ(lib_->InitUSBDll(0), 1);
  ASSERT_EQ(packet("ID?\r\n").state, 1);

  // Gone: once the rescan has noticed, a transfer does not even start.
  server_->unplug(path);
  const auto limit = std::chrono::milliseconds(kTransferLimitMs);
  auto deadline = std::chrono::steady_clock::now() + limit;
  Transaction t;
  // Before the rescan a transfer may still start and then fail on the dead pipes. After it,
  // started is 0. The state is 4 both ways, so started is what the loop waits for.
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(kWaitMs / 4));
    t = packet("ID?\r\n");
    EXPECT_EQ(t.state, 4);
  } while (t.started != 0 && std::chrono::steady_clock::now() < deadline);
  EXPECT_EQ(t.started, 0);
  EXPECT_EQ(t.count, 0);

  server_->plug(path);
  // A fresh limit, so that time spent waiting for the unplug is not taken from the wait for the
  // plug.
  deadline = std::chrono::steady_clock::now() + limit;
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(kWaitMs / 4));
    t = packet("ID?\r\n");
  } while (t.state != 1 && std::chrono::steady_clock::now() < deadline);
  EXPECT_EQ(t.state, 1);
  EXPECT_EQ(t.reply, "OK");
}

TEST_F(UsbFixture, MultiPortModeSendsToTheConfiguredDevice) {
  auto a = server_->addDevice(devicePath(1, 111), [](const std::string&) { return "A\r\n"; });
  auto b = server_->addDevice(devicePath(2, 222), [](const std::string&) { return "B\r\n"; });
  // -1 selects multi-port mode, in which InitUSBPort accepts a port table.
  ASSERT_EQ(lib_->InitUSBDll(-1), 1);
  // Each record takes 8 bytes, product id at offset 0 and serial at 4. The untouched serial at
  // offset 12 stays 0 and so matches any device.
  uint8_t config[256] = {};
  config[0] = 1;  // product id 1, serial 111
  config[4] = 111;
  config[8] = 2;  // product id 2, any serial
  ASSERT_EQ(lib_->InitUSBPort(config), 1);

  // Asks for the second record first, so the reply shows that the port is chosen by product id and
  // serial, not by its place in the table.
  Transaction t = poll(lib_->USBPacket(2, 222, "WHO\r\n", 0));
  EXPECT_EQ(t.state, 1);
  EXPECT_EQ(t.reply, "B");
  t = poll(lib_->USBPacket(1, 111, "WHO\r\n", 0));
  EXPECT_EQ(t.state, 1);
  EXPECT_EQ(t.reply, "A");
  // Product id 3 is in no record, so nothing starts.
  t = poll(lib_->USBPacket(3, 0, "WHO\r\n", 0));
  EXPECT_EQ(t.started, 0);
  EXPECT_EQ(t.state, 4);
  // One command each: no transfer reached the wrong device as well.
  EXPECT_EQ(a->commands().size(), 1u);
  EXPECT_EQ(b->commands().size(), 1u);
  // Closing records that were in use gives 0.
  EXPECT_EQ(lib_->EndUSBDll(), 0);
}

// The pump is a plain function pointer without a context argument, so its counter has to be a
// global.
std::atomic<int> g_pumpCalls{0};
void countPump() { ++g_pumpCalls; }

TEST_F(UsbFixture, WaitsRunTheCallersMessagePump) {
  server_->addDevice(devicePath(1, 1), [](const std::string&) { return "OK\r\n"; });
  // Reset first, because the global keeps its value when the test is repeated in one process.
  g_pumpCalls = 0;
  EXPECT_EQ(lib_->SetUSBMessagePump(&countPump), 1);
  ASSERT_EQ(lib_->InitUSBDll(0), 1);
  // The first transfer waits for the first scan and the device's settle time.
  EXPECT_EQ(packet("ID?\r\n").state, 1);
  // The pump has to run repeatedly during the wait, not just once; a quarter of kWaitMs is the
  // floor.
  EXPECT_GT(g_pumpCalls.load(), kWaitMs / 4);
  // Takes the callback out again so that later waits do not call it.
  lib_->SetUSBMessagePump(nullptr);
}

}  // namespace
}  // namespace usbtest
