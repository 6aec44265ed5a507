// The readers of a logger placed on a communication base.
#include <exception>
#include <span>

#include "app/link/protocol/BaseMemory.h"
#include "app/link/protocol/DownloadAlarmTexts.h"
#include "app/link/protocol/DownloadDates.h"
#include "app/link/protocol/DownloadSelection.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/InfoQueries.h"
#include "app/link/protocol/InfoReaders.h"
#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/protocol/ReplyNumbers.h"
#include "app/link/transport/LineTransport.h"
#include "app/link/transport/SerialPort.h"
#include "app/secondfamilycore/AlarmTexts.h"
#include "app/shell/Tables.h"

namespace {

using inforeaders::askFields;
using inforeaders::askLine;
using inforeaders::askTextLine;

LinkEngine& link() { return linkEngine(); }

// Fields 0..3 of a ":hilo?" reply into a header's alarm values.
void takeAlarmFields(ChannelHeader& h) {
  h.AlarmHiInt = replyInteger(ReplyField[0]);
  h.AlarmLoInt = replyInteger(ReplyField[1]);
  h.AlarmDp = replyInteger(ReplyField[2]);
  // The judge code must lie within its table, 0 to AlarmJudgeCount - 1; the three fields before it
  // are taken as plain integers.
  h.AlarmJudge = static_cast<int16_t>(replyCode(ReplyField[3], 0, AlarmJudgeCount - 1));
}

void finishChannel(ChannelHeader& h) {
  // MeasureDot indexes the table without a check here, so the caller must already have stored a
  // code limited to 0 to DotTableCount - 1, and the unit code too.
  h.ValueStep = DotTable[h.MeasureDot].Step;
  h.MeasureUnitStr = unitTextOf(h.MeasureUnit);
}

void ReadLoggerInfo() {
  LoadChCount = static_cast<uint8_t>(replyCode(askLine(QStringLiteral(":ch_count?")), 1, 2));
  ChannelHeader& h = LoggerChInfo[0];
  h.MeasureDot =
      static_cast<uint8_t>(replyCode(askLine(QStringLiteral(":ch1_point?")), 0, DotTableCount - 1));
  h.MeasureUnit = unitCodeFromReply(askLine(QStringLiteral(":ch1_unit?")));
  h.SerialNoStr = formatSerialNo(askLine(QStringLiteral(":serial?")));
  // The warning of a comment that cannot be read is shown once.
  h.Title = askTextLine(QStringLiteral(":comment?"));
  askFields(QStringLiteral(":header?"));
  // Field 0 is the recording mode, fields 1 to 6 are the start date and field 7 is the interval
  // code. They are used up here before another query can replace them.
  LoadRingMode = replyInteger(ReplyField[0]);
  h.IntervalNo = static_cast<uint8_t>(replyCode(ReplyField[7], 0, IntervalCount - 1));
  // Indexing is possible because replyCode has just held the code below IntervalCount.
  h.Interval = IntervalSeconds[h.IntervalNo];
  ParseLoggerDate(h.MeasureStartDate, std::span<QString, 6>(ReplyField.data() + 1, 6), 0);
  finishChannel(h);
}

// Asks the logger for the decimal point and unit of CH2 alone. The rest is copied from record 0,
// so ReadLoggerInfo must have run before.
void ReadLoggerCh2Info() {
  ChannelHeader& h = LoggerChInfo[1];
  const ChannelHeader& ch1 = LoggerChInfo[0];
  h.MeasureDot =
      static_cast<uint8_t>(replyCode(askLine(QStringLiteral(":ch2_point?")), 0, DotTableCount - 1));
  h.MeasureUnit = unitCodeFromReply(askLine(QStringLiteral(":ch2_unit?")));
  h.SerialNoStr = ch1.SerialNoStr;
  h.Title = ch1.Title;
  h.IntervalNo = ch1.IntervalNo;
  h.Interval = ch1.Interval;
  h.MeasureStartDate = ch1.MeasureStartDate;
  finishChannel(h);
}

// Branches on LoggerType, so detectLoggerType must have run. Other than clamp types get their
// alarm values and texts emptied in both records, which keeps those of a previously read clamp
// logger from showing.
void ReadClampInfo() {
  ChannelHeader& r0 = LoggerChInfo[0];
  ChannelHeader& r1 = LoggerChInfo[1];
  if (!isClampType(LoggerType)) {
    for (ChannelHeader& h : LoggerChInfo) {
      h.AlarmDp = 0;
      h.AlarmHiInt = 0;
      h.AlarmLoInt = 0;
      h.AlarmHiStr.clear();
      h.AlarmLoStr.clear();
      h.ClampChannel = 1;
      h.AveOn = 0;
      h.DispRange = 0;
    }
    if (LoggerType == 3) {
      const int16_t ave = replyInteger(askLine(QStringLiteral(":cl:ave?")));
      r0.AveOn = ave;
      r1.AveOn = ave;
    }
    return;
  }
  const QString channel = askLine(QStringLiteral(":cl:channel?"));
  // The text is compared exactly, so a reply such as "01" is refused and toInt below cannot fail.
  if (channel != QLatin1String("1") && channel != QLatin1String("2") &&
      channel != QLatin1String("3")) {
    throw BadReply("clamp channel");
  }
  ClampChannel = static_cast<int16_t>(channel.toInt());
  r0.ClampChannel = ClampChannel;
  r1.ClampChannel = ClampChannel;
  const int16_t ave = replyInteger(askLine(QStringLiteral(":cl:ave?")));
  r0.AveOn = ave;
  r1.AveOn = ave;

  askFields(QStringLiteral(":cl:disprange?"));
  // The reply has one field per channel. With ClampChannel 2, field 1 is taken and stored in both
  // records; with 3, each record gets its own field.
  if (ClampChannel == 3) {
    r0.DispRange = replyInteger(ReplyField[0]);
    r1.DispRange = replyInteger(ReplyField[1]);
  } else {
    r0.DispRange = replyInteger(ReplyField[ClampChannel == 1 ? 0 : 1]);
    r1.DispRange = r0.DispRange;
  }

  // The first alarm reply goes into record 0 whichever channel it describes: CH2 when that alone
  // is recorded, otherwise CH1.
  askFields(ClampChannel == 2 ? QStringLiteral(":cl:ch2_hilo?") : QStringLiteral(":cl:ch1_hilo?"));
  takeAlarmFields(r0);
  if (ClampChannel == 3) {
    askFields(QStringLiteral(":cl:ch2_hilo?"));
    takeAlarmFields(r1);
  }

  if (ClampChannel == 2) {
    // The logger records only its CH2: source CH1 describes it.
    ReadLoggerCh2Info();
    // Decimal point, unit, step and unit text are what this brings over from CH2. The serial
    // number, title, interval and start date came from record 0 a moment ago and return unchanged.
    r0.MeasureDot = r1.MeasureDot;
    r0.MeasureUnit = r1.MeasureUnit;
    r0.SerialNoStr = r1.SerialNoStr;
    r0.Title = r1.Title;
    r0.IntervalNo = r1.IntervalNo;
    r0.Interval = r1.Interval;
    r0.MeasureStartDate = r1.MeasureStartDate;
    r0.ValueStep = r1.ValueStep;
    r0.MeasureUnitStr = r1.MeasureUnitStr;
  }
  // With a single recorded channel both records carry the same alarm. With 3, record 1 has its own
  // from the second query, which this copy would destroy.
  if (ClampChannel != 3) {
    r1.AlarmDp = r0.AlarmDp;
    r1.AlarmHiInt = r0.AlarmHiInt;
    r1.AlarmLoInt = r0.AlarmLoInt;
    r1.AlarmJudge = r0.AlarmJudge;
  }
  formatLoggerAlarmText();
}

void CopyMemoryEntryInfo() {
  if (!isMemoryEntryNo(MemoryEntryNo)) throw BadReply("memory entry out of range");
  BaseMemoryEntry& e = BaseMemoryTable[static_cast<size_t>(MemoryEntryNo)];
  // The count bounds the loop over the two-element arrays below, so anything but 1 or 2 must be
  // refused before it is used.
  if (e.ChannelCount < 1 || e.ChannelCount > 2) throw BadReply("channel count out of range");
  LoadChCount = static_cast<uint8_t>(e.ChannelCount);
  LoadRingMode = e.RecMethod;
  LoadSensorKind = e.SensorKind;
  // For an entry with one channel, record 1 is left as it was.
  for (size_t k = 0; k < static_cast<size_t>(e.ChannelCount); ++k) {
    ChannelHeader& h = LoggerChInfo[k];
    h.SerialNoStr = e.SerialNoStr;
    h.Title = e.Title;
    h.IntervalNo = e.IntervalNo;
    h.Interval = e.Interval;
    h.MeasureUnit = e.MeasureUnit[k];
    h.MeasureDot = e.MeasureDot[k];
    h.ValueStep = e.ValueStep[k];
    h.MeasureUnitStr = e.MeasureUnitStr[k];
    h.AlarmDp = e.AlarmDp[k];
    h.AlarmHiInt = e.AlarmHiInt[k];
    h.AlarmHiStr = e.AlarmHiStr[k];
    h.AlarmLoInt = e.AlarmLoInt[k];
    h.AlarmLoStr = e.AlarmLoStr[k];
    h.AlarmJudge = e.AlarmJudge[k];
    h.SensorKind = e.SensorKind;
  }
  // The date is parsed once, into record 0, and copied for a second channel because both share one
  // start.
  ParseMemoryDate(LoggerChInfo[0].MeasureStartDate, std::span<QString, 6>(e.DateField), 0);
  if (e.ChannelCount == 2) LoggerChInfo[1].MeasureStartDate = LoggerChInfo[0].MeasureStartDate;
}

}  // namespace

uint8_t unitCodeFromReply(const QString& text) {
  // Numbers up to 255 are accepted before the mapping: "3" stays 3, "12" becomes 5, and "300" is
  // refused.
  const int32_t unit = replyCode(text, -1, 255);
  return static_cast<uint8_t>(unit < 0 || unit > 8 ? 5 : unit);
}

QString unitTextOf(int code) {
  return isUnitCode(code) ? UnitStr[static_cast<size_t>(code)] : QString();
}

// Reports failure by its result and not by NoReply, so it can be called outside runInfoReader.
bool ReadCommentFromLogger(QString& text) {
  if (!link().RS_PrintVesk(QStringLiteral(":comment?"))) return false;
  if (readCommTextLine(text)) return true;
  showNoResponse();
  return false;
}

bool ReadChInfo() {
  return inforeaders::runInfoReader([] {
    if (LoadFromMemory != 0) {
      CopyMemoryEntryInfo();
      return true;
    }
    // Returns with the headers untouched, since they are already filled for the adapter.
    if (BaseKind == BaseKindWexa) return true;
    ReadLoggerInfo();
    if (LoadChCount == 2) ReadLoggerCh2Info();
    // The type must be known before ReadClampInfo, which chooses its queries by it. If detection
    // fails, the headers are already partly overwritten, so a false result means they must not be
    // used.
    if (!detectLoggerType()) return false;
    LoadSensorKind = LoggerType;
    LoggerChInfo[0].SensorKind = LoggerType;
    LoggerChInfo[1].SensorKind = LoggerType;
    ReadClampInfo();
    return true;
  });
}
