#include "app/secondfamilycore/SecondFamilyFiles.h"

#include <QByteArray>

#include <optional>

#include "app/secondfamilycore/SerialCheck.h"
#include "app/shell/IniFile.h"
#include "app/shell/RecordCodec.h"
#include "platform/RegularFile.h"
#include "platform/SafeSave.h"

namespace {

constexpr int16_t FileVersion = 1;

void writeChannel(RecordWriter& w, const MoxxChannel& c) {
  w.text(c.Comment, MoxxCommentWidth);
  for (int16_t v :
       {c.Unit, c.Decimals, c.Mode, c.ScaleOn, c.ScaleA, c.ScaleADec, c.ScaleB, c.ScaleBDec,
        c.AlarmOn, c.AlarmHi, c.AlarmHiDec, c.AlarmLo, c.AlarmLoDec, c.Range})
    w.i16(v);
}

void readChannel(RecordReader& r, MoxxChannel& c) {
  c.Comment = r.text(MoxxCommentWidth);
  for (int16_t* v :
       {&c.Unit, &c.Decimals, &c.Mode, &c.ScaleOn, &c.ScaleA, &c.ScaleADec, &c.ScaleB, &c.ScaleBDec,
        &c.AlarmOn, &c.AlarmHi, &c.AlarmHiDec, &c.AlarmLo, &c.AlarmLoDec, &c.Range})
    *v = r.i16();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  platform::SafeSave file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size()) return false;
  return file.commit();
}

// The file's first size bytes (all of a shorter one; what lies behind a
// record is never looked at): 0 = read, -1 = missing or unreadable. Only a
// regular file is read, so that a named pipe or a device under the name
// neither holds the program nor fills its memory.
int readFile(const QString& path, qint64 size, QByteArray& bytes) {
  QString error;
  switch (platform::readRegularFile(path, size, bytes, error)) {
    case platform::RegularRead::Read:
    case platform::RegularRead::TooLarge:
      return 0;
    default:
      return -1;
  }
}

// The version at the start of a file, or nothing for a file too short to hold one.
std::optional<int16_t> versionOf(const QByteArray& bytes) {
  RecordReader r(bytes);
  const int16_t version = r.i16();
  if (r.failed()) return std::nullopt;
  return version;
}

}  // namespace

QString moxxCondFilePath(int32_t serial) {
  return SettingsPath + QLatin1Char('/') + serialText9(serial) + QStringLiteral(".ini");
}

QString wexaRegFilePath(int32_t serial) {
  return SettingsPath + QStringLiteral("/Wexa_") + serialText9(serial) + QStringLiteral(".ini");
}

bool saveMoxxCondition(const MoxxCondition& record) {
  RecordWriter w;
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
  static_assert(MoxxCondFileSize == 2 + 4 + 15 * 2 + MoxxDispCommentWidth + 2 * (50 + 14 * 2));
  Q_ASSERT(w.size() == MoxxCondFileSize);
  return writeFile(moxxCondFilePath(record.Serial), w.data());
}

bool loadMoxxCondition(int32_t serial, MoxxCondition& record) {
  QByteArray bytes;
  if (readFile(moxxCondFilePath(serial), MoxxCondFileSize, bytes) != 0) return false;
  const std::optional<int16_t> version = versionOf(bytes);
  if (!version) return false;
  if (*version != FileVersion) {
    defaultMoxxCondition(record);
    return false;
  }
  if (bytes.size() < MoxxCondFileSize) return false;
  RecordReader r(bytes);
  r.skip(2);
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
  if (r.failed()) return false;
  record = read;
  return true;
}

bool saveWexaRegistry(const WexaRegistry& record) {
  RecordWriter w;
  w.i16(FileVersion);
  w.i32(record.Serial);
  for (int32_t s : record.LoggerSerial) w.i32(s);
  w.i16(record.Channel);
  static_assert(WexaRegFileSize == 2 + 4 + WexaLoggerSlots * 4 + 2);
  Q_ASSERT(w.size() == WexaRegFileSize);
  return writeFile(wexaRegFilePath(record.Serial), w.data());
}

bool loadWexaRegistry(int32_t serial, WexaRegistry& record) {
  QByteArray bytes;
  if (readFile(wexaRegFilePath(serial), WexaRegFileSize, bytes) != 0) return false;
  const std::optional<int16_t> version = versionOf(bytes);
  if (!version) return false;
  if (*version != FileVersion) {
    defaultWexaRegistry(record);
    return false;
  }
  if (bytes.size() < WexaRegFileSize) return false;
  RecordReader r(bytes);
  r.skip(2);
  WexaRegistry read;
  read.Serial = r.i32();
  for (int32_t& s : read.LoggerSerial) s = r.i32();
  read.Channel = r.i16();
  if (r.failed()) return false;
  record = read;
  return true;
}
