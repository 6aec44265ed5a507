// Conversion of a module's record log into a data CSV file and an event CSV
// file.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ZeLib.h"
#include "ZeLibCalendar.h"
#include "ZeLibColumns.h"
#include "ZeLibFileOpen.h"
#include "ZeLibFrame.h"
#include "ZeLibRecords.h"
#include "ZeLibTextFile.h"

namespace zelib {

namespace {

constexpr size_t kHalfBlock = 32768;
constexpr size_t kFullBlock = 65536;
constexpr uint32_t kBlockNumbers = 32768;
// The longest file name built from the path ("_alarm.csv") and its NUL must
// fit the name buffer.
constexpr size_t kMaxPath = kNameSize - 11;
constexpr const char* kLineEnd = "\r\n";
constexpr size_t kFlushSize = 1 << 16;

constexpr int kKindData = 0;
constexpr int kKindEvent = 1;
constexpr size_t kRecordHead = 8;  // header word, kind, type or channel, time
constexpr size_t kEventBody = 10;  // number, status, code, value
constexpr int kLowestDataLength = 6;

const char* const kParameterNamesA[17] = {"P",  "PF", "FREQ", "WP+",  "U1",  "U2", "U3", "I1", "I2",
                                          "I3", "P",  "PF",   "FREQ", "WP+", "U",  "I",  "Q"};
const char* const kParameterNamesB[17] = {"P1", "P2", "P3", "WP+",  "U1",  "U2", "U3", "I1", "I2",
                                          "I3", "P",  "PF", "FREQ", "WP+", "U",  "I",  "Q"};
const char* const kErrorNames[10] = {"U1", "U2", "U3", "I1", "I2", "I3", "P", "I4", "I5", "I6"};
constexpr const char* kUnknownName = "????";

bool canBeginRecord(uint8_t b) { return (b >= 0x58 && b <= 0x5B) || (b >= 0xA4 && b <= 0xA7); }

uint32_t nextBlockNumber(uint32_t n) { return n + 1 < kBlockNumbers ? n + 1 : 0; }

// The log, read through a window of it: the conversion moves forward
// through the log, never further back than the start of a block nor further
// ahead than a long block and a record, so a window of two long blocks
// serves every read. However long the file, no more of it than the window is
// held; every read is checked against the file's end.
class Log {
 public:
  Log() = default;
  ~Log() {
    if (fd_ >= 0) ::close(fd_);
  }
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  bool open(const char* name) {
    fd_ = openRegularFile(name, O_RDONLY);
    return fd_ >= 0;
  }
  // False also after a failed read of the file.
  bool readable() const { return !failed_; }
  bool has(size_t at, size_t count) const { return view(at, count) != nullptr; }
  bool byte(size_t at, uint8_t& b) const {
    const uint8_t* p = view(at, 1);
    if (p == nullptr) return false;
    b = *p;
    return true;
  }
  bool word(size_t at, uint32_t& w) const {
    const uint8_t* p = view(at, 2);
    if (p == nullptr) return false;
    w = static_cast<uint32_t>(p[0]) << 8 | p[1];
    return true;
  }
  uint32_t u32(size_t at) const {  // the caller checked has(at, 4)
    const uint8_t* p = view(at, 4);
    if (p == nullptr) return 0;
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
  }

 private:
  static constexpr size_t kWindow = 2 * kFullBlock;
  static constexpr size_t kMostRead = kFullBlock;  // far more than any record

  // count bytes at at, or nullptr when the file ends before them.
  const uint8_t* view(size_t at, size_t count) const {
    if (count > kMostRead || at > SIZE_MAX - kWindow) return nullptr;
    if (at < base_ || at + count > base_ + size_) load(at - at % kFullBlock);
    if (at < base_ || at + count > base_ + size_) return nullptr;
    return window_.data() + (at - base_);
  }
  void load(size_t base) const {
    window_.resize(kWindow);
    base_ = base;
    size_ = 0;
    while (size_ < kWindow) {
      const ssize_t got =
          ::pread(fd_, window_.data() + size_, kWindow - size_, static_cast<off_t>(base_ + size_));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) failed_ = true;
      if (got <= 0) break;
      size_ += static_cast<size_t>(got);
    }
  }

  int fd_ = -1;
  mutable std::vector<uint8_t> window_;
  mutable size_t base_ = 0;
  mutable size_t size_ = 0;
  mutable bool failed_ = false;
};

// Finds the records of the log through its chain of numbered blocks.
class Scanner {
 public:
  explicit Scanner(const Log& log) : log_(log) { started_ = log_.word(0, n_); }

  // The offset of the next record; false at the end of the log.
  bool next(size_t& at) {
    if (!started_) return false;
    for (;;) {
      uint8_t b;
      uint32_t w;
      if (p_ == 0) {
        if (!log_.word(start_, w) || w >= kBlockNumbers || w != n_) return false;
        if (!log_.byte(start_ + 2, b) || !canBeginRecord(b)) return false;
        p_ = 2;
        at = start_ + 2;
        return true;
      }
      if (p_ < kHalfBlock) {
        if (!log_.byte(start_ + p_, b)) return false;
        if (canBeginRecord(b)) return at = start_ + p_, true;
        if (!log_.word(start_ + kHalfBlock, w)) return false;
        nextBlock(w == nextBlockNumber(n_) ? kHalfBlock : kFullBlock);
        continue;
      }
      if (p_ == kHalfBlock) {
        if (!log_.word(start_ + kHalfBlock, w)) return false;
        if (w == nextBlockNumber(n_) && log_.byte(start_ + kHalfBlock + 2, b) &&
            canBeginRecord(b)) {
          nextBlock(kHalfBlock);
          p_ = 2;
          at = start_ + 2;
          return true;
        }
        // A record may go on across the middle of a long block.
        uint8_t kind;
        if (!log_.byte(start_ + kHalfBlock, b) || !canBeginRecord(b)) return false;
        if (!log_.byte(start_ + kHalfBlock + 2, kind) || kind > kKindEvent) return false;
        at = start_ + kHalfBlock;
        return true;
      }
      if (p_ < kFullBlock) {
        if (!log_.byte(start_ + p_, b)) return false;
        if (canBeginRecord(b)) return at = start_ + p_, true;
        nextBlock(kFullBlock);
        continue;
      }
      if (p_ == kFullBlock) {
        nextBlock(kFullBlock);
        continue;
      }
      return false;  // a record ran past the end of its block
    }
  }

  // Moves past a record of size bytes at at.
  void skip(size_t at, size_t size) { p_ = at + size - start_; }

 private:
  void nextBlock(size_t blockSize) {
    start_ += blockSize;
    n_ = nextBlockNumber(n_);
    p_ = 0;
  }

  const Log& log_;
  bool started_ = false;
  uint32_t n_ = 0;    // number of the current block
  size_t start_ = 0;  // offset of the current block in the log
  size_t p_ = 0;      // position within the block
};

// An output file written through a temporary file; nothing appears under
// its name before commit().
class CsvFile {
 public:
  explicit CsvFile(std::string name) : file_(std::move(name)) {}
  bool open() { return file_.open(); }
  std::string& text() { return text_; }
  void lineEnd() {
    text_ += kLineEnd;
    if (text_.size() >= kFlushSize) flush();
  }
  // Flushes what is left; false when something could not be written.
  bool finish() {
    flush();
    return ok_;
  }
  bool commit() { return file_.commit(); }

 private:
  void flush() {
    if (!text_.empty()) ok_ = file_.write(text_.data(), text_.size()) && ok_;
    text_.clear();
  }
  ReplacingFile file_;
  std::string text_;
  bool ok_ = true;
};

// "%02d" of a field.
void appendTwoDigits(std::string& out, int32_t v) {
  if (v >= 0 && v <= 99) {
    out += static_cast<char>('0' + v / 10);
    out += static_cast<char>('0' + v % 10);
    return;
  }
  char text[16];
  out.append(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// "%02d/%02d/%02d,%02d:%02d:%02d": year minus 2000, month, day, hour, minute, second.
class DateWriter {
 public:
  void append(std::string& out, int32_t seconds) {
    const zelib::LocalTime t = calendarToLocal(seconds);
    appendTwoDigits(out, t.year - 2000);
    out += '/';
    appendTwoDigits(out, t.month);
    out += '/';
    appendTwoDigits(out, t.day);
    out += ',';
    appendTwoDigits(out, t.hour);
    out += ':';
    appendTwoDigits(out, t.minute);
    out += ':';
    appendTwoDigits(out, t.second);
  }
};

// ",%.4E" with an exponent of at least three digits (1.2345E+001).
void appendValue(std::string& out, float value) {
  char text[64];
  char* end = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                            std::chars_format::scientific, 4)
                  .ptr;
  out += ',';
  char* e = static_cast<char*>(std::memchr(text, 'e', static_cast<size_t>(end - text)));
  if (e == nullptr) {  // INF, NAN
    for (char* c = text; c < end; ++c)
      out += static_cast<char>(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c);
    return;
  }
  out.append(text, e);
  out += 'E';
  out += e[1];  // sign
  const size_t digits = static_cast<size_t>(end - (e + 2));
  if (digits < 3) out.append(3 - digits, '0');
  out.append(e + 2, end);
}

void appendHex8(std::string& out, uint32_t v) {
  static const char kHex[] = "0123456789ABCDEF";
  out += "0x";
  for (int shift = 28; shift >= 0; shift -= 4) out += kHex[(v >> shift) & 15u];
}

void appendChannel(std::string& out, unsigned channel) {
  char text[16];
  std::snprintf(text, sizeof text, "CH%u", channel + 1);
  out += text;
}

struct Conversion {
  uint32_t moduleType = 0;
  bool headers = false;
  const uint8_t* record = nullptr;
  int lastDataType = 0;
  bool anyData = false;
  DateWriter dates;

  bool isPowerMeter() const {
    return moduleType == MODULE_POWER_METER || moduleType == MODULE_POWER_METER_01;
  }

  void eventHeader(CsvFile& events) {
    events.text() +=
        moduleType == MODULE_IO_INPUT || moduleType == MODULE_IO_OUTPUT
            ? "No,Date,Time,Status,Data"
            : "No,Date,Time,Status,CH/parameter,Upper/Lower Limit,Date of Power Failure Occured,"
              "Time of Power Failure Occured";
    events.lineEnd();
  }

  void dataRecord(CsvFile& data, const Log& log, size_t at, int dataType, int32_t time,
                  uint32_t length) {
    size_t body = at + kRecordHead;
    const uint32_t layout = dataType == kLayoutDataType ? log.u32(body) : 0;
    if (headers && dataType != lastDataType) {
      if (anyData) data.lineEnd();
      data.text() += "Date,Time";
      appendColumnNames(data.text(), moduleType, record, dataType, layout);
      data.lineEnd();
    }
    lastDataType = dataType;
    anyData = true;
    std::string& out = data.text();
    dates.append(out, time);
    if (dataType == kFlagsDataType) {
      const uint32_t flags = log.u32(body);
      for (int bit = 0; bit < 32; ++bit) out += (flags >> bit) & 1u ? ",1" : ",0";
    } else {
      uint32_t values = (length - kLowestDataLength) / 4;
      if (dataType == kLayoutDataType) body += 4, --values;
      for (uint32_t k = 0; k < values; ++k) {
        const uint32_t bits = log.u32(body + 4 * k);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        appendValue(out, value);
      }
    }
    data.lineEnd();
  }

  void eventRecord(CsvFile& events, const Log& log, size_t at, unsigned channel, int32_t time) {
    const size_t body = at + kRecordHead;
    const auto number = static_cast<int32_t>(log.u32(body));
    uint8_t status = 0, code = 0;
    log.byte(body + 4, status);
    log.byte(body + 5, code);
    const uint32_t value = log.u32(body + 6);
    std::string& out = events.text();
    char text[16];
    out.append(text, std::to_chars(text, text + sizeof text, number).ptr);
    out += ',';
    dates.append(out, time);
    if ((status & 0x20) != 0 && code == 1) {
      out += ",Return from power failure,,,";
      dates.append(out, static_cast<int32_t>(value));
    } else if ((status & 0x20) != 0) {
      out += ",ERROR,";
      if (isPowerMeter() || moduleType == MODULE_POWER_XCH) {
        if (moduleType == MODULE_POWER_XCH) appendChannel(out, channel);
        for (int bit = 0; bit < 10; ++bit)
          if ((value >> bit) & 1u) out += kErrorNames[bit];
      } else {
        appendChannel(out, channel);
      }
    } else if ((status & 0x10) == 0) {
      out += (status & 0x40) != 0 ? ",Upper limit " : ",Lower limit ";
      out += (status & 0x80) != 0 ? "Anomaly" : "Return";
      out += ',';
      // The name tables end at code 16; a later code has no name.
      const char* name = code < 17 ? kParameterNamesA[code] : kUnknownName;
      if (isPowerMeter()) {
        if (code < 17 && powerSetOf(moduleType, record) != 0) name = kParameterNamesB[code];
        out += name;
      } else if (moduleType == MODULE_POWER_XCH) {
        appendChannel(out, channel);
        out += name;
      } else {
        appendChannel(out, channel);
      }
      float measured;
      std::memcpy(&measured, &value, sizeof measured);
      appendValue(out, measured);
    } else {
      out += ',';
      out += code == 11   ? "Data Changed"
             : code == 12 ? "Start"
             : code == 13 ? "Stop"
                          : kUnknownName;
      out += ',';
      appendHex8(out, value);
    }
    events.lineEnd();
  }
};

int32_t convert(const char* path, uint32_t moduleType, bool headers, const void* parameter) {
  if (path == nullptr || strnlen(path, kMaxPath + 1) > kMaxPath) return 0;
  const std::string base = path;
  Log log;
  if (!log.open((base + ".bin").c_str())) return 0;
  // Both files are written under temporary names and take their own names
  // only at the end. When the event file cannot be made, the data file of
  // an earlier conversion under the same name is left as it was, rather than
  // emptied for a conversion that fails anyway.
  CsvFile data(base + ".csv");
  if (!data.open()) return 0;
  CsvFile events(base + "_alarm.csv");
  if (!events.open()) return 0;

  Conversion c;
  c.moduleType = moduleType;
  c.headers = headers;
  c.record = recordOrZeros(parameter);
  if (headers) c.eventHeader(events);

  Scanner scanner(log);
  bool converted = false;
  bool cut = false;  // the log ends inside a record, or is damaged there
  size_t at;
  while (scanner.next(at)) {
    uint32_t header;
    uint8_t kind, typeOrChannel;
    if (!log.word(at, header) || !log.byte(at + 2, kind) || !log.byte(at + 3, typeOrChannel) ||
        !log.has(at + 4, 4)) {
      cut = true;
      break;
    }
    const uint32_t length = header < 0xA400 ? header & 0xFFu : header & 0x3FFu;
    const auto time = static_cast<int32_t>(log.u32(at + 4));
    // The modules never write a record shorter than what it carries: a data
    // record shorter than its own header, a flag or layout record without
    // room for the word it carries in front, an event record shorter than
    // its body. One is a damaged log, whose records from there on cannot be
    // trusted. Nothing more is read from it (values read on to the end of
    // the file, or event fields taken from the next record's bytes, would
    // be lines that were never measured), and the call fails, so that the
    // caller is not told the whole log was converted; the lines before it
    // stay.
    if (kind == kKindData) {
      const bool carriesWord = typeOrChannel == kFlagsDataType || typeOrChannel == kLayoutDataType;
      if (length < kLowestDataLength + (carriesWord ? 4 : 0)) {
        cut = true;
        break;
      }
      const uint32_t values =
          typeOrChannel == kFlagsDataType ? 1 : (length - kLowestDataLength) / 4;
      if (!log.has(at + kRecordHead, 4 * static_cast<size_t>(values))) {
        cut = true;
        break;
      }
      c.dataRecord(data, log, at, typeOrChannel, time, length);
      converted = true;
    } else if (kind == kKindEvent) {
      if (length < kLowestDataLength + kEventBody || !log.has(at + kRecordHead, kEventBody)) {
        cut = true;
        break;
      }
      c.eventRecord(events, log, at, typeOrChannel, time);
      converted = true;
    }
    // Every record, converted or passed over, is left by its length. Reading
    // on from the byte after a passed-over record's time field instead would
    // take its body for what follows: a body byte that cannot begin a record
    // would pass for filler and lose the rest of the block's records, and a
    // body that looks like a record would turn up as a line of data that
    // was never measured. Stepping over the whole record keeps the records
    // after it, as they were written.
    scanner.skip(at, 2 + static_cast<size_t>(length));
  }
  // Both files are written out before either takes its name, so a failure
  // to write leaves the old files (or none) under both names. A log that
  // ends inside a record, or is damaged there, fails, but the lines
  // converted before that record are the user's data and take their names
  // all the same.
  if (!log.readable()) cut = true;
  if (!data.finish() || !events.finish()) return 0;
  if (!data.commit() || !events.commit()) return 0;
  return converted && !cut ? 1 : 0;
}

}  // namespace

}  // namespace zelib

ZELIB_API int32_t ConvBin2Cvs(const char* path, int32_t moduleType, int32_t headerFlag,
                              const void* parameter) {
  return zelib::convert(path, static_cast<uint32_t>(moduleType) & 0xFFu, (headerFlag & 0xFF) != 0,
                        parameter);
}
