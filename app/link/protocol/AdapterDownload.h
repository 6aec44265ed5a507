#pragma once
// The steps of a download through the adapter that put the second family's
// codes into the link's own records: the BCD start time of a direct download
// from its reply texts, the alarm judgement into the source header, and the
// alarm texts of an adapter memory entry. The codes, scaling and texts
// themselves are in the second family's core
// (app/secondfamilycore/AdapterSupport.h, AlarmTexts.h).
#include <QString>

#include <array>
#include <cstdint>

#include "app/secondfamilycore/AdapterSupport.h"
#include "app/secondfamilycore/MoxxRecords.h"

// Six decimal texts of bytes read as BCD (year, month, day, hour, minute,
// second) become two-digit decimal texts of their values ("37", the byte
// 0x25, becomes "25"). A text that is no byte raises BadReply.
void convBcdTime2Str(std::array<QString, 6>& texts);

// Scales samples 0..count-1 of the channel in slot ch (0..15) by the
// scaling of MoxxCond channel `source` (0 = CH1, any other = CH2) and judges
// its alarm limits (scaleAndJudge); returns the judgement 0..3 (0 when the
// alarm is off) and, when the alarm is on, stores it in the LoggerChInfo
// record of the selected source channel.
int16_t applyScalingAndAlarm(int16_t ch, int16_t source, int16_t count);

// Sub-channel 1's alarm texts of memory entry (0..31) from CH1 of the
// record; sub-channel 2's become empty. An entry outside the table raises
// BadReply.
void setEntryAlarmText(uint8_t entry, const MoxxCondition& condition);
