/*
 * Plays a radio adapter for tests: the constructor puts command handlers on an Instrument, and
 * these check their arguments, then read or change the registrations, the loggers, or the working
 * mode and channel. A handler returns nullopt to refuse a line, which the Instrument answers with
 * "CMD ERROR", and the text "ERR" when reachable() finds no logger to relay to. Tests set and read
 * the same state through the other methods, so mutex_ guards it. Handlers take mutex_ while the
 * Instrument's own lock is already held, and code outside them must not nest the two the other way
 * round.
 */
#include "tests/sim/SimAdapterCommands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace sim {
namespace {

using Answer = std::optional<std::string>;

bool allDigits(const std::string& s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A decimal number as the adapter reads it: an optional minus sign, digits,
// no leading zero, no "-0", at most 9 digits.
bool signedNumber(const std::string& s) {
  const std::string digits = !s.empty() && s[0] == '-' ? s.substr(1) : s;
  // A lone "-" leaves no digits and is refused here, like the empty text, so s[0] below exists.
  if (!allDigits(digits) || digits.size() > 9) return false;
  if (digits.size() > 1 && digits[0] == '0') return false;
  return !(s[0] == '-' && digits == "0");
}

std::optional<int> plainNumber(const std::string& s) {
  if (s.empty() || s[0] == '-' || !signedNumber(s)) return std::nullopt;
  return std::stoi(s);
}

// Unlike signedNumber, this allows leading zeros: "042345678" passes, and std::stoi then reads it
// as 42345678. nine() is the way back.
bool nineDigits(const std::string& s) { return s.size() == 9 && allDigits(s); }

std::string nine(int serial) {
  char text[16];
  std::snprintf(text, sizeof text, "%09d", serial);
  return text;
}

// A single-byte katakana in code-page text (a double-byte character's
// second byte is not one).
bool hasSingleByteKana(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    // In 0x83 0xB1 the second byte must be skipped or it would count as kana; 0xB1 on its own does
    // count.
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
      ++i;  // lead byte: the next byte belongs to it
    } else if (b >= 0xA1 && b <= 0xDF) {
      return true;
    }
  }
  return false;
}

// The 31 condition parameters: numbers, the two-digit year in place 4, the
// display comment last. The text after the first `skip` arguments.
bool validCondition(const std::vector<std::string>& args, size_t skip) {
  // `skip` is 0 for ":reg:set" and 2 for ":set", where "0" and the serial come first. The count is
  // exact, so a comma inside the display comment leads to a refusal.
  if (args.size() != skip + 31) return false;
  for (size_t i = 0; i < 30; ++i) {
    const std::string& a = args[skip + i];
    // Place 4 has its own test because signedNumber would refuse a year such as "05" for its
    // leading zero.
    if (i == 3 ? !(a.size() == 2 && allDigits(a)) : !signedNumber(a)) return false;
  }
  return true;
}

std::string joinFrom(const std::vector<std::string>& args, size_t from) {
  std::string out;
  for (size_t i = from; i < args.size(); ++i) {
    if (i > from) out += ',';
    out += args[i];
  }
  return out;
}

}  // namespace

std::string modelName(int model) {
  switch (model) {
    case 21:
      return "Mebu";
    case 22:
      return "Mipo";
    case 23:
      return "Motu";
    case 24:
      return "Muvi";
    default:
      return "Mazo";
  }
}

// The handlers keep `this`, so the object must live as long as the Instrument can receive lines.
// Its built-in ":time" is replaced below.
AdapterCommands::AdapterCommands(Instrument& adapter) : adapter_(adapter) {
  updateIdentity();

  // Registration list and working mode.
  adapter.addCommand(":reg?", false, [this](Instrument&, const Command&) -> Answer {
    std::lock_guard lock(mutex_);
    return std::to_string(registrations_.size());
  });
  adapter.addCommand(":reg:clear", true, [this](Instrument&, const Command& c) -> Answer {
    std::lock_guard lock(mutex_);
    const std::optional<int> n = c.args.size() == 1 ? plainNumber(c.args[0]) : std::nullopt;
    // Places count from 0. Erasing moves later entries down: of three, clearing 0 makes the old 1
    // the new 0. An empty list refuses every number.
    if (!n || *n >= static_cast<int>(registrations_.size())) return std::nullopt;
    registrations_.erase(registrations_.begin() + *n);
    return std::string("OK");
  });
  adapter.addCommand(":reg:model", true, [this](Instrument&, const Command& c) -> Answer {
    std::lock_guard lock(mutex_);
    if (c.args.size() != 3 || !nineDigits(c.args[1]) || registrations_.size() >= 32)
      return std::nullopt;
    const std::string& model = c.args[0];
    const bool known =
        model == "Mazo" || model == "Mebu" || model == "Mipo" || model == "Motu" || model == "Muvi";
    if (!known) return std::nullopt;
    if (oldFirmware() && ((model != "Mazo" && model != "Mebu") || hasSingleByteKana(c.args[2])))
      return std::nullopt;
    registrations_.push_back({model, std::stoi(c.args[1]), c.args[2], {}});
    return std::string("OK");
  });
  adapter.addCommand(":reg:set", true, [this](Instrument&, const Command& c) -> Answer {
    std::lock_guard lock(mutex_);
    // The condition lands on the last entry, so it must follow the ":reg:model" it belongs to
    // before another is added.
    if (registrations_.empty() || !validCondition(c.args, 0)) return std::nullopt;
    if (oldFirmware() && hasSingleByteKana(c.args.back())) return std::nullopt;
    registrations_.back().condition = c.argText;
    return std::string("OK");
  });
  adapter.addCommand(":system:func?", false, [this](Instrument&, const Command&) -> Answer {
    std::lock_guard lock(mutex_);
    return std::to_string(mode_) + ",20," + std::to_string(channel_);
  });
  adapter.addCommand(":system:func", true, [this](Instrument&, const Command& c) -> Answer {
    std::lock_guard lock(mutex_);
    if (c.args.size() != 3 || c.args[0] != "2" || c.args[1] != "20") return std::nullopt;
    const std::optional<int> ch = plainNumber(c.args[2]);
    if (!ch || *ch < 1 || *ch > 40) return std::nullopt;
    mode_ = 2;
    channel_ = *ch;
    return std::string("OK");
  });

  // The relay to the loggers.
  adapter.addCommand(":idn?", true, [this](Instrument&, const Command& c) -> Answer {
    std::lock_guard lock(mutex_);
    // A wrong number of arguments is a refusal, while a bad address or an unreachable logger gives
    // "ERR". The relay commands down to ":set" check in this order too.
    if (c.args.size() != 2) return std::nullopt;
    WirelessLogger* l = reachable(c, 2);
    if (l == nullptr) return std::string("ERR");
    return std::to_string(l->model) + "," + nine(l->serial);
  });
  adapter.addCommand(":status?", true, [this](Instrument&, const Command& c) -> Answer {
    std::lock_guard lock(mutex_);
    if (c.args.size() != 2) return std::nullopt;
    WirelessLogger* l = reachable(c, 2);
    if (l == nullptr) return std::string("ERR");
    return nine(l->serial) + "," + l->status;
  });
  adapter.addCommand(":start", true, [this](Instrument&, const Command& c) -> Answer {
    std::lock_guard lock(mutex_);
    if (c.args.size() != 2) return std::nullopt;
    WirelessLogger* l = reachable(c, 2);
    if (l == nullptr) return std::string("ERR");
    l->status = "1";
    return std::string("OK");
  });
  adapter.addCommand(":stop", true, [this](Instrument&, const Command& c) -> Answer {
    std::lock_guard lock(mutex_);
    if (c.args.size() != 2) return std::nullopt;
    WirelessLogger* l = reachable(c, 2);
    if (l == nullptr) return std::string("ERR");
    l->status = "0";
    return std::string("OK");
  });
  adapter.addCommand(":comment", true, [this](Instrument&, const Command& c) -> Answer {
    std::lock_guard lock(mutex_);
    if (c.args.size() < 4 || (c.args[2] != "0" && c.args[2] != "1")) return std::nullopt;
    WirelessLogger* l = reachable(c, 4);
    if (l == nullptr) return std::string("ERR");
    // The text is everything after the channel.
    size_t at = 0;
    // The text may hold commas, so it is cut from argText after the third one. In
    // "0,042345678,1,a,b" `at` goes 2, 12, 14 and leaves "a,b" for comments[1]. At least four
    // arguments mean three commas, so find always succeeds.
    for (int k = 0; k < 3; ++k) at = c.argText.find(',', at) + 1;
    l->comments[c.args[2] == "0" ? 0 : 1] = c.argText.substr(at);
    return std::string("OK");
  });
  adapter.addCommand(":scale", true, [this](Instrument&, const Command& c) -> Answer {
    std::lock_guard lock(mutex_);
    if (c.args.size() != 10 || !std::all_of(c.args.begin() + 2, c.args.end(),
                                            [](const std::string& a) { return signedNumber(a); }))
      return std::nullopt;
    WirelessLogger* l = reachable(c, 10);
    if (l == nullptr) return std::string("ERR");
    l->scale = joinFrom(c.args, 2);
    return std::string("OK");
  });
  adapter.addCommand(":set", true, [this](Instrument&, const Command& c) -> Answer {
    std::lock_guard lock(mutex_);
    if (!validCondition(c.args, 2)) return std::nullopt;
    if (oldFirmware() && hasSingleByteKana(c.args.back())) return std::nullopt;
    WirelessLogger* l = reachable(c, 33);
    if (l == nullptr) return std::string("ERR");
    l->condition = joinFrom(c.args, 2);
    // The start method in place 3: stopped, recording, or waiting.
    l->status = c.args[4];
    return std::string("OK");
  });
  // A logger's clock through the adapter: ":time ,0,<serial>," and the six
  // clock fields; the adapter's own logger-clock form stays as it was.
  adapter.addCommand(":time", true, [this](Instrument& d, const Command& c) -> Answer {
    // Nine arguments with an empty first one are the relay form; others go to setClock unchanged
    // and touch nothing guarded by mutex_.
    if (c.args.size() != 9 || !c.args[0].empty()) return d.setClock(c, true);
    std::lock_guard lock(mutex_);
    Command shifted = c;
    shifted.args.erase(shifted.args.begin());
    WirelessLogger* l = reachable(shifted, 8);
    if (l == nullptr) return std::string("ERR");
    Command clock = shifted;
    // The nine arguments became eight for reachable(); without the serial they are the seven
    // setClock expects. It stores the time as the Instrument's logger clock, which is copied to
    // this logger only when accepted.
    clock.args.erase(clock.args.begin() + 1);  // "0" and the six fields
    const Answer answer = d.setClock(clock, true);
    if (answer) l->clock = d.loggerClock();
    return answer;
  });
}

// The caller must hold mutex_ for as long as it uses the pointer, which points into loggers_ and
// would dangle if addLogger made the vector grow. Null covers a bad address, an unregistered
// serial, one never added and a logger that does not answer.
WirelessLogger* AdapterCommands::reachable(const Command& c, size_t minArgs) {
  if (c.args.size() < minArgs || c.args[0] != "0" || !nineDigits(c.args[1])) return nullptr;
  const int serial = std::stoi(c.args[1]);
  const bool registered =
      std::any_of(registrations_.begin(), registrations_.end(),
                  [serial](const Registration& r) { return r.serial == serial; });
  if (!registered) return nullptr;
  for (WirelessLogger& l : loggers_) {
    if (l.serial == serial) return l.answers ? &l : nullptr;
  }
  return nullptr;
}

void AdapterCommands::updateIdentity() {
  std::string identity;
  {
    // The lock ends before setIdentity takes the Instrument's lock. A running handler holds the
    // two in the opposite order, so nesting them here could deadlock.
    std::lock_guard lock(mutex_);
    identity = "Wexa,Veldo,WL," + firmware_ + "," + nine(serial_);
  }
  adapter_.setIdentity(identity);
}

// Reads one digit before the point and one after: "V1.10" gives 100 + 10 = 110, which is new, and
// "V1.05" gives 100, which is old. A missing character or a non-digit counts as 0. The caller
// holds mutex_.
bool AdapterCommands::oldFirmware() const {
  auto digit = [this](size_t i) {
    return i < firmware_.size() && std::isdigit(static_cast<unsigned char>(firmware_[i]))
               ? firmware_[i] - '0'
               : 0;
  };
  return digit(1) * 100 + digit(3) * 10 < 110;
}

void AdapterCommands::setFirmware(const std::string& text) {
  {
    std::lock_guard lock(mutex_);
    firmware_ = text;
  }
  // Called after the lock's scope, since updateIdentity locks mutex_ itself and a std::mutex is
  // not recursive.
  updateIdentity();
}

void AdapterCommands::setSerial(int serial) {
  {
    std::lock_guard lock(mutex_);
    serial_ = serial;
  }
  updateIdentity();
}

void AdapterCommands::addLogger(const WirelessLogger& logger) {
  std::lock_guard lock(mutex_);
  loggers_.push_back(logger);
}

std::optional<WirelessLogger> AdapterCommands::logger(int serial) const {
  std::lock_guard lock(mutex_);
  for (const WirelessLogger& l : loggers_) {
    if (l.serial == serial) return l;
  }
  return std::nullopt;
}

void AdapterCommands::setRegistrations(std::vector<Registration> list) {
  std::lock_guard lock(mutex_);
  registrations_ = std::move(list);
}

std::vector<Registration> AdapterCommands::registrations() const {
  std::lock_guard lock(mutex_);
  return registrations_;
}

void AdapterCommands::registerLoggers(const std::vector<int>& serials) {
  std::lock_guard lock(mutex_);
  for (int s : serials) {
    // A serial without a logger keeps model 20 and is registered as "Mazo". Entries are appended,
    // so a serial given twice appears twice.
    int model = 20;
    for (const WirelessLogger& l : loggers_) {
      if (l.serial == s) model = l.model;
    }
    registrations_.push_back({modelName(model), s, {}, {}});
  }
}

void AdapterCommands::setMode(int mode) {
  std::lock_guard lock(mutex_);
  mode_ = mode;
}

int AdapterCommands::mode() const {
  std::lock_guard lock(mutex_);
  return mode_;
}

int AdapterCommands::channel() const {
  std::lock_guard lock(mutex_);
  return channel_;
}

}  // namespace sim
