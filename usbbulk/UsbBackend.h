#pragma once
// What the library needs of a USB stack: a list of device paths and pipes
// that can be written and read with an overlapped read. libusb provides the
// real one; a simulator on a Unix socket provides one for tests.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zeusbb {

// A manual-reset event that a poll() can wait on as well: its descriptor is
// readable exactly while the event is set.
class ManualEvent {
 public:
  ManualEvent();
  ~ManualEvent();
  ManualEvent(const ManualEvent&) = delete;
  ManualEvent& operator=(const ManualEvent&) = delete;

  void set();
  void reset();
  bool isSet() const { return set_.load(std::memory_order_acquire); }
  int fd() const { return fd_; }

 private:
  std::mutex mutex_;
  std::atomic<bool> set_{false};
  int fd_ = -1;
};

enum class IoStatus { Done, Pending, Aborted, Failed };

// One pipe of an opened device. A pipe is used by one thread at a time;
// cancel() may come from another one.
class Pipe {
 public:
  virtual ~Pipe() = default;

  // False for a pipe number that the device has no endpoint for. Such a pipe
  // opens, but every write and read on it fails.
  virtual bool present() const = 0;

  // Writes all bytes; true when all were taken. A set `abort` event ends the
  // wait early (false, errno ECANCELED).
  virtual bool write(const uint8_t* data, size_t length, size_t* written,
                     const ManualEvent* abort) = 0;

  // Starts an overlapped read of up to `maxLength` bytes. While a read still
  // runs, it goes on (and delivers at most the new maximum). False when the
  // read fails at once (errno set).
  virtual bool startRead(size_t maxLength) = 0;

  // Waits for the running read: timeoutMs -1 waits without limit, 0 only
  // looks. Aborted when `abort` is set first; the read then keeps running.
  virtual IoStatus waitRead(const ManualEvent* abort, int timeoutMs) = 0;

  // After waitRead gave Done: copies the bytes read (at most `capacity`) and
  // makes the pipe ready for the next read. Bytes beyond `capacity` stay for
  // the next read.
  virtual size_t takeRead(uint8_t* dst, size_t capacity) = 0;

  // Cancels a running read; a waiting waitRead returns Failed.
  virtual void cancel() = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // The paths of the present devices, in enumeration order.
  virtual std::vector<std::string> listPaths() = 0;
  // Opens pipe `pipe` of the device with this path; nullptr when that fails.
  virtual std::shared_ptr<Pipe> openPipe(const std::string& path, int pipe) = 0;
};

// The backend named by the environment: the simulator when TELVYRA_USB_SIM is
// set, else libusb. Read on the calling thread.
std::shared_ptr<Backend> backendFromEnvironment();

// The rescan period and settle time (2,000 ms each; the simulator may ask for
// less, see UsbSimProtocol.h), read from the environment with the backend.
int waitPeriodFromEnvironment();

std::shared_ptr<Backend> makeLibusbBackend();
std::shared_ptr<Backend> makeSimBackend(const std::string& socketPath);

}  // namespace zeusbb
