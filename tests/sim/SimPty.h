#pragma once
// Carries a simulated instrument over a pseudo-terminal: the program opens
// the terminal's slave side as a serial port (TELVYRA_COMn names it), and a
// thread of the simulator reads the master side line by line, hands each
// line to the instrument and writes its reply back.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/sim/SimInstrument.h"
#include "tests/sim/SimTime.h"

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
  // Sends what goes to the program at a line's pace from now on: `burst`
  // bytes at a time, as many bytes a second as `bytesPerSecond`, the way a
  // serial line delivers them. 0 bytes a second sends at once again.
  void setLineRate(int bytesPerSecond, int burst = 1);

  // Bytes the program wrote that do not yet end in LF (a line in progress).
  std::string pendingBytes() const;

  // Sends `byte` over and over, faster than the program reads it, until
  // stopFlood or until `limit` has passed. A terminal refills its input from
  // what the master side wrote only now and then, so the input would run dry
  // at times; where the system allows it the byte is also put straight into
  // the input queue (TIOCSTI), which keeps the input from ever running dry.
  void startFlood(char byte, std::chrono::milliseconds limit);
  void stopFlood();
  // Whether a flood runs: started, not stopped and not past its limit.
  bool flooding() const;

 private:
  void run();
  void writeAll(const std::string& bytes);
  // Nothing of this line is on its way to the program: no line of the
  // program waits to be read, no reply is being made or sent, and what was
  // sent a moment ago has had time to reach the program's side.
  bool quiet() const;

  Instrument& instrument_;
  int master_ = -1;
  int slaveKeep_ = -1;  // kept open so the master never sees a hang-up
  int wake_[2] = {-1, -1};
  std::string slavePath_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::string partial_;
  std::thread thread_;
  std::atomic<bool> floodStop_{false};
  std::chrono::steady_clock::time_point floodUntil_{};
  std::vector<std::thread> flooders_;
  std::atomic<bool> busy_{false};
  std::atomic<int64_t> waitingUntil_{-1};  // a late reply waits until then
  std::atomic<int64_t> lastSentMs_{0};     // real time of the last write
  std::atomic<int> lineRate_{0};           // bytes a second, 0 = at once
  std::atomic<int> burst_{1};
  std::atomic<int> pacedWrites_{0};  // writes between their paced bursts
  QuietCheck quietCheck_{[this] { return quiet(); }};
};

}  // namespace sim
