#pragma once
// The command lines that carry a second-family logger's condition through
// the adapter, as pure text: the condition parameters shared by the
// condition command and the adapter's registration, the scaling command,
// the time text, the adapter's firmware number and model names, and the
// checks of what the user or a record file puts into those lines. The
// sequences that send them are above the link (app/secondfamily).
//
// A line addresses its logger by s9, the serial as nine digits with leading
// zeros; numbers are decimal integers without blanks or leading zeros.
#include <QString>

#include <cstdint>

#include "app/secondfamilycore/MoxxRecords.h"

// An adapter below this firmware number takes only Mazo and Mebu loggers and
// no half-width katakana in display comments.
inline constexpr int16_t WexaNewFirmware = 110;

// True for an empty text, and for a text holding a half-width katakana from
// code 162 on in the code page (a double-byte character does not count).
bool hasHalfWidthKana(const QString& text);

// The 31 condition parameters. When the adapter's firmware (WexaFirmVer) is
// old and the 15-character display comment holds half-width katakana, the
// record's display comment becomes empty first (the caller's record
// changes), so that the comment goes out empty.
QString buildSetParams(MoxxCondition& record);
// ":set 0," + s9 + "," + the condition parameters.
QString buildSetCommand(MoxxCondition& record);
// ":scale 0," + s9 + "," + A, A's code, B, B's code of CH1, then of CH2.
QString buildScaleCommand(const MoxxCondition& record);

// The clock fields of a calendar value: year, month, day, hour, minute,
// second; yearForm 3 gives the year's last two digits, any other value the
// full year; the other parts without leading zeros.
QString moxxTimeText(double now, int16_t yearForm);

// The firmware number from the adapter's firmware text: its 2nd character x
// 100 + its 4th x 10, a character that is missing or no digit counting 0.
int16_t wexaFirmwareNumber(const QString& firmwareText);
// The model's name on the registration line: "Mebu", "Mipo", "Motu", "Muvi"
// for 21..24, "Mazo" for every other code.
QString wexaModelText(int16_t model);

// "" when every character of the text may stand in a display comment (the
// characters isCommentChar allows, half-width katakana included), else the
// message to show.
QString checkDispCommentChars(const QString& text);
// "" when a channel comment holds no comma, else the message to show.
QString checkChCommentComma(const QString& text);

// The values of a record that would go into command lines, checked before
// anything is sent: "" when they all fit, else a message that names the
// logger and the field. Texts must hold no control character and no comma
// and end in their carriage return; numbers must lie within what the
// logger takes (the limits are in the source, one table).
// The condition parameters and the logger's serial:
QString checkSetFields(const MoxxCondition& record);
// The channel comments that a send puts on the line (by ChUsage):
QString checkCommentFields(const MoxxCondition& record);
// The eight scaling values (of which only the decimal codes are limited):
QString checkScaleFields(const MoxxCondition& record);
