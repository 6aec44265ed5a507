/*
 * Keeps logger conditions and adapter registries as binary files of fixed size under SettingsPath,
 * one per serial number. Saving runs a record through Writer into one byte array, which writeFile
 * stores as a whole; loading reads the whole file, checks version and size, and only then lets
 * Reader take the fields. The files carry no field names, so each save function and its load
 * function must go through the fields in the same order and widths.
 */
#include "app/secondfamily/core/SecondFamilyFiles.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <optional>

#include "app/secondfamily/core/SerialCheck.h"
#include "app/shell/IniFile.h"
#include "platform/CodePage.h"

namespace {

// Must change whenever the layout does; the load functions refuse a file with another number.
constexpr int16_t FileVersion = 1;

class Writer {
 public:
  // Low byte first, whatever the machine's own order: 500 (0x01F4) is stored as F4 01. The
  // unsigned copy lets negative values be split by plain shifts.
  void i16(int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    bytes_.append(static_cast<char>(u & 0xFF));
    bytes_.append(static_cast<char>(u >> 8));
  }
  void i32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int s = 0; s < 32; s += 8) bytes_.append(static_cast<char>((u >> s) & 0xFF));
  }
  // A fixed text of width bytes in the code page: cut at the width without
  // splitting a double-byte character, padded with blanks.
  void text(const QString& value, int width) {
    // Each character is converted separately so that its byte count is known before it is added.
    // With width 5 and three double-byte characters, two fit, the third would need bytes 5 and 6,
    // and one blank fills the rest.
    QByteArray out;
    for (const QChar c : value) {
      const QByteArray one = platform::charToCodePage(c);
      if (out.size() + one.size() > width) break;
      out += one;
    }
    out.append(width - out.size(), ' ');
    bytes_ += out;
  }
  const QByteArray& bytes() const { return bytes_; }

 private:
  QByteArray bytes_;
};

// Walks through the bytes with a moving position and tests no bounds, so the caller must check the
// size first. It keeps a reference, so the byte array has to outlive it.
class Reader {
 public:
  explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}
  int16_t i16() {
    const auto lo = static_cast<uint8_t>(bytes_[pos_]);
    const auto hi = static_cast<uint8_t>(bytes_[pos_ + 1]);
    pos_ += 2;
    return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
  }
  int32_t i32() {
    uint32_t u = 0;
    for (int s = 0; s < 4; ++s)
      u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[pos_ + s])) << (8 * s);
    pos_ += 4;
    return static_cast<int32_t>(u);
  }
  // The blanks that Writer added as padding stay in the returned text.
  QString text(int width) {
    const QString t = platform::fromCodePage(bytes_.mid(pos_, width));
    pos_ += width;
    return t;
  }

 private:
  const QByteArray& bytes_;
  qsizetype pos_ = 0;
};

// The field order here is the file format; readChannel repeats it, and a change to one needs the
// same change in the other.
void writeChannel(Writer& w, const MoxxChannel& c) {
  w.text(c.Comment, MoxxCommentWidth);
  for (int16_t v :
       {c.Unit, c.Decimals, c.Mode, c.ScaleOn, c.ScaleA, c.ScaleADec, c.ScaleB, c.ScaleBDec,
        c.AlarmOn, c.AlarmHi, c.AlarmHiDec, c.AlarmLo, c.AlarmLoDec, c.Range})
    w.i16(v);
}

void readChannel(Reader& r, MoxxChannel& c) {
  c.Comment = r.text(MoxxCommentWidth);
  for (int16_t* v :
       {&c.Unit, &c.Decimals, &c.Mode, &c.ScaleOn, &c.ScaleA, &c.ScaleADec, &c.ScaleB, &c.ScaleBDec,
        &c.AlarmOn, &c.AlarmHi, &c.AlarmHiDec, &c.AlarmLo, &c.AlarmLoDec, &c.Range})
    *v = r.i16();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write leaves
  // the earlier record as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

// The file's bytes: 0 = read, -1 = missing or unreadable.
int readFile(const QString& path, QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  bytes = file.readAll();
  // readAll reports no failure itself, so the file's error state is asked afterwards.
  return file.error() == QFileDevice::NoError ? 0 : -1;
}

// The version at the start of a file, or nothing for a file too short to hold one.
std::optional<int16_t> versionOf(const QByteArray& bytes) {
  if (bytes.size() < 2) return std::nullopt;
  Reader r(bytes);
  return r.i16();
}

}  // namespace

QString moxxCondFilePath(int32_t serial) {
  return SettingsPath + QLatin1Char('/') + serialText9(serial) + QStringLiteral(".ini");
}

QString wexaRegFilePath(int32_t serial) {
  return SettingsPath + QStringLiteral("/Wexa_") + serialText9(serial) + QStringLiteral(".ini");
}

bool saveMoxxCondition(const MoxxCondition& record) {
  Writer w;
  w.i16(FileVersion);
  w.i32(record.Serial);
  for (int16_t v : {record.Model, record.Interval, record.RecMethod, record.StartMode,
                    record.ReserveYear, record.ReserveMonth, record.ReserveDay, record.ReserveHour,
                    record.ReserveMinute, record.ReserveSecond, record.ChUsage, record.Ch1Use,
                    record.Ch2Use, record.DispMode, record.ExtraParam})
    w.i16(v);
  w.text(record.DispComment, MoxxDispCommentWidth);
  writeChannel(w, record.Ch[0]);
  writeChannel(w, record.Ch[1]);
  // Ties the size that loadMoxxCondition demands to the layout: version, serial, 15 numbers, the
  // display comment, and two channels of 50 + 28 = 78 bytes each.
  static_assert(MoxxCondFileSize == 2 + 4 + 15 * 2 + MoxxDispCommentWidth + 2 * (50 + 14 * 2));
  return writeFile(moxxCondFilePath(record.Serial), w.bytes());
}

bool loadMoxxCondition(int32_t serial, MoxxCondition& record) {
  QByteArray bytes;
  if (readFile(moxxCondFilePath(serial), bytes) != 0) return false;
  const std::optional<int16_t> version = versionOf(bytes);
  if (!version) return false;
  // A file of another version changes the caller's record to the defaults although the result is
  // false. A missing or short file leaves the record alone. Callers that must keep their record on
  // failure pass a copy.
  if (*version != FileVersion) {
    defaultMoxxCondition(record);
    return false;
  }
  if (bytes.size() < MoxxCondFileSize) return false;
  Reader r(bytes);
  r.i16();
  // Filled apart and copied at the end; starting from the caller's record keeps any member that
  // the file does not hold.
  MoxxCondition read = record;
  read.Serial = r.i32();
  for (int16_t* v : {&read.Model, &read.Interval, &read.RecMethod, &read.StartMode,
                     &read.ReserveYear, &read.ReserveMonth, &read.ReserveDay, &read.ReserveHour,
                     &read.ReserveMinute, &read.ReserveSecond, &read.ChUsage, &read.Ch1Use,
                     &read.Ch2Use, &read.DispMode, &read.ExtraParam})
    *v = r.i16();
  read.DispComment = r.text(MoxxDispCommentWidth);
  readChannel(r, read.Ch[0]);
  readChannel(r, read.Ch[1]);
  record = read;
  return true;
}

bool saveWexaRegistry(const WexaRegistry& record) {
  Writer w;
  w.i16(FileVersion);
  w.i32(record.Serial);
  for (int32_t s : record.LoggerSerial) w.i32(s);
  w.i16(record.Channel);
  static_assert(WexaRegFileSize == 2 + 4 + WexaLoggerSlots * 4 + 2);
  return writeFile(wexaRegFilePath(record.Serial), w.bytes());
}

bool loadWexaRegistry(int32_t serial, WexaRegistry& record) {
  QByteArray bytes;
  if (readFile(wexaRegFilePath(serial), bytes) != 0) return false;
  const std::optional<int16_t> version = versionOf(bytes);
  if (!version) return false;
  // As with the conditions, another version resets the caller's registry to its defaults and still
  // returns false.
  if (*version != FileVersion) {
    defaultWexaRegistry(record);
    return false;
  }
  if (bytes.size() < WexaRegFileSize) return false;
  Reader r(bytes);
  r.i16();
  WexaRegistry read;
  read.Serial = r.i32();
  for (int32_t& s : read.LoggerSerial) s = r.i32();
  read.Channel = r.i16();
  record = read;
  return true;
}
