// The second family's files in the Settings folder on any content: a
// logger's condition record, an adapter's registry, and the three lists of
// recently used serial numbers; with what the program does with a record it
// loaded (the checks before a send, the command lines, the codes, texts and
// scaling of its channels).
//
// Input: a byte that picks the file (0 condition record, 1 registry, 2..4
// the lists), a byte that picks a list line, then the file's content.
//
// Properties: a load either fails and leaves the record as it was (or, for
// another version, gives the defaults), or gives a record
// that survives being saved and loaded again; a record that passes its
// checks gives command lines without control characters; a list gives at
// most 128 lines, the line asked for among them, and a pushed entry first.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <array>
#include <exception>

#include "app/secondfamilycore/AdapterSupport.h"
#include "app/secondfamilycore/AlarmTexts.h"
#include "app/secondfamilycore/DisplayComment.h"
#include "app/secondfamilycore/MoxxCommandText.h"
#include "app/secondfamilycore/MoxxRecords.h"
#include "app/secondfamilycore/SecondFamilyFiles.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/secondfamilycore/SecondFamilyRecords.h"
#include "app/secondfamilycore/SerialLists.h"
#include "app/secondfamilycore/WexaSlots.h"
#include "app/shell/ClassData.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/Tables.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr int32_t Serial = 123456789;

void writeFile(const QString& path, const uint8_t* data, size_t size) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) fuzzsupport::fail("cannot write");
  file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
}

// A text as a command line may carry it.
void expectLineText(const QString& line) {
  for (const QChar c : line)
    if (c.unicode() < 32 || c.unicode() == 127)
      fuzzsupport::fail("a control character in a command");
}

bool sameChannel(const MoxxChannel& a, const MoxxChannel& b) {
  return a.Comment == b.Comment && a.Unit == b.Unit && a.Decimals == b.Decimals &&
         a.Mode == b.Mode && a.ScaleOn == b.ScaleOn && a.ScaleA == b.ScaleA &&
         a.ScaleADec == b.ScaleADec && a.ScaleB == b.ScaleB && a.ScaleBDec == b.ScaleBDec &&
         a.AlarmOn == b.AlarmOn && a.AlarmHi == b.AlarmHi && a.AlarmHiDec == b.AlarmHiDec &&
         a.AlarmLo == b.AlarmLo && a.AlarmLoDec == b.AlarmLoDec && a.Range == b.Range;
}

bool sameCondition(const MoxxCondition& a, const MoxxCondition& b) {
  return a.Serial == b.Serial && a.Model == b.Model && a.Interval == b.Interval &&
         a.RecMethod == b.RecMethod && a.StartMode == b.StartMode &&
         a.ReserveYear == b.ReserveYear && a.ReserveMonth == b.ReserveMonth &&
         a.ReserveDay == b.ReserveDay && a.ReserveHour == b.ReserveHour &&
         a.ReserveMinute == b.ReserveMinute && a.ReserveSecond == b.ReserveSecond &&
         a.ChUsage == b.ChUsage && a.Ch1Use == b.Ch1Use && a.Ch2Use == b.Ch2Use &&
         a.DispMode == b.DispMode && a.ExtraParam == b.ExtraParam &&
         a.DispComment == b.DispComment && sameChannel(a.Ch[0], b.Ch[0]) &&
         sameChannel(a.Ch[1], b.Ch[1]);
}

// What the program does with the channels of a loaded record: texts and
// codes for the windows and headers, and the scaling and alarm judgement of
// a stored channel.
void useChannel(const MoxxChannel& c) {
  (void)moxxAlarmText(c.AlarmHi, c.AlarmHiDec);
  (void)moxxAlarmText(c.AlarmLo, c.AlarmLoDec);
  (void)codeAlarmText(c.AlarmHi, c.AlarmHiDec);
  (void)convMoxxUnitCode(c.Unit);
  (void)fixedTextValue(c.Comment);
  try {
    (void)moxxValue(c.ScaleA, c.ScaleADec);
  } catch (const std::exception&) {
  }
  // One channel object for every run: a new one costs more than the rest.
  static ClassData* const channel = new ClassData;
  ChData[0].reset(channel);
  for (int i = 0; i < 4; ++i) channel->setDataY(i, static_cast<float>(i * 1000 - 1500));
  try {
    (void)scaleAndJudge(0, c, 4);
  } catch (const std::exception&) {
  }
  (void)ChData[0].release();
}

void condition(const uint8_t* data, size_t size) {
  writeFile(moxxCondFilePath(Serial), data, size);
  MoxxCondition record;
  defaultMoxxCondition(record);
  record.Serial = Serial;
  record.Model = 7777;  // no default has it: shows whether the record changed
  const MoxxCondition before = record;
  if (!loadMoxxCondition(Serial, record)) {
    MoxxCondition defaults;
    defaultMoxxCondition(defaults);
    defaults.Serial = Serial;
    if (!sameCondition(record, before) && !sameCondition(record, defaults))
      fuzzsupport::fail("a failed load changed the record other than to the defaults");
    return;
  }

  // Saved and loaded again, it is the same record; saved once more, the
  // same bytes.
  MoxxCondition saved = record;
  saved.Serial = Serial;
  if (!saveMoxxCondition(saved)) fuzzsupport::fail("cannot save a loaded record");
  QFile first(moxxCondFilePath(Serial));
  first.open(QIODevice::ReadOnly);
  const QByteArray once = first.readAll();
  first.close();
  MoxxCondition again;
  if (!loadMoxxCondition(Serial, again)) fuzzsupport::fail("a saved record does not load");
  if (!saveMoxxCondition(again)) fuzzsupport::fail("cannot save a loaded record");
  QFile second(moxxCondFilePath(Serial));
  second.open(QIODevice::ReadOnly);
  if (second.readAll() != once) fuzzsupport::fail("a record changes on every save");
  MoxxCondition third;
  loadMoxxCondition(Serial, third);
  if (!sameCondition(third, again)) fuzzsupport::fail("a saved record loads differently");

  // The checks before a send, and the lines a record that passes makes.
  for (int16_t firmware : {int16_t{100}, WexaNewFirmware}) {
    WexaFirmVer = firmware;
    MoxxCondition r = record;
    const bool setOk = checkSetFields(r).isEmpty();
    const bool commentsOk = checkCommentFields(r).isEmpty();
    const bool scaleOk = checkScaleFields(r).isEmpty();
    if (setOk) expectLineText(buildSetCommand(r));
    if (scaleOk) expectLineText(buildScaleCommand(r));
    if (commentsOk) {
      if (r.ChUsage != 2) expectLineText(fixedTextValue(r.Ch[0].Comment));
      if (r.ChUsage != 1) expectLineText(fixedTextValue(r.Ch[1].Comment));
    }
  }

  // Texts and codes shown from the record.
  (void)wexaModelText(record.Model);
  (void)convMoxxIntervalCode(record.Interval);
  (void)hasHalfWidthKana(record.DispComment);
  (void)checkDispCommentChars(fixedTextValue(record.DispComment));
  QString shown = fixedTextValue(record.DispComment);
  (void)convertDisplayComment(shown);
  for (const MoxxChannel& c : record.Ch) useChannel(c);
}

void registry(const uint8_t* data, size_t size) {
  writeFile(wexaRegFilePath(Serial), data, size);
  WexaRegistry record;
  record.Serial = Serial;
  record.Channel = 7777;
  const WexaRegistry before = record;
  if (!loadWexaRegistry(Serial, record)) {
    WexaRegistry defaults;
    defaultWexaRegistry(defaults);
    const auto same = [](const WexaRegistry& a, const WexaRegistry& b) {
      return a.Serial == b.Serial && a.LoggerSerial == b.LoggerSerial && a.Channel == b.Channel;
    };
    if (!same(record, before) && !same(record, defaults))
      fuzzsupport::fail("a failed load changed the registry other than to the defaults");
    return;
  }
  WexaRegistry saved = record;
  saved.Serial = Serial;
  if (!saveWexaRegistry(saved)) fuzzsupport::fail("cannot save a loaded registry");
  WexaRegistry again;
  if (!loadWexaRegistry(Serial, again) || again.LoggerSerial != record.LoggerSerial ||
      again.Channel != record.Channel)
    fuzzsupport::fail("a saved registry loads differently");

  const int16_t n = compactWexaSlots(record);
  if (n < 0 || n > WexaLoggerSlots) fuzzsupport::fail("more entries than slots");
  for (int i = 0; i < WexaLoggerSlots; ++i)
    if ((record.LoggerSerial[static_cast<size_t>(i)] != 0) != (i < n))
      fuzzsupport::fail("entries not compacted to the front");
  sortWexaSlots(record);
  for (int i = 1; i < n; ++i)
    if (record.LoggerSerial[static_cast<size_t>(i - 1)] >
        record.LoggerSerial[static_cast<size_t>(i)])
      fuzzsupport::fail("entries not sorted");
}

void serialList(const QString& fileName, uint8_t pick, const uint8_t* data, size_t size) {
  writeFile(SettingsPath + QLatin1Char('/') + fileName, data, size);
  std::array<QString, SerialListMaxLines> entries;
  const bool read = readSerialList(fileName, entries);
  const int index = pick % (SerialListMaxLines + 2) - 1;  // -1 .. 128
  const QString line = readSerialListLine(index, fileName);
  if (read && index >= 0 && index < SerialListMaxLines &&
      line != entries[static_cast<size_t>(index)] && !line.isEmpty())
    fuzzsupport::fail("a line read alone differs from the list");

  // A new entry goes first, the list stays within its lines.
  const QString entry =
      QStringLiteral("%1").arg(pick * 1000003 % 1000000000, 9, 10, QLatin1Char('0'));
  pushSerialList(entry, fileName);
  if (readSerialListLine(0, fileName) != entry) fuzzsupport::fail("a pushed entry is not first");
  std::array<QString, SerialListMaxLines + 1> more;
  if (!readSerialList(fileName, std::span<QString>(more).first(SerialListMaxLines)))
    fuzzsupport::fail("a pushed list does not read back");
  if (!readSerialListLine(SerialListMaxLines, fileName).isEmpty())
    fuzzsupport::fail("a line past the last one");
  int same = 0;
  for (const QString& e : more) same += e.compare(entry, Qt::CaseInsensitive) == 0 ? 1 : 0;
  if (same != 1) fuzzsupport::fail("a pushed entry stands more than once");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::prepare();
  static const bool ready = [] {
    initRecordingTables();
    initMoxxTables();
    // Saving syncs each file to its disk: in memory, where there is such a
    // folder, that costs nothing.
    static QTemporaryDir memory(QStringLiteral("/dev/shm/telvyra-fuzz-XXXXXX"));
    SettingsPath =
        (memory.isValid() ? memory.path() : fuzzsupport::root()) + QStringLiteral("/Settings");
    QDir().mkpath(SettingsPath);
    return true;
  }();
  (void)ready;
  if (size < 2) return 0;
  const uint8_t kind = data[0] % 5;
  const uint8_t pick = data[1];
  data += 2;
  size -= 2;
  switch (kind) {
    case 0:
      condition(data, size);
      break;
    case 1:
      registry(data, size);
      break;
    case 2:
      serialList(MoxxSerialListFile, pick, data, size);
      break;
    case 3:
      serialList(WexaSerialListFile, pick, data, size);
      break;
    default:
      serialList(LoadMoxxSerialListFile, pick, data, size);
      break;
  }
  return 0;
}
