#pragma once
// One simulated USB device for the fuzz targets that reach it through the USB
// library: a simulator listening in the run's private folder, the library
// pointed at it, and a device that answers each command with the next queued
// answer (nothing once the queue is empty). Made once per run and never torn
// down, like the rest of the fuzz environment.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "tests/sim/UsbSimServer.h"
#include "usbbulk/UsbSimProtocol.h"

namespace fuzzsupport {

class SimUsbDevice {
 public:
  // `waitMs`: the library's rescan period and settle time of an opened device.
  SimUsbDevice(unsigned product, unsigned serial, const char* waitMs) {
    server_ =
        std::make_unique<sim::UsbSimServer>((root() + QStringLiteral("/usb.sock")).toStdString());
    char path[128];
    std::snprintf(path, sizeof path, "\\\\?\\USB#VID_%04X&PID_%04u#%09u#{IF00}",
                  static_cast<unsigned>(ZEUSBB_TEST_VENDOR_ID), product, serial);
    device_ = server_->addDevice(path, [this](const std::string&) { return nextAnswer(); });
    setenv(zeusbb::simproto::kSocketEnv, server_->socketPath().c_str(), 1);
    setenv(zeusbb::simproto::kWaitEnv, waitMs, 1);
  }

  sim::UsbSimDevice& device() { return *device_; }

  // Replaces whatever answers are still queued.
  void setAnswers(std::deque<std::string> answers) {
    std::lock_guard lock(mutex_);
    answers_ = std::move(answers);
  }

 private:
  std::string nextAnswer() {
    std::lock_guard lock(mutex_);
    if (answers_.empty()) return std::string();
    std::string answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
  }

  std::unique_ptr<sim::UsbSimServer> server_;
  std::shared_ptr<sim::UsbSimDevice> device_;
  std::mutex mutex_;
  std::deque<std::string> answers_;
};

}  // namespace fuzzsupport
