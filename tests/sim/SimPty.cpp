#include "tests/sim/SimPty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace sim {

PtyLink::PtyLink(Instrument& instrument) : instrument_(instrument) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
    throw std::runtime_error("no pseudo-terminal");
  char name[128] = {};
  if (ptsname_r(master_, name, sizeof name) != 0)
    throw std::runtime_error("no pseudo-terminal name");
  slavePath_ = name;
  slaveKeep_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slaveKeep_ < 0) throw std::runtime_error("cannot open the pseudo-terminal's slave");
  termios tio{};
  tcgetattr(slaveKeep_, &tio);
  cfmakeraw(&tio);
  tcsetattr(slaveKeep_, TCSANOW, &tio);
  if (pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  thread_ = std::thread([this] { run(); });
}

PtyLink::~PtyLink() {
  stopFlood();
  stop_ = true;
  const char c = 0;
  [[maybe_unused]] const ssize_t n = ::write(wake_[1], &c, 1);
  if (thread_.joinable()) thread_.join();
  for (int fd : {master_, slaveKeep_, wake_[0], wake_[1]})
    if (fd >= 0) ::close(fd);
}

void PtyLink::becomeCom(int n) const {
  const std::string variable = "TELVYRA_COM" + std::to_string(n);
  setenv(variable.c_str(), slavePath_.c_str(), 1);
}

void PtyLink::setLineRate(int bytesPerSecond, int burst) {
  burst_ = std::max(burst, 1);
  lineRate_ = std::max(bytesPerSecond, 0);
}

void PtyLink::sendRaw(const std::string& bytes) { writeAll(bytes); }

void PtyLink::startFlood(char byte, std::chrono::milliseconds limit) {
  stopFlood();
  floodStop_ = false;
  const auto until = std::chrono::steady_clock::now() + limit;
  floodUntil_ = until;
  auto going = [this, until] { return !floodStop_ && std::chrono::steady_clock::now() < until; };
  // Through the master side, in pieces small enough never to block once the
  // side reports room, so that a stop is seen at once.
  flooders_.emplace_back([this, byte, going] {
    const std::string piece(64, byte);
    while (going()) {
      pollfd p{master_, POLLOUT, 0};
      if (::poll(&p, 1, 10) > 0 && (p.revents & POLLOUT) != 0) {
        [[maybe_unused]] const ssize_t n = ::write(master_, piece.data(), piece.size());
      }
    }
  });
  // Straight into the input queue, from two threads so that one of them
  // runs while the other waits for a processor.
  if (::ioctl(slaveKeep_, TIOCSTI, &byte) == 0) {
    for (int i = 0; i < 2; ++i) {
      flooders_.emplace_back([this, byte, going] {
        while (going()) ::ioctl(slaveKeep_, TIOCSTI, &byte);
      });
    }
  }
}

void PtyLink::stopFlood() {
  floodStop_ = true;
  for (std::thread& t : flooders_) t.join();
  flooders_.clear();
}

bool PtyLink::flooding() const {
  return !flooders_.empty() && !floodStop_ && std::chrono::steady_clock::now() < floodUntil_;
}

std::string PtyLink::pendingBytes() const {
  std::lock_guard lock(mutex_);
  return partial_;
}

bool PtyLink::quiet() const {
  pollfd p{master_, POLLIN, 0};
  if (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0) return false;
  // A write reaches the other side of the terminal a moment later.
  if (realMs() - lastSentMs_ < 3) return false;
  // A paced write sleeps between its bursts: the rest of it is on its way
  // however long the sender thread waits for a processor.
  if (pacedWrites_ > 0) return false;
  if (!busy_) return true;
  const int64_t until = waitingUntil_;
  return until >= 0 && nowMs() < until;
}

void PtyLink::writeAll(const std::string& bytes) {
  lastSentMs_ = realMs();
  const int rate = lineRate_;
  const auto burst = static_cast<size_t>(burst_.load());
  const auto start = std::chrono::steady_clock::now();
  if (rate > 0) ++pacedWrites_;
  size_t done = 0;
  while (done < bytes.size()) {
    size_t piece = bytes.size() - done;
    if (rate > 0) {
      // Each burst leaves when the line has carried the bytes before it.
      std::this_thread::sleep_until(
          start + std::chrono::microseconds(static_cast<int64_t>(done) * 1000000 / rate));
      piece = std::min(piece, burst - done % burst);
      lastSentMs_ = realMs();
    }
    const ssize_t n = ::write(master_, bytes.data() + done, piece);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      break;
    }
  }
  lastSentMs_ = realMs();
  if (rate > 0) --pacedWrites_;
}

void PtyLink::run() {
  char buffer[512];
  while (!stop_) {
    pollfd p[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(p, 2, 200) <= 0) continue;
    if (stop_) break;
    if ((p[0].revents & POLLIN) == 0) continue;
    busy_ = true;
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) {
      busy_ = false;
      continue;
    }
    {
      std::lock_guard lock(mutex_);
      partial_.append(buffer, static_cast<size_t>(n));
    }
    for (;;) {
      std::string line;
      {
        std::lock_guard lock(mutex_);
        const size_t lf = partial_.find('\n');
        if (lf == std::string::npos) break;
        line = partial_.substr(0, lf + 1);
        partial_.erase(0, lf + 1);
      }
      const Reply reply = instrument_.receive(line);
      if (reply.delayMs > 0) {
        // A late answer; the link may be shut down meanwhile.
        const int64_t at = nowMs() + reply.delayMs;
        waitingUntil_ = at;
        const bool due = sleepUntil(at, wake_[0], stop_);
        waitingUntil_ = -1;
        if (stop_ || !due) return;
      }
      if (!reply.bytes.empty()) writeAll(reply.bytes);
    }
    busy_ = false;
  }
}

}  // namespace sim
