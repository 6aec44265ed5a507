#pragma once
// The adapter's side of the second family's commands: the relay of command
// lines to its wireless loggers (model, state, start, stop, channel comments,
// scaling, condition and clock, each naming its logger by "0," and the nine
// digits of its serial), its registration list (":reg?", ":reg:clear",
// ":reg:model", ":reg:set") and its working mode on a wireless channel
// (":system:func?", ":system:func").
//
// The adapter talks by radio only to the loggers registered on it; a logger
// that is not registered, or out of reach, makes it answer "ERR". An adapter
// with old firmware (below 1.1) refuses the models other than Mazo and Mebu
// and half-width katakana in display comments, as a real one cannot show
// them. What the adapter received is in the Instrument's transcript.
//
// Construct it on an Instrument of kind Wexa to register its commands; it
// sets the identity to the adapter's five fields (field 3 the firmware,
// field 4 the serial).
#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/sim/SimInstrument.h"

namespace sim {

// A wireless logger of the second family.
struct WirelessLogger {
  int serial = 0;
  int model = 20;            // model code 20..24: field 0 of the ":idn?" answer
  std::string status = "0";  // field 1 of ":status?": "0" idle, "1" recording, "2" waiting
  bool answers = true;       // false: out of reach
  std::array<std::string, 2> comments;  // the last ":comment" text of CH1, CH2 (code-page bytes)
  std::string scale;                    // the eight values of the last ":scale"
  std::string condition;                // the 31 parameters of the last ":set"
  ClockSetting clock;                   // set by ":time"
};

// One registration of the adapter.
struct Registration {
  std::string model;  // "Mazo" .. "Muvi"
  int serial = 0;
  std::string comment;    // display comment (code-page bytes)
  std::string condition;  // the 31 parameters of ":reg:set"; empty before it
};

class AdapterCommands {
 public:
  explicit AdapterCommands(Instrument& adapter);

  // Field 3 of "*idn?" ("V1.10" and up is new firmware) and field 4.
  void setFirmware(const std::string& text);
  void setSerial(int serial);

  void addLogger(const WirelessLogger& logger);
  std::optional<WirelessLogger> logger(int serial) const;

  void setRegistrations(std::vector<Registration> list);
  std::vector<Registration> registrations() const;
  // Registers each logger (its model's name, no comment, no condition).
  void registerLoggers(const std::vector<int>& serials);

  // The working mode (answered in field 0 of ":system:func?") and channel.
  void setMode(int mode);
  int mode() const;
  int channel() const;

 private:
  void updateIdentity();
  bool oldFirmware() const;
  WirelessLogger* reachable(const Command& c, size_t minArgs);

  Instrument& adapter_;
  mutable std::mutex mutex_;
  std::string firmware_ = "V1.10";
  int serial_ = 42345678;
  std::vector<WirelessLogger> loggers_;
  std::vector<Registration> registrations_;
  int mode_ = 2;
  int channel_ = 20;
};

// The name a registration line gives the model code (Mazo for an unknown one).
std::string modelName(int model);

}  // namespace sim
