// Display texts of a measured value: the value in the display's fixed width,
// a unit-prefix letter and the column's unit, by module class.
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ZeLib.h"
#include "ZeLibColumns.h"
#include "ZeLibFrame.h"
#include "ZeLibRecords.h"

namespace zelib {

namespace {

// Set by a value-text call for an RS link module that reads a meter model;
// such a module's currents always take the five-digit engineering form.
bool RsLinkFlag = false;

// Callers get an empty Texts back for a column or module without a text, and write() then turns it
// into empty strings in the caller's buffers.
struct Texts {
  std::string value, prefix, unit;
};

// The standard "%.<precision>f" of a value.
std::string fixed(double v, int precision) {
  // The widest double has 309 digits before the point; with a sign, the point and the four
  // decimals asked for at most, it still fits. std::to_chars ignores the locale, so the point
  // stays a point.
  char text[400];
  const auto result =
      std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, precision);
  // std::to_chars writes no NUL, so the end pointer gives the length.
  return std::string(text, result.ptr);
}

// Powers of ten from 1e38 down to 1e-38, one decade per entry.
struct Decades {
  // Entry i holds 10^(38 - i), so index 38 is 1 and a larger index means a smaller power.
  double power[77];
  Decades() {
    // Read from their decimal texts, so each is the double nearest its power.
    for (int i = 0; i < 77; ++i) {
      char text[8];
      std::snprintf(text, sizeof text, "1e%d", 38 - i);
      power[i] = std::strtod(text, nullptr);
    }
  }
};
// Filled during static initialisation, so engineering() must not be called from a static
// constructor of another file, which may run earlier.
const Decades kDecades;

// Indexed by decade / 3, one letter for three decades: 1e3 is entry 35, and 35 / 3 = 11 gives 'k';
// entries 36 to 38 give the blank, meaning no prefix. '?' stands for magnitudes from 1e21 up and
// '!' for those below 1e-18. The 26 characters cover index 76 / 3 = 25, so the table must grow
// with kLastDecade.
constexpr char kPrefixLetters[] = "??????EPTGMk munpfa!!!!!!!";
constexpr int kLastDecade = 76;
// Below this magnitude the digits would run past the last decade.
constexpr double kSmallest = 1e-32;

// Engineering form of digits significant digits (4 or 5).
void engineering(float x, int digits, Texts& t) {
  double v = x;
  // Infinities show as the limits of the float range.
  if (std::isinf(v)) v = std::copysign(static_cast<double>(FLT_MAX), v);
  const double magnitude = std::fabs(v);
  // Zero has no leading digit to look for, so it leaves here too, along with NaN; the sign is
  // dropped.
  if (std::isnan(v) || magnitude < kSmallest) {
    t.value = digits == 4 ? "0.000" : "0.0000";
    t.prefix.clear();
    return;
  }
  // Stops at the largest power not above the magnitude, which makes the first digit 1 to 9.
  int b = 0;
  while (b < kLastDecade && magnitude < kDecades.power[b]) ++b;
  // Five shown digits and two more for rounding is the most that is needed.
  int d[7] = {};
  double rest = magnitude;
  for (int k = 0; k < digits + 2; ++k) {
    const double power = kDecades.power[b + k];  // b <= 70 for magnitudes from 1e-32
    int digit = 0;
    // The limit of 9 keeps a remainder left by inexact subtraction from producing a digit that is
    // no single character.
    while (digit < 9 && rest >= power) {
      rest -= power;
      ++digit;
    }
    d[k] = digit;
  }
  // The last digit rounds the one before it, which in turn rounds the one
  // before it; a carry out of the first digit moves up a decade.
  for (int i = digits + 1; i >= digits; --i) {
    // Rounding in two steps can differ from rounding once: 123445 at four digits has 4 and 5 left
    // over; the 5 makes the 4 a 5, which then lifts 1234 to 1235.
    if (d[i] < 5) continue;
    int j = i - 1;
    ++d[j];
    while (j > 0 && d[j] == 10) {
      d[j] = 0;
      ++d[--j];
    }
    // 99995 at four digits carries all the way to 10 0 0 0; it becomes 1 0 0 0 one decade up and
    // shows as "100.0" with 'k'.
    if (d[0] == 10) {
      d[0] = 1;
      --b;
    }
  }
  // e is the decimal exponent of the first digit. The division by 3 rounds down for negative
  // exponents as well, so lead is 1, 2 or 3 and the point falls inside the digits. 12345 at four
  // digits: b = 34, e = 4, thousands = 1, lead = 2, giving "12.35" and 'k'. For 0.1234, e = -1,
  // thousands = -1 and lead = 3, giving "123.4" and 'm'.
  const int e = 38 - b;
  const int thousands = e >= 0 ? e / 3 : -((2 - e) / 3);
  const int lead = e - 3 * thousands + 1;
  std::string text = v < 0 ? "-" : "";
  for (int k = 0; k < digits; ++k) {
    if (k == lead) text += '.';
    text += static_cast<char>('0' + d[k]);
  }
  t.value = text;
  const char letter = kPrefixLetters[b < 0 ? 0 : b / 3];
  t.prefix = letter == ' ' ? "" : std::string(1, letter);
}

void voltage(float x, Texts& t) {
  // Written as a negated comparison so that NaN becomes 0 along with the negative values.
  if (!(x >= 0)) x = 0;
  if (x >= 1000) return engineering(x, 4, t);
  t.value = fixed(x, 1);
  // 999.96 is below the limit of the engineering form but rounds up to "1000.0", one character too
  // wide.
  if (t.value == "1000.0") t.value = "999.9";
}

void current(float x, Texts& t) {
  if (!(x >= 0)) x = 0;
  // Tested before the size of the value, so small currents take the engineering form too: 0 gives
  // "0.0000" instead of "0.000".
  if (RsLinkFlag) return engineering(x, 5, t);
  if (x >= 10) return engineering(x, 4, t);
  t.value = fixed(x, 3);
  if (t.value == "10.000") t.value = "9.999";
}

void powerFactor(float x, Texts& t) {
  // NaN shows as "-1.000", the lower limit.
  if (std::isnan(x) || x < -1) x = -1;
  if (x > 1) x = 1;
  t.value = fixed(x, 3);
}

void frequency(float x, Texts& t) {
  if (!(x >= 0)) x = 0;
  t.value = std::isinf(x) ? "" : fixed(x, 2);
  // Six characters is the widest text; 999.996 would round to "1000.00" and is held at the limit.
  if (t.value.empty() || t.value.size() > 6) t.value = "999.99";
}

void byQuantity(Quantity q, float x, Texts& t) {
  switch (q) {
    case Quantity::Voltage:
      return voltage(x, t);
    case Quantity::Current:
      return current(x, t);
    case Quantity::Power:
    case Quantity::Energy:
      return engineering(x, 5, t);
    case Quantity::PowerFactor:
      return powerFactor(x, t);
    case Quantity::Frequency:
      return frequency(x, t);
    default:
      // Clears the unit too, which the callers set before they come here.
      t = {};
      return;
  }
}

// The text when it has exactly width characters, else the over-range text.
std::string fit(std::string text, size_t width, const char* over) {
  // The length test also catches rounding into the next decade: 9.99996 with four decimals gives
  // "10.0000", seven characters, and is replaced by "9.9999".
  return text.size() == width ? text : over;
}

// "x < 0" holds for a value that is not a number as well.
bool negativeOrNan(float x) { return std::isnan(x) || x < 0; }

// The lowpower forms; false when the channel's settings give no text.
bool lowpowerValue(float x, int column, uint32_t moduleType, const uint8_t* r, Texts& t) {
  // The parity of the column picks the channel, whose setting bytes lie next to each other in the
  // record.
  const int c = column % 2;
  const double magnitude = std::fabs(static_cast<double>(x));
  // The sign is kept apart from the digits, so the width limits below apply to the magnitude
  // alone.
  const std::string sign = negativeOrNan(x) ? "-" : "";
  if (lowpowerHasOwnUnit(r, c)) {
    static const char* const kPrefixes[9] = {"p", "n", "u", "m", "", "k", "M", "G", "T"};
    const int p = getI8(r, low::UnitExponent + static_cast<size_t>(c));
    // Only multiples of 3 from -12 to 12 have an entry in kPrefixes; (p + 12) / 3 maps them to 0
    // to 8.
    if (p < -12 || p > 12 || p % 3 != 0) return false;
    // A value of 0.01234 with p = -3 becomes 12.34, shown as "12.340" with prefix "m".
    const double a = magnitude / std::pow(10.0, p);
    // A magnitude that is not a number falls through to the widest form and
    // is replaced like any text of the wrong length.
    std::string text;
    if (a < 10)
      text = fit(fixed(a, 4), 6, "9.9999");
    else if (a < 100)
      text = fit(fixed(a, 3), 6, "99.999");
    else if (a < 1000)
      text = fit(fixed(a, 2), 6, "999.99");
    else if (a < 10000)
      text = fit(fixed(a, 1), 6, "9999.9");
    else
      text = fit(std::isfinite(a) ? fixed(a, 0) : std::string(), 5, "99999");
    t.value = sign + text;
    t.prefix = kPrefixes[(p + 12) / 3];
    return true;
  }
  switch (moduleType) {
    case MODULE_PULSE: {
      std::string text = "99999";
      // False for NaN and infinity as well, which keep "99999"; the test must come before the
      // cast, which is undefined for values a long cannot hold. The cast cuts off decimals: 12.9
      // shows as "12".
      if (magnitude < 100000) {
        char digits[16];
        const auto end =
            std::to_chars(digits, digits + sizeof digits, static_cast<long>(magnitude)).ptr;
        text.assign(digits, end);
      }
      t.value = sign + text;
      t.prefix.clear();
      return true;
    }
    case MODULE_INSTRUMENTATION: {
      static const char* const kOver[5] = {"99.99", "99.99", "999.9", "9.999", "99.99"};
      const int range = getI8(r, low::RangeIndex + static_cast<size_t>(c));
      // The range indexes kOver, so other values must be turned away first.
      if (range < 0 || range > 4) return false;
      std::string text;
      switch (range) {
        case 0:
        case 1:
          text = fixed(magnitude * 1000, 2);
          break;
        case 2:
          text = fixed(magnitude * 1000, 1);
          break;
        case 3:
          text = fixed(magnitude, 3);
          break;
        default:
          text = fixed(magnitude, 2);
          break;
      }
      // Shorter texts pass here, unlike in fit(). In range 2, 0.1234 gives "123.4", while 1.0
      // gives "1000.0", six characters, and becomes "999.9".
      if (!std::isfinite(magnitude) || text.size() > 5) text = kOver[range];
      t.value = sign + text;
      t.prefix = range <= 2 ? "m" : "";
      return true;
    }
    default: {
      std::string text = fixed(magnitude, 1);
      if (!std::isfinite(magnitude) || text.size() > 5) text = "999.9";
      t.value = sign + text;
      t.prefix.clear();
      return true;
    }
  }
}

void write(const Texts& t, char* value, char* prefix, char* unit) {
  auto put = [](char* to, const std::string& text) {
    // A caller may pass null for a text it does not want. Buffer sizes are not known here: the
    // value needs up to 8 bytes with its NUL ("-123.45"), the prefix 2, and the unit its own
    // length and a NUL.
    if (to == nullptr) return;
    std::memcpy(to, text.data(), text.size());
    to[text.size()] = '\0';
  };
  put(value, t.value);
  put(prefix, t.prefix);
  put(unit, t.unit);
}

void writeJoined(const Texts& t, char* value, char* prefixAndUnit) {
  write(Texts{t.value, t.prefix + t.unit, {}}, value, prefixAndUnit, nullptr);
}

Texts lowpowerTexts(float x, int dataType, int column, int32_t moduleType, const void* parameter) {
  // Other data types leave the count at 0, so the test below refuses every column.
  const int count = dataType >= 103 && dataType <= 105 ? columnCount(dataType) : 0;
  if (column < 0 || column >= count || moduleType < MODULE_HUMIDITY ||
      moduleType > MODULE_INSTRUMENTATION)
    return {};
  const uint8_t* r = recordOrZeros(parameter);
  const auto type = static_cast<uint32_t>(moduleType);
  Texts t;
  t.unit = unitOfColumn(type, r, dataType, column);
  // Settings without a valid form blank the value and prefix, but the unit is still delivered.
  if (!lowpowerValue(x, column, type, r, t)) t.value.clear(), t.prefix.clear();
  return t;
}

Texts powerTexts(float x, int dataType, int column, const void* parameter) {
  const uint8_t* r = recordOrZeros(parameter);
  // The quantity depends on the meter's settings as well as on the column, so the same column can
  // take a different form for another record.
  const Quantity q = powerColumn(dataType, column, powerSetOf(MODULE_POWER_METER, r));
  if (q == Quantity::None) return {};
  Texts t;
  t.unit = unitOfColumn(MODULE_POWER_METER, r, dataType, column);
  byQuantity(q, x, t);
  return t;
}

Texts powerXchTexts(float x, int dataType, int column, const void* parameter) {
  const Quantity q = powerXchColumn(dataType, column);
  if (q == Quantity::None) return {};
  Texts t;
  t.unit = unitOfColumn(MODULE_POWER_XCH, recordOrZeros(parameter), dataType, column);
  byQuantity(q, x, t);
  return t;
}

}  // namespace

}  // namespace zelib

using namespace zelib;

ZELIB_API void StrConvLowPowerEx(float value, int32_t dataType, int32_t column, char* valueText,
                                 char* prefixText, char* unitText, int32_t moduleType,
                                 const void* lowpower) {
  write(lowpowerTexts(value, dataType, column, moduleType, lowpower), valueText, prefixText,
        unitText);
}

ZELIB_API void StrConvLowPower(float value, int32_t dataType, int32_t column, char* valueText,
                               char* prefixAndUnit, int32_t moduleType, const void* lowpower) {
  writeJoined(lowpowerTexts(value, dataType, column, moduleType, lowpower), valueText,
              prefixAndUnit);
}

ZELIB_API void StrConvPowerEx(float value, int32_t dataType, int32_t column, char* valueText,
                              char* prefixText, char* unitText, const void* power) {
  write(powerTexts(value, dataType, column, power), valueText, prefixText, unitText);
}

ZELIB_API void StrConvPower(float value, int32_t dataType, int32_t column, char* valueText,
                            char* prefixAndUnit, const void* power) {
  writeJoined(powerTexts(value, dataType, column, power), valueText, prefixAndUnit);
}

ZELIB_API void StrConvPowerXCHEx(float value, int32_t dataType, int32_t column, char* valueText,
                                 char* prefixText, char* unitText, const void* powerXch) {
  write(powerXchTexts(value, dataType, column, powerXch), valueText, prefixText, unitText);
}

ZELIB_API void StrConvPowerXCH(float value, int32_t dataType, int32_t column, char* valueText,
                               char* prefixAndUnit, const void* powerXch) {
  writeJoined(powerXchTexts(value, dataType, column, powerXch), valueText, prefixAndUnit);
}

ZELIB_API void StrConvMeas(float value, int32_t dataType, int32_t column, char* valueText,
                           char* prefixAndUnit, int32_t moduleType, const void* parameter) {
  // Cleared on each call so that an earlier RS link call does not decide the form of this call's
  // currents in current().
  RsLinkFlag = false;
  switch (moduleType) {
    case MODULE_IO_INPUT:
    case MODULE_IO_OUTPUT:
      // The buffers are set to empty strings, not left with their old content.
      return writeJoined({}, valueText, prefixAndUnit);
    case MODULE_RS_LINK: {
      const int8_t model = getI8(recordOrZeros(parameter), rs::ModelType);
      RsLinkFlag = model == 0 || model == 1;
      // The parameter is an RS link record, whose bytes must not be read at power meter offsets,
      // so it is not passed on.
      return StrConvPower(value, dataType, column, valueText, prefixAndUnit, nullptr);
    }
    case MODULE_POWER_METER:
      return StrConvPower(value, dataType, column, valueText, prefixAndUnit, parameter);
    case MODULE_POWER_XCH:
      return StrConvPowerXCH(value, dataType, column, valueText, prefixAndUnit, parameter);
    default:
      // Module types outside the lowpower range end here too and get empty texts from
      // lowpowerTexts().
      return StrConvLowPower(value, dataType, column, valueText, prefixAndUnit, moduleType,
                             parameter);
  }
}
