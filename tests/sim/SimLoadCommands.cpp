/*
 * Registers command handlers in an instrument's table and keeps the small state they share. The
 * adapter kind gets entry clearing and comment lookup, while the other kinds get run state, power
 * save and reset. Handlers return an empty optional to refuse a line. They hold a pointer to this
 * object, so it must live as long as the instrument can still receive lines.
 */
#include "tests/sim/SimLoadCommands.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace sim {
namespace {

using Answer = std::optional<std::string>;

// A plain decimal number (no sign, no leading zero), as the device reads it.
std::optional<int> plain(const std::string& s) {
  // Nine digits at most keep std::stoi within int; "0" passes, "07" and empty text do not.
  if (s.empty() || s.size() > 9 || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  if (!std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
    return std::nullopt;
  return std::stoi(s);
}

// Leading zeros are allowed here, unlike in plain().
bool nineDigits(const std::string& s) {
  return s.size() == 9 &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

LoadCommands::LoadCommands(Instrument& instrument, Memory& memory) : memory_(memory) {
  if (instrument.kind() == DeviceKind::Wexa) {
    instrument.addCommand(":mem:clear", true, [this](Instrument&, const Command& c) -> Answer {
      if (c.args.size() != 1) return std::nullopt;
      const std::optional<int> k = plain(c.args[0]);
      if (!k || *k >= static_cast<int>(memory_.adapterEntries.size())) return std::nullopt;
      // Later entries move down one place, so after clearing 0 of three the former entry 1 answers
      // as 0.
      memory_.adapterEntries.erase(memory_.adapterEntries.begin() + *k);
      return std::string("OK");
    });
    instrument.addCommand(":COMMENT?", true, [this](Instrument&, const Command& c) -> Answer {
      if (c.args.size() != 3 || c.args[0] != "0" || !nineDigits(c.args[1])) return std::nullopt;
      if (c.args[2] != "0" && c.args[2] != "1") return std::nullopt;
      std::lock_guard lock(mutex_);
      // The key is numeric: "012345678" finds the comments stored for 12345678.
      const auto it = comments_.find(std::stoi(c.args[1]));
      if (it == comments_.end()) return std::nullopt;
      return it->second[c.args[2] == "0" ? 0 : 1];
    });
    return;
  }
  instrument.addCommand(":status?", false, [this](Instrument& d, const Command&) -> Answer {
    if (!d.hasLogger()) return std::nullopt;
    std::lock_guard lock(mutex_);
    return status_;
  });
  instrument.addCommand(":stop", false, [this](Instrument& d, const Command&) -> Answer {
    if (!d.hasLogger()) return std::nullopt;
    std::lock_guard lock(mutex_);
    // Succeeds from any state, even when already idle.
    status_ = "0";
    return std::string("OK");
  });
  instrument.addCommand(":lcdoff", true, [this](Instrument& d, const Command& c) -> Answer {
    if (!d.hasLogger() || c.args.size() != 1 || (c.args[0] != "0" && c.args[0] != "1"))
      return std::nullopt;
    std::lock_guard lock(mutex_);
    powerSave_ = c.args[0] == "1" ? 1 : 0;
    return std::string("OK");
  });
  auto loggerOk = [](Instrument& d, const Command&) -> Answer {
    if (!d.hasLogger()) return std::nullopt;
    return std::string("OK");
  };
  instrument.addCommand(":adjust_end", false, loggerOk);
  instrument.addCommand(":reset", false, loggerOk);
  instrument.addCommand("*rst", false, [this](Instrument&, const Command&) -> Answer {
    // Only the kind is zeroed, which is enough for Memory to refuse queries on the entry; its
    // other fields keep their old contents.
    for (BaseEntry& e : memory_.entries) e.kind = 0;
    return std::string("OK");
  });
}

void LoadCommands::setStatus(const std::string& status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

std::string LoadCommands::status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

int LoadCommands::powerSave() const {
  std::lock_guard lock(mutex_);
  return powerSave_;
}

// A second call for the same serial replaces both comments.
void LoadCommands::setAdapterComments(int serial, const std::array<std::string, 2>& comments) {
  std::lock_guard lock(mutex_);
  comments_[serial] = comments;
}

}  // namespace sim
