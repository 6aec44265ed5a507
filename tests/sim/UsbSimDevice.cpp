/*
 * Turns one command write into an answer cut into packets and keeps a transcript of the commands.
 * The mutex guards the settings and the transcript, but the responder runs outside it. The packet
 * interval is only stored here; applying it is up to the caller of receive.
 */
#include "tests/sim/UsbSimDevice.h"

#include <algorithm>

namespace sim {

UsbSimDevice::UsbSimDevice(std::string path, UsbResponder responder)
    : path_(std::move(path)), responder_(std::move(responder)) {}

void UsbSimDevice::setPacketSize(size_t size) {
  std::lock_guard lock(mutex_);
  // At least 1, or the cutting loop in receive would never advance.
  packetSize_ = std::clamp<size_t>(size, 1, kMaxPacket);
}

size_t UsbSimDevice::packetSize() const {
  std::lock_guard lock(mutex_);
  return packetSize_;
}

void UsbSimDevice::setPacketInterval(std::chrono::microseconds interval) {
  std::lock_guard lock(mutex_);
  packetInterval_ = std::max(interval, std::chrono::microseconds(0));
}

std::chrono::microseconds UsbSimDevice::packetInterval() const {
  std::lock_guard lock(mutex_);
  return packetInterval_;
}

void UsbSimDevice::setResponder(UsbResponder responder) {
  std::lock_guard lock(mutex_);
  responder_ = std::move(responder);
}

std::vector<std::string> UsbSimDevice::receive(const std::string& command) {
  UsbResponder responder;
  size_t packetSize = 0;
  {
    std::lock_guard lock(mutex_);
    commands_.push_back(command);
    // Copied so that the responder can call the setters without locking the mutex twice.
    responder = responder_;
    packetSize = packetSize_;
  }
  const std::string answer = responder ? responder(command) : std::string();
  std::vector<std::string> packets;
  // 150 bytes at size 64 give packets of 64, 64 and 22.
  for (size_t pos = 0; pos < answer.size(); pos += packetSize) {
    packets.push_back(answer.substr(pos, packetSize));
  }
  return packets;
}

std::vector<std::string> UsbSimDevice::commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

}  // namespace sim
