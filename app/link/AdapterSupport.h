#pragma once
// What is particular to the second logger family in the downloads through
// the adapter: its unit and interval codes, the BCD start time of a direct
// download, the time estimate, scaling and alarm judgement of a stored
// channel, the scaling marks, and the alarm texts of an adapter memory entry.
#include <QString>

#include <array>
#include <cstdint>

#include "app/link/MoxxRecords.h"

// The family's unit code to the common unit code of UnitStr.
int16_t convMoxxUnitCode(int16_t code);
// The family's interval index (0 = 1 s .. 15 = 1 day) to the IntervalCode;
// an index outside 0..15 gives a code outside the table.
int16_t convMoxxIntervalCode(int16_t index);

// Six decimal texts of bytes read as BCD (year, month, day, hour, minute,
// second) become two-digit decimal texts of their values ("37", the byte
// 0x25, becomes "25"). A text that is no byte raises BadReply.
void convBcdTime2Str(std::array<QString, 6>& texts);

// Seconds one channel of a direct download may take: (DataCount \ 128) x 16
// + 20, raised to a multiple of 10; kept within the 16-bit range.
int16_t estimateLoadTime();
// The estimate as "<s>秒" or "<m>分<s>秒".
QString estimateLoadTimeStr();

// A scaled value at four significant digits, with the number of decimals
// that leaves (3 below 10, 2 below 100, 1 below 1000, else 0).
float round4Digits(float value, int16_t& decimals);

// mantissa x 10^-decimals in single precision; decimals outside 0..3 raise
// BadReply.
float moxxValue(int16_t mantissa, int16_t decimals);

// Scales samples 0..count-1 of the channel in slot ch (0..15) by the
// scaling of MoxxCond channel `source` (0 = CH1, any other = CH2) and judges
// its alarm limits; returns the judgement 0..3 (0 when the alarm is off) and
// stores it in the LoggerChInfo record of the selected source channel.
int16_t applyScalingAndAlarm(int16_t ch, int16_t source, int16_t count);
// The scaling marks of the channel in slot ch from MoxxCond channel source.
void setMoxxScaling(int16_t ch, int16_t source);
// The same marks for a channel that carries no scaling of its own.
void setUnscaledMarks(int16_t ch);
// Sub-channel 1's alarm texts of memory entry (0..31) from CH1 of the
// record; sub-channel 2's become empty.
void setEntryAlarmText(uint8_t entry, const MoxxCondition& condition);
