#pragma once
// The simulated instruments' side of the measurement-condition send of the
// first logger family: the logger's setting commands (":sample",
// ":stopmode", ":comment", the clamp-type settings ":CL:AVE",
// ":cl:disprange", ":cl:ch1_hilo", ":cl:ch2_hilo", ":cl:channel", the
// setting words ":eeprom 7dc0" and ":EEPROM 7fb6"), its start commands
// (":start", ":starttime") and the base's own memory condition (":MEM:SET").
//
// Each command is checked as the logger reads it: a signed argument has a
// blank or a minus sign in front of its digits, other numbers have neither,
// values lie in their ranges, the comment holds at most 20 characters and
// ends on a whole one, and the clamp-type settings need a logger that has
// them. What it refuses it answers "CMD ERROR" and keeps nothing of.
//
// Construct it on an Instrument after its LoadCommands (whose ":status?" a
// start changes).
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "tests/sim/SimInstrument.h"
#include "tests/sim/SimLoadCommands.h"

namespace sim {

// What the logger (and the base's memory) were last told.
struct ConditionState {
  std::optional<int> sample;  // the last ":sample" code
  std::optional<int> stopMode;
  std::optional<std::string> comment;  // the bytes of the last comment
  std::optional<int> average;
  std::optional<std::pair<int, int>> dispRange;
  std::map<int, std::string> hilo;  // channel -> the argument text accepted
  std::optional<int> channel;
  std::map<std::string, std::string> eeprom;  // address (small letters) -> value text
  bool started = false;                       // ":start" accepted
  std::optional<std::string> startTime;       // the arguments of ":starttime"
  std::optional<std::string> memSet;          // the arguments of ":MEM:SET"
};

class ConditionCommands {
 public:
  ConditionCommands(Instrument& instrument, LoadCommands& load);

  ConditionState state() const;

 private:
  LoadCommands& load_;
  mutable std::mutex mutex_;
  ConditionState state_;
};

// The argument of a signed field as the logger reads it (" 5", "-1"), or
// nullopt.
std::optional<int> signedField(const std::string& text);

}  // namespace sim
