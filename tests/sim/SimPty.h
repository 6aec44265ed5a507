#pragma once
// Carries a simulated instrument over a pseudo-terminal: the program opens
// the terminal's slave side as a serial port (TELVYRA_COMn names it), and a
// thread of the simulator reads the master side line by line, hands each
// line to the instrument and writes its reply back.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "tests/sim/SimInstrument.h"

namespace sim {

class PtyLink {
 public:
  explicit PtyLink(Instrument& instrument);
  ~PtyLink();
  PtyLink(const PtyLink&) = delete;
  PtyLink& operator=(const PtyLink&) = delete;

  // The slave device the program opens.
  std::string slavePath() const { return slavePath_; }
  // Sets TELVYRA_COMn (n = 1..6) to the slave device.
  void becomeCom(int n) const;

  // Sends bytes to the program as they stand, outside any exchange.
  void sendRaw(const std::string& bytes);
  // Bytes the program wrote that do not yet end in LF (a line in progress).
  std::string pendingBytes() const;

 private:
  void run();
  void writeAll(const std::string& bytes);

  Instrument& instrument_;
  int master_ = -1;
  int slaveKeep_ = -1;  // kept open so the master never sees a hang-up
  int wake_[2] = {-1, -1};
  std::string slavePath_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::string partial_;
  std::thread thread_;
};

}  // namespace sim
