// The real USB stack: libusb-1.0. Devices of the vendor (and product, when
// the build names one) that have the library's interface are listed under a
// path in the lookup's layout; pipe k of a device is the k-th endpoint of
// that interface.
#include <libusb.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>

#include "DeviceLookup.h"
#include "UsbBackend.h"
#include "UsbSettings.h"

namespace zeusbb {

namespace {

// Longest stretch spent in libusb's event handling before wait looks at the abort event again, so
// an abort is noticed after about 10 ms at the latest.
constexpr int kEventSliceMs = 10;
// 1 MiB. A longer write is refused, a longer read is cut down to it; both lengths therefore fit
// the int that libusb takes.
constexpr size_t kMaxTransfer = 1u << 20;

// Owns the libusb session. The backend and each DeviceConn share it, so libusb_exit runs only
// after the last device handle is closed. If libusb_init fails, the pointer stays null and
// forEachDevice finds no devices.
class Context {
 public:
  Context() {
    if (libusb_init(&ctx_) != 0) ctx_ = nullptr;
  }
  ~Context() {
    if (ctx_ != nullptr) libusb_exit(ctx_);
  }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  libusb_context* get() const { return ctx_; }

 private:
  libusb_context* ctx_ = nullptr;
};

struct Endpoint {
  uint8_t address = 0;
  uint8_t type = LIBUSB_TRANSFER_TYPE_BULK;
  uint16_t maxPacket = 64;
};

// An opened device with its interface claimed; shared by all of its pipes.
class DeviceConn {
 public:
  DeviceConn(std::shared_ptr<Context> ctx, libusb_device_handle* handle,
             std::vector<Endpoint> endpoints)
      : ctx_(std::move(ctx)), handle_(handle), endpoints_(std::move(endpoints)) {}
  // The interface has to be released while the handle is still open. ctx_ is destroyed after this
  // body, so the session outlives the handle.
  ~DeviceConn() {
    libusb_release_interface(handle_, UsbInterfaceNumber);
    libusb_close(handle_);
  }
  DeviceConn(const DeviceConn&) = delete;
  DeviceConn& operator=(const DeviceConn&) = delete;

  libusb_context* ctx() const { return ctx_->get(); }
  libusb_device_handle* handle() const { return handle_; }
  const std::vector<Endpoint>& endpoints() const { return endpoints_; }

 private:
  std::shared_ptr<Context> ctx_;
  libusb_device_handle* handle_;
  std::vector<Endpoint> endpoints_;
};

// For the status of a transfer that has ended; errnoOfError below is for the codes libusb
// functions return. The two number ranges differ and must not be mixed. A stalled endpoint ends up
// as EIO.
int errnoOfStatus(int status) {
  switch (status) {
    case LIBUSB_TRANSFER_CANCELLED:
      return ECANCELED;
    case LIBUSB_TRANSFER_NO_DEVICE:
      return ENODEV;
    case LIBUSB_TRANSFER_TIMED_OUT:
      return ETIMEDOUT;
    case LIBUSB_TRANSFER_OVERFLOW:
      return EOVERFLOW;
    default:
      return EIO;
  }
}

int errnoOfError(int error) {
  switch (error) {
    case LIBUSB_ERROR_NO_DEVICE:
      return ENODEV;
    case LIBUSB_ERROR_ACCESS:
      return EACCES;
    case LIBUSB_ERROR_BUSY:
      return EBUSY;
    case LIBUSB_ERROR_NO_MEM:
      return ENOMEM;
    default:
      return EIO;
  }
}

// One asynchronous transfer on an endpoint.
class Transfer {
 public:
  Transfer() : transfer_(libusb_alloc_transfer(0)) {}
  // Only frees the structure. The owner must call finish first, because libusb may still use
  // buffer_ and call onDone while a transfer runs; ~LibusbPipe does so.
  ~Transfer() {
    if (transfer_ != nullptr) libusb_free_transfer(transfer_);
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // True from a successful submit until wait has seen the end. It can still be true after done()
  // turns true, since onDone does not touch it.
  bool active() const { return active_; }
  bool done() const { return done_.load(std::memory_order_acquire); }

  // Submits a transfer of `length` bytes (from `data` for an OUT endpoint).
  bool submit(libusb_device_handle* handle, const Endpoint& ep, const uint8_t* data,
              size_t length) {
    if (transfer_ == nullptr) {
      errno = ENOMEM;
      return false;
    }
    // The transfer works on its own copy, so it never points into the caller's memory. The buffer
    // must not be resized while a transfer is active.
    buffer_.assign(length, 0);
    if (data != nullptr && length > 0) std::memcpy(buffer_.data(), data, length);
    // Both flags are reset before submission, because another thread that handles libusb events
    // may run onDone as soon as the transfer is submitted.
    libusbDone_ = 0;
    done_.store(false, std::memory_order_release);
    if (ep.type == LIBUSB_TRANSFER_TYPE_INTERRUPT) {
      // The last argument, 0, means no time limit in libusb. Limits are kept by wait instead,
      // which can give up waiting while the transfer goes on.
      libusb_fill_interrupt_transfer(transfer_, handle, ep.address, buffer_.data(),
                                     static_cast<int>(length), &Transfer::onDone, this, 0);
    } else {
      libusb_fill_bulk_transfer(transfer_, handle, ep.address, buffer_.data(),
                                static_cast<int>(length), &Transfer::onDone, this, 0);
    }
    const int rc = libusb_submit_transfer(transfer_);
    if (rc != 0) {
      errno = errnoOfError(rc);
      return false;
    }
    active_ = true;
    return true;
  }

  enum class WaitEnd { Completed, AbortSeen, TimedOut };

  // Lets libusb run its events until the transfer has ended, `abort` is set
  // or the time is up (-1 = no limit, 0 = only look).
  WaitEnd wait(libusb_context* ctx, const ManualEvent* abort, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      // Checked before the abort event, so a transfer that has already ended is reported as
      // completed even if the abort is set as well.
      if (done()) {
        active_ = false;
        return WaitEnd::Completed;
      }
      if (abort != nullptr && abort->isSet()) return WaitEnd::AbortSeen;
      int slice = kEventSliceMs;
      if (timeoutMs >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // With 25 ms allowed the slices are about 10, 10 and 5 ms; with 0 the slice is 0 and
        // events are handled once without blocking.
        slice = static_cast<int>(std::clamp<int64_t>(left.count(), 0, kEventSliceMs));
      }
      timeval tv{0, slice * 1000};
      // Passing libusbDone_ lets the call return early when another thread has handled this
      // transfer's completion; otherwise it could sleep out its slice for nothing.
      libusb_handle_events_timeout_completed(ctx, &tv, &libusbDone_);
      // Goes back to the check at the top before looking at the deadline, so a transfer that ends
      // in the last slice is not reported as timed out.
      if (done()) continue;
      if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline) {
        return WaitEnd::TimedOut;
      }
    }
  }

  // Only asks for the cancellation. The transfer is over when onDone has run, so a wait must still
  // follow before the buffer is used again.
  void cancel() {
    if (active_) libusb_cancel_transfer(transfer_);
  }

  // Cancels a running transfer and waits until libusb has let go of it.
  void finish(libusb_context* ctx) {
    if (!active_) return;
    libusb_cancel_transfer(transfer_);
    // No abort event and no limit: this returns only once onDone has run, which also clears
    // active_.
    wait(ctx, nullptr, -1);
  }

  int status() const { return transfer_->status; }
  size_t actualLength() const {
    return static_cast<size_t>(
        std::clamp<int>(transfer_->actual_length, 0, static_cast<int>(buffer_.size())));
  }
  const uint8_t* data() const { return buffer_.data(); }

 private:
  static void LIBUSB_CALL onDone(libusb_transfer* transfer) {
    auto* self = static_cast<Transfer*>(transfer->user_data);
    self->libusbDone_ = 1;
    // Must come last: once the waiter sees it, it may reuse or destroy this object. The release
    // store pairs with the acquire load in done(), so the waiter also sees the results written
    // before it.
    self->done_.store(true, std::memory_order_release);
  }

  libusb_transfer* transfer_;
  std::vector<uint8_t> buffer_;
  int libusbDone_ = 1;
  std::atomic<bool> done_{true};
  bool active_ = false;
};

class LibusbPipe final : public Pipe {
 public:
  // A pipe number outside the endpoint list still gives an object, but with present_ false; its
  // reads and writes then fail with ENODEV.
  LibusbPipe(std::shared_ptr<DeviceConn> conn, int pipe) : conn_(std::move(conn)) {
    if (pipe >= 0 && static_cast<size_t>(pipe) < conn_->endpoints().size()) {
      endpoint_ = conn_->endpoints()[static_cast<size_t>(pipe)];
      present_ = true;
    }
  }
  ~LibusbPipe() override {
    // Both transfers must be over before the members go, as libusb holds pointers into them. conn_
    // is declared first and so destroyed last, which keeps the device open until then.
    read_.finish(conn_->ctx());
    write_.finish(conn_->ctx());
  }

  bool present() const override { return present_; }

  bool write(const uint8_t* data, size_t length, size_t* written,
             const ManualEvent* abort) override {
    if (written != nullptr) *written = 0;
    if (!present_ || isIn()) {
      errno = present_ ? EBADF : ENODEV;
      return false;
    }
    if (length > kMaxTransfer) {
      errno = EMSGSIZE;
      return false;
    }
    if (!write_.submit(conn_->handle(), endpoint_, data, length)) return false;
    // Without a time limit, only the end of the transfer or the abort event gets out of here.
    // After an abort, finish makes write_ free for the next call, and the written count stays 0
    // even if part of the data went out.
    if (write_.wait(conn_->ctx(), abort, -1) == Transfer::WaitEnd::AbortSeen) {
      write_.finish(conn_->ctx());
      errno = ECANCELED;
      return false;
    }
    if (written != nullptr) *written = write_.actualLength();
    if (write_.status() != LIBUSB_TRANSFER_COMPLETED) {
      errno = errnoOfStatus(write_.status());
      return false;
    }
    return write_.actualLength() == length;
  }

  bool startRead(size_t maxLength) override {
    if (!present_ || !isIn()) {
      errno = present_ ? EBADF : ENODEV;
      return false;
    }
    // Set before the checks below, so a second call during a running read starts nothing new but
    // changes how much takeRead hands out.
    readMax_ = maxLength;
    if (read_.active()) return true;
    // Bytes left from an earlier transfer are served first, without asking the device; this keeps
    // the stream in order.
    if (!buffered_.empty()) {
      readDone_ = true;
      return true;
    }
    // Whole packets only: a device packet larger than the room asked for
    // would overflow the transfer. What the caller cannot take yet waits in
    // buffered_.
    const size_t packet = std::max<size_t>(endpoint_.maxPacket, 1);
    // Rounds up to whole packets: with 64-byte packets, 100 becomes (100 + 63) / 64 * 64 = 128,
    // and 0 becomes 64. If 128 bytes arrive, takeRead gives 100 and the other 28 wait for the next
    // read.
    const size_t length =
        std::min(kMaxTransfer, std::max(packet, (maxLength + packet - 1) / packet * packet));
    readDone_ = false;
    return read_.submit(conn_->handle(), endpoint_, nullptr, length);
  }

  IoStatus waitRead(const ManualEvent* abort, int timeoutMs) override {
    if (readDone_) return IoStatus::Done;
    if (!read_.active()) {
      errno = EINVAL;
      return IoStatus::Failed;
    }
    // An abort or a timeout leaves the transfer running, so a later call can go on waiting for it.
    // A failed one is no longer active, and the next startRead submits a new one.
    switch (read_.wait(conn_->ctx(), abort, timeoutMs)) {
      case Transfer::WaitEnd::AbortSeen:
        return IoStatus::Aborted;
      case Transfer::WaitEnd::TimedOut:
        return IoStatus::Pending;
      case Transfer::WaitEnd::Completed:
        break;
    }
    if (read_.status() != LIBUSB_TRANSFER_COMPLETED) {
      errno = errnoOfStatus(read_.status());
      return IoStatus::Failed;
    }
    buffered_.insert(buffered_.end(), read_.data(), read_.data() + read_.actualLength());
    readDone_ = true;
    return IoStatus::Done;
  }

  size_t takeRead(uint8_t* dst, size_t capacity) override {
    if (!readDone_) return 0;
    // The smallest of three limits: the room now offered, the length given to startRead and the
    // bytes at hand.
    const size_t n = std::min({capacity, readMax_, buffered_.size()});
    if (n > 0) {
      std::memcpy(dst, buffered_.data(), n);
      buffered_.erase(buffered_.begin(), buffered_.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // Each finished read can be taken once; what remains in buffered_ needs another startRead to
    // be handed out.
    readDone_ = false;
    return n;
  }

  // Affects the read only. A waitRead that follows reports failure with ECANCELED, unless the
  // transfer ended before the cancellation took hold.
  void cancel() override { read_.cancel(); }

 private:
  bool isIn() const { return (endpoint_.address & LIBUSB_ENDPOINT_IN) != 0; }

  std::shared_ptr<DeviceConn> conn_;
  Endpoint endpoint_;
  bool present_ = false;
  Transfer read_;
  Transfer write_;
  bool readDone_ = false;
  size_t readMax_ = 0;
  std::vector<uint8_t> buffered_;
};

// The endpoints of the library's interface in the device's active
// configuration; false when the device has no such interface.
bool interfaceEndpoints(libusb_device* dev, std::vector<Endpoint>* endpoints) {
  libusb_config_descriptor* config = nullptr;
  // Falls back to the first configuration when the active one cannot be had, for example on a
  // device that is not configured.
  if (libusb_get_active_config_descriptor(dev, &config) != 0 &&
      libusb_get_config_descriptor(dev, 0, &config) != 0) {
    return false;
  }
  bool found = false;
  for (int i = 0; i < config->bNumInterfaces && !found; ++i) {
    const libusb_interface& itf = config->interface[i];
    if (itf.num_altsetting < 1) continue;
    // Only the first alternate setting is looked at; openDevice selects no other.
    const libusb_interface_descriptor& alt = itf.altsetting[0];
    if (alt.bInterfaceNumber != UsbInterfaceNumber) continue;
    found = true;
    if (endpoints == nullptr) break;
    for (int e = 0; e < alt.bNumEndpoints; ++e) {
      Endpoint ep;
      ep.address = alt.endpoint[e].bEndpointAddress;
      ep.type = alt.endpoint[e].bmAttributes & 0x03;
      // Bits 0 to 10 hold the packet size; the bits above have other meanings and would spoil the
      // rounding in startRead.
      ep.maxPacket = static_cast<uint16_t>(alt.endpoint[e].wMaxPacketSize & 0x07ff);
      endpoints->push_back(ep);
    }
  }
  // Endpoints were copied by value, so the descriptor can go. The loop ends through found or break
  // rather than a return, so that this line is reached.
  libusb_free_config_descriptor(config);
  return found;
}

// Text that can stand in a path: printable, without the path's separators.
std::string pathSafe(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    out.push_back(c > 32 && c < 127 && c != '#' && c != '\\' ? static_cast<char>(c) : '_');
  }
  return out;
}

// Bus 1 with ports 2 and 3 gives loc1-2.3. Without port numbers, or when reading them fails, only
// the bus remains, as in loc1.
std::string locationOf(libusb_device* dev) {
  uint8_t ports[8];
  const int n = libusb_get_port_numbers(dev, ports, static_cast<int>(sizeof ports));
  std::string text("loc");
  text.append(std::to_string(libusb_get_bus_number(dev)));
  for (int i = 0; i < n; ++i) {
    text.push_back(i == 0 ? '-' : '.');
    text.append(std::to_string(ports[i]));
  }
  return text;
}

// The mutex guards enumeration and both maps. Reads and writes on the pipes run outside it, so a
// blocked transfer does not hold up listing or opening.
class LibusbBackend final : public Backend {
 public:
  LibusbBackend() : ctx_(std::make_shared<Context>()) {}

  std::vector<std::string> listPaths() override {
    std::lock_guard lock(mutex_);
    std::vector<std::string> paths;
    forEachDevice([&](libusb_device*, const std::string& path) {
      paths.push_back(path);
      return false;
    });
    return paths;
  }

  std::shared_ptr<Pipe> openPipe(const std::string& path, int pipe) override {
    std::lock_guard lock(mutex_);
    // Reuses the open device while any of its pipes lives, since its interface is claimed just
    // once. The lookup adds an empty entry for a new path, which is erased below if opening fails.
    std::shared_ptr<DeviceConn> conn = conns_[path].lock();
    if (!conn) {
      forEachDevice([&](libusb_device* dev, const std::string& candidate) {
        if (candidate != path) return false;
        conn = openDevice(dev);
        // Ends the search even if openDevice failed; conn is then null and the caller gets
        // nullptr.
        return true;
      });
      if (!conn) {
        conns_.erase(path);
        return nullptr;
      }
      conns_[path] = conn;
    }
    return std::make_shared<LibusbPipe>(conn, pipe);
  }

 private:
  // Calls `visit` with each device of ours and its path until it returns
  // true. Serial numbers are read once per attached device.
  void forEachDevice(const std::function<bool(libusb_device*, const std::string&)>& visit) {
    if (ctx_->get() == nullptr) return;
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(ctx_->get(), &list);
    if (count < 0) return;
    std::map<std::string, std::string> seen;
    for (ssize_t i = 0; i < count; ++i) {
      libusb_device* dev = list[i];
      libusb_device_descriptor desc{};
      if (libusb_get_device_descriptor(dev, &desc) != 0) continue;
      if (desc.idVendor != UsbVendorId) continue;
      if (UsbProductFilter != 0 && desc.idProduct != UsbProductFilter) continue;
      if (!interfaceEndpoints(dev, nullptr)) continue;
      std::string key = locationOf(dev);
      key.push_back('@');
      // The address makes the key, such as loc1-2.3@7, differ when another device is plugged into
      // the same port, since it normally gets a new address; the old serial is then not reused.
      key.append(std::to_string(libusb_get_device_address(dev)));
      auto cached = serials_.find(key);
      std::string serial;
      if (cached != serials_.end()) {
        serial = cached->second;
      } else if (!readSerial(dev, desc, &serial)) {
        continue;
      }
      seen[key] = serial;
      if (visit(dev, makeDevicePath(desc.idVendor, desc.idProduct, serial, UsbInterfaceNumber))) {
        break;
      }
    }
    // The 1 also drops the list's device references, so visit must not keep the device pointer. An
    // opened handle holds its own reference.
    libusb_free_device_list(list, 1);
    for (auto& [key, serial] : seen) serials_[key] = serial;
    // Drops serials of devices not met in this pass, so the cache does not grow with each
    // reconnection.
    std::erase_if(serials_, [&](const auto& item) { return !seen.contains(item.first); });
  }

  // The serial-number string, or the device's location when it has none;
  // false when the device cannot be opened (no access), which leaves it out.
  bool readSerial(libusb_device* dev, const libusb_device_descriptor& desc, std::string* serial) {
    libusb_device_handle* handle = nullptr;
    if (libusb_open(dev, &handle) != 0) return false;
    unsigned char text[128] = {};
    int n = 0;
    if (desc.iSerialNumber != 0) {
      n = libusb_get_string_descriptor_ascii(handle, desc.iSerialNumber, text,
                                             static_cast<int>(sizeof text) - 1);
    }
    libusb_close(handle);
    if (n > 0) {
      *serial = pathSafe(std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(n)));
    } else {
      *serial = locationOf(dev);
    }
    return true;
  }

  std::shared_ptr<DeviceConn> openDevice(libusb_device* dev) {
    std::vector<Endpoint> endpoints;
    if (!interfaceEndpoints(dev, &endpoints)) return nullptr;
    libusb_device_handle* handle = nullptr;
    if (libusb_open(dev, &handle) != 0) return nullptr;
    // Lets libusb detach a kernel driver at the claim and attach it again at the release. The
    // result is ignored because not all platforms support this; the claim below decides.
    libusb_set_auto_detach_kernel_driver(handle, 1);
    if (libusb_claim_interface(handle, UsbInterfaceNumber) != 0) {
      // Until a DeviceConn owns the handle, each failure path has to close it here.
      libusb_close(handle);
      return nullptr;
    }
    return std::make_shared<DeviceConn>(ctx_, handle, std::move(endpoints));
  }

  std::mutex mutex_;
  std::shared_ptr<Context> ctx_;
  // Weak, so that the map does not keep a device open: it closes when its last pipe is gone.
  std::map<std::string, std::weak_ptr<DeviceConn>> conns_;
  std::map<std::string, std::string> serials_;
};

}  // namespace

std::shared_ptr<Backend> makeLibusbBackend() {
  // One per process: the pipes of a device share its claimed interface.
  static std::mutex mutex;
  static std::shared_ptr<Backend> backend;
  std::lock_guard lock(mutex);
  if (!backend) backend = std::make_shared<LibusbBackend>();
  return backend;
}

}  // namespace zeusbb
