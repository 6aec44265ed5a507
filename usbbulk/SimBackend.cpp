// The simulated USB stack: a simulator on a Unix socket plays the devices
// (protocol in UsbSimProtocol.h).
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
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

using Clock = std::chrono::steady_clock;

// The limit counts the characters before the newline: both line readers accept a line of exactly
// 1024 and give up on character 1025.
constexpr size_t kMaxLine = 1024;

// Owns one descriptor and closes it on each way out of a function. It cannot be copied, since two
// owners would close the same number twice; release() hands the descriptor on and leaves -1
// behind, which reset() ignores.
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

Clock::time_point deadlineIn(int ms) { return Clock::now() + std::chrono::milliseconds(ms); }

// Milliseconds left until `deadline` for poll(), 0 once it has passed.
int msLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // Rounded up, so that a wait does not end just before its deadline.
  return static_cast<int>(std::clamp<int64_t>(left + 1, 0, 60000));
}

// Receives up to `length` bytes that arrive by `deadline`; 0 at the end of
// the stream, on failure or when the deadline has passed first.
size_t recvBy(int fd, void* data, size_t length, Clock::time_point deadline) {
  for (;;) {
    // Receiving comes before the look at the clock, so bytes that are already in the socket are
    // delivered even when the deadline has passed.
    const ssize_t n = recv(fd, data, length, MSG_DONTWAIT);
    if (n > 0) return static_cast<size_t>(n);
    if (n == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return 0;
    if (Clock::now() >= deadline) return 0;
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, msLeft(deadline)) < 0 && errno != EINTR) return 0;
  }
}

int connectTo(const std::string& socketPath) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The path needs room for its ending zero as well. On Linux, where sun_path holds 108 bytes, the
  // longest path accepted is 107 characters.
  if (socketPath.size() >= sizeof addr.sun_path) return -1;
  std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
  Fd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return -1;
  if (connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) return -1;
  return fd.release();
}

bool sendAll(int fd, const uint8_t* data, size_t length) {
  while (length > 0) {
    // send() may take only part of the data, hence the loop. MSG_NOSIGNAL makes a closed peer show
    // up as an error here instead of a SIGPIPE that would end the process.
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

// Reads one line by `deadline` without reading past its end; false on end of
// stream, failure, an overlong line or the deadline.
bool readLine(int fd, std::string& line, Clock::time_point deadline) {
  line.clear();
  for (;;) {
    char c = 0;
    // One byte per call is deliberate: on an IN pipe the frames follow the reply line on the same
    // stream, and a larger read would swallow their first bytes.
    if (recvBy(fd, &c, 1, deadline) == 0) return false;
    if (c == '\n') return true;
    if (line.size() >= kMaxLine) return false;
    line.push_back(c);
  }
}

enum class Direction { None, Out, In };

// A pipe carried by its own socket connection. A read goes from Idle through startRead() to
// Pending, through waitRead() to Done and through takeRead() back to Idle. Received packets are
// appended to buffered_, so what one read leaves over completes the next one without touching the
// socket. Once broken_ is set it stays set. Only cancelled_ and cancelFd_ are meant to be touched
// from a second thread; the other fields have no lock.
class SimPipe final : public Pipe {
 public:
  // Takes ownership of fd, which is -1 for a pipe that the device does not have.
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
      // The errno tells the cases apart: ENODEV for a missing pipe, EIO after the connection
      // broke, EBADF for writing to an IN pipe.
      errno = direction_ == Direction::None ? ENODEV : (broken_ ? EIO : EBADF);
      return false;
    }
    if (length > simproto::kMaxFrame) {
      errno = EMSGSIZE;
      return false;
    }
    // Header and data share one buffer, so a partial send needs just one offset to resume. A write
    // of 3 bytes becomes 7 bytes starting 03 00 00 00; a write of 0 bytes still sends its 4-byte
    // header.
    std::vector<uint8_t> frame(simproto::kFrameHeaderSize + length);
    simproto::putFrameLength(frame.data(), static_cast<uint32_t>(length));
    if (length > 0) std::memcpy(frame.data() + simproto::kFrameHeaderSize, data, length);
    size_t done = 0;
    while (done < frame.size()) {
      // poll() skips entries with a negative descriptor, so a missing abort event needs no
      // separate case.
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
      // Checked again after the wait, so that an abort wins over a socket that became writable at
      // the same moment.
      if (abort != nullptr && abort->isSet()) {
        errno = ECANCELED;
        return false;
      }
      const ssize_t n =
          send(fd_, frame.data() + done, frame.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0) {
        // Even after poll() the socket may have no room; going round again waits instead of
        // failing.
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
    // A read that still runs keeps its state and any half-received frame; only the maximum set
    // above changes.
    if (state_ == State::Pending) return true;
    clearCancel();
    // Bytes left from an earlier packet complete the read at once.
    state_ = buffered_.empty() ? State::Pending : State::Done;
    return true;
  }

  IoStatus waitRead(const ManualEvent* abort, int timeoutMs) override {
    if (state_ == State::Done) return IoStatus::Done;
    if (state_ != State::Pending) {
      errno = EINVAL;
      return IoStatus::Failed;
    }
    if (broken_) return failBroken();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      // A cancel ends the read, whereas an abort below leaves it Pending so that a later
      // waitRead() can pick it up.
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
      // A started frame limits the wait even when the caller waits without end. With timeoutMs -1
      // and 500 ms left for the frame, poll() gets about 500 instead of -1.
      if (frameStarted_) {
        const int frameWait = msLeft(frameDeadline_);
        wait = wait < 0 ? frameWait : std::min(wait, frameWait);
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
      // Any event counts, not just POLLIN: after a hang-up or error, receiveFrame() takes the
      // remaining bytes first and then reports the connection broken.
      if (fds[0].revents != 0) {
        const FrameStep step = receiveFrame();
        if (step == FrameStep::Broken) return failBroken();
        if (step == FrameStep::Complete) {
          state_ = State::Done;
          return IoStatus::Done;
        }
      }
      // A frame that stops half way is a broken connection, not a slow one.
      if (frameStarted_ && Clock::now() >= frameDeadline_) return failBroken();
      // Tested after the socket was looked at, so a timeout of 0 still makes one full pass. The
      // read stays Pending.
      if (timeoutMs >= 0 && Clock::now() >= deadline) return IoStatus::Pending;
    }
  }

  size_t takeRead(uint8_t* dst, size_t capacity) override {
    if (state_ != State::Done) return 0;
    // With 64 bytes buffered, a maximum of 40 and a capacity of 100, this takes 40 and leaves 24
    // for the next read. After an empty packet it is 0.
    const size_t n = std::min({capacity, readMax_, buffered_.size()});
    if (n > 0) {
      std::memcpy(dst, buffered_.data(), n);
      buffered_.erase(buffered_.begin(), buffered_.begin() + static_cast<std::ptrdiff_t>(n));
    }
    state_ = State::Idle;
    return n;
  }

  void cancel() override {
    // The flag is set before the descriptor wakes the waiter; the other way round, the waiter
    // could wake, find no cancel and poll again.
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
    // Reading an eventfd sets its counter back to 0. If it is 0 already, the non-blocking read
    // fails with EAGAIN and the loop ends.
    while (::read(cancelFd_, &value, sizeof value) < 0 && errno == EINTR) {
    }
  }

  enum class FrameStep { Complete, Partial, Broken };

  IoStatus failBroken() {
    broken_ = true;
    state_ = State::Idle;
    errno = EIO;
    return IoStatus::Failed;
  }

  // Takes what the socket holds of the frame being received, without
  // waiting. A frame is one packet from the device; a packet of 0 bytes
  // completes a read too. The frame must be whole within kReplyTimeoutMs of
  // its first byte (see waitRead).
  FrameStep receiveFrame() {
    for (;;) {
      const bool inHeader = headerGot_ < simproto::kFrameHeaderSize;
      // Reached with a full header and body. A frame of length 0 gets here right after its header,
      // because 0 of 0 body bytes are missing.
      if (!inHeader && bodyGot_ == frame_.size()) {
        buffered_.insert(buffered_.end(), frame_.begin(), frame_.end());
        frame_.clear();
        headerGot_ = 0;
        bodyGot_ = 0;
        frameStarted_ = false;
        return FrameStep::Complete;
      }
      uint8_t* const dst = inHeader ? header_ + headerGot_ : frame_.data() + bodyGot_;
      const size_t want =
          inHeader ? simproto::kFrameHeaderSize - headerGot_ : frame_.size() - bodyGot_;
      const ssize_t n = recv(fd_, dst, want, MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return FrameStep::Partial;
      if (n <= 0) return FrameStep::Broken;
      // The clock starts at the first byte of the header, so a device that sends nothing between
      // packets is not timed.
      if (!frameStarted_) {
        frameStarted_ = true;
        frameDeadline_ = deadlineIn(simproto::kReplyTimeoutMs);
      }
      if (!inHeader) {
        bodyGot_ += static_cast<size_t>(n);
        continue;
      }
      headerGot_ += static_cast<size_t>(n);
      if (headerGot_ < simproto::kFrameHeaderSize) continue;
      const uint32_t length = simproto::getFrameLength(header_);
      // Checked before the buffer is sized, so a bad length cannot cause a huge allocation.
      if (length > simproto::kMaxFrame) return FrameStep::Broken;
      frame_.assign(length, 0);
    }
  }

  int fd_;
  int cancelFd_ = -1;
  Direction direction_;
  bool broken_ = false;
  State state_ = State::Idle;
  size_t readMax_ = 0;
  std::vector<uint8_t> buffered_;
  // The frame being received.
  uint8_t header_[simproto::kFrameHeaderSize] = {};
  size_t headerGot_ = 0;
  std::vector<uint8_t> frame_;
  size_t bodyGot_ = 0;
  bool frameStarted_ = false;
  Clock::time_point frameDeadline_;
  std::atomic<bool> cancelled_{false};
};

class SimBackend final : public Backend {
 public:
  explicit SimBackend(std::string socketPath) : socketPath_(std::move(socketPath)) {}

  // A list that runs past kMaxListPaths, kMaxListBytes or kListTimeoutMs
  // ends there, with the complete lines that came within these bounds.
  std::vector<std::string> listPaths() override {
    Fd fd(connectTo(socketPath_));
    if (fd.get() < 0) return {};
    if (!sendText(fd.get(), std::string(simproto::kList) + "\n")) return {};
    const auto deadline = deadlineIn(simproto::kListTimeoutMs);
    std::vector<std::string> paths;
    std::string line;
    size_t total = 0;
    char chunk[4096];
    for (;;) {
      // The connection closes after the list: reading past its end is safe.
      const size_t n = recvBy(fd.get(), chunk, sizeof chunk, deadline);
      // The stream ended without the closing empty line: before the deadline that is a failed list
      // and gives nothing, after it the complete lines so far count.
      if (n == 0) return Clock::now() >= deadline ? paths : std::vector<std::string>{};
      for (size_t i = 0; i < n; ++i) {
        if (++total > simproto::kMaxListBytes) return paths;
        if (chunk[i] != '\n') {
          if (line.size() >= kMaxLine) return {};
          line.push_back(chunk[i]);
          continue;
        }
        if (line.empty()) return paths;
        paths.push_back(std::move(line));
        line.clear();
        if (paths.size() >= simproto::kMaxListPaths) return paths;
      }
    }
  }

  std::shared_ptr<Pipe> openPipe(const std::string& path, int pipe) override {
    // A newline in the path would end the request line early and turn the rest into a second line.
    if (path.find('\n') != std::string::npos) return nullptr;
    Fd fd(connectTo(socketPath_));
    if (fd.get() < 0) return nullptr;
    const std::string request =
        std::string(simproto::kOpen) + " " + std::to_string(pipe) + " " + path + "\n";
    std::string reply;
    if (!sendText(fd.get(), request) ||
        !readLine(fd.get(), reply, deadlineIn(simproto::kReplyTimeoutMs))) {
      return nullptr;
    }
    // The pipe takes over the connection here; on the other ways out Fd closes it.
    if (reply == simproto::kOut) return std::make_shared<SimPipe>(fd.release(), Direction::Out);
    if (reply == simproto::kIn) return std::make_shared<SimPipe>(fd.release(), Direction::In);
    // A missing pipe still gives an object, whose present() is false, while "NODEV" and unknown
    // replies give nullptr.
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
