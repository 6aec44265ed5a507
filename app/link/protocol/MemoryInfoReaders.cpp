// The readers of the memory entries of a communication base and of the adapter.
#include <exception>

#include "app/link/protocol/AdapterDownload.h"
#include "app/link/protocol/BaseMemory.h"
#include "app/link/protocol/DownloadAlarmTexts.h"
#include "app/link/protocol/DownloadSelection.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/InfoQueries.h"
#include "app/link/protocol/InfoReaders.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/protocol/ReplyNumbers.h"
#include "app/link/transport/SerialPort.h"
#include "app/secondfamilycore/AdapterSupport.h"
#include "app/secondfamilycore/AlarmTexts.h"
#include "app/secondfamilycore/MoxxRecords.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/shell/Tables.h"

namespace {

using inforeaders::askFields;
using inforeaders::askLine;
using inforeaders::askTextLine;

// The adapter's memory header reply has 24 fields.
constexpr int WexaHeaderFields = 24;

// Refers into the shared reply array, so the text changes with the next askFields. Convert what is
// needed before sending another query.
const QString& field(int i) { return ReplyField[static_cast<size_t>(i)]; }

// The upper limit is the last row of DotTable, so the result can index the table directly; other
// values raise BadReply.
uint8_t dotCode(const QString& text) {
  return static_cast<uint8_t>(replyCode(text, 0, DotTableCount - 1));
}

// A decimals count of the second family (0..3).
int16_t moxxDecimals(const QString& text) { return static_cast<int16_t>(replyCode(text, 0, 3)); }

// Fills slot k. The step is looked up through the decimals code stored just before it, so that
// order matters.
void setSubChannel(BaseMemoryEntry& e, size_t k, const QString& dot, const QString& unit) {
  e.MeasureDot[k] = dotCode(dot);
  e.ValueStep[k] = DotTable[e.MeasureDot[k]].Step;
  e.MeasureUnit[k] = unitCodeFromReply(unit);
  e.MeasureUnitStr[k] = unitTextOf(e.MeasureUnit[k]);
}

// The caller chooses the decimals mark of an empty alarm: readVeskEntry passes 0, readWexaEntry
// passes -1.
void clearAlarm(BaseMemoryEntry& e, size_t k, int16_t dp) {
  e.AlarmDp[k] = dp;
  e.AlarmHiInt[k] = 0;
  e.AlarmLoInt[k] = 0;
  e.AlarmJudge[k] = 0;
  e.AlarmHiStr[k].clear();
  e.AlarmLoStr[k].clear();
}

// Reads the reply of the latest query, so it must directly follow the hilo query for the channel
// that slot k stands for.
void takeAlarm(BaseMemoryEntry& e, size_t k) {
  e.AlarmHiInt[k] = replyInteger(field(0));
  e.AlarmLoInt[k] = replyInteger(field(1));
  e.AlarmDp[k] = replyInteger(field(2));
  e.AlarmJudge[k] = static_cast<int16_t>(replyCode(field(3), 0, AlarmJudgeCount - 1));
}

// Needs Kind, FunctionCode and MeasureUnit[0] already set. With Kind 2, code 14 gives 4, while a
// code outside 10 to 21 gives 3 for unit 3 and otherwise 2.
int16_t sensorKindOf(const BaseMemoryEntry& e) {
  if (e.Kind != 2) return 1;
  switch (e.FunctionCode) {
    case 10:
    case 11:
      return 10;
    case 12:
    case 13:
      return 5;
    case 14:
    case 15:
      return 4;
    case 16:
    case 17:
      return 6;
    case 18:
    case 19:
      return 7;
    case 20:
    case 21:
      return 8;
    default:
      return e.MeasureUnit[0] == 3 ? 3 : 2;
  }
}

void readVeskEntry(uint8_t entry) {
  BaseMemoryEntry& e = BaseMemoryTable[entry];
  // The base reads the entry number with a sign position of its own.
  const QString n = QStringLiteral(" ") + QString::number(entry);

  askFields(QStringLiteral(":mem:header? ") + n);
  e.RecMethod = replyInteger(field(0));
  e.IntervalNo = static_cast<uint8_t>(replyCode(field(7), 0, IntervalCount - 1));
  e.Interval = IntervalSeconds[e.IntervalNo];
  for (int i = 0; i < 6; ++i) e.DateField[static_cast<size_t>(i)] = field(i + 1);

  askFields(QStringLiteral(":mem:channel? ") + n);
  // Limited to 1 or 2 because the entry has two channel slots.
  e.ChannelCount = static_cast<int16_t>(replyCode(field(0), 1, 2));
  int o = 0;
  // A "-1" in the first channel's place means that only the second one was recorded. The offset 3
  // then moves the reads to fields 4, 5 and 6, and that channel's values land in slot 0.
  if (field(1) == QLatin1String("-1") && e.Kind == 2) {
    e.ChannelUsage = 2;
    o = 3;
  } else {
    e.ChannelUsage = e.ChannelCount == 1 ? 1 : 3;
  }
  setSubChannel(e, 0, field(o + 2), field(o + 3));
  e.FunctionCode = replyInteger(field(o + 1));
  if (e.ChannelCount == 2) {
    setSubChannel(e, 1, field(5), field(6));
    // With two channels the second code replaces the first, so sensorKindOf below judges by the
    // second channel.
    e.FunctionCode = replyInteger(field(4));
  }

  e.Title = askTextLine(QStringLiteral(":mem:comment? ") + n);
  e.SerialNoStr = formatSerialNo(askLine(QStringLiteral(":mem:serial? ") + n));
  // Must follow the channel reply, from which the function code and the unit of slot 0 come.
  e.SensorKind = sensorKindOf(e);

  if (!isClampType(e.SensorKind)) {
    clearAlarm(e, 0, 0);
    clearAlarm(e, 1, 0);
    formatMemoryAlarmText(entry);
    return;
  }
  // A lone second channel is asked for as ch2 but stored in slot 0, matching where its unit and
  // decimals went.
  askFields((e.ChannelUsage == 2 ? QStringLiteral(":mem:cl:ch2_hilo? ")
                                 : QStringLiteral(":mem:cl:ch1_hilo? ")) +
            n);
  takeAlarm(e, 0);
  if (e.ChannelUsage == 3) {
    askFields(QStringLiteral(":mem:cl:ch2_hilo? ") + n);
    takeAlarm(e, 1);
  } else {
    clearAlarm(e, 1, 0);
  }
  formatMemoryAlarmText(entry);
}

// Numeric header fields are converted into locals before the entry or MoxxCond is touched, so a
// bad number raises BadReply with both still unchanged.
void readWexaEntry(uint8_t entry) {
  BaseMemoryEntry& e = BaseMemoryTable[entry];
  const QString n = QString::number(entry);

  // A reply shorter than the header must not lend fields of an earlier one.
  for (size_t i = 16; i < ReplyField.size(); ++i) ReplyField[i].clear();
  askFields(QStringLiteral(":mem:header? ") + n);
  // Field 23 was emptied above and is filled only if this reply reaches it, so an empty text shows
  // that the reply was short.
  if (field(WexaHeaderFields - 1).isEmpty()) throw BadReply("short header reply");

  // The family's interval index is a display position, 0..15.
  const int16_t interval =
      convMoxxIntervalCode(static_cast<int16_t>(replyCode(field(11), 0, IntervalCount - 1)));
  std::array<QString, 6> date;
  for (int i = 0; i < 6; ++i) {
    // Pads to at least two digits: 5 becomes "05", while 2024 stays as it is.
    date[static_cast<size_t>(i)] =
        QStringLiteral("%1").arg(replyCode(field(5 + i), 0, 9999), 2, 10, QLatin1Char('0'));
  }
  // Held to 0..3 so that 3 - decimals below cannot go negative; 1 decimal gives MeasureDot 2.
  const int16_t decimals = moxxDecimals(field(13));
  const bool scaleOn = replyInteger(field(14)) == 1;
  const bool alarmOn = replyInteger(field(19)) == 1;
  // Decimals in force index the decimals table when the channel is scaled
  // and judged after its download.
  const int16_t scaleADec = scaleOn ? moxxDecimals(field(16)) : replyInteger(field(16));
  // With scaling off the field need not be 0..3, but it must still be a whole number that fits 16
  // bits. The alarm decimals follow the same rule.
  const int16_t scaleBDec = scaleOn ? moxxDecimals(field(18)) : replyInteger(field(18));
  const int16_t alarmHiDec = alarmOn ? moxxDecimals(field(21)) : replyInteger(field(21));
  const int16_t alarmLoDec = alarmOn ? moxxDecimals(field(23)) : replyInteger(field(23));
  const int16_t unit = replyInteger(field(12));
  const int16_t scaleA = replyInteger(field(15));
  const int16_t scaleB = replyInteger(field(17));
  const int16_t alarmHi = replyInteger(field(20));
  const int16_t alarmLo = replyInteger(field(22));

  e.RecMethod = 0;
  e.IntervalNo = static_cast<uint8_t>(interval);
  e.Interval = IntervalSeconds[e.IntervalNo];
  e.DateField = date;
  e.ChannelCount = 1;
  e.ChannelUsage = 1;
  e.MeasureDot[0] = static_cast<uint8_t>(3 - decimals);
  e.ValueStep[0] = DotTable[e.MeasureDot[0]].Step;

  // MoxxCond is shared by all entries, so it describes the entry read last.
  MoxxChannel& ch1 = MoxxCond.Ch[0];
  if (scaleOn) {
    ch1.ScaleOn = 1;
    ch1.ScaleA = scaleA;
    ch1.ScaleADec = scaleADec;
    ch1.ScaleB = scaleB;
    ch1.ScaleBDec = scaleBDec;
  } else {
    // The scale values keep what an earlier read left, so they count only while ScaleOn is 1.
    ch1.ScaleOn = 0;
  }
  // A scaled channel gets unit 5 whatever unit the reply names.
  e.MeasureUnit[0] = static_cast<uint8_t>(scaleOn ? 5 : convMoxxUnitCode(unit));
  e.MeasureUnitStr[0] = unitTextOf(e.MeasureUnit[0]);
  e.FunctionCode = 0;
  e.SerialNoStr = formatSerialNo(field(1));
  e.SensorKind = 2;

  if (alarmOn) {
    e.AlarmHiInt[0] = alarmHi;
    e.AlarmLoInt[0] = alarmLo;
    // Only the high limit's decimals set the entry's mark: 2 decimals give 1. The low limit's own
    // decimals are kept in ch1.AlarmLoDec.
    e.AlarmDp[0] = static_cast<int16_t>(3 - alarmHiDec);
  } else {
    e.AlarmHiInt[0] = 0;
    e.AlarmLoInt[0] = 0;
    e.AlarmDp[0] = -1;
  }
  e.AlarmJudge[0] = 0;
  clearAlarm(e, 1, -1);

  ch1.AlarmOn = replyInteger(field(19));
  ch1.AlarmHi = alarmHi;
  ch1.AlarmHiDec = alarmHiDec;
  ch1.AlarmLo = alarmLo;
  ch1.AlarmLoDec = alarmLoDec;
  MoxxChannel& ch2 = MoxxCond.Ch[1];
  ch2.AlarmOn = 0;
  ch2.AlarmHi = 0;
  ch2.AlarmHiDec = 0;
  ch2.AlarmLo = 0;
  ch2.AlarmLoDec = 0;
  // Runs after both channels of MoxxCond are filled, since the alarm text is made with that
  // record.
  setEntryAlarmText(entry, MoxxCond);

  // Sent last, when the header fields have all been used. If this query fails, the rest of the
  // entry is already stored.
  e.Title = askTextLine(QStringLiteral(":MEM:COMMENT? ") + n);
}

// The range check runs inside the callback, so its BadReply takes the same path as one raised by a
// reader. It must come before read, which indexes BaseMemoryTable with the number.
template <typename Read>
bool runReader(uint8_t entry, Read read) {
  return inforeaders::runInfoReader([&] {
    if (!isMemoryEntryNo(entry)) throw BadReply("memory entry out of range");
    read(entry);
    return true;
  });
}

}  // namespace

bool ReadInfoVesk(uint8_t entry) { return runReader(entry, readVeskEntry); }

bool ReadInfoWexa(uint8_t entry) { return runReader(entry, readWexaEntry); }
