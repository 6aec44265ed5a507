#pragma once
// What is particular to the second logger family in the downloads through
// the adapter: its unit and interval codes, the time estimate, scaling and
// alarm judgement of a stored channel and the scaling marks. The steps that
// fill the link's own download records with them are in the link
// (app/link/AdapterDownload.h).
#include <QString>

#include <cstdint>

#include "app/secondfamilycore/MoxxRecords.h"

// The family's unit code to the common unit code of UnitStr.
int16_t convMoxxUnitCode(int16_t code);
// The family's interval index (0 = 1 s .. 15 = 1 day) to the IntervalCode;
// an index outside 0..15 gives a code outside the table.
int16_t convMoxxIntervalCode(int16_t index);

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
// scaling of `m` (special values stay as they are) and judges the samples
// against m's alarm limits: the judgement 0..3 (1 above, 2 below, 3 both),
// 0 when the alarm is off. A channel with neither scaling nor alarm is left
// alone; an empty slot raises ChannelDataError and a decimals code outside
// 0..3 BadReply, both before any sample changes.
int16_t scaleAndJudge(int16_t ch, const MoxxChannel& m, int16_t count);
// The scaling marks of the channel in slot ch from MoxxCond channel source.
void setMoxxScaling(int16_t ch, int16_t source);
// The same marks for a channel that carries no scaling of its own.
void setUnscaledMarks(int16_t ch);
