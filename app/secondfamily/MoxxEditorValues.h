#pragma once
// The value side of the condition editor that needs no window: a typed
// number as the family's pair of a 16-bit mantissa and a decimals code
// (value = mantissa x 10^-code), the shown text of such a pair, the tests of
// the limit and factor boxes, and the decimals and units that a channel's
// range gives.
#include <QString>

#include <cstdint>
#include <optional>

#include "app/secondfamilycore/MoxxRecords.h"

struct MoxxValue {
  int16_t mantissa = 0;
  int16_t code = 0;  // decimals, 0..3
};

// The leading decimal number of a text, as the editor reads a box: blanks
// skipped, an optional sign, digits with an optional "." (0 when the text
// does not begin with a number).
double moxxLeadingNumber(const QString& text);

// A text as the family's value pair, computed in single precision: the
// code is 3 below 10, 2 below 100, 1 below 1000, else 0; the value is cut
// to the code's decimals, a remainder from about 0.91 of the last step up
// rounding up (2.5 gives 2500/3, 12.3456 gives 1234/2, 1234.95 gives
// 1235/0). Nothing when the mantissa does not fit 16 bits (from about
// 32767.91 up).
std::optional<MoxxValue> encodeMoxxValue(const QString& text);

// The shown text of a pair: the value with the code's decimals and at
// least 4, 3, 2 or 1 digits before the point ("500.0" for 5000/1, "0012"
// for 12/0, "-2.500" for -2500/3). Nothing for a code outside 0..3.
std::optional<QString> moxxValueText(int16_t mantissa, int16_t code);

// A complete number: an optional sign and digits with at most one "."
// (blanks, exponents and separators refused).
bool isMoxxNumber(const QString& text);
// The leading number (in single precision) lies within -9999..9999.
bool moxxValueInRange(const QString& text);
// What a failed limit or factor test shows: the reason and the range.
QString moxxRangeMessage(const QString& reason);

// Mebu: decimals and unit of both channels from CH1's range; Motu: each
// channel's decimals from its own range (2 for range 0, else 1), unit A.
// Other models are left as they are.
void setRangeUnits(MoxxCondition& record);
