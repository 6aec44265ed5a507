#include "app/secondfamilycore/SecondFamilyFiles.h"

#include <QByteArray>

#include <concepts>
#include <optional>
#include <type_traits>

#include "app/secondfamilycore/SerialCheck.h"
#include "app/shell/IniFile.h"
#include "app/shell/RecordCodec.h"
#include "platform/RegularFile.h"
#include "platform/SafeSave.h"

namespace {

constexpr int16_t FileVersion = 1;

// The fields of the record files after their version, in file order. Each
// list is visited with a FieldReader to read a record and with a FieldWriter
// to write it (app/shell/RecordCodec.h).
template <class Fields, class Channel>
requires std::same_as<std::remove_const_t<Channel>, MoxxChannel>
void visitFields(Fields& f, Channel& c) {
  f(c.Comment, MoxxCommentWidth);
  f(c.Unit, c.Decimals, c.Mode, c.ScaleOn, c.ScaleA, c.ScaleADec, c.ScaleB, c.ScaleBDec, c.AlarmOn,
    c.AlarmHi, c.AlarmHiDec, c.AlarmLo, c.AlarmLoDec, c.Range);
}

template <class Fields, class Record>
requires std::same_as<std::remove_const_t<Record>, MoxxCondition>
void visitFields(Fields& f, Record& r) {
  f(r.Serial, r.Model, r.Interval, r.RecMethod, r.StartMode, r.ReserveYear, r.ReserveMonth,
    r.ReserveDay, r.ReserveHour, r.ReserveMinute, r.ReserveSecond, r.ChUsage, r.Ch1Use, r.Ch2Use,
    r.DispMode, r.ExtraParam);
  f(r.DispComment, MoxxDispCommentWidth);
  for (auto& c : r.Ch) visitFields(f, c);
}

template <class Fields, class Record>
requires std::same_as<std::remove_const_t<Record>, WexaRegistry>
void visitFields(Fields& f, Record& r) {
  f(r.Serial);
  for (auto& s : r.LoggerSerial) f(s);
  f(r.Channel);
}

constexpr auto fieldList = [](auto& fields, auto& record) { visitFields(fields, record); };

// A record file of `size` bytes: the version, then the record's fields.
template <class Record>
QByteArray packFile(const Record& record, qsizetype size) {
  RecordWriter w;
  w.i16(FileVersion);
  const qsizetype versionSize = w.size();
  return w.take() + packFields(record, fieldList, size - versionSize);
}

// The record after the version of a file's bytes; false when they run short.
template <class Record>
bool unpackFile(const QByteArray& bytes, Record& record) {
  return unpackFields(QByteArrayView(bytes).sliced(2), record, fieldList);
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

// Writes record as its file of `size` bytes.
template <class Record>
bool saveRecordFile(const QString& path, const Record& record, qsizetype size) {
  return platform::saveWhole(path, packFile(record, size));
}

// Reads the record file of `size` bytes into record. A file of another
// version sets the record to its defaults and fails; a missing, unreadable or
// short file fails and leaves the record as it was.
template <class Record>
bool loadRecordFile(const QString& path, qsizetype size, Record& record,
                    void (*setDefaults)(Record&)) {
  QByteArray bytes;
  if (readFile(path, size, bytes) != 0) return false;
  const std::optional<int16_t> version = versionOf(bytes);
  if (!version) return false;
  if (*version != FileVersion) {
    setDefaults(record);
    return false;
  }
  if (bytes.size() < size) return false;
  Record read = record;
  if (!unpackFile(bytes, read)) return false;
  record = read;
  return true;
}

}  // namespace

QString moxxCondFilePath(int32_t serial) {
  return SettingsPath + QLatin1Char('/') + serialText9(serial) + QStringLiteral(".ini");
}

QString wexaRegFilePath(int32_t serial) {
  return SettingsPath + QStringLiteral("/Wexa_") + serialText9(serial) + QStringLiteral(".ini");
}

bool saveMoxxCondition(const MoxxCondition& record) {
  static_assert(MoxxCondFileSize == 2 + 4 + 15 * 2 + MoxxDispCommentWidth + 2 * (50 + 14 * 2));
  return saveRecordFile(moxxCondFilePath(record.Serial), record, MoxxCondFileSize);
}

bool loadMoxxCondition(int32_t serial, MoxxCondition& record) {
  return loadRecordFile(moxxCondFilePath(serial), MoxxCondFileSize, record, defaultMoxxCondition);
}

bool saveWexaRegistry(const WexaRegistry& record) {
  static_assert(WexaRegFileSize == 2 + 4 + WexaLoggerSlots * 4 + 2);
  return saveRecordFile(wexaRegFilePath(record.Serial), record, WexaRegFileSize);
}

bool loadWexaRegistry(int32_t serial, WexaRegistry& record) {
  return loadRecordFile(wexaRegFilePath(serial), WexaRegFileSize, record, defaultWexaRegistry);
}
