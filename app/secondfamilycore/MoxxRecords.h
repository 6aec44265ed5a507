#pragma once
// The records of the second logger family that the downloads read and
// write: one logger's measurement condition with its two channels, and what
// a direct download learns from the logger's header reply. The family's own
// windows, files and commands build on the same records; they sit in the
// family's core, below the link, so that the link's downloads reach them too.
//
// Numbers are 16-bit signed unless a field says otherwise. A fixed text holds
// the text, a carriage return and blanks up to its width; readers take the
// characters before the first carriage return.
#include <QString>

#include <array>
#include <cstdint>

inline constexpr int MoxxDispCommentWidth = 15;
inline constexpr int MoxxCommentWidth = 50;

// One channel of a MoxxCondition. A scaling value or alarm limit is a
// mantissa with a decimals code d (0 to 3): value = mantissa x 10^-d.
struct MoxxChannel {
  QString Comment;  // fixed text, MoxxCommentWidth characters
  int16_t Unit = 0;
  int16_t Decimals = 0;
  int16_t Mode = 0;
  int16_t ScaleOn = 0;  // 1 = measured value is A x raw + B
  int16_t ScaleA = 0;
  int16_t ScaleADec = 0;
  int16_t ScaleB = 0;
  int16_t ScaleBDec = 0;
  int16_t AlarmOn = 0;  // 1 = alarm limits in force
  int16_t AlarmHi = 0;
  int16_t AlarmHiDec = 0;
  int16_t AlarmLo = 0;
  int16_t AlarmLoDec = 0;
  int16_t Range = 0;
};

// The measurement condition of one second-family logger.
struct MoxxCondition {
  int32_t Serial = 0;
  int16_t Model = 0;
  int16_t Interval = 0;  // interval index 0..15, the display position of IntervalLabel
  int16_t RecMethod = 0;
  int16_t StartMode = 0;
  int16_t ReserveYear = 0;
  int16_t ReserveMonth = 0;
  int16_t ReserveDay = 0;
  int16_t ReserveHour = 0;
  int16_t ReserveMinute = 0;
  int16_t ReserveSecond = 0;
  int16_t ChUsage = 0;  // 0 CH1 and CH2, 1 CH1 only, 2 CH2 only
  int16_t Ch1Use = 0;
  int16_t Ch2Use = 0;
  int16_t DispMode = 0;
  int16_t ExtraParam = 0;
  QString DispComment;  // fixed text, MoxxDispCommentWidth characters
  std::array<MoxxChannel, 2> Ch{};
};

inline constexpr int MoxxHeaderFieldCount = 8;

// What a direct download learns from the logger's header reply.
struct MoxxDownloadInfo {
  int32_t DataCount = 0;                                    // samples per channel the logger holds
  std::array<int16_t, MoxxHeaderFieldCount> HeaderField{};  // header fields 1..8, kept
};

// A fixed text of the given width: the text cut to the width, then a
// carriage return and blanks up to the width (no room for the carriage
// return when the text fills the field).
QString makeFixedText(const QString& text, int width);
// The text of a fixed field: the characters before its first carriage
// return; the empty text when it holds none.
QString fixedTextValue(const QString& field);
