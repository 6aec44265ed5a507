/*
 * Builds the alarm texts from the stored limits and their AlarmDp; the texts do not follow later
 * changes of the limits, so call these again after one.
 */
#include "app/link/protocol/DownloadAlarmTexts.h"

#include "app/link/protocol/BaseMemory.h"
#include "app/link/protocol/DownloadSelection.h"
#include "app/secondfamilycore/AlarmTexts.h"

void formatLoggerAlarmText() {
  for (ChannelHeader& h : LoggerChInfo) {
    h.AlarmHiStr = codeAlarmText(h.AlarmHiInt, h.AlarmDp);
    h.AlarmLoStr = codeAlarmText(h.AlarmLoInt, h.AlarmDp);
  }
}

void formatMemoryAlarmText(uint8_t entry) {
  // A number out of range leaves the table untouched.
  if (!isMemoryEntryNo(entry)) return;
  BaseMemoryEntry& e = BaseMemoryTable[entry];
  for (size_t k = 0; k < 2; ++k) {
    e.AlarmHiStr[k] = codeAlarmText(e.AlarmHiInt[k], e.AlarmDp[k]);
    e.AlarmLoStr[k] = codeAlarmText(e.AlarmLoInt[k], e.AlarmDp[k]);
  }
}
