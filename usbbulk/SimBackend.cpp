// The simulated USB stack: a simulator on a Unix socket plays the devices
// (protocol in UsbSimProtocol.h).
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "UsbBackend.h"
#include "UsbSimProtocol.h"

namespace zeusbb {

namespace {

constexpr int kHandshakeTimeoutMs = 2000;
constexpr size_t kMaxLine = 1024;

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

void setReceiveTimeout(int fd, int ms) {
  timeval tv{};
  tv.tv_sec = ms / 1000;
  tv.tv_usec = (ms % 1000) * 1000;
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

int connectTo(const std::string& socketPath) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (socketPath.size() >= sizeof addr.sun_path) return -1;
  std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
  Fd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return -1;
  if (connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) return -1;
  setReceiveTimeout(fd.get(), kHandshakeTimeoutMs);
  return fd.release();
}

bool sendAll(int fd, const uint8_t* data, size_t length) {
  while (length > 0) {
    const ssize_t n = send(fd, data, length, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

bool sendText(int fd, const std::string& text) {
  return sendAll(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Reads one line without reading past its end; false on end of stream,
// failure or an overlong line.
bool readLine(int fd, std::string& line) {
  line.clear();
  for (;;) {
    char c = 0;
    const ssize_t n = recv(fd, &c, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (c == '\n') return true;
    if (line.size() >= kMaxLine) return false;
    line.push_back(c);
  }
}

bool recvAll(int fd, uint8_t* data, size_t length) {
  while (length > 0) {
    const ssize_t n = recv(fd, data, length, MSG_WAITALL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

enum class Direction { None, Out, In };

class SimPipe final : public Pipe {
 public:
  SimPipe(int fd, Direction direction) : fd_(fd), direction_(direction) {
    cancelFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  }
  ~SimPipe() override {
    if (fd_ >= 0) close(fd_);
    if (cancelFd_ >= 0) close(cancelFd_);
  }

  bool present() const override { return direction_ != Direction::None; }

  bool write(const uint8_t* data, size_t length, size_t* written,
             const ManualEvent* abort) override {
    if (written != nullptr) *written = 0;
    if (direction_ != Direction::Out || broken_) {
      errno = direction_ == Direction::None ? ENODEV : (broken_ ? EIO : EBADF);
      return false;
    }
    if (length > simproto::kMaxFrame) {
      errno = EMSGSIZE;
      return false;
    }
    std::vector<uint8_t> frame(simproto::kFrameHeaderSize + length);
    simproto::putFrameLength(frame.data(), static_cast<uint32_t>(length));
    if (length > 0) std::memcpy(frame.data() + simproto::kFrameHeaderSize, data, length);
    size_t done = 0;
    while (done < frame.size()) {
      pollfd fds[2] = {{fd_, POLLOUT, 0}, {abort != nullptr ? abort->fd() : -1, POLLIN, 0}};
      if (abort != nullptr && abort->isSet()) {
        errno = ECANCELED;
        return false;
      }
      const int r = poll(fds, 2, -1);
      if (r < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (abort != nullptr && abort->isSet()) {
        errno = ECANCELED;
        return false;
      }
      const ssize_t n =
          send(fd_, frame.data() + done, frame.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        broken_ = true;
        return false;
      }
      done += static_cast<size_t>(n);
    }
    if (written != nullptr) *written = length;
    return true;
  }

  bool startRead(size_t maxLength) override {
    if (direction_ != Direction::In) {
      errno = direction_ == Direction::None ? ENODEV : EBADF;
      return false;
    }
    readMax_ = maxLength;
    if (state_ == State::Pending) return true;
    clearCancel();
    state_ = buffered_.empty() ? State::Pending : State::Done;
    return true;
  }

  IoStatus waitRead(const ManualEvent* abort, int timeoutMs) override {
    if (state_ == State::Done) return IoStatus::Done;
    if (state_ != State::Pending) {
      errno = EINVAL;
      return IoStatus::Failed;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      if (cancelled_.load(std::memory_order_acquire)) {
        state_ = State::Idle;
        errno = ECANCELED;
        return IoStatus::Failed;
      }
      if (abort != nullptr && abort->isSet()) return IoStatus::Aborted;
      int wait = -1;
      if (timeoutMs >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        wait = static_cast<int>(std::max<int64_t>(0, left.count()));
      }
      pollfd fds[3] = {{fd_, POLLIN, 0},
                       {cancelFd_, POLLIN, 0},
                       {abort != nullptr ? abort->fd() : -1, POLLIN, 0}};
      const int r = poll(fds, 3, wait);
      if (r < 0) {
        if (errno == EINTR) continue;
        state_ = State::Idle;
        return IoStatus::Failed;
      }
      if (cancelled_.load(std::memory_order_acquire)) continue;
      if (abort != nullptr && abort->isSet()) return IoStatus::Aborted;
      if (fds[0].revents != 0) {
        if (!readFrame()) {
          broken_ = true;
          state_ = State::Idle;
          errno = EIO;
          return IoStatus::Failed;
        }
        state_ = State::Done;
        return IoStatus::Done;
      }
      if (r == 0 && timeoutMs >= 0) return IoStatus::Pending;
    }
  }

  size_t takeRead(uint8_t* dst, size_t capacity) override {
    if (state_ != State::Done) return 0;
    const size_t n = std::min({capacity, readMax_, buffered_.size()});
    if (n > 0) {
      std::memcpy(dst, buffered_.data(), n);
      buffered_.erase(buffered_.begin(), buffered_.begin() + static_cast<std::ptrdiff_t>(n));
    }
    state_ = State::Idle;
    return n;
  }

  void cancel() override {
    cancelled_.store(true, std::memory_order_release);
    if (cancelFd_ >= 0) {
      const uint64_t one = 1;
      while (::write(cancelFd_, &one, sizeof one) < 0 && errno == EINTR) {
      }
    }
  }

 private:
  enum class State { Idle, Pending, Done };

  void clearCancel() {
    cancelled_.store(false, std::memory_order_release);
    uint64_t value = 0;
    while (::read(cancelFd_, &value, sizeof value) < 0 && errno == EINTR) {
    }
  }

  // One packet from the device; a packet of 0 bytes completes a read too.
  bool readFrame() {
    if (broken_) return false;
    uint8_t header[simproto::kFrameHeaderSize];
    if (!recvAll(fd_, header, sizeof header)) return false;
    const uint32_t length = simproto::getFrameLength(header);
    if (length > simproto::kMaxFrame) return false;
    const size_t old = buffered_.size();
    buffered_.resize(old + length);
    return recvAll(fd_, buffered_.data() + old, length);
  }

  int fd_;
  int cancelFd_ = -1;
  Direction direction_;
  bool broken_ = false;
  State state_ = State::Idle;
  size_t readMax_ = 0;
  std::vector<uint8_t> buffered_;
  std::atomic<bool> cancelled_{false};
};

class SimBackend final : public Backend {
 public:
  explicit SimBackend(std::string socketPath) : socketPath_(std::move(socketPath)) {}

  std::vector<std::string> listPaths() override {
    Fd fd(connectTo(socketPath_));
    if (fd.get() < 0) return {};
    if (!sendText(fd.get(), std::string(simproto::kList) + "\n")) return {};
    std::vector<std::string> paths;
    std::string line;
    while (readLine(fd.get(), line)) {
      if (line.empty()) return paths;
      paths.push_back(line);
    }
    return {};
  }

  std::shared_ptr<Pipe> openPipe(const std::string& path, int pipe) override {
    if (path.find('\n') != std::string::npos) return nullptr;
    Fd fd(connectTo(socketPath_));
    if (fd.get() < 0) return nullptr;
    const std::string request =
        std::string(simproto::kOpen) + " " + std::to_string(pipe) + " " + path + "\n";
    std::string reply;
    if (!sendText(fd.get(), request) || !readLine(fd.get(), reply)) return nullptr;
    setReceiveTimeout(fd.get(), 0);
    if (reply == simproto::kOut) return std::make_shared<SimPipe>(fd.release(), Direction::Out);
    if (reply == simproto::kIn) return std::make_shared<SimPipe>(fd.release(), Direction::In);
    if (reply == simproto::kNoPipe) return std::make_shared<SimPipe>(-1, Direction::None);
    return nullptr;
  }

 private:
  std::string socketPath_;
};

}  // namespace

std::shared_ptr<Backend> makeSimBackend(const std::string& socketPath) {
  return std::make_shared<SimBackend>(socketPath);
}

}  // namespace zeusbb
