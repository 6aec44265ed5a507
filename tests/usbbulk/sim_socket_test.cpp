// The simulated-device backend against a peer on its socket that breaks the
// protocol: a frame that stops half way and stays open, a device list that
// has no end or trickles. The library must fail or cut these off in bounded
// time instead of waiting on the peer for ever.
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/usbbulk/UsbTestSupport.h"
#include "usbbulk/UsbSimProtocol.h"

namespace usbtest {
namespace {

using namespace std::chrono_literals;
namespace proto = zeusbb::simproto;

// Ends the test program when a test has not finished in time: a library
// call that hangs can neither be finished nor cleaned up after, so the run
// would otherwise stand still.
class HangGuard {
 public:
  explicit HangGuard(std::chrono::seconds limit)
      : thread_([this, limit] {
          std::unique_lock lock(mutex_);
          if (!cv_.wait_for(lock, limit, [this] { return done_; })) {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            std::fprintf(stderr, "%s did not finish within %lld s: the library hangs\n",
                         test != nullptr ? test->name() : "the test",
                         static_cast<long long>(limit.count()));
            std::fflush(stderr);
            std::_Exit(1);
          }
        }) {}
  ~HangGuard() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool done_ = false;
  std::thread thread_;
};

// A peer on the library's socket that answers each connection's request line
// with the test's script, one thread per connection. Scripts wait through the
// peer (send, sleep, hold), so that the peer's end wakes them all.
class FakePeer {
 public:
  using Script = std::function<void(FakePeer& peer, int fd, const std::string& request)>;

  FakePeer(std::string socketPath, Script script)
      : path_(std::move(socketPath)), script_(std::move(script)) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path_.c_str(), path_.size() + 1);
    unlink(path_.c_str());
    stopFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (stopFd_ < 0 || listenFd_ < 0 ||
        bind(listenFd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listenFd_, 64) != 0) {
      throw std::runtime_error("cannot listen on " + path_);
    }
    acceptThread_ = std::thread(&FakePeer::acceptLoop, this);
  }

  ~FakePeer() {
    const uint64_t one = 1;
    while (write(stopFd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    acceptThread_.join();
    for (std::thread& t : threads_) t.join();
    close(listenFd_);
    close(stopFd_);
    unlink(path_.c_str());
  }
  FakePeer(const FakePeer&) = delete;
  FakePeer& operator=(const FakePeer&) = delete;

  // False once the library has closed its end or the peer ends.
  bool send(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      if (!waitFor(fd, POLLOUT, -1)) return false;
      const ssize_t n =
          ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  // Waits `time`; false when the peer ends first.
  bool sleep(std::chrono::milliseconds time) {
    pollfd fd{stopFd_, POLLIN, 0};
    return poll(&fd, 1, static_cast<int>(time.count())) == 0;
  }

  // Keeps the connection open, silent, until the peer ends.
  void hold() {
    while (sleep(1000ms)) {
    }
  }

  // One frame that the library wrote; false at the end of the connection.
  bool readFrame(int fd, std::string* payload) {
    std::string header;
    if (!readBytes(fd, proto::kFrameHeaderSize, &header)) return false;
    const uint32_t length = proto::getFrameLength(reinterpret_cast<const uint8_t*>(header.data()));
    return length <= proto::kMaxFrame && readBytes(fd, length, payload);
  }

 private:
  bool waitFor(int fd, short events, int timeoutMs) {
    pollfd fds[2] = {{fd, events, 0}, {stopFd_, POLLIN, 0}};
    for (;;) {
      const int r = poll(fds, 2, timeoutMs);
      if (r < 0 && errno == EINTR) continue;
      return r > 0 && fds[1].revents == 0;
    }
  }

  bool readBytes(int fd, size_t length, std::string* out) {
    out->clear();
    while (out->size() < length) {
      if (!waitFor(fd, POLLIN, -1)) return false;
      char buffer[4096];
      const ssize_t n =
          recv(fd, buffer, std::min(sizeof buffer, length - out->size()), MSG_DONTWAIT);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) return false;
      out->append(buffer, static_cast<size_t>(n));
    }
    return true;
  }

  void acceptLoop() {
    while (waitFor(listenFd_, POLLIN, -1)) {
      const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      threads_.emplace_back(&FakePeer::serve, this, fd);
    }
  }

  void serve(int fd) {
    std::string request;
    char c = 0;
    while (request.size() < 1024 && waitFor(fd, POLLIN, -1) && recv(fd, &c, 1, 0) == 1 &&
           c != '\n') {
      request.push_back(c);
    }
    if (c == '\n') script_(*this, fd, request);
    close(fd);
  }

  const std::string path_;
  const Script script_;
  int listenFd_ = -1;
  int stopFd_ = -1;
  // Written by the accept thread only; joined after it has ended.
  std::vector<std::thread> threads_;
  std::thread acceptThread_;
};

std::string frameHeader(uint32_t length) {
  std::string header(proto::kFrameHeaderSize, '\0');
  proto::putFrameLength(reinterpret_cast<uint8_t*>(header.data()), length);
  return header;
}

// One device whose every answer is a frame that announces 64 bytes, brings
// 10 and then stays open without another byte.
struct HalfFrameDevice {
  const std::string path = devicePath(1, 1);
  std::atomic<int> commands{0};
  std::atomic<int> halfFramesSent{0};

  void serve(FakePeer& peer, int fd, const std::string& request) {
    if (request == proto::kList) {
      peer.send(fd, path + "\n\n");
    } else if (request == std::string(proto::kOpen) + " 0 " + path) {
      if (!peer.send(fd, std::string(proto::kOut) + "\n")) return;
      std::string command;
      while (peer.readFrame(fd, &command)) ++commands;
    } else if (request == std::string(proto::kOpen) + " 1 " + path) {
      // Counted before the pipe is answered: the library writes its command
      // as soon as it holds this pipe, so a count taken after the answer may
      // already include that command and wait for one that never comes.
      const int seen = commands.load();
      if (!peer.send(fd, std::string(proto::kIn) + "\n")) return;
      while (commands.load() == seen) {
        if (!peer.sleep(2ms)) return;
      }
      if (!peer.send(fd, frameHeader(64) + std::string(10, 'h'))) return;
      ++halfFramesSent;
      peer.hold();
    } else {
      peer.send(fd, std::string(proto::kNoPipe) + "\n");
    }
  }
};

class SimSocketTest : public UsbFixture {
 protected:
  void SetUp() override {
    guard_ = std::make_unique<HangGuard>(120s);
    UsbFixture::SetUp();
  }

  void TearDown() override {
    if (lib_) lib_->EndUSBDll();
    lib_.reset();
    peer_.reset();
    UsbFixture::TearDown();
    guard_.reset();
  }

  // Points the library at a new peer in place of the simulator.
  void startPeer(FakePeer::Script script) {
    peer_.reset();
    peer_ = std::make_unique<FakePeer>(dir_ + "/peer.sock", std::move(script));
    setenv(proto::kSocketEnv, (dir_ + "/peer.sock").c_str(), 1);
  }

  void startHalfFrameDevice() {
    startPeer([this](FakePeer& peer, int fd, const std::string& request) {
      device_.serve(peer, fd, request);
    });
  }

  // Waits until the peer has sent its half frame.
  void waitForHalfFrame() {
    while (device_.halfFramesSent.load() == 0) std::this_thread::sleep_for(1ms);
  }

  HalfFrameDevice device_;
  std::unique_ptr<FakePeer> peer_;
  std::unique_ptr<HangGuard> guard_;
};

TEST_F(SimSocketTest, HalfFrameFailsTheTransaction) {
  startHalfFrameDevice();
  ASSERT_EQ(lib_->InitUSBDll(0), 1);
  const Transaction t = poll(lib_->USBPacket(0, 0, "ID?\r\n", 0), 60000);
  EXPECT_EQ(t.started, 1);
  EXPECT_EQ(t.state, ZeUsbBStateIoError);
  EXPECT_EQ(t.count, 0);
  EXPECT_EQ(device_.halfFramesSent.load(), 1);
}

TEST_F(SimSocketTest, AbortReturnsWhileAFrameStaysHalfDone) {
  startHalfFrameDevice();
  ASSERT_EQ(lib_->InitUSBDll(0), 1);
  ASSERT_EQ(lib_->USBPacket(0, 0, "ID?\r\n", 0), 1);
  waitForHalfFrame();
  std::vector<uint8_t> buffer(ZeUsbBReplySize);
  int32_t count = -1;
  int16_t state = ZeUsbBStateAbort;
  EXPECT_EQ(lib_->CheckUSBPacket(buffer.data(), &count, &state), 1);
  EXPECT_EQ(state, ZeUsbBStateAbort);
  EXPECT_EQ(count, 0);
}

TEST_F(SimSocketTest, OverlappedReadOfAHalfFrameDoesNotBlockAndFails) {
  startHalfFrameDevice();
  const int32_t out = lib_->OpenUSBBulkFile(0, 0, 0);
  const int32_t in = lib_->OpenUSBBulkFileAsync(1, 0, 0);
  ASSERT_NE(out, -1);
  ASSERT_NE(in, -1);
  uint32_t written = 0;
  ASSERT_EQ(lib_->WriteUSBBulk(out, reinterpret_cast<const uint8_t*>("ID?\r\n"), 5, &written), 1);
  waitForHalfFrame();

  std::vector<uint8_t> buffer(64);
  uint32_t got = 0;
  errno = 0;
  EXPECT_EQ(lib_->ReadUSBBulkAsync(in, buffer.data(), 64, &got), 0);
  EXPECT_EQ(errno, EINPROGRESS);
  int32_t result = 0;
  do {
    std::this_thread::sleep_for(5ms);
    errno = 0;
    result = lib_->GetOverlappedResultAsync(in, &got);
  } while (result == 0 && errno == EINPROGRESS);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(lib_->CloseHandleAsync(in), 1);
  EXPECT_EQ(lib_->CloseHandleAsync(out), 1);
}

// Device-list scripts: every OPEN finds no device.
void answerNoDevice(FakePeer& peer, int fd) { peer.send(fd, std::string(proto::kNoDevice) + "\n"); }

TEST_F(SimSocketTest, DeviceListIsCutOffAtItsBounds) {
  // Lines of 251 bytes run into the byte bound before the path bound.
  const std::string longPath = devicePath(1, 5) + std::string(250 - devicePath(1, 5).size(), 'p');
  struct Case {
    const char* name;
    uint32_t lines;
    std::function<std::string(uint32_t)> line;
    int32_t listed;
  };
  const std::vector<Case> cases = {
      {"200,000 paths", 200000, [](uint32_t i) { return devicePath(1, i + 1) + "\n"; },
       static_cast<int32_t>(proto::kMaxListPaths)},
      {"long paths", 2000, [longPath](uint32_t) { return longPath + "\n"; },
       static_cast<int32_t>(proto::kMaxListBytes / (longPath.size() + 1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startPeer([lines = c.lines, line = c.line](FakePeer& peer, int fd, const std::string& request) {
      if (request != proto::kList) return answerNoDevice(peer, fd);
      std::string chunk;
      for (uint32_t i = 0; i < lines; ++i) {
        chunk += line(i);
        if (chunk.size() >= 65536) {
          if (!peer.send(fd, chunk)) return;
          chunk.clear();
        }
      }
      peer.send(fd, chunk + "\n");
    });
    std::vector<uint8_t> list(ZeUsbBDeviceListSize);
    EXPECT_EQ(lib_->MakeUSBList(0, 0, list.data()), c.listed);
    peer_.reset();
  }
}

TEST_F(SimSocketTest, TricklingDeviceListEndsAtItsDeadline) {
  const std::string path = devicePath(1, 9);
  startPeer([path](FakePeer& peer, int fd, const std::string& request) {
    if (request != proto::kList) return answerNoDevice(peer, fd);
    if (!peer.send(fd, path + "\n")) return;
    // Short lines, one every 20 ms, and never the empty line that ends the list.
    while (peer.sleep(20ms) && peer.send(fd, "x\n")) {
    }
  });
  std::vector<uint8_t> list(ZeUsbBDeviceListSize);
  EXPECT_EQ(lib_->MakeUSBList(0, 0, list.data()), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.data())), path);

  // The worker's rescan ends too: the transfer finds the device that the
  // list named, whose pipes do not open.
  ASSERT_EQ(lib_->InitUSBDll(0), 1);
  const Transaction t = poll(lib_->USBPacket(0, 0, "ID?\r\n", 0), 60000);
  EXPECT_EQ(t.started, 0);
  EXPECT_EQ(t.state, ZeUsbBStateIoError);
}

}  // namespace
}  // namespace usbtest
