/*
 * Checks the text layer between stored numbers and what a user reads: decimal rounding, measured
 * values written by format code, the choice of that code, numbers and dates read back from text,
 * and the splitting of CSV lines. Nearly every test walks a table of inputs and expected results
 * and names the failing row through a trace or message. Writers and readers are also run against
 * each other, so a change in a pattern can fail a test of the reader. The default locale and the
 * ScaleDPCustom flag are process-wide; guard objects set them for a scope and put them back, so
 * the tests do not depend on their order.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "app/shell/DateTime.h"
#include "app/shell/Format.h"
#include "app/shell/IniFile.h"
#include "app/shell/Language.h"
#include "tests/shell/QtPrinters.h"

namespace {

// ---------------------------------------------------------------------------
// Decimal digits shared by the fixed-decimal writers

// The digits as the writers lay them out: weights exp10 .. -decimals.
std::string digitsText(const DecimalDigits& d, int decimals) {
  // Starting at weight 0 or higher gives a value below 1 its leading zero: with exp10 -3 and three
  // decimals the weights run 0, -1, -2, -3, and the places above the first digit must come back as
  // '0', giving "0.001".
  std::string out;
  for (int w = std::max(d.exp10, 0); w >= -decimals; --w) {
    out.push_back(d.at(w));
    // The point follows the digit of weight 0, and is left out when no decimals are asked for, so
    // "15" does not become "15.".
    if (w == 0 && decimals > 0) out.push_back('.');
  }
  return out;
}

// Only the first dropped digit decides the rounding. 9.9995 to three decimals drops the 5 at
// weight -4, the carry turns every 9 into 0, and a new leading 1 raises exp10 from 0 to 1.
TEST(DecimalDigits, ReadAndRoundHalfUpWithCarries) {
  struct Case {
    const char* sci;
    int decimals;
    const char* text;
    // The exponent expected after rounding. When every digit is dropped it becomes minus the
    // number of decimals, whether the result is zero or one unit of the last place: 5e-05 to three
    // decimals ends with -3, not -5.
    int exp10;
  };
  const Case cases[] = {
      {"1.2345e+00", 3, "1.235", 0},   // half rounds up
      {"1.2344e+00", 3, "1.234", 0},   // below half stays
      {"9.9995e+00", 3, "10.000", 1},  // carry through every digit adds one
      {"9.99e+02", 0, "999", 2},       // nothing dropped
      {"4.9e-04", 3, "0.000", -3},     // all dropped, first dropped below half
      {"5e-04", 3, "0.001", -3},       // all dropped, first dropped is a half
      {"5e-05", 3, "0.000", -3},       // further below: no rounding up
      {"1.5e+01", 0, "15", 1},        {"2.5e-01", 1, "0.3", -1},
  };
  for (const Case& c : cases) {
    const std::string sci = c.sci;
    DecimalDigits d = scientificDigits(sci.data(), sci.data() + sci.size());
    roundToDecimals(d, c.decimals);
    EXPECT_EQ(digitsText(d, c.decimals), c.text) << c.sci << " to " << c.decimals;
    EXPECT_EQ(d.exp10, c.exp10) << c.sci << " to " << c.decimals;
  }
}

// ---------------------------------------------------------------------------
// formatValue

struct FormatCase {
  // Codes 0 to 3 write 3 to 0 decimals. Codes 20 to 26 scale by a power of a thousand from E+9
  // down to E-9, with 23 unscaled and without a suffix.
  float value;
  int16_t code;
  const char* text;
};

// An engineering text is first rounded to three decimals and then cut to six characters including
// the sign place. 1234.5678 gives " 1.235" whole, while 98765.4 gives " 98.765" and loses its last
// digit to the cut.
TEST(FormatValue, FixedAndEngineeringCodes) {
  const FormatCase cases[] = {
      // Fixed decimals, pattern "##0.000" .. "##0": at least one integer digit.
      {1.2345f, 0, "1.235"},
      {-1.2345f, 0, "-1.235"},
      {0.0f, 0, "0.000"},
      {0.25f, 1, "0.25"},
      {2.5f, 2, "2.5"},
      {-7.0f, 2, "-7.0"},
      {12345678.0f, 3, "12345680"},  // a Single holds 7 significant digits
      {0.4f, 3, "0"},
      // Engineering codes: sign position and five characters, then the suffix.
      {1.5E9f, 20, " 1.500E+9"},
      {-2.5E9f, 20, "-2.500E+9"},
      {2.5E6f, 21, " 2.500E+6"},
      {1234.5678f, 22, " 1.235E+3"},  // rounded by the pattern
      {98765.4f, 22, " 98.76E+3"},    // cut to 6 characters, not rounded
      {5.0f, 23, " 5.000"},
      {123.456f, 23, " 123.4"},
      {-123.456f, 23, "-123.4"},
      {0.0f, 23, " 0.000"},
      {-0.0123f, 24, "-12.30E-3"},
      {0.0f, 24, " 0.000E-3"},
      {4.5E-6f, 25, " 4.500E-6"},
      {7.5E-9f, 26, " 7.500E-9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " code " << c.code);
    // formatValue takes its argument by reference and may change it, so the table's constant is
    // copied first.
    float v = c.value;
    EXPECT_EQ(formatValue(v, c.code), QString::fromLatin1(c.text));
  }
}

// A carry can lengthen the text before the cut: 999.9995 with code 23 rounds to " 1000.000", and
// its first six characters are " 1000.", with the point left at the end.
TEST(FormatValue, RoundingBoundariesRoundHalvesAwayFromZero) {
  const FormatCase cases[] = {
      // Exact binary halves.
      {0.125f, 1, "0.13"},
      {-0.125f, 1, "-0.13"},
      {8.5f, 3, "9"},  // not to even
      {9.5f, 3, "10"},
      {0.0005f, 0, "0.001"},
      {0.0004f, 0, "0.000"},
      // Halves whose Single lies just below: 2.675 is 2.67499995...
      {2.675f, 1, "2.68"},
      {2.45f, 2, "2.5"},
      // The nudge of code 0 is lost at this size (1.0005 is 1.00049996...);
      // the value is still read as the half it was meant to be.
      {1.0005f, 0, "1.001"},
      {-1.0005f, 0, "-1.001"},
      // Carry through every digit.
      {999.9995f, 0, "1000.000"},
      {99.95f, 2, "100.0"},
      {0.9995f, 24, " 999.5E-3"},
      {999.9995f, 23, " 1000."},
      // Just under a half stays down.
      {1.2344f, 0, "1.234"},
      {0.12499f, 1, "0.12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " code " << c.code);
    float v = c.value;
    EXPECT_EQ(formatValue(v, c.code), QString::fromLatin1(c.text));
  }
}

// The nudge has the sign of the value, and zero is nudged upwards. For the engineering codes here
// it is 1E-5 of the scaled unit: 1E4 at E+9, 0.01 at E+3, 1E-8 at E-3.
TEST(FormatValue, WritesTheNudgedValueBack) {
  struct Case {
    float value;
    int16_t code;
    double nudged;
  };
  const Case cases[] = {
      {2.5f, 2, 2.5 + 1E-6},     {-2.5f, 2, -2.5 - 1E-6},
      {1.5E9f, 20, 1.5E9 + 1E4}, {98765.4f, 22, static_cast<double>(98765.4f) + 0.01},
      {0.0f, 23, 1E-5},          {-0.0123f, 24, static_cast<double>(-0.0123f) - 1E-8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " code " << c.code);
    float v = c.value;
    formatValue(v, c.code);
    // The sum is worked out in double and narrowed once, so the comparison can be exact.
    EXPECT_EQ(v, static_cast<float>(c.nudged));
  }
  // 2.5 with code 2 becomes the Single nearest 2.500001 and still shows 2.5.
  float v = 2.5f;
  EXPECT_EQ(formatValue(v, 2), "2.5");
  EXPECT_EQ(v, 2.500001f);
  EXPECT_NE(v, 2.5f);
}

// The special values are recognised before the code is looked at, so OverValue shows "OVER" even
// with code 99. An ordinary value with an unknown code gives an empty text.
TEST(FormatValue, SpecialValuesAndUnknownCodesLeaveTheValueAlone) {
  struct Case {
    float value;
    int16_t code;
    const char* text;
  };
  const Case cases[] = {
      {OverValue, 0, "OVER"},
      {OverValue, 22, "OVER"},
      {OverValue, 99, "OVER"},
      {MinusOverValue, 3, "-OVER"},
      {MinusOverValue, 26, "-OVER"},
      {ErrorValue, 1, "ERROR"},
      {ErrorValue, 23, "ERROR"},
      {NoValue, 2, "ERROR"},
      {NoValue, 20, "ERROR"},
      {1.5f, 4, ""},
      {1.5f, 19, ""},
      {1.5f, 27, ""},
      {1.5f, -1, ""},
      {-2.0f, 100, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " code " << c.code);
    float v = c.value;
    EXPECT_EQ(formatValue(v, c.code), QString::fromLatin1(c.text));
    // Comparing the bits shows that no nudge was added, however small. A nudged special value
    // would no longer match its constant the next time it is formatted.
    EXPECT_EQ(std::bit_cast<uint32_t>(v), std::bit_cast<uint32_t>(c.value));
  }
  // A value next to a special one is an ordinary value.
  float nearOver = std::nextafter(OverValue, 0.0f);
  EXPECT_NE(formatValue(nearOver, 20), "OVER");
}

TEST(FormatValue, NonFiniteValuesShowAsError) {
  for (float v : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                  std::numeric_limits<float>::quiet_NaN()}) {
    float x = v;
    EXPECT_EQ(formatValue(x, 0), "ERROR");
    EXPECT_EQ(formatValue(x, 26), "ERROR");
    // Here the unknown code wins: an infinity or NaN with code 5 gives an empty text, unlike
    // OverValue, which keeps its word under any code tested.
    EXPECT_EQ(formatValue(x, 5), "");
  }
}

// 3.0E38 divided by 1E-9 would be 3E47, past the largest Single of about 3.4028E38, so the scaled
// value is held at that limit instead of becoming infinite.
TEST(FormatValue, ScalingBeyondTheSingleRangeSaturates) {
  float v = 3.0E38f;
  // Three decimals of the largest Single, cut to six characters.
  EXPECT_EQ(formatValue(v, 26), " 34028E-9");
}

// ---------------------------------------------------------------------------
// chooseMeasureDot

// The option flag is a global; every test that touches it puts it back.
class ScaleDPCustomGuard {
 public:
  // The initialiser runs before the body, so saved_ takes the old flag and not the new one.
  explicit ScaleDPCustomGuard(int16_t on) : saved_(ScaleDPCustom) { ScaleDPCustom = on; }
  ~ScaleDPCustomGuard() { ScaleDPCustom = saved_; }

 private:
  int16_t saved_;
};

// The Single just below a threshold.
float below(float x) { return std::nextafter(x, 0.0f); }

struct MeasureDotCase {
  float v;
  int16_t customOff;
  int16_t customOn;
};

// Each threshold is tested together with the Single just below it, which pins the bound as
// belonging to the upper range. The option matters only below 10000, where fixed decimals replace
// engineering codes: 100 gives code 23 with it off and code 2 with it on.
TEST(ChooseMeasureDot, ThresholdsWithScaleDPCustomOffAndOn) {
  const MeasureDotCase cases[] = {
      {OverValue, 20, 20},  // a channel of only +OVER samples
      {NoValue, 20, 20},    // a channel without normal samples
      {1E9f, 20, 20},      {below(1E9f), 21, 21},    {1E6f, 21, 21},   {below(1E6f), 22, 22},
      {10000.0f, 22, 22},  {below(10000.0f), 22, 3}, {1000.0f, 22, 3}, {below(1000.0f), 23, 2},
      {100.0f, 23, 2},     {below(100.0f), 23, 1},   {10.0f, 23, 1},   {below(10.0f), 23, 0},
      {1.0f, 23, 0},       {below(1.0f), 24, 0},     {0.5f, 24, 0},  // values from -0.5 to 0.2
      {0.001f, 24, 0},     {below(0.001f), 25, 0},   {1E-6f, 25, 0},   {below(1E-6f), 26, 0},
      {1E-9f, 26, 0},      {below(1E-9f), 23, 0},    {0.0f, 23, 0},  // all samples zero
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "v=" << c.v);
    {
      // The inner block ends this guard, so the flag is back at its earlier value before the
      // second guard saves it.
      ScaleDPCustomGuard off(0);
      EXPECT_EQ(chooseMeasureDot(c.v, ScaleDPCustom), c.customOff);
    }
    {
      ScaleDPCustomGuard on(-1);
      EXPECT_EQ(chooseMeasureDot(c.v, ScaleDPCustom), c.customOn);
    }
  }
}

// formatValue answers an unknown code with an empty text, so a choice outside its codes would
// leave a measured value blank.
TEST(ChooseMeasureDot, EveryChoiceIsACodeTheFormatterKnows) {
  for (int16_t custom : {int16_t{0}, int16_t{-1}}) {
    for (float v : {0.0f, 1E-10f, 5E-9f, 5E-7f, 0.5f, 5.0f, 50.0f, 500.0f, 5000.0f, 5E5f, 5E8f,
                    5E9f, OverValue}) {
      EXPECT_TRUE(isDotCode(chooseMeasureDot(v, custom))) << v;
    }
  }
}

// ---------------------------------------------------------------------------
// Reading numbers, and the patterns, under "." and "," decimal locales

class LocaleGuard {
 public:
  // QLocale() is a copy of the current default and has to be taken before setDefault replaces it.
  explicit LocaleGuard(const QLocale& locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
  ~LocaleGuard() { QLocale::setDefault(saved_); }

 private:
  QLocale saved_;
};

struct ValueCase {
  const char* text;
  double value;
};

// Readings that must be the same in every locale. A number is read as far as it goes ("12.5abc" is
// 12.5), and text without one gives 0. The signed over words and "ERROR" give their marker values,
// but a bare "OVER" gives 0. No entry holds a comma, because its meaning depends on the locale.
const ValueCase kLocaleFreeTexts[] = {
    {"12.5", 12.5},
    {" 12.125", 12.125},  // what formatByDecimals(-1) writes; not 12125
    {"1.234", 1.234},
    {"-3.75", -3.75},
    {"+2", 2.0},
    {"-0.5", -0.5},
    {".5", 0.5},
    {"1e3", 1000.0},
    {"1E+30", 1E30},
    {"  7", 7.0},
    {"12.5abc", 12.5},
    {"3 4", 3.0},
    {"abc", 0.0},
    {"", 0.0},
    {"-", 0.0},
    {".", 0.0},
    {"+OVER", 9.99999E30},
    {"-OVER", -9.99999E30},
    {"ERROR", 9.99997E30},
    {"OVER", 0.0},
};

void expectLocaleFreeReading() {
  for (const auto& c : kLocaleFreeTexts) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(strToValue(QString::fromLatin1(c.text)), c.value);
  }
}

// The texts the patterns write for a set of values.
QStringList patternTexts() {
  // Five values by eight patterns give forty texts in a fixed order, so the lists made under two
  // locales can be compared item by item.
  QStringList out;
  for (float v : {1234.5678f, -0.0123f, 2.5f, 98765.4f, 0.125f}) {
    for (int16_t code : {int16_t{0}, int16_t{2}, int16_t{22}, int16_t{24}}) {
      // A fresh copy for each code keeps one call's nudge out of the next, and leaves v unchanged
      // for formatByDecimals below.
      float x = v;
      out << formatValue(x, code);
    }
    for (int16_t n : {int16_t{-1}, int16_t{0}, int16_t{1}, int16_t{2}}) {
      out << formatByDecimals(v, n);
    }
  }
  return out;
}

TEST(StrToValue, SameResultsUnderCAndCommaDecimalLocale) {
  // Declared outside the blocks so that the texts made under the C locale are still there to
  // compare under the German one.
  QStringList underC;
  {
    LocaleGuard c(QLocale::c());
    expectLocaleFreeReading();
    underC = patternTexts();
    EXPECT_EQ(strToValue("12,5"), 12.0);  // "," ends the number
    EXPECT_EQ(toDotDecimal("1,5;2.5"), "1,5;2.5");
  }
  {
    LocaleGuard german{QLocale(QLocale::German)};
    // Without a comma as the decimal point the checks below would prove nothing, so the test stops
    // here. In German the point groups thousands, which is how " 12.125" could be misread as
    // 12125.
    ASSERT_EQ(QLocale().decimalPoint(), ",");
    expectLocaleFreeReading();
    EXPECT_EQ(patternTexts(), underC);
    // The user's own separator is read as well.
    EXPECT_DOUBLE_EQ(strToValue("12,5"), 12.5);
    EXPECT_DOUBLE_EQ(strToValue(" -0,25 "), -0.25);
    EXPECT_EQ(toDotDecimal("1,5;2.5"), "1.5;2.5");
  }
  for (const QString& text : underC) EXPECT_FALSE(text.contains(',')) << text.toStdString();
}

TEST(StrToValue, ReadsBackWhatFormatByDecimalsWrites) {
  for (float v : {0.1f, -12.4f, 48.9f, 12.125f, 1E30f, -3.4E38f, 1E-7f, 0.0f}) {
    // The reading is a double and is narrowed before the comparison: the text only has to identify
    // the Single, not every digit of its double value.
    EXPECT_EQ(static_cast<float>(strToValue(formatByDecimals(v, -1))), v) << v;
  }
}

// Overflow keeps its sign and stays distinct from the 0 that unreadable text gives; a number too
// small to hold becomes 0.
TEST(StrToValue, OverflowIsInfiniteNotAFailure) {
  EXPECT_EQ(strToValue("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(strToValue("-1e999"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(strToValue("1e-999"), 0.0);
}

// From 0 to 2, n is the number of decimals, with halves rounded away from zero. -1 writes the
// number in free form with a space in the sign place, and other values of n give an empty text.
// Negative zero is written without its sign.
TEST(FormatByDecimals, Patterns) {
  struct Case {
    float value;
    int16_t n;
    const char* text;
  };
  const Case cases[] = {
      {-12.4f, 1, "-12.4"},  {48.9f, 1, "48.9"},  {2.5f, 0, "3"},    {-2.5f, 0, "-3"},
      {0.4f, 0, "0"},        {0.0f, 0, "0"},      {0.0f, 1, "0.0"},  {-0.0f, 2, "0.00"},
      {2.45f, 1, "2.5"},     {0.005f, 2, "0.01"}, {3.0f, 2, "3.00"}, {0.5f, -1, " 0.5"},
      {-0.5f, -1, "-0.5"},   {0.0f, -1, " 0"},    {-0.0f, -1, " 0"}, {12.125f, -1, " 12.125"},
      {1E30f, -1, " 1E+30"}, {3.0f, 3, ""},       {3.0f, -2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " n " << c.n);
    EXPECT_EQ(formatByDecimals(c.value, c.n), QString::fromLatin1(c.text));
  }
}

TEST(FormatSmallTexts, WordsUnitsSerialsAndTruncation) {
  EXPECT_EQ(normalizeOverWord("+OVER"), "OVER");
  EXPECT_EQ(normalizeOverWord("-OVER"), "-OVER");
  EXPECT_EQ(normalizeOverWord("+OVERX"), "+OVERX");

  initLanguage();
  EXPECT_EQ(getTempUnitStr(0), QStringLiteral("°C"));
  EXPECT_EQ(getTempUnitStr(1), QStringLiteral("°F"));
  EXPECT_EQ(getTempUnitStr(2), "");
  EXPECT_EQ(getTempUnitStr(-1), "");

  // The limit of 20 counts the kept characters, not the dots: 20 pass unchanged, while 21 become
  // 20 plus "...", which is longer than the input.
  EXPECT_EQ(truncateText(QString(20, 'x')), QString(20, 'x'));
  EXPECT_EQ(truncateText("abcdefghijklmnopqrstu"), "abcdefghijklmnopqrst...");
  EXPECT_EQ(truncateText(""), "");

  // A serial number longer than five characters loses its first five, so "123456" leaves "6"; one
  // of exactly five is kept whole.
  EXPECT_EQ(shortSerialNo("12345"), "12345");
  EXPECT_EQ(shortSerialNo("123456"), "6");
  EXPECT_EQ(shortSerialNo("ABCDE123456789"), "123456789");
}

// A refusal is nullopt, so it cannot be mistaken for a real 0. 1E300 is refused because it does
// not fit a Single, and true converts to -1, not 1.
TEST(VarToSingle, NumbersConvertOtherValuesAreRefused) {
  EXPECT_EQ(varToSingle(QVariant(5)), 5.0f);
  EXPECT_EQ(varToSingle(QVariant(2.5)), 2.5f);
  EXPECT_EQ(varToSingle(QVariant(qlonglong{-7})), -7.0f);
  EXPECT_EQ(varToSingle(QVariant(true)), -1.0f);
  EXPECT_EQ(varToSingle(QVariant(QStringLiteral(" 1.5 "))), 1.5f);
  EXPECT_EQ(varToSingle(QVariant(QStringLiteral("abc"))), std::nullopt);
  EXPECT_EQ(varToSingle(QVariant(QStringLiteral(""))), std::nullopt);
  EXPECT_EQ(varToSingle(QVariant(1E300)), std::nullopt);
  EXPECT_EQ(varToSingle(QVariant(std::nan(""))), std::nullopt);
  EXPECT_EQ(varToSingle(QVariant()), std::nullopt);
  EXPECT_EQ(singleToDouble(0.1f), static_cast<double>(0.1f));

  LocaleGuard german{QLocale(QLocale::German)};
  EXPECT_EQ(varToSingle(QVariant(QStringLiteral("1,5"))), 1.5f);
  EXPECT_EQ(varToSingle(QVariant(QStringLiteral("1.500"))), 1.5f);
}

// ---------------------------------------------------------------------------
// Dates

TEST(DatePatterns, FixedSeparatorsAndTwoDigitFields) {
  // One moment in its five layouts. Only the table date has a four-digit year; in the others 1899
  // and 1999 both read "99".
  struct Case {
    DateParts parts;
    const char* dateTime;
    const char* date;
    const char* time;
    const char* table;
    const char* exportDate;
  };
  const Case cases[] = {
      {{2004, 2, 29, 13, 5, 9},
       "04/02/29 13:05:09",
       "04/02/29",
       "13:05:09",
       "02/29/2004",
       "02/29/04"},
      {{1999, 12, 31, 23, 59, 59},
       "99/12/31 23:59:59",
       "99/12/31",
       "23:59:59",
       "12/31/1999",
       "12/31/99"},
      {{2000, 1, 1, 0, 0, 0},
       "00/01/01 00:00:00",
       "00/01/01",
       "00:00:00",
       "01/01/2000",
       "01/01/00"},
      {{1899, 12, 30, 0, 0, 0},
       "99/12/30 00:00:00",
       "99/12/30",
       "00:00:00",
       "12/30/1899",
       "12/30/99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dateTime);
    const double d = makeDateTime(c.parts);
    EXPECT_EQ(formatDateTime(d), c.dateTime);
    EXPECT_EQ(formatDate(d), c.date);
    EXPECT_EQ(formatTime(d), c.time);
    EXPECT_EQ(formatTableDate(d), c.table);
    EXPECT_EQ(formatExportDate(d), c.exportDate);
    EXPECT_EQ(formatExportTime(d), c.time);
  }
}

TEST(DatePatterns, SameUnderCommaDecimalLocale) {
  const double d = makeDateTime({2004, 2, 29, 13, 5, 9});
  LocaleGuard german{QLocale(QLocale::German)};
  EXPECT_EQ(formatDateTime(d), "04/02/29 13:05:09");
  EXPECT_EQ(formatTableDate(d), "02/29/2004");
}

TEST(DatePatterns, DatesOutsideTheCalendarGiveEmptyText) {
  // 2958466 is the day after 9999-12-31 and -657435 the day before 0100-01-01, so both ends of the
  // calendar are tested one day outside it.
  for (double d : {1E300, -1E300, std::nan(""), 2958466.0, -657435.0}) {
    EXPECT_EQ(formatDateTime(d), "") << d;
    EXPECT_EQ(formatTableDate(d), "") << d;
    EXPECT_EQ(formatTime(d), "") << d;
  }
  EXPECT_EQ(formatTableDate(makeDate(9999, 12, 31)), "12/31/9999");
}

// Two-digit years 00 to 29 fall in the 2000s and 30 to 99 in the 1900s; the rows for 29 and 30
// stand on either side of that split.
TEST(StrToDateTime, PositionsAndTheTwoDigitYearRule) {
  struct Case {
    const char* text;
    DateParts parts;
  };
  const Case cases[] = {
      {"04/02/29 13:05:09", {2004, 2, 29, 13, 5, 9}},
      {"00/01/01 00:00:00", {2000, 1, 1, 0, 0, 0}},
      {"29/12/31 23:59:59", {2029, 12, 31, 23, 59, 59}},
      {"30/01/01 00:00:00", {1930, 1, 1, 0, 0, 0}},
      {"99/12/31 23:59:59", {1999, 12, 31, 23, 59, 59}},
      // Parts out of range carry over: 2004-02-30 is 2004-03-01.
      {"04/02/30 00:00:00", {2004, 3, 1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto d = strToDateTime(c.text);
    ASSERT_TRUE(d.has_value());
    EXPECT_DOUBLE_EQ(*d, makeDateTime(c.parts));
  }
}

// One bad field refuses the whole text. A missing time is not taken as midnight, a sign does not
// count as a digit, and separators with blanks between them are no date.
TEST(StrToDateTime, TextThatIsNotNumbersIsRefused) {
  for (const char* text : {"ab/01/01 00:00:00", "04/0x/01 00:00:00", "04/01/01 00:00:x9",
                           "04/01/01 -1:00:00", "04/01/01", "", "  /  /     :  :  "}) {
    EXPECT_EQ(strToDateTime(text), std::nullopt) << text;
  }
}

TEST(StrToDateTime, ReadsBackWhatFormatDateTimeWrites) {
  // The years stay within 1930 to 2029, the span that two digits can carry both ways; 1899 would
  // be written as "99" and come back as 1999.
  for (const DateParts& p : {DateParts{2004, 2, 29, 13, 5, 9}, DateParts{1930, 1, 1, 0, 0, 1},
                             DateParts{2029, 12, 31, 23, 59, 59}}) {
    const double d = makeDateTime(p);
    const auto back = strToDateTime(formatDateTime(d));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(secondsBetween(d, *back), 0);
  }
}

// ---------------------------------------------------------------------------
// splitCsv

TEST(SplitCsv, FieldsCountsAndTheRestOfTheLine) {
  struct Case {
    const char* line;
    // The index of the last field, not a count: an empty line still has one empty field and gives
    // 0.
    int16_t last;
    std::vector<const char*> fields;
    // What is left in the line after the last comma used. At most ten commas are used, so a line
    // with nine keeps its tenth field here, while a tenth comma at the end leaves nothing.
    const char* rest;
  };
  const Case cases[] = {
      {"a,b,,c", 3, {"a", "b", "", "c"}, "c"},
      {"", 0, {""}, ""},
      {"single", 0, {"single"}, "single"},
      {",", 1, {"", ""}, ""},
      {" a , b ", 1, {" a ", " b "}, " b "},  // not trimmed
      {"0,1,2,3,4,5,6,7,8,9", 9, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "9"},
      {"0,1,2,3,4,5,6,7,8,9,", 9, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, ""},
      // Twelve commas: ten fields, the rest stays unsplit in the line.
      {"a,b,c,d,e,f,g,h,i,j,k,l,m", 9, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, "k,l,m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CsvFields fields;
    // Old contents in every slot show that splitCsv also empties the fields that the line does not
    // reach.
    fields.fill(QStringLiteral("stale"));
    QString line = QString::fromLatin1(c.line);
    EXPECT_EQ(splitCsv(line, fields), c.last);
    for (int i = 0; i < CsvFieldCount; ++i) {
      const QString expected =
          i < static_cast<int>(c.fields.size()) ? QString::fromLatin1(c.fields[i]) : QString();
      EXPECT_EQ(fields[i], expected) << "field " << i;
    }
    EXPECT_EQ(line, QString::fromLatin1(c.rest));
  }
}

}  // namespace
