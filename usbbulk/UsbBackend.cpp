/*
 * Provides an event that threads can test and poll() can wait on, and picks backend and wait
 * period from the environment. The simulator's socket variable governs both choices; empty counts
 * as unset.
 */
#include "UsbBackend.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "UsbSimProtocol.h"

namespace zeusbb {

namespace {
constexpr int kDefaultWaitMs = 2000;
constexpr long kMaxSimWaitMs = 60000;
}  // namespace

ManualEvent::ManualEvent() { fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

ManualEvent::~ManualEvent() {
  if (fd_ >= 0) close(fd_);
}

void ManualEvent::set() {
  std::lock_guard lock(mutex_);
  // Repeated calls must not raise the counter again. The mutex keeps flag and descriptor in step.
  if (set_.load(std::memory_order_relaxed)) return;
  set_.store(true, std::memory_order_release);
  if (fd_ >= 0) {
    const uint64_t one = 1;
    while (::write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
  }
}

void ManualEvent::reset() {
  std::lock_guard lock(mutex_);
  set_.store(false, std::memory_order_release);
  if (fd_ >= 0) {
    uint64_t value = 0;
    while (::read(fd_, &value, sizeof value) < 0 && errno == EINTR) {
    }
  }
}

std::shared_ptr<Backend> backendFromEnvironment() {
  const char* socketPath = std::getenv(simproto::kSocketEnv);
  if (socketPath != nullptr && socketPath[0] != '\0') return makeSimBackend(socketPath);
  return makeLibusbBackend();
}

int waitPeriodFromEnvironment() {
  const char* socketPath = std::getenv(simproto::kSocketEnv);
  const char* wait = std::getenv(simproto::kWaitEnv);
  if (socketPath == nullptr || socketPath[0] == '\0' || wait == nullptr) return kDefaultWaitMs;
  char* end = nullptr;
  const long value = std::strtol(wait, &end, 10);
  // "250" gives 250, while "250ms", "0" and "60001" fall back to 2000.
  if (end == wait || *end != '\0' || value < 1 || value > kMaxSimWaitMs) return kDefaultWaitMs;
  return static_cast<int>(value);
}

}  // namespace zeusbb
