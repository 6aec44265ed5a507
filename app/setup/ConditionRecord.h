#pragma once
// The condition record of the first logger family's condition window, and
// the pure pieces of a send: reading numbers from the limit boxes, the alarm
// limit formats, the comment as it may go to a logger, and the command lines
// of the logger and base sequences.
#include <QString>

#include <cstdint>

// One channel of the clamp or leak logger.
struct LoxxChannelCondition {
  int16_t Used = 0;         // the channel's check box (0 or 1)
  int16_t Range = 0;        // clamp: 1 = 500 A, 0 = 50 A; leak: 0 = 100 mA, 1 = 1000 mA
  int16_t AlarmChange = 0;  // "Change alarm value" (0 or 1)
  int16_t AlarmCode = 0;    // 1 two decimals, 2 one, 3 none; -1 alarm off
  float AlarmHi = 0.0f;
  QString AlarmHiText;
  float AlarmLo = 0.0f;
  QString AlarmLoText;
};

// The tabs of the window (the mode).
inline constexpr int16_t ModeLapzLype = 1;
inline constexpr int16_t ModeClamp = 2;
inline constexpr int16_t ModeAcVoltage = 3;
inline constexpr int16_t ModeLeak = 4;
inline constexpr int16_t ModePulse = 5;
inline constexpr int16_t ModeLux = 6;
inline constexpr int16_t ModePreheat = 7;
inline constexpr int16_t ModeVesk = 8;
inline constexpr int16_t ModeVosaVuri = 9;
inline constexpr int ModeCount = 9;

// StartType.
inline constexpr int16_t StartScheduled = 0;
inline constexpr int16_t StartQuick = 1;
inline constexpr int16_t StartNotSet = 2;

// The leak logger's measurement speed as it is added to the interval code.
inline constexpr int16_t LeakSpeedFast = 16;

struct LoxxCondition {
  int16_t Mode = ModeLapzLype;
  int16_t IntervalCode = 0;
  int16_t RecMethod = 0;  // 0 one time, 1 endless
  int16_t StartType = StartNotSet;
  int16_t StartYear = 0, StartMonth = 0, StartDay = 0, StartHour = 0, StartMinute = 0;
  bool CommentChange = false;
  QString CommentText;
  int16_t ClampAve = 0;
  LoxxChannelCondition ClampCh1, ClampCh2;
  int16_t AcAve = 0;
  int16_t LeakMode = 0;
  int16_t LeakSpeed = 0;
  LoxxChannelCondition LeakCh1, LeakCh2;
  int16_t PulseFilter = 0;
  int16_t PulseAlarmChange = 0;
  int16_t PulseAlarmCode = 0;
  float PulseAlarmHi = 0.0f;
  QString PulseAlarmHiText;
  int16_t LuxRange = 0;      // 0 = 2000 lx, 1 = 20000 lx, 2 = 200000 lx
  int16_t PreheatRange = 0;  // 0 = 50 mV .. 3 = 50 V
  int16_t PreheatTime = -1;  // PreheatNo of the chosen time: -1 OFF
};

// Numbers typed into a box: the number at the start of the text (leading
// blanks skipped; sign, digits, a decimal point and an exponent; the rest
// ignored; no number reads as 0). False only when the number lies beyond
// the range of a double.
bool tryReadValue(const QString& text, double& value);
bool isValueText(const QString& text);
// The number of a text as a Single (0 when it cannot be read), saturated to
// the float range.
float singleValue(const QString& text);
// The number of a text as a whole number, halves to even, kept within the
// 16-bit range (0 when the text holds none).
int16_t wholeValue(const QString& text);

// value in a picture of zeros with `decimals` decimals after the point and
// `digits` digits before it (leading zeros kept): "00.00" is (2, 2), "000.0"
// (3, 1), "0000" (4, 0). Rounded as a numeric format rounds (halves away from
// zero on the number's shortest decimal form).
QString formatZeros(float value, int digits, int decimals);

// The alarm limit formats. Each replaces the texts by the formatted limits
// and answers the code, or -1 (texts untouched) when a limit is out of range
// or the upper is below the lower.
int16_t formatClampAlarm(QString& hi, QString& lo);
int16_t formatLeakAlarm(QString& hi, QString& lo, int16_t range);
int16_t formatPulseAlarm(QString& hi);

// A text without its first decimal point.
QString dropDecimalPoint(const QString& text);

// A whole number as the logger reads a signed argument: one blank before a
// number of 0 or more, the minus sign before a negative one.
QString signedArg(int value);

// The comment as it goes to the logger: the text as typed (the box holds
// at most 20 characters), without control characters, which would end the
// command line early (CR and LF among them).
QString commentForDevice(const QString& typed);

// The command lines of the sequences (without CR LF).
QString sampleLine(int code);
QString stopModeLine(int16_t recMethod);
QString commentLine(const QString& deviceText);
QString averageLine(int16_t mode);
QString dispRangeLine(int16_t ch1, int16_t ch2);
// ":cl:chN_hilo" with the formatted limits of a channel whose alarm is on.
QString hiloLine(int ch, const QString& hiText, const QString& loText, int16_t code);
QString channelLine(int16_t ch1Used, int16_t ch2Used);
QString startTimeLine(const LoxxCondition& c);
// The base's memory condition (tabs 8 and 9).
QString memSetLine(const LoxxCondition& c);
