/*
 * Takes a logger's condition settings and start commands as lines, checks them and keeps what was
 * accepted in one ConditionState. The constructor registers the handlers: the settings share one
 * wrapper for the logger check and the locking, while the start commands and ":MEM:SET" do their
 * own. An accepted start also sets the status of the LoadCommands given at construction. Handlers
 * write under mutex_, and state() hands out a copy.
 */
#include "tests/sim/SimConditionCommands.h"

#include <algorithm>
#include <cctype>

namespace sim {
namespace {

using Answer = std::optional<std::string>;

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool allDigits(const std::string& s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Digits without a leading zero (the number 0 itself allowed).
std::optional<int> plain(const std::string& s) {
  if (!allDigits(s) || s.size() > 9 || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  return std::stoi(s);
}

std::optional<int> signedIn(const std::string& text, int low, int high) {
  const std::optional<int> v = signedField(text);
  if (!v || *v < low || *v > high) return std::nullopt;
  return v;
}

// The number of code-page characters in the bytes of a comment (a
// double-byte character counts once), or nullopt when they do not end on a
// whole character: a lead byte without its second byte.
std::optional<size_t> codePageChars(const std::string& bytes) {
  size_t chars = 0;
  for (size_t i = 0; i < bytes.size(); ++i, ++chars) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    // 0x83 0x41 0x42 counts as 2: the lead byte takes 0x41 with it, and the loop adds one for the
    // pair.
    if (!lead) continue;
    if (i + 1 >= bytes.size()) return std::nullopt;
    const auto t = static_cast<unsigned char>(bytes[i + 1]);
    if (t < 0x40 || t == 0x7F || t > 0xFC) return std::nullopt;
    ++i;
  }
  return chars;
}

bool validDate(int y, int m, int d, int h, int min) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested before it indexes kDays. Hour and minute need no lower check, as plain()
  // never gives a negative number. 29 February passes for 2024 and 2000 but not for 1900.
  if (m < 1 || m > 12 || d < 1 || h > 23 || min > 59) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// A limit as the logger reads it: up to five digits, leading zeros kept.
bool limitDigits(const std::string& s) { return allDigits(s) && s.size() <= 5; }

}  // namespace

// The first character is the sign place: " 0" is zero and "-1" is -1, while "5", "-0" and a number
// after two blanks are refused.
std::optional<int> signedField(const std::string& text) {
  if (text.size() < 2) return std::nullopt;
  const std::string digits = text.substr(1);
  const std::optional<int> v = plain(digits);
  if (!v) return std::nullopt;
  if (text[0] == ' ') return v;
  if (text[0] == '-' && *v != 0) return -*v;
  return std::nullopt;
}

ConditionCommands::ConditionCommands(Instrument& instrument, LoadCommands& load) : load_(load) {
  // A Wexa gets none of these commands, so its state stays empty.
  if (instrument.kind() == DeviceKind::Wexa) return;

  // A setting of the logger: refused without a logger, or when `accept`
  // refuses its arguments; `keep` stores what was accepted.
  auto setting = [this, &instrument](const std::string& word, bool clampType, auto accept) {
    // Raw, because an ordinary command would refuse arguments that start with a blank. With two
    // blanks between ":sample" and "5", the first ends the word and the second is the sign place.
    instrument.addRawCommand(word,
                             [this, clampType, accept](Instrument& d, const Command& c) -> Answer {
                               if (!d.hasLogger()) return std::nullopt;
                               if (clampType && d.logger().memoryType == "-1") return std::nullopt;
                               std::lock_guard lock(mutex_);
                               // `accept` runs with mutex_ held and must write to the state only
                               // after its last check, or a refused line would leave something
                               // behind.
                               if (!accept(c, state_)) return std::nullopt;
                               return std::string("OK");
                             });
  };

  setting(":sample", false, [](const Command& c, ConditionState& s) {
    if (c.args.size() != 1) return false;
    const auto v = signedIn(c.args[0], 0, 127);
    if (!v) return false;
    s.sample = *v;
    return true;
  });
  setting(":stopmode", false, [](const Command& c, ConditionState& s) {
    if (c.args.size() != 1) return false;
    const auto v = signedIn(c.args[0], 0, 1);
    if (!v) return false;
    s.stopMode = *v;
    return true;
  });
  setting(":comment", false, [](const Command& c, ConditionState& s) {
    // The whole argument text is the comment, commas and leading blanks included. The limit counts
    // characters, so 20 double-byte ones, 40 bytes, still fit.
    const std::optional<size_t> chars = codePageChars(c.argText);
    if (!chars || *chars > 20) return false;
    s.comment = c.argText;
    return true;
  });
  setting(":CL:AVE", true, [](const Command& c, ConditionState& s) {
    if (c.args.size() != 1) return false;
    const auto v = signedIn(c.args[0], 0, 1);
    if (!v) return false;
    s.average = *v;
    return true;
  });
  setting(":cl:disprange", true, [](const Command& c, ConditionState& s) {
    if (c.args.size() != 2) return false;
    const auto a = signedIn(c.args[0], 0, 3);
    const auto b = signedIn(c.args[1], 0, 3);
    if (!a || !b) return false;
    s.dispRange = std::make_pair(*a, *b);
    return true;
  });
  for (int ch = 1; ch <= 2; ++ch) {
    // `ch` is captured by value, since the handlers run after the loop has ended.
    setting(":cl:ch" + std::to_string(ch) + "_hilo", true,
            [ch](const Command& c, ConditionState& s) {
              if (c.args.size() != 3 || !limitDigits(c.args[0]) || !limitDigits(c.args[1]))
                return false;
              const auto code = signedIn(c.args[2], -1, 3);
              if (!code || *code == 0) return false;
              // Kept as text, so the leading zeros of the limits survive.
              s.hilo[ch] = c.argText;
              return true;
            });
  }
  setting(":cl:channel", true, [](const Command& c, ConditionState& s) {
    if (c.args.size() != 1) return false;
    const auto v = signedIn(c.args[0], 1, 3);
    if (!v) return false;
    s.channel = *v;
    return true;
  });
  setting(":eeprom", false, [](const Command& c, ConditionState& s) {
    if (c.args.size() != 2) return false;
    const std::string address = lower(c.args[0]);
    const std::string& value = c.args[1];
    bool ok = false;
    // From the preheat value " -1" the first blank is dropped and "-1" is read as -1. " 1" fails,
    // because the "1" that is left has no sign place.
    if (address == "7dc0") {
      // The leak logger's speed ("0", "1") or the preheat time (a signed
      // field after a blank of its own).
      ok = value == "0" || value == "1" ||
           (value.size() > 1 && value[0] == ' ' && signedIn(value.substr(1), -1, 6));
    } else if (address == "7fb6") {
      ok = signedIn(value, 0, 1).has_value();
    }
    if (!ok) return false;
    s.eeprom[address] = value;
    return true;
  });

  instrument.addCommand(":start", false, [this](Instrument& d, const Command&) -> Answer {
    if (!d.hasLogger()) return std::nullopt;
    {
      // The inner scope releases mutex_ before the call into load_.
      std::lock_guard lock(mutex_);
      state_.started = true;
    }
    load_.setStatus("3");
    return std::string("OK");
  });
  instrument.addCommand(":starttime", true, [this](Instrument& d, const Command& c) -> Answer {
    // The seconds must be the exact text "00", which plain() would refuse, so only the first five
    // fields are converted. "2024,2,29,8,5,00" passes; "2024,02,29,8,5,00" does not.
    if (!d.hasLogger() || c.args.size() != 6 || c.args[0].size() != 4 || c.args[5] != "00")
      return std::nullopt;
    std::optional<int> f[5];
    for (int i = 0; i < 5; ++i) f[i] = plain(c.args[static_cast<size_t>(i)]);
    for (const auto& v : f)
      if (!v) return std::nullopt;
    if (!validDate(*f[0], *f[1], *f[2], *f[3], *f[4])) return std::nullopt;
    {
      std::lock_guard lock(mutex_);
      state_.startTime = c.argText;
    }
    load_.setStatus("5");
    return std::string("OK");
  });
  const DeviceKind kind = instrument.kind();
  instrument.addCommand(":MEM:SET", true, [this, kind](Instrument&, const Command& c) -> Answer {
    // Unlike the settings above, this one is accepted without a logger. The date starts at
    // argument 3 and is checked for every start type.
    if (c.args.size() != 9 || c.args[8] != "00" || c.args[3].size() != 4) return std::nullopt;
    std::optional<int> f[8];
    for (int i = 0; i < 8; ++i) f[i] = plain(c.args[static_cast<size_t>(i)]);
    for (const auto& v : f)
      if (!v) return std::nullopt;
    const int startType = *f[0];
    const int interval = *f[2];
    // plain() rules out negatives, so upper bounds are enough: start type 0 to 2, the second field
    // 0 or 1, interval 0 to 15.
    if (startType > 2 || *f[1] > 1 || interval > 15) return std::nullopt;
    if (!validDate(*f[3], *f[4], *f[5], *f[6], *f[7])) return std::nullopt;
    // Vesk needs a start and records at 2 s or slower, and no day steps.
    if (kind == DeviceKind::Vesk && (startType == 2 || interval >= 14)) return std::nullopt;
    std::lock_guard lock(mutex_);
    state_.memSet = c.argText;
    return std::string("OK");
  });
}

ConditionState ConditionCommands::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

}  // namespace sim
