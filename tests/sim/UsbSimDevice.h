#pragma once
// One simulated USB device: the path under which it is listed, the responder
// that decides what it answers to each command write, how it cuts the answer
// into packets, and the transcript of the commands it received. The socket
// side that plays it towards ZeUsbB is UsbSimServer.
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

// Gets the bytes of one command write and gives the bytes the device answers
// with; an empty answer leaves the device silent.
using UsbResponder = std::function<std::string(const std::string& command)>;

class UsbSimDevice {
 public:
  static constexpr size_t kMaxPacket = 64;

  UsbSimDevice(std::string path, UsbResponder responder);

  const std::string& path() const { return path_; }

  // Packets of at most this many bytes (1 to 64, 64 at first).
  void setPacketSize(size_t size);
  size_t packetSize() const;
  // The pause before each packet of an answer (none at first).
  void setPacketInterval(std::chrono::microseconds interval);
  std::chrono::microseconds packetInterval() const;
  void setResponder(UsbResponder responder);

  // Records one command write and gives the answer cut into packets.
  std::vector<std::string> receive(const std::string& command);

  // The command writes received so far, in order.
  std::vector<std::string> commands() const;

 private:
  const std::string path_;
  mutable std::mutex mutex_;
  UsbResponder responder_;
  size_t packetSize_ = kMaxPacket;
  std::chrono::microseconds packetInterval_{0};
  std::vector<std::string> commands_;
};

}  // namespace sim
