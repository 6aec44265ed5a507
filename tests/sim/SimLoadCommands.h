#pragma once
// The simulated instruments' side of the load, clock, power-save and
// memory-clear commands: the run state of the logger on a base (":status?",
// ":stop"), its power save (":lcdoff", ":adjust_end", ":reset"), clearing a
// base's memory ("*rst") or the adapter's entries (":mem:clear"), and the
// channel comments of the adapter's wireless loggers (":COMMENT?").
//
// Construct it on an Instrument (after its Memory, whose entries the clear
// commands empty) to register its commands.
#include <array>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/sim/SimInstrument.h"
#include "tests/sim/SimMemory.h"

namespace sim {

class LoadCommands {
 public:
  LoadCommands(Instrument& instrument, Memory& memory);

  // The logger's answer to ":status?": "0" idle, "3" measuring, "5" waiting
  // for a scheduled start (any other text is answered as it stands).
  void setStatus(const std::string& status);
  std::string status() const;
  // The last ":lcdoff" argument (-1 before any).
  int powerSave() const;
  // The comments of a wireless logger's CH1 and CH2.
  void setAdapterComments(int serial, const std::array<std::string, 2>& comments);

 private:
  Memory& memory_;
  mutable std::mutex mutex_;
  std::string status_ = "0";
  int powerSave_ = -1;
  std::map<int, std::array<std::string, 2>> comments_;
};

}  // namespace sim
