// ZeLib's conversion of a module log into its two CSV files, through the
// export. Input: the module type (byte 0), the header flag (byte 1), a byte
// that says whether a parameter record is given (byte 2: bit 0), then the
// record's bytes (as many as the module type's record holds; the input's
// bytes first, zeros after them) and the log. What must hold: both outputs
// are replaced or neither is; a conversion that reports records replaced
// both; a replaced output holds whole lines only, also when the log ended
// inside a record.
#include <QFile>

#include <algorithm>
#include <cstring>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "settinglib/ZeLib.h"

namespace {

// The size of the parameter record of a module type (for the I/O modules the
// head and its eight channels); 0 for a type that has none.
size_t recordSize(uint8_t type) {
  if (type <= 4) return 232;
  if (type <= 6) return 140;
  if (type <= 9) return 208;
  if (type == 10) return 48 + 8 * 52;
  if (type == 11) return 48 + 8 * 80;
  if (type == 12) return 240;
  if (type == 13) return 440;
  return 0;
}

QByteArray readBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("(none)");
  return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    fuzzsupport::fail("cannot write the input");
  file.write(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  fuzzsupport::prepare();
  const uint8_t type = data[0];
  const int32_t headerFlag = data[1];
  const bool withRecord = (data[2] & 1) != 0;
  size_t at = 3;

  std::unique_ptr<uint8_t[]> record;
  const size_t length = recordSize(type);
  if (withRecord && length != 0) {
    record.reset(new uint8_t[length]);
    std::memset(record.get(), 0, length);
    const size_t given = std::min(length, size - at);
    std::memcpy(record.get(), data + at, given);
    at += given;
  }

  const QString base = fuzzsupport::root() + QStringLiteral("/log");
  writeBytes(base + QStringLiteral(".bin"), fuzzsupport::bytes(data + at, size - at));
  const QByteArray oldData = "old data\r\n";
  const QByteArray oldEvents = "old events\r\n";
  writeBytes(base + QStringLiteral(".csv"), oldData);
  writeBytes(base + QStringLiteral("_alarm.csv"), oldEvents);

  const int32_t result =
      ConvBin2Cvs(base.toLocal8Bit().constData(), type, headerFlag, record.get());
  const QByteArray newData = readBytes(base + QStringLiteral(".csv"));
  const QByteArray newEvents = readBytes(base + QStringLiteral("_alarm.csv"));
  if ((newData == oldData) != (newEvents == oldEvents))
    fuzzsupport::fail("one output replaced, the other not");
  if (result == 1 && (newData == oldData || newEvents == oldEvents))
    fuzzsupport::fail("a conversion left an old output");
  if (result != 0 && result != 1) fuzzsupport::fail("a result that is neither 0 nor 1");
  if (newData != oldData)
    for (const QByteArray* out : {&newData, &newEvents})
      if (!out->isEmpty() && !out->endsWith("\r\n"))
        fuzzsupport::fail("an output ends inside a line");
  return 0;
}
