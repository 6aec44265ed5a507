#pragma once
// Value and date formatting shared by every window, printout and file:
// the value formatter driven by a channel's display code, the choice of that
// code from a channel's range, reading value texts back into numbers, the date
// and time patterns and a few small text functions.
//
// Numbers are always written with "." as decimal point, dates with "/" and
// times with ":", whatever the user's regional settings.
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/shell/SampleValues.h"

// Display codes (DotCode, a channel's MeasureDot).
inline constexpr int16_t DotCodeThreeDecimals = 0;
inline constexpr int16_t DotCodeTwoDecimals = 1;
inline constexpr int16_t DotCodeOneDecimal = 2;
inline constexpr int16_t DotCodeNoDecimals = 3;
inline constexpr int16_t DotCodeGiga = 20;
inline constexpr int16_t DotCodeMega = 21;
inline constexpr int16_t DotCodeKilo = 22;
inline constexpr int16_t DotCodePlain = 23;
inline constexpr int16_t DotCodeMilli = 24;
inline constexpr int16_t DotCodeMicro = 25;
inline constexpr int16_t DotCodeNano = 26;

// True for a code that formatValue knows.
bool isDotCode(int code);

// The value as the display code shows it: "OVER", "-OVER", "ERROR" for the
// special values (value untouched); otherwise the value is first nudged away
// from zero and the nudged Single is written back into `value`. Fixed codes
// 0..3 give 3..0 decimals; engineering codes 20..26 give a sign position and
// five more characters of the scaled value, then the exponent suffix. An
// unknown code gives the empty text and leaves the value as it was.
QString formatValue(float& value, int16_t code);

// The display code that suits a channel whose larger absolute value
// (maximum or minimum) is v. scaleDPCustom is the qv.ini option of that name
// (non-zero = on): fixed decimals up to 9999, engineering codes above; off:
// engineering codes throughout.
int16_t chooseMeasureDot(float v, int16_t scaleDPCustom);

// A non-negative number as decimal digits: digits[j] weighs 10^(exp10 - j).
// The fixed-decimal writers share it: read the digits from std::to_chars'
// scientific text, round them to the decimals shown, then write the digits.
struct DecimalDigits {
  std::string digits;
  int exp10 = 0;
  // The digit of the weight 10^weight, '0' outside the digits held.
  char at(int weight) const;
};
// The digits of a scientific text "d.ddde+XX" as std::to_chars writes it for a
// non-negative finite number.
DecimalDigits scientificDigits(const char* first, const char* last);
// Keeps the weights down to 10^-decimals, rounding half away from zero on the
// first digit dropped. Nothing left at or above 10^-decimals gives "0" (or "1"
// when the dropped digit rounds up) at that weight.
void roundToDecimals(DecimalDigits& d, int decimals);

// The text with every occurrence of the user's decimal separator replaced
// by ".".
QString toDotDecimal(const QString& text);

// n = 0, 1, 2: the value with that many decimals (at least one integer
// digit); n = -1: the shortest text that reads back as the same Single, with a
// leading blank for zero and positive values; any other n: the empty text.
QString formatByDecimals(float value, int16_t n);

// The number a text stands for. With "." as the user's decimal separator: the
// leading number of the text ("." as decimal point, 0 when there is none).
// With another separator: the locale's reading (without thousands
// separators), else the leading number as above. The words "+OVER", "-OVER"
// and "ERROR" give 9.99999E30, -9.99999E30 and 9.99997E30. Never fails.
double strToValue(const QString& text);

// The leading number of a text whatever the locale: blanks skipped, an
// optional sign, digits with "." as decimal point and an exponent; 0 when the
// text does not begin with a number, infinite beyond a double. Never fails.
double readLeadingNumber(const QString& text);

// "OVER" for "+OVER", every other text unchanged.
QString normalizeOverWord(const QString& text);
// TempUnitC for 0, TempUnitF for 1, the empty text otherwise.
QString getTempUnitStr(int16_t code);

double singleToDouble(float value);
// A numeric value (or a text that reads completely as a number) as a Single;
// nullopt when it is not a number or beyond the range of a Single.
std::optional<float> varToSingle(const QVariant& value);

// Date patterns. A date outside the calendar range (years 100 to 9999), or
// one that is not a number, gives the empty text.
QString formatDateTime(double date);    // yy/mm/dd hh:nn:ss
QString formatDate(double date);        // yy/mm/dd
QString formatTime(double date);        // hh:nn:ss
QString formatTableDate(double date);   // mm/dd/yyyy
QString formatExportDate(double date);  // mm/dd/yy
QString formatExportTime(double date);  // hh:nn:ss

// Reads "yy/mm/dd hh:nn:ss" by position: characters 1-2 year, 4-5 month,
// 7-8 day, 10-11 hour, 13-14 minute, the last two the second. Years 00 to 29
// are 2000 to 2029, 30 to 99 are 1930 to 1999; parts out of range carry over
// as the calendar arithmetic does. nullopt when a part is not a whole number.
std::optional<double> strToDateTime(const QString& text);

// The text itself up to 20 characters, else its first 20 and "...".
QString truncateText(const QString& text);
// The text itself below 6 characters, else without its first 5.
QString shortSerialNo(const QString& text);

inline constexpr int CsvFieldCount = 11;
using CsvFields = std::array<QString, CsvFieldCount>;
inline constexpr int16_t CsvMaxFieldIndex = 9;

// Splits a line at its commas into fields 0 upward (at most ten; the fields
// are not trimmed). Empties all fields first. Returns the index of the last
// field filled. The line is consumed: it ends holding the last field, or the
// unsplit rest behind the tenth comma.
int16_t splitCsv(QString& line, CsvFields& fields);
