/*
 * Builds the binary streams and text headers of simulated recordings, and registers the commands
 * that serve them. The instrument's kind decides at construction between the base's command set
 * and the adapter's. Handlers read the public records when a command arrives, so a test may change
 * them after construction. Each handler takes the mutex before it touches the records or the
 * request counters. Handlers capture this object's address, so it must stay in place while the
 * instrument is in use.
 */
#include "tests/sim/SimMemory.h"

#include <algorithm>
#include <cctype>

namespace sim {
namespace {

// An empty list gives an empty string, and no comma follows the last field.
std::string join(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += fields[i];
  }
  return out;
}

// A decimal number without sign or leading zero, as the devices read one.
std::optional<int> number(const std::string& s) {
  // The length check comes before std::stoi, which would throw on a number too large for int.
  if (s.empty() || s.size() > 9) return std::nullopt;
  if (!std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
    return std::nullopt;
  if (s.size() > 1 && s[0] == '0') return std::nullopt;
  return std::stoi(s);
}

// Puts the decimal digits into the two half bytes: 30 becomes 3 * 16 + 0 = 0x30. Valid for 0 to 99
// only.
uint8_t bcd(int v) { return static_cast<uint8_t>((v / 10) * 16 + v % 10); }

}  // namespace

// Data words equal to the marker are not escaped, so a reader that stops at the first marker would
// end early on them.
std::vector<uint16_t> oneTimeStream(const std::vector<uint16_t>& data) {
  std::vector<uint16_t> out = data;
  out.push_back(kEndMarker);
  return out;
}

// Rotates time order into memory order. With data 1 2 3 4 5 6, one channel, wordLimit 6 and newest
// 2, the result is 5 6 marker 1 2 3 4. The oldest word therefore follows the marker, and the
// newest stands just before it. wordLimit must not be negative.
std::vector<uint16_t> ringStream(const std::vector<uint16_t>& data, int channels, int wordLimit,
                                 int newest) {
  const auto limit = static_cast<size_t>(wordLimit);
  std::vector<uint16_t> full = data;
  // Short data is filled with zeros at its end, the newest side; long data loses its last words.
  full.resize(limit, 0);
  const auto n = static_cast<size_t>(std::clamp(newest, 0, wordLimit));
  std::vector<uint16_t> out(full.end() - static_cast<std::ptrdiff_t>(n), full.end());
  out.push_back(kEndMarker);
  // Marker and filler together take one CH1/CH2 pair, so the words behind them stay aligned to
  // channels.
  if (channels == 2) out.push_back(0x1357);  // no data: the ring's filler
  out.insert(out.end(), full.begin(), full.end() - static_cast<std::ptrdiff_t>(n));
  return out;
}

// 0x1234 goes out as 0x34, 0x12.
std::string lowFirstBytes(const std::vector<uint16_t>& words) {
  std::string out;
  out.reserve(words.size() * 2);
  for (uint16_t w : words) {
    out.push_back(static_cast<char>(w & 0xFF));
    out.push_back(static_cast<char>(w >> 8));
  }
  return out;
}

std::string highFirstBytes(const std::vector<uint16_t>& words) {
  std::string out;
  out.reserve(words.size() * 2);
  for (uint16_t w : words) {
    out.push_back(static_cast<char>(w >> 8));
    out.push_back(static_cast<char>(w & 0xFF));
  }
  return out;
}

// The mask at each step keeps the sum in 0 to 255 for any length. The single word 0x8888 gives
// 0x88 + 0x88 = 0x110, so 0x10.
int byteSum(const std::vector<uint16_t>& words) {
  int sum = 0;
  for (uint16_t w : words) sum = (sum + (w & 0xFF) + (w >> 8)) & 0xFF;
  return sum;
}

int wordSum(const std::vector<uint16_t>& words) {
  int sum = 0;
  for (uint16_t w : words) sum = (sum + w) & 0xFFFF;
  return sum;
}

// Fields not set below stay "0"; the count is not checked against any data.
std::vector<std::string> wirelessHeader(int count) {
  std::vector<std::string> h(47, "0");
  h[0] = std::to_string(count);
  h[9] = "3";  // 10 s
  h[10] = "0";
  h[11] = "1";
  h[12] = "1";
  h[23] = "2";
  h[24] = "1";
  return h;
}

std::vector<std::string> adapterEntryHeader(const std::string& serial,
                                            const std::array<int, 6>& date, int interval, int unit,
                                            int decimals) {
  std::vector<std::string> h(24, "0");
  h[1] = serial;
  // The date takes fields 5 to 10, written without padding, so March is "3" and not "03".
  for (size_t i = 0; i < 6; ++i) h[5 + i] = std::to_string(date[i]);
  h[11] = std::to_string(interval);
  h[12] = std::to_string(unit);
  h[13] = std::to_string(decimals);
  h[15] = "1000";
  h[16] = "3";
  h[18] = "3";
  h[21] = "1";
  h[23] = "1";
  return h;
}

Memory::Memory(Instrument& instrument) : instrument_(instrument) {
  if (instrument.kind() == DeviceKind::Wexa)
    addAdapterCommands();
  else
    addBaseCommands();
}

int Memory::dataRequests() const {
  std::lock_guard lock(mutex_);
  return dataRequests_;
}

// Turns the single argument into an entry, or null when it is malformed, out of range or names an
// entry of kind 0. The pointer refers into entries, so callers hold the mutex for as long as they
// use it.
const BaseEntry* Memory::entry(const Command& c) const {
  if (c.args.size() != 1) return nullptr;
  const std::optional<int> n = number(c.args[0]);
  if (!n || *n < 0 || *n >= static_cast<int>(entries.size())) return nullptr;
  const BaseEntry& e = entries[static_cast<size_t>(*n)];
  return e.kind == 0 ? nullptr : &e;
}

void Memory::addBaseCommands() {
  using Answer = std::optional<std::string>;
  // The logger on the base.
  auto loggerField = [this](std::string LoggerRecording::*field) {
    // The member pointer is captured, not the value, so each query answers with the field's
    // current text.
    return [this, field](Instrument& d, const Command&) -> Answer {
      if (!d.hasLogger()) return std::nullopt;
      std::lock_guard lock(mutex_);
      return logger.*field;
    };
  };
  instrument_.addCommand(":ch_count?", false, loggerField(&LoggerRecording::chCount));
  instrument_.addCommand(":ch1_point?", false, loggerField(&LoggerRecording::ch1Point));
  instrument_.addCommand(":ch2_point?", false, loggerField(&LoggerRecording::ch2Point));
  instrument_.addCommand(":ch1_unit?", false, loggerField(&LoggerRecording::ch1Unit));
  instrument_.addCommand(":ch2_unit?", false, loggerField(&LoggerRecording::ch2Unit));
  instrument_.addCommand(":serial?", false, loggerField(&LoggerRecording::serial));
  instrument_.addCommand(":comment?", false, loggerField(&LoggerRecording::comment));
  instrument_.addCommand(":cl:channel?", false, loggerField(&LoggerRecording::clChannel));
  instrument_.addCommand(":cl:ave?", false, loggerField(&LoggerRecording::clAve));
  instrument_.addCommand(":cl:disprange?", false, loggerField(&LoggerRecording::clDispRange));
  instrument_.addCommand(":cl:ch1_hilo?", false, loggerField(&LoggerRecording::clCh1Hilo));
  instrument_.addCommand(":cl:ch2_hilo?", false, loggerField(&LoggerRecording::clCh2Hilo));
  instrument_.addCommand(":cl:sum:ok?", false, loggerField(&LoggerRecording::sumOk));
  instrument_.addCommand(":header?", false, [this](Instrument& d, const Command&) -> Answer {
    if (!d.hasLogger()) return std::nullopt;
    std::lock_guard lock(mutex_);
    return join(logger.header);
  });
  instrument_.addCommand(":cl:sum?", false, [this](Instrument& d, const Command&) -> Answer {
    if (!d.hasLogger()) return std::nullopt;
    std::lock_guard lock(mutex_);
    // A preset sum replaces the computed one and is sent as it stands, which lets a test report a
    // mismatch.
    if (logger.reportedSum) return std::to_string(*logger.reportedSum);
    const int sum = byteSum(logger.stream);
    // Converts to a signed byte: 127 stays 127, 128 becomes -128 and 200 becomes -56. The sum
    // covers stream even once laterStream is being served.
    return std::to_string(sum > 127 ? sum - 256 : sum);
  });
  instrument_.addCommand(":data?", false, [this](Instrument& d, const Command&) -> Answer {
    if (!d.hasLogger()) return std::nullopt;
    std::lock_guard lock(mutex_);
    ++dataRequests_;
    // Counts only this command, while dataRequests_ also counts memory downloads, so reading a
    // memory entry first does not bring on laterStream.
    ++loggerRequests_;
    d.replyRaw();
    // The counter has already been raised, so the first request sees 1 and gets stream; from the
    // second on, laterStream is sent if there is one.
    if (loggerRequests_ > 1 && !logger.laterStream.empty())
      return lowFirstBytes(logger.laterStream);
    return lowFirstBytes(logger.stream);
  });

  // The base's own memory.
  instrument_.addCommand(":mem?", false, [this](Instrument&, const Command&) -> Answer {
    std::lock_guard lock(mutex_);
    std::vector<std::string> kinds;
    // Empty entries are listed as 0, so the reply has a number for every entry and the position
    // gives the entry number.
    for (const BaseEntry& e : entries) kinds.push_back(std::to_string(e.kind));
    return join(kinds);
  });
  auto entryField = [this](auto read) {
    // Wraps a reader of one field with the shared steps: lock, look up the entry, refuse if there
    // is none. The reader itself then never sees a null entry.
    return [this, read](Instrument&, const Command& c) -> Answer {
      std::lock_guard lock(mutex_);
      const BaseEntry* e = entry(c);
      if (e == nullptr) return std::nullopt;
      return read(*e);
    };
  };
  // The extra blank is taken off before the handler runs, so entry() gets bare digits.
  constexpr bool padded = true;
  instrument_.addCommand(":mem:header?", true,
                         entryField([](const BaseEntry& e) { return join(e.header); }), padded);
  instrument_.addCommand(":mem:channel?", true,
                         entryField([](const BaseEntry& e) { return e.channel; }), padded);
  instrument_.addCommand(":mem:comment?", true,
                         entryField([](const BaseEntry& e) { return e.comment; }), padded);
  instrument_.addCommand(":mem:serial?", true,
                         entryField([](const BaseEntry& e) { return e.serial; }), padded);
  instrument_.addCommand(":mem:cl:ch1_hilo?", true,
                         entryField([](const BaseEntry& e) { return e.ch1Hilo; }), padded);
  instrument_.addCommand(":mem:cl:ch2_hilo?", true,
                         entryField([](const BaseEntry& e) { return e.ch2Hilo; }), padded);
  instrument_.addCommand(":mem:data?", true, [this](Instrument& d, const Command& c) -> Answer {
    std::lock_guard lock(mutex_);
    const BaseEntry* e = entry(c);
    if (e == nullptr) return std::nullopt;
    ++dataRequests_;
    // Count and sum are kept for the ":mem:data:count?" that follows a download. A refused request
    // returns before this point and leaves the earlier values.
    lastCount_ = static_cast<int>(e->stream.size());
    // The mask also brings a negative error into range: sum 5 with error -6 gives 255.
    lastSum_ = (byteSum(e->stream) + e->sumError) & 0xFF;
    // Called only after the entry is found, so a refusal still goes out as an ordinary text line.
    d.replyRaw();
    return lowFirstBytes(e->stream);
  });
  instrument_.addCommand(":mem:data:count?", false, [this](Instrument&, const Command&) -> Answer {
    std::lock_guard lock(mutex_);
    // Answers "0,0" before any download. A stream of the one word 0x8888 without sumError gives
    // "1,16".
    return std::to_string(lastCount_) + "," + std::to_string(lastSum_);
  });
}

void Memory::addAdapterCommands() {
  using Answer = std::optional<std::string>;
  // Adapter entries have no empty kind; any index below the current size is valid. The pointer
  // refers into the vector and must be used under the lock.
  auto adapterEntry = [this](const Command& c) -> const AdapterEntry* {
    if (c.args.size() != 1) return nullptr;
    const std::optional<int> n = number(c.args[0]);
    if (!n || *n >= static_cast<int>(adapterEntries.size())) return nullptr;
    return &adapterEntries[static_cast<size_t>(*n)];
  };
  instrument_.addCommand(":mem?", false, [this](Instrument&, const Command&) -> Answer {
    std::lock_guard lock(mutex_);
    // The adapter answers with the number of entries, where a base lists their kinds.
    return std::to_string(adapterEntries.size());
  });
  instrument_.addCommand(":mem:header?", true,
                         [this, adapterEntry](Instrument&, const Command& c) -> Answer {
                           std::lock_guard lock(mutex_);
                           const AdapterEntry* e = adapterEntry(c);
                           if (e == nullptr) return std::nullopt;
                           return join(e->header);
                         });
  instrument_.addCommand(":MEM:COMMENT?", true,
                         [this, adapterEntry](Instrument&, const Command& c) -> Answer {
                           std::lock_guard lock(mutex_);
                           const AdapterEntry* e = adapterEntry(c);
                           if (e == nullptr) return std::nullopt;
                           return e->comment;
                         });
  instrument_.addCommand(":mem:data?", true,
                         [this, adapterEntry](Instrument& d, const Command& c) -> Answer {
                           std::lock_guard lock(mutex_);
                           const AdapterEntry* e = adapterEntry(c);
                           if (e == nullptr) return std::nullopt;
                           ++dataRequests_;
                           const std::vector<uint16_t> words = oneTimeStream(e->data);
                           // The end marker is part of the sum: data 1, 2 gives 1 + 2 + 0x8888 =
                           // 0x888B. The cast wraps the result to 16 bits after sumError is added.
                           const auto sum = static_cast<uint16_t>(wordSum(words) + e->sumError);
                           d.replyRaw();
                           // A raw reply gets no line end from the instrument, so CR LF is
                           // appended here. Data 1, 2 goes out as 00 01 00 02 88 88 88 8B 0D 0A.
                           return highFirstBytes(words) + highFirstBytes({sum}) + "\r\n";
                         });

  auto findLogger = [this](const std::string& serial) -> const AdapterLogger* {
    // Nine digits are required, leading zeros included, so a logger with serial 12 is asked for as
    // "000000012".
    if (serial.size() != 9 || !std::all_of(serial.begin(), serial.end(),
                                           [](unsigned char c) { return std::isdigit(c) != 0; }))
      return nullptr;
    const int n = std::stoi(serial);
    // If two loggers share a serial, the first in the list answers.
    for (const AdapterLogger& l : adapterLoggers)
      if (l.serial == n) return &l;
    return nullptr;
  };
  instrument_.addCommand(":header?", true,
                         [this, findLogger](Instrument&, const Command& c) -> Answer {
                           std::lock_guard lock(mutex_);
                           if (c.args.size() != 2 || c.args[0] != "0") return std::nullopt;
                           const AdapterLogger* l = findLogger(c.args[1]);
                           if (l == nullptr) return std::nullopt;
                           return join(l->header);
                         });
  instrument_.addCommand(
      ":data?", true, [this, findLogger](Instrument& d, const Command& c) -> Answer {
        std::lock_guard lock(mutex_);
        const std::vector<std::string> tail = {"0", "0", "0", "0", "0", "0", "-1"};
        // The size is tested first, so the comparison of the seven fixed arguments, positions 3 to
        // 9, cannot run past the end of args.
        if (c.args.size() != 10 || c.args[0] != "0" ||
            !std::equal(tail.begin(), tail.end(), c.args.begin() + 3))
          return std::nullopt;
        const AdapterLogger* l = findLogger(c.args[1]);
        if (l == nullptr || (c.args[2] != "0" && c.args[2] != "1")) return std::nullopt;
        // The error form below counts as a data request too; refused lines do not.
        ++dataRequests_;
        d.replyRaw();
        if (l->errorHeader) return std::string("ERR1\r\n");
        std::string out;
        // Six BCD bytes precede the words: 7, 3, 14, 9, 30, 0 becomes 07 03 14 09 30 00. They are
        // not part of the word sum.
        for (int v : l->start) out.push_back(static_cast<char>(bcd(v)));
        // Each request carries one channel only, "0" for CH1 and "1" for CH2, so the words are not
        // interleaved.
        const std::vector<uint16_t> words = oneTimeStream(l->data[c.args[2] == "0" ? 0 : 1]);
        const auto sum = static_cast<uint16_t>(wordSum(words) + l->sumError);
        return out + highFirstBytes(words) + highFirstBytes({sum}) + "\r\n";
      });
}

}  // namespace sim
