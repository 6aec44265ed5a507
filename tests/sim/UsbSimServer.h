#pragma once
// Plays simulated USB devices towards ZeUsbB over a Unix socket (protocol in
// usbbulk/UsbSimProtocol.h). Point the library at it by setting
// TELVYRA_USB_SIM to socketPath() before the library looks for devices.
//
// Devices are listed in the order they were added. A command written to pipe
// 0 of a device goes to the device's responder; its answer is sent on the
// device's pipe 1, packet by packet. An answer that finds no open pipe 1
// waits for one, as it would in the device.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/sim/SimTime.h"
#include "tests/sim/UsbSimDevice.h"

namespace sim {

class UsbSimServer {
 public:
  // Listens on socketPath (replacing a stale socket there) and serves until
  // destroyed. Throws std::runtime_error when it cannot listen.
  explicit UsbSimServer(std::string socketPath);
  ~UsbSimServer();
  UsbSimServer(const UsbSimServer&) = delete;
  UsbSimServer& operator=(const UsbSimServer&) = delete;

  const std::string& socketPath() const { return socketPath_; }

  // Adds a device, plugged in.
  std::shared_ptr<UsbSimDevice> addDevice(const std::string& path, UsbResponder responder);
  // Unplugging closes every open pipe of the device and drops what it had
  // still to send; it is no longer listed. Both return once the simulator
  // has acted on them.
  void unplug(const std::string& path);
  void plug(const std::string& path);

  // How many device lists were asked for, and how often a pipe was opened.
  int listCount() const;
  int openCount(const std::string& path, int pipe) const;

  // Every command written so far has been read and answered, and every
  // answer lies in its in pipe: a read of the library finds its bytes there.
  bool answersSent() const;

 private:
  struct Packet {
    std::chrono::steady_clock::time_point due;
    std::string bytes;
  };
  struct Entry {
    std::shared_ptr<UsbSimDevice> device;
    bool present = true;
    std::deque<Packet> outgoing;
    std::map<int, int> opens;
  };
  enum class ConnKind { Request, OutPipe, InPipe, Closing };
  struct Conn {
    int fd = -1;
    ConnKind kind = ConnKind::Request;
    std::string devicePath;
    uint64_t order = 0;
    std::string in;
    std::string out;
  };

  void loop();
  void acceptConnections();
  bool readFrom(Conn& conn);
  void handleRequest(Conn& conn, std::unique_lock<std::mutex>& lock);
  void handleWrites(Conn& conn, std::unique_lock<std::mutex>& lock);
  void deliverDuePackets(std::chrono::steady_clock::time_point now);
  int pollTimeoutUs(std::chrono::steady_clock::time_point now) const;
  void closeDeviceConns(const std::string& path);
  void wake();
  void waitForLoop(std::unique_lock<std::mutex>& lock);
  Entry* find(const std::string& path);
  const Entry* find(const std::string& path) const;
  // Nothing of the simulator is on its way to the library: no command waits
  // to be read or answered, no packet is due and unsent, and what was sent
  // has been read.
  bool quiet() const;

  const std::string socketPath_;
  int listenFd_ = -1;
  int wakeFd_ = -1;
  std::thread thread_;

  mutable std::mutex mutex_;
  std::condition_variable loopCv_;
  uint64_t requestedRound_ = 0;
  uint64_t finishedRound_ = 0;
  bool stop_ = false;
  std::vector<Entry> devices_;
  std::vector<std::string> toClose_;
  std::vector<Conn> conns_;
  uint64_t nextOrder_ = 0;
  int listCount_ = 0;
  bool responding_ = false;
  int64_t lastSentMs_ = 0;  // real time of the last send
  QuietCheck quietCheck_{[this] { return quiet(); }};
};

}  // namespace sim
