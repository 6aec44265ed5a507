/*
 * Carries second-family values into the link's own records during a download through the adapter.
 * The functions are independent steps that work on shared tables or on the caller's texts in
 * place.
 */
#include "app/link/protocol/AdapterDownload.h"

#include "app/link/protocol/BaseMemory.h"
#include "app/link/protocol/DownloadSelection.h"
#include "app/link/protocol/ReplyNumbers.h"
#include "app/secondfamilycore/AlarmTexts.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"

// Converts in place, so it may run only once per set: "37" becomes "25", and a second pass would
// read 25 as 0x19 and give "19".
void convBcdTime2Str(std::array<QString, 6>& texts) {
  for (QString& text : texts) {
    const int32_t b = replyCode(text, 0, 255);
    text = QStringLiteral("%1").arg((b / 16) * 10 + b % 16, 2, 10, QLatin1Char('0'));
  }
}

int16_t applyScalingAndAlarm(int16_t ch, int16_t source, int16_t count) {
  const MoxxChannel& m = MoxxCond.Ch[source == 0 ? 0 : 1];
  const int16_t judge = scaleAndJudge(ch, m, count);
  // The record follows the selected source channel, not `source`. With the alarm off, the record
  // keeps its earlier judgement.
  if (m.AlarmOn == 1) LoggerChInfo[LoadSourceCh[0] != 0 ? 0 : 1].AlarmJudge = judge;
  return judge;
}

void setEntryAlarmText(uint8_t entry, const MoxxCondition& condition) {
  if (!isMemoryEntryNo(entry)) throw BadReply("memory entry out of range");
  BaseMemoryEntry& e = BaseMemoryTable[entry];
  const MoxxChannel& c = condition.Ch[0];
  e.AlarmHiStr[0] = moxxAlarmText(c.AlarmHi, c.AlarmHiDec);
  e.AlarmLoStr[0] = moxxAlarmText(c.AlarmLo, c.AlarmLoDec);
  // Sub-channel 2 is emptied so that no text of an earlier load stays in the entry.
  e.AlarmHiStr[1].clear();
  e.AlarmLoStr[1].clear();
}
