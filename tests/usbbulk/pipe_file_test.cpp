// The pipe file functions through the exports, against the simulated device.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "tests/usbbulk/UsbTestSupport.h"

namespace usbtest {
namespace {

using namespace std::chrono_literals;

// 17 bytes: 5 for "PONG-", 10 digits and the CR LF. The partial read below splits it after the
// first 5.
const std::string kPong = "PONG-0123456789\r\n";

// Adds one device with product id 5 and serial 55 to the base fixture. It answers PING with kPong
// and anything else with an empty reply, so bytes appear in the in pipe only after ping().
class PipeFiles : public UsbFixture {
 protected:
  void SetUp() override {
    UsbFixture::SetUp();
    path_ = devicePath(5, 55);
    device_ = server_->addDevice(path_, [](const std::string& command) {
      return command == "PING\r\n" ? kPong : std::string();
    });
  }

  // Sends the command through an open out pipe. The answer is not awaited here; a test polls for
  // it, blocks in a read or calls waitForAnswers().
  void ping(int32_t out) {
    uint32_t written = 0;
    ASSERT_EQ(lib_->WriteUSBBulk(out, reinterpret_cast<const uint8_t*>("PING\r\n"), 6, &written),
              1);
    EXPECT_EQ(written, 6u);
  }

  // A guard against a hang, not a time the library or the simulator is allowed.
  static std::chrono::steady_clock::time_point deadline() {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(kTransferLimitMs);
  }

  // Waits until the device has answered every command written so far and
  // the answers lie in the in pipe, unread.
  void waitForAnswers() {
    const auto limit = deadline();
    while (!server_->answersSent()) {
      // A fatal assertion leaves only this helper, not the test, which is why callers wrap the
      // call in ASSERT_NO_FATAL_FAILURE.
      ASSERT_LT(std::chrono::steady_clock::now(), limit);
      std::this_thread::sleep_for(1ms);
    }
  }

  std::string path_;
  std::shared_ptr<sim::UsbSimDevice> device_;
};

TEST_F(PipeFiles, BlockingWriteAndReadBoundedByTheCallersLength) {
  const int32_t out = lib_->OpenUSBBulkFile(0, 0, 0);
  const int32_t in = lib_->OpenUSBBulkFile(1, 5, 55);
  ASSERT_NE(out, -1);
  ASSERT_NE(in, -1);
  EXPECT_NE(out, in);
  ping(out);

  uint8_t buffer[64] = {};
  uint32_t got = 0;
  // Asks for 5 of the 17 bytes. The other 12 must stay queued for the next read, and buffer[5]
  // must keep its zero.
  ASSERT_EQ(lib_->ReadUSBBulk(in, buffer, 5, &got), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), got), "PONG-");
  EXPECT_EQ(buffer[5], 0);
  // Returns with the 12 bytes that are left instead of waiting until all 64 are filled.
  ASSERT_EQ(lib_->ReadUSBBulk(in, buffer, sizeof buffer, &got), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), got), kPong.substr(5));
  EXPECT_EQ(device_->commands(), std::vector<std::string>{"PING\r\n"});

  // Pipes go one way only.
  uint32_t written = 7;
  EXPECT_EQ(lib_->WriteUSBBulk(in, buffer, 1, &written), 0);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(lib_->ReadUSBBulk(out, buffer, 1, &got), 0);

  EXPECT_EQ(lib_->CloseHandleAsync(out), 1);
  EXPECT_EQ(lib_->CloseHandleAsync(in), 1);
  // A handle is good for one close. After that both a second close and a read report 0.
  EXPECT_EQ(lib_->CloseHandleAsync(in), 0);
  EXPECT_EQ(lib_->ReadUSBBulk(in, buffer, 1, &got), 0);
}

TEST_F(PipeFiles, MissingPipeOpensButCarriesNothing) {
  // The open reaches the device and gives a real handle, so a missing pipe shows only when data is
  // moved. The handle still has to be closed.
  const int32_t pipe3 = lib_->OpenUSBBulkFile(3, 0, 0);
  ASSERT_NE(pipe3, -1);
  EXPECT_EQ(server_->openCount(path_, 3), 1);
  uint8_t buffer[8];
  uint32_t count = 0;
  EXPECT_EQ(lib_->ReadUSBBulk(pipe3, buffer, sizeof buffer, &count), 0);
  EXPECT_EQ(lib_->WriteUSBBulk(pipe3, buffer, sizeof buffer, &count), 0);
  EXPECT_EQ(lib_->CloseHandleAsync(pipe3), 1);
}

TEST_F(PipeFiles, NoDeviceGivesNoHandle) {
  EXPECT_EQ(lib_->OpenUSBBulkFile(0, 9, 0), -1);
  EXPECT_EQ(lib_->OpenUSBBulkFileAsync(1, 0, 56), -1);
  // The Ex open reports failure with 0, where the two handle-returning opens use -1.
  EXPECT_EQ(lib_->OpenUSBBulkFileEx(1, 9, 0), 0);
  uint8_t buffer[8];
  uint32_t count = 5;
  // The implicit open fails again and shows in the read.
  EXPECT_EQ(lib_->ReadUSBBulkEx(buffer, sizeof buffer, &count), 0);
  EXPECT_EQ(count, 0u);
}

TEST_F(PipeFiles, OverlappedReadEndsIntoTheBufferItWasGiven) {
  const int32_t out = lib_->OpenUSBBulkFile(0, 0, 0);
  const int32_t in = lib_->OpenUSBBulkFileAsync(1, 0, 0);
  ASSERT_NE(out, -1);
  ASSERT_NE(in, -1);
  uint8_t buffer[64] = {};
  uint32_t count = 99;
  // Cleared first, because the result 0 stands for both pending and failed and only errno tells
  // them apart.
  errno = 0;
  EXPECT_EQ(lib_->ReadUSBBulkAsync(in, buffer, sizeof buffer, &count), 0);
  EXPECT_EQ(errno, EINPROGRESS);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(lib_->GetOverlappedResultAsync(in, &count), 0);
  EXPECT_EQ(errno, EINPROGRESS);

  ping(out);
  const auto limit = deadline();
  // The result stays 0 with EINPROGRESS while the read is pending. Another errno would mean that
  // it failed, so the loop stops there instead of running to the deadline.
  while (lib_->GetOverlappedResultAsync(in, &count) == 0) {
    ASSERT_EQ(errno, EINPROGRESS);
    ASSERT_LT(std::chrono::steady_clock::now(), limit);
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(count, kPong.size());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), count), kPong);

  // A read whose bytes are already there completes at once.
  ping(out);
  // Without this wait the answer might not have arrived yet, and the read below would be pending
  // instead of complete.
  ASSERT_NO_FATAL_FAILURE(waitForAnswers());
  uint8_t second[64] = {};
  EXPECT_EQ(lib_->ReadUSBBulkAsync(in, second, sizeof second, &count), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(second), count), kPong);

  EXPECT_EQ(lib_->CloseHandleAsync(in), 1);
  EXPECT_EQ(lib_->CloseHandleAsync(out), 1);
}

TEST_F(PipeFiles, ExReadReopensThePipeAfterEachPendingRead) {
  const int32_t out = lib_->OpenUSBBulkFile(0, 0, 0);
  ASSERT_NE(out, -1);
  ASSERT_EQ(lib_->OpenUSBBulkFileEx(1, 5, 0), 1);
  EXPECT_EQ(server_->openCount(path_, 1), 1);
  // Opening the same pipe again succeeds without a new open on the device: the count stays at 1.
  ASSERT_EQ(lib_->OpenUSBBulkFileEx(1, 5, 0), 1);
  EXPECT_EQ(server_->openCount(path_, 1), 1);

  uint8_t buffer[64] = {};
  uint32_t count = 0;
  EXPECT_EQ(lib_->ReadUSBBulkEx(buffer, sizeof buffer, &count), -1);
  ping(out);
  const auto limit = deadline();
  int32_t result = -1;
  // The Ex read has no separate result call. Repeating the same read polls the pending one: -1
  // means still waiting, 1 means that buffer and count are filled.
  while ((result = lib_->ReadUSBBulkEx(buffer, sizeof buffer, &count)) == -1) {
    ASSERT_LT(std::chrono::steady_clock::now(), limit);
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), count), kPong);

  // The read ended through the pending path, so the pipe was closed: the
  // next read opens it again.
  EXPECT_EQ(lib_->ReadUSBBulkEx(buffer, sizeof buffer, &count), -1);
  EXPECT_EQ(server_->openCount(path_, 1), 2);
  EXPECT_EQ(lib_->CloseHandleEx(), 1);
  // Unlike CloseHandleAsync, closing again with nothing open still gives 1.
  EXPECT_EQ(lib_->CloseHandleEx(), 1);

  // A read whose bytes are already there completes at once and keeps the pipe.
  ASSERT_EQ(lib_->OpenUSBBulkFileEx(1, 0, 0), 1);
  ping(out);
  ASSERT_NO_FATAL_FAILURE(waitForAnswers());
  EXPECT_EQ(lib_->ReadUSBBulkEx(buffer, sizeof buffer, &count), 1);
  EXPECT_EQ(count, kPong.size());
  // Pending again, yet the open count stays at 3: the read that completed at once did not close
  // the pipe.
  EXPECT_EQ(lib_->ReadUSBBulkEx(buffer, sizeof buffer, &count), -1);
  EXPECT_EQ(server_->openCount(path_, 1), 3);
  EXPECT_EQ(lib_->CloseHandleAsync(out), 1);
}

TEST_F(PipeFiles, UnpluggedDeviceFailsTheRead) {
  const int32_t in = lib_->OpenUSBBulkFile(1, 0, 0);
  ASSERT_NE(in, -1);
  std::thread unplug([&] {
    // Gives the main thread time to enter the blocking read, so that the unplug ends a read
    // already waiting.
    std::this_thread::sleep_for(50ms);
    server_->unplug(path_);
  });
  uint8_t buffer[64];
  uint32_t count = 0;
  EXPECT_EQ(lib_->ReadUSBBulk(in, buffer, sizeof buffer, &count), 0);
  // The checks before this line are non-fatal, so the join is always reached; destroying a thread
  // that is still joinable would end the program.
  unplug.join();
  EXPECT_EQ(lib_->CloseHandleAsync(in), 1);
}

}  // namespace
}  // namespace usbtest
