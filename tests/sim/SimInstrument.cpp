/*
 * Plays an instrument that answers command lines. receive() logs a line, checks its framing, lets
 * dispatch() find the handler by the line's first word, and turns the answer or refusal into reply
 * bytes, which one fault may then alter. The constructor fills the command table to suit the
 * device kind; addCommand and addRawCommand extend it or replace entries. Clocks, logger, faults
 * and transcript share one mutex, and handlers run while receive() holds it.
 */
#include "tests/sim/SimInstrument.h"

#include "tests/sim/SimTime.h"

#include <algorithm>
#include <cctype>

namespace sim {
namespace {

const std::string kRefused = "CMD ERROR";

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::vector<std::string> splitArgs(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    // Empty arguments are kept, so the others hold their places: ",0" gives two, the first of them
    // empty, and a text without a comma gives one.
    out.push_back(
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

// A decimal number as the device reads it: digits only, no leading zero
// (except the number 0 itself), at most 9 digits.
std::optional<int> plainNumber(const std::string& s) {
  if (s.empty() || s.size() > 9) return std::nullopt;
  if (!std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
    return std::nullopt;
  if (s.size() > 1 && s[0] == '0') return std::nullopt;
  return std::stoi(s);
}

// Exactly two digits, a leading zero allowed (the adapter's year).
std::optional<int> twoDigits(const std::string& s) {
  if (s.size() != 2 || !std::isdigit(static_cast<unsigned char>(s[0])) ||
      !std::isdigit(static_cast<unsigned char>(s[1])))
    return std::nullopt;
  return (s[0] - '0') * 10 + (s[1] - '0');
}

bool validDate(const ClockSetting& c) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Tested first, because the month indexes kDays below.
  if (c.month < 1 || c.month > 12 || c.day < 1) return false;
  const bool leap = (c.year % 4 == 0 && c.year % 100 != 0) || c.year % 400 == 0;
  const int days = kDays[c.month - 1] + (c.month == 2 && leap ? 1 : 0);
  return c.day <= days && c.hour >= 0 && c.hour <= 23 && c.minute >= 0 && c.minute <= 59 &&
         c.second >= 0 && c.second <= 59;
}

std::string lineOf(const std::string& text) { return text + "\r\n"; }

std::string garble(const std::string& bytes) {
  std::string out = bytes;
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    // Flipping the lowest bit keeps text printable: "OK" becomes "NJ". 0x7E is left alone, since
    // it would turn into 0x7F, a control character.
    if (b >= 32 && b != 0x7E) c = static_cast<char>(b ^ 0x01);
  }
  return out;
}

}  // namespace

std::string defaultIdentity(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::Vesk:
      return "Veldo,Vesk,012345678,1.10";
    case DeviceKind::Vosa:
      return "Veldo,Vosa,022345678,2.03";
    case DeviceKind::Vuri:
      return "Veldo,Vuri,032345678,1.00";
    case DeviceKind::Wexa:
      return "Wexa,042345678,1.05";
  }
  return {};
}

Instrument::Instrument(DeviceKind kind) : kind_(kind), identity_(defaultIdentity(kind)) {
  addBuiltInCommands();
}

DeviceKind Instrument::kind() const { return kind_; }

void Instrument::placeLogger(const Logger& logger) {
  std::lock_guard lock(mutex_);
  logger_ = logger;
}

void Instrument::removeLogger() {
  std::lock_guard lock(mutex_);
  logger_.reset();
}

void Instrument::setAsleep(bool asleep) {
  std::lock_guard lock(mutex_);
  asleep_ = asleep;
}

bool Instrument::asleep() const {
  std::lock_guard lock(mutex_);
  return asleep_;
}

void Instrument::setIdentity(const std::string& idn) {
  std::lock_guard lock(mutex_);
  identity_ = idn;
}

void Instrument::addFault(const Fault& fault) {
  std::lock_guard lock(mutex_);
  // The stored copy carries the counters that receive() runs down, so the caller's Fault does not
  // change. Order matters: faults added earlier are tried first.
  faults_.push_back(fault);
}

void Instrument::clearFaults() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

void Instrument::addCommand(const std::string& word, bool takesArgs, Handler handler, bool padded) {
  std::lock_guard lock(mutex_);
  const std::string key = lower(word);
  for (Entry& e : table_) {
    // Words compare without regard to case and a match is overwritten in place, so a word has one
    // entry and the last registration wins.
    if (lower(e.word) == key) {
      e = Entry{word, takesArgs, std::move(handler), padded};
      return;
    }
  }
  table_.push_back(Entry{word, takesArgs, std::move(handler), padded});
}

void Instrument::addRawCommand(const std::string& word, Handler handler) {
  std::lock_guard lock(mutex_);
  const std::string key = lower(word);
  // The last value marks the entry as raw: dispatch() then passes the argument text on without its
  // blank checks, and the handler must make its own.
  Entry entry{word, true, std::move(handler), false, true};
  for (Entry& e : table_) {
    if (lower(e.word) == key) {
      e = std::move(entry);
      return;
    }
  }
  table_.push_back(std::move(entry));
}

std::vector<TranscriptEntry> Instrument::transcript() const {
  std::lock_guard lock(mutex_);
  return transcript_;
}

std::vector<std::string> Instrument::lines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const TranscriptEntry& e : transcript_) {
    std::string l = e.line;
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    out.push_back(l);
  }
  return out;
}

void Instrument::clearTranscript() {
  std::lock_guard lock(mutex_);
  transcript_.clear();
}

ClockSetting Instrument::baseClock() const {
  std::lock_guard lock(mutex_);
  return baseClock_;
}

ClockSetting Instrument::loggerClock() const {
  std::lock_guard lock(mutex_);
  return loggerClock_;
}

Reply Instrument::receive(const std::string& line) {
  std::lock_guard lock(mutex_);
  // Logged before any check, so the transcript also holds lines that are refused or lost.
  transcript_.push_back({line, sim::now()});

  // Framing: printable text, then CR LF and nothing else.
  std::optional<std::string> text;
  const bool framed = line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0;
  const std::string body = framed ? line.substr(0, line.size() - 2) : line;
  // Bytes from 0x80 up pass, so code-page text gets through. A CR or LF inside the body does not,
  // so one call takes one line.
  const bool printable = std::none_of(body.begin(), body.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 32 || b == 127;
  });
  // This happens to "*WAKEUP" too: sent twice to a sleeping device, it gets "CMD ERROR" and then
  // "OK".
  if (asleep_) {
    // The first bytes woke the device; the line itself was lost.
    asleep_ = false;
    text = kRefused;
  } else if (!framed || !printable) {
    text = kRefused;
  } else {
    // If rawReply_ is set during dispatch, the answer goes out without an added CR LF. It starts
    // false for the line, and a refusal resets it so that "CMD ERROR" keeps its line end.
    rawReply_ = false;
    text = dispatch(body);
    if (!text) {
      text = kRefused;
      rawReply_ = false;
    }
  }
  Reply reply{rawReply_ ? *text : lineOf(*text), 0};
  rawReply_ = false;

  const std::string word = lower(body.substr(0, body.find(' ')));
  // The command has already run by now, so a fault changes the reply but not the effect: a
  // ":start" that gets no answer may still have started the logger.
  for (Fault& f : faults_) {
    // A count of 0 is used up and a negative one never runs out. `skip` lets matching lines
    // through first: a lone fault with skip 1 and count 2 spares the first match and hits the
    // second and third.
    if (f.count == 0) continue;
    if (!f.match.empty() && lower(f.match) != word) continue;
    if (f.skip > 0) {
      --f.skip;
      continue;
    }
    if (f.count > 0) --f.count;
    switch (f.kind) {
      case Fault::Kind::Silent:
        reply.bytes.clear();
        break;
      case Fault::Kind::Error:
      case Fault::Kind::Answer:
        reply.bytes = lineOf(f.text);
        break;
      case Fault::Kind::Late:
        reply.delayMs = f.delayMs;
        break;
      case Fault::Kind::Cut:
        reply.bytes = reply.bytes.substr(0, std::min(f.cutAt, reply.bytes.size()));
        break;
      case Fault::Kind::Garble:
        // The line end is left out of the garbling, so the reader still sees where the line stops.
        reply.bytes = garble(reply.bytes.substr(0, reply.bytes.size() - 2)) + "\r\n";
        break;
      case Fault::Kind::Flip:
        if (f.cutAt < reply.bytes.size())
          reply.bytes[f.cutAt] =
              static_cast<char>(~static_cast<unsigned char>(reply.bytes[f.cutAt]));
        break;
    }
    // The first fault that applies ends the search, so a line meets at most one.
    break;
  }
  return reply;
}

std::optional<std::string> Instrument::dispatch(const std::string& body) {
  Command c;
  const size_t blank = body.find(' ');
  c.word = body.substr(0, blank);
  if (c.word.empty()) return std::nullopt;
  const std::string key = lower(c.word);
  const Entry* entry = nullptr;
  for (const Entry& e : table_) {
    if (lower(e.word) == key) entry = &e;
  }
  if (entry == nullptr) return std::nullopt;
  if (entry->raw) {
    // A raw word needs its blank, but nothing has to follow it: an empty argument text still
    // reaches the handler.
    if (blank == std::string::npos) return std::nullopt;
    c.hasArgs = true;
    c.argText = body.substr(blank + 1);
    c.args = splitArgs(c.argText);
    return entry->handler(*this, c);
  }
  if (blank != std::string::npos) {
    c.hasArgs = true;
    c.argText = body.substr(blank + 1);
    if (entry->padded) {
      // A padded command wants two blanks after its word; the second is removed here, so the
      // handler sees the arguments without it.
      if (c.argText.size() < 2 || c.argText.front() != ' ') return std::nullopt;
      c.argText.erase(0, 1);
    }
    if (c.argText.empty() || c.argText.front() == ' ' || c.argText.back() == ' ')
      return std::nullopt;
    c.args = splitArgs(c.argText);
    for (const std::string& a : c.args) {
      // Empty arguments pass, which the relay form ":time ,0,<serial>,..." relies on.
      if (!a.empty() && (a.front() == ' ' || a.back() == ' ')) return std::nullopt;
    }
  }
  if (entry->takesArgs != c.hasArgs) return std::nullopt;
  return entry->handler(*this, c);
}

std::optional<std::string> Instrument::setClock(const Command& c, bool logger) {
  const bool adapter = kind_ == DeviceKind::Wexa;
  std::vector<std::string> a = c.args;
  if (adapter && logger) {
    // The adapter's logger clock names the logger first: always 0 here.
    if (a.empty() || a.front() != "0") return std::nullopt;
    a.erase(a.begin());
  }
  if (a.size() != 6) return std::nullopt;
  ClockSetting s;
  std::optional<int> year;
  if (adapter) {
    year = twoDigits(a[0]);
    // On the adapter "24" becomes 2024; the other kinds take a year of four digits. Month to
    // second go through plainNumber, so "2" is read and "02" is refused.
    if (year) *year += 2000;
  } else {
    year = a[0].size() == 4 ? plainNumber(a[0]) : std::nullopt;
  }
  const auto month = plainNumber(a[1]);
  const auto day = plainNumber(a[2]);
  const auto hour = plainNumber(a[3]);
  const auto minute = plainNumber(a[4]);
  const auto second = plainNumber(a[5]);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  s = ClockSetting{true, *year, *month, *day, *hour, *minute, *second};
  // Checked before anything is stored, so a refused line leaves the old clock in place.
  if (!validDate(s)) return std::nullopt;
  if (logger) {
    // A base needs a logger on it before it takes a logger clock; the adapter takes one without.
    if (!adapter && !logger_) return std::nullopt;
    loggerClock_ = s;
  } else {
    baseClock_ = s;
  }
  return std::string("OK");
}

void Instrument::addBuiltInCommands() {
  addCommand("*WAKEUP", false, [](Instrument&, const Command&) { return std::string("OK"); });
  // The identity is read at each call, so a later setIdentity shows in the next answer.
  addCommand("*IDN?", false, [](Instrument& d, const Command&) { return d.identity_; });
  addCommand(":system:time", true,
             [](Instrument& d, const Command& c) { return d.setClock(c, false); });
  addCommand(":time", true, [](Instrument& d, const Command& c) { return d.setClock(c, true); });
  // An adapter's built-in commands end here; those below concern a logger placed on a base.
  if (kind_ == DeviceKind::Wexa) return;

  // A base with a logger on it.
  addCommand(":sensor?", false,
             [](Instrument& d, const Command&) { return std::string(d.hasLogger() ? "1" : "0"); });
  addCommand(":eeprom?", true, [](Instrument& d, const Command& c) -> std::optional<std::string> {
    // Only this address can be read, its letters in either case. The memoryType it answers is the
    // field whose value "-1" makes ConditionCommands refuse the clamp-type settings.
    if (!d.hasLogger() || c.args.size() != 1 || lower(c.args[0]) != "7f80") return std::nullopt;
    return d.logger().memoryType;
  });
  addCommand(":ch1_func?", false, [](Instrument& d, const Command&) -> std::optional<std::string> {
    if (!d.hasLogger()) return std::nullopt;
    return d.logger().ch1Func;
  });
  addCommand(":ch2_func?", false, [](Instrument& d, const Command&) -> std::optional<std::string> {
    if (!d.hasLogger()) return std::nullopt;
    return d.logger().ch2Func;
  });
  addCommand(":WAKEUP", false, [](Instrument& d, const Command&) -> std::optional<std::string> {
    // Unlike "*WAKEUP", which needs no logger, this word is refused when none is placed.
    if (!d.hasLogger()) return std::nullopt;
    return std::string("OK");
  });
}

}  // namespace sim
