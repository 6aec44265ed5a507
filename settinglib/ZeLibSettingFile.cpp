/*
 * Turns parameter records into setting-file text and back, driven by one ordered list of lines per
 * file class. Small builder functions make the lists once, and layoutOf hands them out; each value
 * line names a record by index, an offset in it and how the value is written. Writing composes the
 * whole text before the file is replaced, while reading stores each line's value in the caller's
 * records as it goes. Lines are matched by position, so the order in which the builders add them
 * is the file format itself, shared by reader and writer.
 */
#include "ZeLibSettingFile.h"

#include <cstdlib>
#include <cstring>

#include "ZeLibRecords.h"
#include "ZeLibTextFile.h"

namespace zelib {

namespace {

constexpr size_t kLineBuffer = 128;     // a longer line is read as several
constexpr size_t kHexLineBuffer = 338;  // a byte list: up to 337 characters
constexpr size_t kLongestHexToken = 11;
constexpr const char* kLineEnd = "\r\n";

bool isFloatKind(LineKind kind) {
  return kind == LineKind::FloatE8 || kind == LineKind::FloatFixed || kind == LineKind::FloatE5;
}

// Covers the single-value kinds; composeLine writes the others itself. Signedness matters for the
// text: byte 0xFF comes out as -1 for Int8 and as 255 for UInt8.
std::string valueText(const Line& line, const uint8_t* r) {
  switch (line.kind) {
    case LineKind::Int8:
      return std::to_string(getI8(r, line.offset));
    case LineKind::UInt8:
      return std::to_string(r[line.offset]);
    case LineKind::Int16:
      return std::to_string(getI16(r, line.offset));
    case LineKind::UInt16:
      return std::to_string(getU16(r, line.offset));
    case LineKind::Int32:
      return std::to_string(getI32(r, line.offset));
    case LineKind::ZeroInt8:
      return "0";
    case LineKind::FloatE8:
      return formatExponent(getF32(r, line.offset), 8);
    case LineKind::FloatFixed:
      return formatFixed(getF32(r, line.offset));
    case LineKind::FloatE5:
      return formatExponent(getF32(r, line.offset), 5);
    default:
      return {};
  }
}

// Stores a scanned integer as its field's low bits.
void storeInteger(const Line& line, uint8_t* r, long long value) {
  // Going through unsigned types makes the cut well defined for negative and oversized numbers: -1
  // in a byte field becomes 0xFF, which getI8 gives back as -1, and 300 becomes 44.
  const auto bits = static_cast<uint32_t>(static_cast<unsigned long long>(value));
  switch (line.kind) {
    case LineKind::Int16:
    case LineKind::UInt16:
      putU16(r, line.offset, static_cast<uint16_t>(bits));
      break;
    case LineKind::Int32:
      putU32(r, line.offset, bits);
      break;
    default:
      r[line.offset] = static_cast<uint8_t>(bits);
      break;
  }
}

char hexDigitUpper(unsigned v) { return "0123456789ABCDEF"[v & 0xF]; }

// Composes one line; false when a text would break the line format.
bool composeLine(const Line& line, FileForm form, const uint8_t* const* records, std::string& out) {
  // Version-1 value lines hold the bare value, so there the position in the file is all that tells
  // which field it is.
  const bool keyed = form == FileForm::Version2 && line.kind != LineKind::Exact;
  if (line.kind == LineKind::Exact) {
    out += line.key;
  } else {
    if (keyed) {
      out += line.key;
      out += " = ";
    }
    const uint8_t* r = records[line.record];
    switch (line.kind) {
      case LineKind::Text:
        // A break inside a text would push the later lines down, and the reader matches lines by
        // position. Giving up here means the file is not written.
        if (hasLineBreak(r + line.offset, line.width)) return false;
        out += fieldText(r + line.offset, line.width);
        break;
      case LineKind::Mac:
        for (int i = 0; i < 6; ++i) {
          if (i > 0) out += '-';
          out += hexDigitUpper(r[line.offset + i] >> 4);
          out += hexDigitUpper(r[line.offset + i]);
        }
        break;
      case LineKind::Ip:
        for (int i = 0; i < 4; ++i) {
          if (i > 0) out += '.';
          out += std::to_string(r[line.offset + i]);
        }
        break;
      case LineKind::HexList:
        // The blank after the last byte is part of the format: bytes 0A and FF give "0A FF ", and
        // parseHexList needs a blank after each token.
        for (size_t i = 0; i < line.width; ++i) {
          out += hexDigitUpper(r[line.offset + i] >> 4);
          out += hexDigitUpper(r[line.offset + i]);
          out += ' ';
        }
        break;
      default:
        out += valueText(line, r);
        break;
    }
  }
  out += kLineEnd;
  return true;
}

// A hexadecimal byte list after its key: width tokens, each followed by one
// blank, then the line end as the line's last character.
bool parseHexList(const std::string& line, const Line& entry, uint8_t* r) {
  // The key is not compared, only skipped, and never beyond the line.
  size_t at = entry.key.size() + 3;
  if (at > line.size()) return false;
  for (size_t n = 0; n < entry.width; ++n) {
    const size_t blank = line.find(' ', at);
    // The view needs its explicit length, as a plain literal would end before the NUL. A line end
    // or NUL ahead of the next blank means that the list is too short or its last token lacks the
    // blank.
    const size_t stop = line.find_first_of(std::string_view("\n\0", 2), at);
    if (blank == std::string::npos || (stop != std::string::npos && stop < blank)) return false;
    const size_t length = blank - at;
    if (length > kLongestHexToken) return false;  // would not fit any byte
    char token[kLongestHexToken + 1] = {};
    std::memcpy(token, line.data() + at, length);
    long value;
    {
      const CLocaleScope scope;
      value = std::strtol(token, nullptr, 16);
    }
    // Only the low byte is kept, so 1FF stores FF; a token that is empty or does not start with a
    // hexadecimal number stores 0. Bytes stored before a later token fails stay in the record.
    r[entry.offset + n] = static_cast<uint8_t>(static_cast<unsigned long>(value) & 0xFF);
    at = blank + 1;
  }
  // Nothing but the line end may follow the last blank. For Alarm, with 8 two-digit bytes, at
  // starts at 5 + 3 = 8 and ends at 8 + 8 * 3 = 32, so the line must be 33 characters long; a
  // ninth byte fails.
  return at + 1 == line.size() && line[at] == '\n';
}

// The pattern a value line's key is matched with. A key that ends in a dash
// and a number (Clamp-1, Alarm3-2, Reserved4-7) takes any number there: the
// lines fill their fields in the order they stand, whatever they number.
std::string keyPattern(const std::string& key) {
  // Only the part after the last dash is tested. Alarm3-2 becomes Alarm3-%*d, so the 3 must still
  // match, and the * keeps the skipped number out of the scanned values. Save Wh- ends in the dash
  // and stays as it is.
  const size_t dash = key.rfind('-');
  if (dash == std::string::npos || dash + 1 == key.size() ||
      key.find_first_not_of("0123456789", dash + 1) != std::string::npos)
    return key;
  return key.substr(0, dash + 1) + "%*d";
}

// Reads one line of the file into its field. False fails the read.
bool readLine(LineSource& source, const Line& entry, FileForm form, uint8_t* const* records) {
  uint8_t* r = records[entry.record];
  std::string line;
  if (form == FileForm::Version1) {
    if (entry.kind == LineKind::Text) {
      // The field is cleared before the line is fetched, so a failed read leaves it empty, and a
      // short text leaves zeros to the end. The limit of width - 1 keeps the last byte for the
      // NUL: 43 characters in a field of 44.
      std::memset(r + entry.offset, 0, entry.width);
      if (!source.wholeLine(entry.width - 1u, line)) return false;
      std::memcpy(r + entry.offset, line.data(), line.size());
      return true;
    }
    if (!source.chunk(kLineBuffer, line)) return false;
    if (entry.kind == LineKind::Exact) return line == entry.key + "\n";
    // Without a key to check, the result of the number scan is stored in any case; a version-2
    // line without a number leaves its field alone.
    if (isFloatKind(entry.kind))
      putF32(r, entry.offset, leadingFloat(line.c_str()));
    else
      storeInteger(entry, r, leadingInteger(line.c_str()));
    return true;
  }

  if (!source.chunk(entry.kind == LineKind::HexList ? kHexLineBuffer : kLineBuffer, line))
    return false;
  // Has to run before dropLineEnd, because parseHexList checks for the line end itself.
  if (entry.kind == LineKind::HexList) return parseHexList(line, entry, r);
  dropLineEnd(line);
  if (entry.kind == LineKind::Exact) return line == entry.key;
  if (entry.kind == LineKind::Text) {
    // The key is skipped by its length, within the line only; a line that
    // is shorter leaves the text empty.
    std::memset(r + entry.offset, 0, entry.width);
    const size_t skip = entry.key.size() + 3;
    if (line.size() > skip) {
      const char* rest = line.c_str() + skip;
      std::memcpy(r + entry.offset, rest, strnlen(rest, entry.width - 1u));
    }
    return true;
  }

  Scanned values[6];
  // Clamp-1 gives "Clamp-%*d = %d" here. The keys become part of a scan format, so a key must not
  // contain a percent sign.
  std::string format = keyPattern(entry.key) + " = ";
  if (entry.kind == LineKind::Mac)
    format += "%02X-%02X-%02X-%02X-%02X-%02X";
  else if (entry.kind == LineKind::Ip)
    format += "%d.%d.%d.%d";
  else
    format += isFloatKind(entry.kind) ? "%f" : "%d";
  const int count = scanLine(line, format.c_str(), values, 6);
  if (count < 0) return false;
  // What a line does not hold (a different key, no number) leaves its field
  // as it was.
  if (entry.kind == LineKind::Mac || entry.kind == LineKind::Ip) {
    // A line with fewer parts than its kind changes only the first count bytes and still passes.
    // Each part is cut to its low byte, so 256 stores 0.
    for (int i = 0; i < count; ++i)
      r[entry.offset + i] =
          static_cast<uint8_t>(static_cast<unsigned long long>(values[i].integer));
  } else if (count >= 1) {
    if (isFloatKind(entry.kind))
      putF32(r, entry.offset, values[0].real);
    else
      storeInteger(entry, r, values[0].integer);
  }
  return true;
}

// ---------------------------------------------------------------------------
// The files' lines.

struct Builder {
  FileLayout layout;
  // The record that the next add calls refer to. The record-part builders switch it and set it
  // back, and the parameter lines added after them rely on that.
  uint8_t record = kParameters;
  Builder(FileForm form, std::vector<size_t> sizes) {
    layout.form = form;
    layout.recordSizes = std::move(sizes);
  }
  void exact(std::string text) {
    layout.lines.push_back({LineKind::Exact, 0, 0, 0, std::move(text)});
  }
  void add(LineKind kind, size_t offset, std::string key = {}, size_t width = 0) {
    layout.lines.push_back({kind, record, static_cast<uint16_t>(offset),
                            static_cast<uint16_t>(width), std::move(key)});
  }
  // The lines get no key, which suits version 1 only: in a version-2 file each value would stand
  // after a bare " = ". Four FloatE8 lines from 44 with step 4 take offsets 44, 48, 52 and 56.
  void run(LineKind kind, size_t offset, int count, size_t step) {
    for (int i = 0; i < count; ++i) add(kind, offset + step * i);
  }
  void text(size_t offset, size_t width, std::string key = {}) {
    add(LineKind::Text, offset, std::move(key), width);
  }
};

const std::vector<size_t> kRecordOnly = {rec::kSize};

void recordPartV1(Builder& b) {
  b.record = kRecordPart;
  b.exact("[record class]");
  b.add(LineKind::Int32, rec::StartTime);
  b.add(LineKind::Int32, rec::StopTime);
  b.run(LineKind::Int8, rec::State, 4, 1);
  // Written as 0 whatever the record holds, in contrast to version 2, which writes the reserved
  // bytes' values. A read stores the number found in the line.
  b.run(LineKind::ZeroInt8, rec::Reserved1, 4, 1);
  b.record = kParameters;
}

void recordPartV2(Builder& b) {
  b.record = kRecordPart;
  b.exact("[Record Class: Version 2]");
  b.add(LineKind::Int32, rec::StartTime, "Start Time");
  b.add(LineKind::Int32, rec::StopTime, "Stop Time");
  b.add(LineKind::Int8, rec::State, "State");
  b.add(LineKind::Int8, rec::Interval, "Interval");
  b.add(LineKind::Int8, rec::RecordMode, "Record Mode");
  b.add(LineKind::Int8, rec::MemoryFull, "Memory Full");
  for (int i = 0; i < 4; ++i)
    b.add(LineKind::Int8, rec::Reserved1 + i, "Reserved" + std::to_string(i + 1));
  b.exact(" ");
  b.record = kParameters;
}

FileLayout lowpowerLayout() {
  Builder b(FileForm::Version1, {rec::kSize, low::kSize});
  recordPartV1(b);
  b.exact("[lowpower parameter class]");
  b.text(low::Name, kNameField);
  b.run(LineKind::FloatE8, low::Limits, 4, 4);
  b.run(LineKind::Int8, low::ByteA, 4, 1);
  b.run(LineKind::FloatFixed, low::Scaling, 4, 4);
  b.run(LineKind::Int8, low::UnitExponent, 4, 1);
  b.text(low::UnitText, kUnitField);
  b.text(low::UnitText + kUnitField, kUnitField);
  b.text(low::Comment, kNameField);
  b.text(low::Comment + kNameField, kNameField);
  // Twelve bytes from 220 run through the ByteF to ByteI groups to the record's end at 232.
  b.run(LineKind::Int8, low::ByteF, 12, 1);
  b.exact("[end of setting file]");
  return b.layout;
}

FileLayout powerLayout() {
  Builder b(FileForm::Version1, {rec::kSize, pwr::kSize});
  recordPartV1(b);
  b.exact("[power parameter class]");
  b.text(pwr::Name, kNameField);
  // Twenty limits of 4 bytes fill 44 to 123, up to ByteA at 124. After the 8 bytes from there come
  // two 16-bit words, and the run from 136 ends the record at 140.
  b.run(LineKind::FloatE8, pwr::Limits, pwr::kLimitCount, 4);
  b.run(LineKind::Int8, pwr::ByteA, 8, 1);
  b.add(LineKind::Int16, pwr::WordA);
  b.add(LineKind::Int16, pwr::WordB);
  b.run(LineKind::Int8, pwr::ByteI, 4, 1);
  b.exact("[end of setting file]");
  return b.layout;
}

FileLayout comLayout() {
  // No record part: the parameters are the first record.
  Builder b(FileForm::Version1, {com::kSize});
  b.record = 0;
  b.exact("[com parameter class]");
  b.text(com::Name, kNameField);
  b.run(LineKind::UInt8, com::ByteA, 4, 1);
  b.add(LineKind::Int8, com::ByteE);
  b.run(LineKind::Int8, com::Table, com::kTableCount, 1);
  b.run(LineKind::Int8, com::ByteF, 2, 1);
  b.add(LineKind::UInt16, com::WordA);
  b.run(LineKind::Int8, com::ByteH, 4, 1);
  b.add(LineKind::UInt16, com::WordB);
  b.add(LineKind::UInt16, com::WordC);
  // One run covers both word tables: 40 words from 124 pass 164, where WordTable2 begins, and end
  // at 204.
  b.run(LineKind::UInt16, com::WordTable1, 2 * com::kWordTableCount, 2);
  b.run(LineKind::Int8, com::ByteL, 4, 1);
  b.exact("[end of setting file]");
  return b.layout;
}

FileLayout lanLayout() {
  Builder b(FileForm::Version2, {lan::kSize});
  // No record part here either, so the lines must refer to index 0, the only record that readLan
  // and writeLan pass.
  b.record = 0;
  b.exact("[Lan Parameter Class: Version 2]");
  b.add(LineKind::Mac, lan::Mac, "MAC Address");
  b.add(LineKind::UInt8, lan::RotarySw, "Rotary SW");
  b.add(LineKind::Int8, lan::Reserved2, "Reserved2");
  b.add(LineKind::Ip, lan::Ip, "IP Address");
  b.add(LineKind::Ip, lan::Subnet, "Subnet Mask");
  b.add(LineKind::Ip, lan::Dns, "DNS Address");
  b.add(LineKind::Ip, lan::Gateway, "Gateway Address");
  b.text(lan::HostName, kLanTextField, "Host Name");
  b.text(lan::GatewayName, kLanTextField, "Gateway Name");
  b.add(LineKind::Int8, lan::UseDhcp, "Use DHCP");
  b.add(LineKind::Int8, lan::UseDns, "Use DNS");
  b.add(LineKind::Int8, lan::UseGateway, "Use Gateway");
  b.add(LineKind::Int8, lan::Reserved3, "Reserved3");
  for (int i = 0; i < lan::kReserved4Count; ++i)
    b.add(LineKind::Int8, lan::Reserved4 + i, "Reserved4-" + std::to_string(i + 1));
  b.exact("[end of setting file]");
  return b.layout;
}

FileLayout powerXchLayout() {
  Builder b(FileForm::Version2, {rec::kSize, xch::kSize});
  recordPartV2(b);
  b.exact("[Power XCH Parameter Class: Version 2]");
  b.text(xch::Comment, kNameField, "Comment");
  // Two alarm values per number: i = 5 gives Alarm3-2 at offset 44 + 4 * 5 = 64.
  for (int i = 0; i < xch::kAlarmCount; ++i)
    b.add(LineKind::FloatE5, xch::Alarms + 4 * i,
          "Alarm" + std::to_string(i / 2 + 1) + "-" + std::to_string(i % 2 + 1));
  b.add(LineKind::Int8, xch::AlarmMode, "Alarm Mode");
  b.add(LineKind::Int8, xch::AlarmParameter, "Alarm Parameter");
  b.add(LineKind::Int8, xch::AlarmOut, "Alarm Out");
  b.add(LineKind::Int8, xch::Reserved1, "Reserved1");
  b.add(LineKind::Int8, xch::Voltage, "Voltage");
  for (int i = 0; i < 3; ++i)
    b.add(LineKind::Int8, xch::Clamp + i, "Clamp-" + std::to_string(i + 1));
  b.add(LineKind::Int8, xch::ZeroSuppress, "Zero Suppress");
  b.add(LineKind::Int8, xch::MoniMode, "Moni Mode");
  b.add(LineKind::Int8, xch::IMode, "I Mode");
  b.add(LineKind::Int8, xch::Reserved2, "Reserved2");
  b.add(LineKind::Int8, xch::WiringType, "Wiring Type");
  b.add(LineKind::Int8, xch::WiringCircuit, "Wiring Circuit");
  for (int i = 0; i < 3; ++i)
    b.add(LineKind::Int16, xch::Ct + 2 * i, "CT-" + std::to_string(i + 1));
  b.add(LineKind::Int16, xch::Vt, "VT");
  b.add(LineKind::Int8, xch::Reserved3, "Reserved3");
  b.add(LineKind::Int8, xch::Reserved4, "Reserved4");
  // The names follow the byte order from SaveAve on, so index 13, Wh-, belongs to offset 161.
  // Moving a name would attach it to another byte.
  const char* save[xch::kSaveCount] = {"Ave", "Max", "Min", "Inst", "U",     "I",   "POW",
                                       "P",   "Q",   "PF",  "Freq", "Integ", "Wh+", "Wh-"};
  for (int i = 0; i < xch::kSaveCount; ++i)
    b.add(LineKind::Int8, xch::SaveAve + i, std::string("Save ") + save[i]);
  b.add(LineKind::Int8, xch::Reserved5, "Reserved5");
  b.add(LineKind::Int8, xch::Reserved5 + 1, "Reserved6");
  b.add(LineKind::FloatE5, xch::FixedU, "Fixed U");
  b.add(LineKind::FloatE5, xch::FixedPf, "Fixed PF");
  for (int i = 0; i < 4; ++i)
    b.add(LineKind::Int8, xch::Reserved7 + i, "Reserved" + std::to_string(i + 7));
  for (int ch = 0; ch < xch::kChannelCount; ++ch)
    b.text(xch::ChComment + kNameField * ch, kNameField,
           "CH" + std::to_string(ch + 1) + " Comment");
  b.exact("[end of setting file]");
  return b.layout;
}

FileLayout rsLinkLayout() {
  Builder b(FileForm::Version2, {rec::kSize, rs::kSize});
  recordPartV2(b);
  b.exact("[Rs Link Parameter Class: Version 2]");
  b.text(rs::Comment, kNameField, "Comment");
  b.add(LineKind::Int8, rs::BaudRate, "Baud Rate");
  b.add(LineKind::Int8, rs::Parity, "Parity");
  b.add(LineKind::Int8, rs::DataLength, "Data Length");
  b.add(LineKind::Int8, rs::StopBit, "Stop Bit");
  b.add(LineKind::Int8, rs::SendDelimiter, "Send Delimiter");
  b.add(LineKind::Int8, rs::ReceiveDelimiter, "Receive Delimiter");
  b.add(LineKind::UInt16, rs::CommandEndTime, "Command End Time");
  b.add(LineKind::UInt16, rs::IntervalByte, "Interval Byte");
  b.add(LineKind::Int8, rs::Reserved1, "Reserved1");
  b.add(LineKind::Int8, rs::Reserved2, "Reserved2");
  b.add(LineKind::Int8, rs::ModelType, "Model Type");
  b.add(LineKind::Int8, rs::SaveMode, "Save Mode");
  b.add(LineKind::UInt16, rs::Tag, "Tag");
  // The width is the exact number of bytes in the line: a shorter or longer list fails the read of
  // the file.
  b.add(LineKind::HexList, rs::MeasCommand, "Meas Command", rs::kMeasSize);
  b.add(LineKind::HexList, rs::PingCommand, "Ping Command", rs::kPingSize);
  b.add(LineKind::HexList, rs::SettingData, "Setting Data", rs::kSettingSize);
  b.exact("[end of setting file]");
  return b.layout;
}

FileLayout ioLayout(bool output) {
  std::vector<size_t> sizes = {rec::kSize, io::kSize};
  // Gives ten sizes: record part, head and eight channels of one size. The export functions take a
  // count above two as the mark of an I/O class.
  sizes.insert(sizes.end(), io::kChannelCount, output ? outch::kSize : inch::kSize);
  Builder b(FileForm::Version2, std::move(sizes));
  recordPartV2(b);
  b.exact("[I/O Parameter Class: Version 2]");
  b.text(io::Comment, kNameField, "Comment");
  b.add(LineKind::Int8, io::ChNumber, "CH Number");
  b.add(LineKind::UInt8, io::ChClassId, "CH ClassID");
  b.add(LineKind::Int8, io::Reserved1, "Reserved1");
  b.add(LineKind::Int8, io::Reserved2, "Reserved2");
  b.exact(" ");
  for (int n = 1; n <= io::kChannelCount; ++n) {
    b.record = static_cast<uint8_t>(kFirstChannel + n - 1);
    if (!output) {
      // The channel number is part of an exact line, so the sections have to stand in the file in
      // order from 1 to 8.
      b.exact("[IN CH Parameter Class: Version 2: CH" + std::to_string(n) + "]");
      b.text(inch::Comment, kNameField, "Comment");
      b.add(LineKind::Int8, inch::Use, "Use");
      b.add(LineKind::Int8, inch::Logic, "Logic");
      for (int i = 0; i < inch::kReservedCount; ++i)
        b.add(LineKind::Int8, inch::Reserved1 + i, "Reserved" + std::to_string(i + 1));
    } else {
      b.exact("[OUT CH Parameter Class: Version 2: CH" + std::to_string(n) + "]");
      b.text(outch::Comment, kNameField, "Comment");
      b.add(LineKind::Int8, outch::Use, "Use");
      b.add(LineKind::Int8, outch::Logic, "Logic");
      b.add(LineKind::Int8, outch::Reserved1, "Reserved1");
      b.add(LineKind::Int8, outch::Reserved2, "Reserved2");
      b.add(LineKind::HexList, outch::Alarm, "Alarm", outch::kAlarmSize);
      b.add(LineKind::Int8, outch::AlarmOut, "Alarm Out");
      b.add(LineKind::Int8, outch::AlarmWatch, "Alarm Watch");
      b.add(LineKind::Int8, outch::WatchModuleId, "Watch ModuleID");
      b.add(LineKind::UInt8, outch::DataOffset, "Data Offset");
      b.add(LineKind::Int8, outch::DataType, "Data Type");
      b.add(LineKind::Int8, outch::Reserved3, "Reserved3");
      b.add(LineKind::Int8, outch::Reserved4, "Reserved4");
      b.add(LineKind::Int8, outch::AndOr, "And Or");
      b.add(LineKind::Int32, outch::CompBit, "Comp Bit");
      b.add(LineKind::UInt16, outch::DelayTime, "Delay Time");
      b.add(LineKind::UInt8, outch::FilterTime, "Filter Time");
      b.add(LineKind::UInt8, outch::RelateCh, "Relate CH");
      b.add(LineKind::Int8, outch::ResetLock, "Reset Lock");
      b.add(LineKind::UInt8, outch::Reserved5, "Reserved5");
      // i = 1 gives Reserved6 at offset 74 and i = 6 gives Reserved11 at 79, the record's last
      // byte. The loop starts at 1 because Reserved5 has its own unsigned line above.
      for (int i = 1; i < outch::kTrailingReserved; ++i)
        b.add(LineKind::Int8, outch::Reserved5 + i, "Reserved" + std::to_string(i + 5));
    }
    b.exact(" ");
  }
  b.exact("[end of setting file]");
  return b.layout;
}

}  // namespace

const FileLayout& layoutOf(FileClass fileClass) {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid. The position in this array is the FileClass value, so both have to keep the same order.
  static const FileLayout layouts[] = {lowpowerLayout(), powerLayout(),    comLayout(),
                                       lanLayout(),      powerXchLayout(), rsLinkLayout(),
                                       ioLayout(false),  ioLayout(true)};
  return layouts[static_cast<size_t>(fileClass)];
}

bool composeFile(const FileLayout& layout, const uint8_t* const* records, std::string& text) {
  // The text is started anew; after a false result it holds the lines composed so far and is not
  // to be used.
  text.clear();
  for (const Line& line : layout.lines)
    if (!composeLine(line, layout.form, records, text)) return false;
  return true;
}

bool readFile(const char* name, const FileLayout& layout, uint8_t* const* records) {
  LineSource source;
  if (!source.open(name)) return false;
  // Stops at the first line that fails, with the earlier fields already stored. Content after the
  // layout's last line is not looked at.
  for (const Line& line : layout.lines)
    if (!readLine(source, line, layout.form, records)) return false;
  return true;
}

bool writeFile(const char* name, const FileLayout& layout, const uint8_t* const* records) {
  std::string text;
  return composeFile(layout, records, text) && replaceFile(name, text);
}

}  // namespace zelib
