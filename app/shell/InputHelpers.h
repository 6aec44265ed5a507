#pragma once
// Helpers that windows use while the user types: key filters, selecting a
// box's whole text, refusing double quotes, the busy pointer and the check of
// a schedule date shown in five lists.
//
// Key filters take the character code of a key press; a key-press handler
// cancels the key (nothing is typed) when the filter answers false.
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

#include "app/shell/DateTime.h"

class QComboBox;
class QLineEdit;
class QWidget;

inline constexpr int16_t KeyBackspace = 8;
inline constexpr int16_t KeyTab = 9;
inline constexpr int16_t KeyEnter = 13;

// Control keys (below 32) always; a digit when the field has room for it or
// its whole text is selected (typing replaces it).
bool checkDigitKey(int16_t key, int16_t textLen, int16_t maxLen, int16_t selLength);
bool isDigitKey(int16_t key);
bool isDigitOrBackKey(int16_t key);
// A digit, Backspace, "-" or ".".
bool isNumberKey(int16_t key);
// A character that a logger's display comment may hold: Backspace, "(" to
// "+", "-" to "]", the small letters, and the single-byte katakana of the
// code page cp932 (166 to 223, given as their cp932 byte).
bool isCommentChar(int16_t key);

// 0 for Enter and Tab (so they do nothing in the field), the key otherwise.
int16_t filterEnterTab(int16_t key);

// Selects the box's whole text, so that typing replaces it.
void selectAllText(QLineEdit* box);
void selectAllText(QComboBox* box);  // an editable list's text

// True for a text without a double quote.
bool checkNoQuote(const QString& text);

// flag 0 shows the busy (wait) pointer, anything else the default pointer.
void setScreenBusy(int16_t flag);

// Why the texts of a schedule time are no time.
enum class ScheduleTimeFault {
  YearLength,  // the year is not four characters
  YearRange,   // the year is no number from 1999 to 2098
  Invalid,     // a part is not digits only, or the whole is no valid date and time
};
// The time typed as year, month, day, hour and minute (the seconds 0), or
// in fault why it is none.
std::optional<DateParts> typedScheduleTime(const std::array<QString, 5>& texts,
                                           ScheduleTimeFault& fault);
// The warning for a fault; the two sentences for Invalid stand on two lines
// that lineBreak separates.
QString scheduleTimeFaultText(ScheduleTimeFault fault, QStringView lineBreak = u"\r\n");

// Checks the schedule date of the window's lists cboYear, cboMonth, cboDay,
// cboHour and cboMinute (typedScheduleTime). Warns and returns false when the year is not four
// digits, outside 1999 to 2098, or the whole is no valid date and time.
bool checkScheduleDate(QWidget* window);
