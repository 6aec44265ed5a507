/*
 * Turns a logger's header reply into a condition record, and fills the two channel headers of a
 * download from such a record. parseHeaderReply writes to the records its caller passes, whereas
 * fillMoxxDataHeader reads the global MoxxCond, which must therefore be filled beforehand. Both
 * check their input completely before the first assignment, so a false result leaves no
 * half-written state.
 */
#include "app/secondfamily/DownloadSupport.h"

#include <optional>

#include "app/link/protocol/DownloadSelection.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/InfoReaders.h"
#include "app/link/protocol/ReplyNumbers.h"
#include "app/secondfamilycore/AlarmTexts.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/shell/Tables.h"

namespace {

// Fields 11..22 (CH1) or 23..34 (CH2) of a header reply.
void takeChannel(const std::array<int16_t, 47>& v, int first, MoxxChannel& c) {
  // Offsets from first: 0 unit, 1 decimals, 2 to 6 scaling, 7 to 11 alarm. For CH2, with first 23,
  // the alarm switch is v[30].
  c.Decimals = v[static_cast<size_t>(first + 1)];
  c.ScaleOn = v[static_cast<size_t>(first + 2)];
  // A scaled channel gets unit 0 whatever the reply says, so ScaleOn has to be taken first.
  c.Unit = c.ScaleOn != 0 ? 0 : v[static_cast<size_t>(first)];
  c.ScaleA = v[static_cast<size_t>(first + 3)];
  c.ScaleADec = v[static_cast<size_t>(first + 4)];
  c.ScaleB = v[static_cast<size_t>(first + 5)];
  c.ScaleBDec = v[static_cast<size_t>(first + 6)];
  c.AlarmOn = v[static_cast<size_t>(first + 7)];
  c.AlarmHi = v[static_cast<size_t>(first + 8)];
  c.AlarmHiDec = v[static_cast<size_t>(first + 9)];
  c.AlarmLo = v[static_cast<size_t>(first + 10)];
  c.AlarmLoDec = v[static_cast<size_t>(first + 11)];
}

bool isDecimals(int16_t d) { return d >= 0 && d <= 3; }

// The codes of a channel that index a table after the download.
bool channelCodesFit(const MoxxChannel& c) {
  if (!isDecimals(c.Decimals)) return false;
  // Codes behind a switch that is 0 are not tested, so leftovers there do not block the download.
  if (c.ScaleOn == 1 && (!isDecimals(c.ScaleADec) || !isDecimals(c.ScaleBDec))) return false;
  if (c.AlarmOn == 1 && (!isDecimals(c.AlarmHiDec) || !isDecimals(c.AlarmLoDec))) return false;
  return true;
}

}  // namespace

bool parseHeaderReply(const ReplyFieldArray& fields, MoxxDownloadInfo& info,
                      MoxxCondition& condition) {
  const std::optional<int32_t> count = replyWhole(fields[0], INT32_MIN, INT32_MAX);
  if (!count) return false;
  // Values gather here until all 34 have converted; only then are the caller's records touched.
  std::array<int16_t, 47> v{};
  for (size_t i = 1; i <= 34; ++i) {
    const std::optional<int32_t> value = replyWhole(fields[i], INT16_MIN, INT16_MAX);
    if (!value) return false;
    v[i] = static_cast<int16_t>(*value);
  }
  info.DataCount = *count;
  // Shifted by one, since field 0 is the data count: HeaderField[0] holds field 1.
  for (int i = 0; i < MoxxHeaderFieldCount; ++i)
    info.HeaderField[static_cast<size_t>(i)] = v[static_cast<size_t>(i + 1)];
  condition.Interval = v[9];
  condition.ChUsage = v[10];
  takeChannel(v, 11, condition.Ch[0]);
  takeChannel(v, 23, condition.Ch[1]);
  LoadSensorKind = 2;
  return true;
}

void setHeaderAlarmText(const MoxxCondition& condition) {
  for (size_t k = 0; k < 2; ++k) {
    const MoxxChannel& c = condition.Ch[k];
    LoggerChInfo[k].AlarmHiStr = moxxAlarmText(c.AlarmHi, c.AlarmHiDec);
    LoggerChInfo[k].AlarmLoStr = moxxAlarmText(c.AlarmLo, c.AlarmLoDec);
  }
}

bool fillMoxxDataHeader() {
  const MoxxCondition& m = MoxxCond;
  const int16_t intervalNo = convMoxxIntervalCode(m.Interval);
  if (m.Interval < 0 || m.Interval >= IntervalCount || !channelCodesFit(m.Ch[0]) ||
      !channelCodesFit(m.Ch[1]))
    return false;

  // Not a plain count: usage 0 (both channels) gives 2, usage 1 (CH1 alone) gives 1, and any other
  // value gives 3.
  LoadChCount = m.ChUsage == 0 ? 2 : m.ChUsage == 1 ? 1 : 3;
  LoadRingMode = 0;
  LoadSensorKind = 2;
  const QString serial = formatSerialNo(QString::number(m.Serial));
  for (size_t k = 0; k < 2; ++k) {
    const MoxxChannel& c = m.Ch[k];
    ChannelHeader& h = LoggerChInfo[k];
    // Runs opposite to Decimals: 3 becomes 0 and 1 becomes 2. The check above keeps Decimals in
    // 0..3, so the DotTable index below stays in 0..3 too.
    h.MeasureDot = static_cast<uint8_t>(3 - c.Decimals);
    h.MeasureUnit = static_cast<uint8_t>(convMoxxUnitCode(c.Unit));
    h.Title = fixedTextValue(c.Comment);
    h.IntervalNo = static_cast<uint8_t>(intervalNo);
    h.Interval = IntervalSeconds[h.IntervalNo];
    h.SerialNoStr = serial;
    h.SensorKind = 2;
    if (c.AlarmOn != 0) {
      h.AlarmDp = static_cast<int16_t>(3 - c.AlarmHiDec);
      h.AlarmHiInt = c.AlarmHi;
      h.AlarmLoInt = c.AlarmLo;
    } else {
      // Codes 0..3 give 3 to 0, so -1 cannot come from a valid code and marks the alarm as off.
      h.AlarmDp = -1;
      h.AlarmHiInt = 0;
      h.AlarmLoInt = 0;
    }
    // A judgement of an earlier download must not stay with either channel.
    h.AlarmJudge = 0;
    h.ValueStep = DotTable[h.MeasureDot].Step;
    h.MeasureUnitStr = unitTextOf(h.MeasureUnit);
  }
  setHeaderAlarmText(m);
  return true;
}
