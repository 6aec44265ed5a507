/*
 * Plays simulated USB devices to clients over a Unix stream socket, with one thread in loop doing
 * all the socket traffic. A connection starts with one request line, which either gets a short
 * answer or turns the connection into an out pipe or an in pipe of a device. Command frames from
 * out pipes go to the device, and the answer's packets wait in its queue until due, then leave
 * through its newest in pipe. The mutex guards all of this state and is released only while the
 * thread polls or a responder runs. Other threads change state under it and wake the loop.
 */
#include "tests/sim/UsbSimServer.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "usbbulk/UsbSimProtocol.h"

namespace sim {

namespace proto = zeusbb::simproto;
using Clock = std::chrono::steady_clock;

namespace {

constexpr size_t kMaxRequestLine = 4096;

// The -1 also marks a connection as closed until the loop erases it, and makes a second call
// harmless.
void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// The length in front lets the reader find the packet's bounds again in the byte stream.
std::string frame(const std::string& bytes) {
  std::string out(proto::kFrameHeaderSize, '\0');
  proto::putFrameLength(reinterpret_cast<uint8_t*>(out.data()),
                        static_cast<uint32_t>(bytes.size()));
  return out + bytes;
}

}  // namespace

UsbSimServer::UsbSimServer(std::string socketPath) : socketPath_(std::move(socketPath)) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The path and its terminating zero must both fit, hence >= and the + 1 in the copy.
  if (socketPath_.size() >= sizeof addr.sun_path) throw std::runtime_error("socket path too long");
  std::memcpy(addr.sun_path, socketPath_.c_str(), socketPath_.size() + 1);
  // A socket file left by an earlier run would make bind fail.
  unlink(socketPath_.c_str());
  listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (listenFd_ < 0 || wakeFd_ < 0 ||
      bind(listenFd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listenFd_, 64) != 0) {
    // The destructor does not run when the constructor throws, so the descriptors are closed here.
    closeFd(listenFd_);
    closeFd(wakeFd_);
    throw std::runtime_error("cannot listen on " + socketPath_);
  }
  thread_ = std::thread(&UsbSimServer::loop, this);
}

UsbSimServer::~UsbSimServer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake();
  // Once the thread has ended nothing else changes the connections, so they are closed without the
  // lock.
  thread_.join();
  for (Conn& conn : conns_) closeFd(conn.fd);
  closeFd(listenFd_);
  closeFd(wakeFd_);
  unlink(socketPath_.c_str());
}

std::shared_ptr<UsbSimDevice> UsbSimServer::addDevice(const std::string& path,
                                                      UsbResponder responder) {
  auto device = std::make_shared<UsbSimDevice>(path, std::move(responder));
  std::lock_guard lock(mutex_);
  // Adding a known path again swaps in the new device and plugs it in, but keeps the open counts
  // and any packets still queued.
  if (Entry* entry = find(path)) {
    entry->device = device;
    entry->present = true;
  } else {
    devices_.push_back(Entry{device, true, {}, {}});
  }
  return device;
}

// Drops the queued packets at once but leaves closing the pipes to the loop thread, then waits
// until that is done. It must not be called from a responder: that runs on the loop thread, which
// would wait for itself.
void UsbSimServer::unplug(const std::string& path) {
  std::unique_lock lock(mutex_);
  Entry* entry = find(path);
  if (entry == nullptr) return;
  entry->present = false;
  entry->outgoing.clear();
  toClose_.push_back(path);
  waitForLoop(lock);
}

void UsbSimServer::plug(const std::string& path) {
  std::unique_lock lock(mutex_);
  Entry* entry = find(path);
  if (entry == nullptr) return;
  entry->present = true;
  waitForLoop(lock);
}

int UsbSimServer::listCount() const {
  std::lock_guard lock(mutex_);
  return listCount_;
}

int UsbSimServer::openCount(const std::string& path, int pipe) const {
  std::lock_guard lock(mutex_);
  const Entry* entry = find(path);
  if (entry == nullptr) return 0;
  auto it = entry->opens.find(pipe);
  return it == entry->opens.end() ? 0 : it->second;
}

// Stricter than quiet about packets, since one that is not yet due counts as unsent too. It does
// not look at whether the client has read what was sent.
bool UsbSimServer::answersSent() const {
  std::lock_guard lock(mutex_);
  if (responding_) return false;
  for (const Entry& entry : devices_) {
    if (!entry.outgoing.empty()) return false;
  }
  for (const Conn& conn : conns_) {
    if (conn.fd < 0) continue;
    if (conn.kind == ConnKind::InPipe && !conn.out.empty()) return false;
    if (conn.kind == ConnKind::OutPipe) {
      if (!conn.in.empty()) return false;  // a command still arriving
      pollfd p{conn.fd, POLLIN, 0};
      if (poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0) return false;
    }
  }
  return true;
}

UsbSimServer::Entry* UsbSimServer::find(const std::string& path) {
  for (Entry& entry : devices_) {
    if (entry.device->path() == path) return &entry;
  }
  return nullptr;
}

const UsbSimServer::Entry* UsbSimServer::find(const std::string& path) const {
  for (const Entry& entry : devices_) {
    if (entry.device->path() == path) return &entry;
  }
  return nullptr;
}

void UsbSimServer::wake() {
  const uint64_t one = 1;
  while (write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

// Waits for a loop pass that began after this request. If the last round was 4, this one becomes
// 5, and the caller sleeps until a pass has picked up 5 and finished its closing and delivering.
// The wait gives up the lock, so the caller's view of the devices may be outdated afterwards.
void UsbSimServer::waitForLoop(std::unique_lock<std::mutex>& lock) {
  const uint64_t round = ++requestedRound_;
  wake();
  loopCv_.wait(lock, [&] { return finishedRound_ >= round || stop_; });
}

void UsbSimServer::closeDeviceConns(const std::string& path) {
  for (Conn& conn : conns_) {
    if (conn.devicePath == path &&
        (conn.kind == ConnKind::OutPipe || conn.kind == ConnKind::InPipe)) {
      // Only marked closed here; the loop erases the entry later, so that references to
      // connections stay valid.
      closeFd(conn.fd);
    }
  }
}

void UsbSimServer::deliverDuePackets(Clock::time_point now) {
  for (Entry& entry : devices_) {
    if (entry.outgoing.empty()) continue;
    Conn* target = nullptr;
    for (Conn& conn : conns_) {
      if (conn.fd >= 0 && conn.kind == ConnKind::InPipe &&
          conn.devicePath == entry.device->path() &&
          (target == nullptr || conn.order > target->order)) {
        target = &conn;
      }
    }
    // Without a reader the packets stay queued, even past their due time.
    if (target == nullptr) continue;
    // Due times never decrease within a queue, so looking at the front is enough. With packets due
    // at 110 and 120 ms, a pass at 115 ms moves only the first.
    while (!entry.outgoing.empty() && entry.outgoing.front().due <= now) {
      target->out += frame(entry.outgoing.front().bytes);
      entry.outgoing.pop_front();
    }
  }
}

// Tells whether nothing is moving between the simulator and its clients right now. A packet due
// later does not count, because a fake clock has to advance to reach it.
bool UsbSimServer::quiet() const {
  std::lock_guard lock(mutex_);
  if (responding_ || realMs() - lastSentMs_ < 3) return false;
  const Clock::time_point now = sim::now();
  for (const Entry& entry : devices_) {
    if (!entry.outgoing.empty() && entry.outgoing.front().due <= now) return false;
  }
  for (const Conn& conn : conns_) {
    if (conn.fd < 0) continue;
    if (!conn.out.empty()) return false;
    if (conn.kind == ConnKind::InPipe) {
      int unread = 0;
      // Bytes already sent but not yet read by the client still count as on their way.
      if (ioctl(conn.fd, SIOCOUTQ, &unread) == 0 && unread > 0) return false;
    } else if (conn.kind == ConnKind::OutPipe || conn.kind == ConnKind::Request) {
      pollfd p{conn.fd, POLLIN, 0};
      if (poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0) return false;
    }
  }
  return true;
}

int UsbSimServer::pollTimeoutUs(Clock::time_point now) const {
  // Returned in microseconds for ppoll; -1 waits for the sockets alone.
  int64_t best = -1;
  for (const Entry& entry : devices_) {
    if (entry.outgoing.empty()) continue;
    const bool hasReader = std::any_of(conns_.begin(), conns_.end(), [&](const Conn& conn) {
      return conn.fd >= 0 && conn.kind == ConnKind::InPipe &&
             conn.devicePath == entry.device->path();
    });
    // A due packet nobody can take would give a timeout of 0 and keep the loop spinning.
    if (!hasReader) continue;
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(entry.outgoing.front().due - now);
    const int64_t us = std::max<int64_t>(0, left.count());
    if (best < 0 || us < best) best = us;
  }
  // On a fake clock the time moves in jumps: look at it every millisecond.
  if (best > 1000 && !onRealTime()) best = 1000;
  // At most one second per wait; a best of -1 passes through unchanged.
  return static_cast<int>(std::min<int64_t>(best, 1000000));
}

void UsbSimServer::acceptConnections() {
  for (;;) {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    Conn conn;
    conn.fd = fd;
    conns_.push_back(std::move(conn));
  }
}

// Reads until the socket is empty and returns false on end of stream or an error. Bytes that came
// before the end stay in conn.in, so the loop can still handle them before it closes the
// connection.
bool UsbSimServer::readFrom(Conn& conn) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = recv(conn.fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      conn.in.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return false;
  }
}

// Handles the single request line of a connection once it is complete. Bytes behind the line feed
// stay in conn.in, so frames sent together with an open request are not lost.
void UsbSimServer::handleRequest(Conn& conn, std::unique_lock<std::mutex>&) {
  const size_t end = conn.in.find('\n');
  if (end == std::string::npos) {
    if (conn.in.size() > kMaxRequestLine) closeFd(conn.fd);
    return;
  }
  const std::string line = conn.in.substr(0, end);
  conn.in.erase(0, end + 1);
  // Set first, so that each early return below ends the connection once its answer, if any, is
  // sent; only a successful open of pipe 0 or 1 changes it.
  conn.kind = ConnKind::Closing;
  if (line == proto::kList) {
    ++listCount_;
    for (const Entry& entry : devices_) {
      if (entry.present) conn.out += entry.device->path() + "\n";
    }
    // An empty line ends the list, and is the whole answer when no device is present.
    conn.out += "\n";
    return;
  }
  const std::string openWord = std::string(proto::kOpen) + " ";
  if (line.rfind(openWord, 0) != 0) return;
  // The pipe number ends at the next space and the path takes the rest of the line, so a path may
  // contain spaces.
  const size_t space = line.find(' ', openWord.size());
  if (space == std::string::npos) return;
  int pipe = -1;
  try {
    pipe = std::stoi(line.substr(openWord.size(), space - openWord.size()));
  } catch (const std::exception&) {
    return;
  }
  const std::string path = line.substr(space + 1);
  Entry* entry = find(path);
  if (entry == nullptr || !entry->present) {
    conn.out += std::string(proto::kNoDevice) + "\n";
    return;
  }
  // Counted before the pipe number is checked, so a refused pipe 2 counts as well; an open of an
  // absent device does not.
  ++entry->opens[pipe];
  if (pipe == 0) {
    conn.kind = ConnKind::OutPipe;
    conn.devicePath = path;
    conn.out += std::string(proto::kOut) + "\n";
  } else if (pipe == 1) {
    conn.kind = ConnKind::InPipe;
    conn.devicePath = path;
    conn.order = ++nextOrder_;
    conn.out += std::string(proto::kIn) + "\n";
  } else {
    conn.out += std::string(proto::kNoPipe) + "\n";
  }
}

// Takes whole frames out of conn.in and runs each command through the device, queueing the answer.
// An incomplete frame stays for the next read.
void UsbSimServer::handleWrites(Conn& conn, std::unique_lock<std::mutex>& lock) {
  while (conn.in.size() >= proto::kFrameHeaderSize) {
    const uint32_t length = proto::getFrameLength(reinterpret_cast<const uint8_t*>(conn.in.data()));
    if (length > proto::kMaxFrame) {
      closeFd(conn.fd);
      return;
    }
    if (conn.in.size() < proto::kFrameHeaderSize + length) return;
    const std::string command = conn.in.substr(proto::kFrameHeaderSize, length);
    conn.in.erase(0, proto::kFrameHeaderSize + length);
    Entry* entry = find(conn.devicePath);
    // Commands to an unplugged device are consumed without an answer.
    if (entry == nullptr || !entry->present) continue;
    // The shared pointer keeps the device alive while the lock is off, even if addDevice replaces
    // it.
    const std::shared_ptr<UsbSimDevice> device = entry->device;
    // The responder is the test's code: run it without the simulator's lock.
    // Only this thread changes the connections, so `conn` stays valid.
    responding_ = true;
    lock.unlock();
    const std::vector<std::string> packets = device->receive(command);
    // Read after receive, because a responder may set the interval for the very answer it returns,
    // as attachInstrument does.
    const auto interval = device->packetInterval();
    lock.lock();
    responding_ = false;
    // The device list may have changed while the lock was off, so the old pointer is not used
    // again. If the device was unplugged meanwhile, its answer is dropped.
    entry = find(conn.devicePath);
    if (entry == nullptr || !entry->present) continue;
    // A new answer lines up behind packets still waiting. With an interval of 10 ms and an empty
    // queue at 100 ms, two packets are due at 110 and 120; an answer made before those leave
    // starts at 130.
    Clock::time_point due = entry->outgoing.empty() ? sim::now() : entry->outgoing.back().due;
    for (const std::string& packet : packets) {
      due += interval;
      entry->outgoing.push_back(Packet{due, packet});
      // A fake clock stops when the packet is due, on its way past.
      if (interval.count() > 0)
        waitingFor(
            std::chrono::duration_cast<std::chrono::milliseconds>(due.time_since_epoch()).count());
    }
  }
}

void UsbSimServer::loop() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    // Read under the same hold of the lock as toClose_, so finishing this round covers each close
    // requested up to it.
    const uint64_t round = requestedRound_;
    for (const std::string& path : toClose_) closeDeviceConns(path);
    toClose_.clear();
    const Clock::time_point now = sim::now();
    deliverDuePackets(now);
    // The one place that erases connections. It comes before the poll list is built, so that fds[i
    // + 2] belongs to conns_[i].
    std::erase_if(conns_, [](const Conn& conn) { return conn.fd < 0; });
    finishedRound_ = round;
    loopCv_.notify_all();

    std::vector<pollfd> fds;
    fds.push_back({listenFd_, POLLIN, 0});
    fds.push_back({wakeFd_, POLLIN, 0});
    for (const Conn& conn : conns_) {
      // POLLOUT is asked for only with bytes to send; an idle socket is nearly always writable and
      // would end each wait at once.
      fds.push_back({conn.fd, static_cast<short>(POLLIN | (conn.out.empty() ? 0 : POLLOUT)), 0});
    }
    const int waitUs = pollTimeoutUs(now);
    timespec ts{waitUs / 1000000, (waitUs % 1000000) * 1000L};
    lock.unlock();
    const int ready = ppoll(fds.data(), fds.size(), waitUs < 0 ? nullptr : &ts, nullptr);
    lock.lock();
    if (ready < 0) continue;
    // The counter is read to reset it, or the next ppoll would return immediately.
    if (fds[1].revents != 0) {
      uint64_t value = 0;
      while (read(wakeFd_, &value, sizeof value) < 0 && errno == EINTR) {
      }
    }
    // Connections accepted now go behind the known ones and have no poll result yet; the next pass
    // polls them.
    const size_t known = conns_.size();
    if (fds[0].revents != 0) acceptConnections();
    for (size_t i = 0; i < known; ++i) {
      Conn& conn = conns_[i];
      const short revents = fds[i + 2].revents;
      if (conn.fd < 0 || revents == 0) continue;
      if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        const bool open = readFrom(conn);
        // Separate ifs rather than a chain: a request that opens the out pipe can have its first
        // frames handled in the same pass.
        if (conn.kind == ConnKind::Request) handleRequest(conn, lock);
        if (conn.kind == ConnKind::OutPipe && conn.fd >= 0) handleWrites(conn, lock);
        // Input on an in pipe has no meaning; it is read only to notice that the client hung up.
        if (conn.kind == ConnKind::InPipe) conn.in.clear();
        if (!open) {
          closeFd(conn.fd);
          continue;
        }
      }
    }
    for (Conn& conn : conns_) {
      while (conn.fd >= 0 && !conn.out.empty()) {
        // MSG_NOSIGNAL turns a vanished client into an error here instead of a SIGPIPE that would
        // end the process.
        const ssize_t n = send(conn.fd, conn.out.data(), conn.out.size(), MSG_NOSIGNAL);
        if (n > 0) {
          lastSentMs_ = realMs();
          conn.out.erase(0, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
          continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
          // The socket is full; the rest stays in conn.out and the next poll waits for room.
          break;
        } else {
          closeFd(conn.fd);
        }
      }
      if (conn.fd >= 0 && conn.kind == ConnKind::Closing && conn.out.empty()) closeFd(conn.fd);
    }
  }
}

}  // namespace sim
