/*
 * Turns typed limit text into numbers, numbers into zero-filled text, and checked conditions into
 * command lines. A limit is first copied as plain ASCII and converted, then narrowed to float,
 * tested against its range and written back in a fixed picture. When the command line is built the
 * decimal point is dropped, so the decimals code has to travel with the digits to say where it
 * stood. No state is kept between calls.
 */
#include "app/setup/ConditionRecord.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "platform/CodePage.h"

namespace {

// Accepts ASCII digits alone; QChar::isDigit would also take digits of other scripts, which the
// casts to char below would turn into wrong characters.
bool isDigitChar(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The leading number of a text in plain ASCII: what tryReadValue reads.
std::string leadingNumber(const QString& text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  std::string out;
  if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
    // A plus sign is skipped but not copied, because std::from_chars does not accept one.
    if (text[i] == QLatin1Char('-')) out += '-';
    ++i;
  }
  bool digits = false;
  while (i < n && isDigitChar(text[i])) {
    out += static_cast<char>(text[i].unicode());
    digits = true;
    ++i;
  }
  if (i < n && text[i] == QLatin1Char('.')) {
    // The point is copied even when no digit follows, so "5." stays "5." and still reads as 5.
    std::string frac = ".";
    ++i;
    while (i < n && isDigitChar(text[i])) {
      frac += static_cast<char>(text[i].unicode());
      digits = true;
      ++i;
    }
    out += frac;
  }
  // A lone sign, a lone point or plain words end here as an empty string, which tryReadValue takes
  // as 0.
  if (!digits) return {};
  // An exponent counts only when digits follow it.
  if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
    qsizetype j = i + 1;
    std::string exp = "e";
    if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) {
      if (text[j] == QLatin1Char('-')) exp += '-';
      ++j;
    }
    bool expDigits = false;
    // Long runs of exponent digits are cut: they only make the number
    // overflow or underflow, which 6 digits already do.
    int kept = 0;
    while (j < n && isDigitChar(text[j])) {
      // Leading zeros do not use up the six places: "1e0000007" is kept as "1e7".
      if (!(kept == 0 && text[j] == QLatin1Char('0')) && kept < 6) {
        exp += static_cast<char>(text[j].unicode());
        ++kept;
      }
      expDigits = true;
      ++j;
    }
    // An exponent of zeros has kept no digit, and a bare "e" or "e-" would give std::stol in
    // tryReadValue nothing to read, so "3e00" becomes "3e0". An "e" without digits is dropped:
    // "12e" reads as 12.
    if (expDigits) out += kept == 0 ? std::string("e0") : exp;
  }
  return out;
}

// Rounds the decimal digits of a non-negative number text ("123.456") to
// `decimals` decimals, halves away from zero.
std::string roundDecimalText(std::string text, int decimals) {
  const size_t point = text.find('.');
  std::string whole = point == std::string::npos ? text : text.substr(0, point);
  std::string frac = point == std::string::npos ? std::string() : text.substr(point + 1);
  if (whole.empty()) whole = "0";
  if (static_cast<int>(frac.size()) > decimals) {
    const bool up = frac[static_cast<size_t>(decimals)] >= '5';
    frac.resize(static_cast<size_t>(decimals));
    if (up) {
      // The carry runs through whole part and fraction as one string. For 9.96 with one decimal
      // the digits "99" turn to "00", a 1 goes in front, and "100" is split into 10.0.
      std::string digits = whole + frac;
      int k = static_cast<int>(digits.size()) - 1;
      while (k >= 0 && digits[static_cast<size_t>(k)] == '9')
        digits[static_cast<size_t>(k--)] = '0';
      if (k < 0)
        digits.insert(digits.begin(), '1');
      else
        ++digits[static_cast<size_t>(k)];
      // The split counts from the right because the carry may have made the whole part one digit
      // longer.
      whole = digits.substr(0, digits.size() - frac.size());
      frac = digits.substr(digits.size() - frac.size());
    }
  }
  while (static_cast<int>(frac.size()) < decimals) frac += '0';
  return decimals > 0 ? whole + "." + frac : whole;
}

}  // namespace

bool tryReadValue(const QString& text, double& value) {
  const std::string number = leadingNumber(text);
  value = 0.0;
  if (number.empty()) return true;
  const char* first = number.data();
  const char* last = first + number.size();
  // std::from_chars ignores the locale, so the point is read the same on every system. When the
  // result is out of range it leaves value unchanged.
  const auto [ptr, ec] = std::from_chars(first, last, value);
  (void)ptr;
  if (ec == std::errc()) return true;
  if (ec != std::errc::result_out_of_range) {
    value = 0.0;
    return true;
  }
  // Out of range: too large fails, too small reads as 0. The size is the
  // count of significant whole digits plus the exponent.
  const size_t e = number.find('e');
  const std::string mantissa = number.substr(0, e);
  // The exponent holds at most six digits, so it fits a long and std::stol does not throw.
  long exponent = e == std::string::npos ? 0 : std::stol(number.substr(e + 1));
  long magnitude = 0;
  bool significant = false;
  bool afterPoint = false;
  for (char c : mantissa) {
    if (c == '.') {
      afterPoint = true;
    } else if (c >= '0' && c <= '9') {
      if (c != '0') significant = true;
      if (!afterPoint && significant) ++magnitude;
      // Zeros between the point and the first significant digit lower the size: "0.001e400" counts
      // -2 + 400 = 398 and fails as too large, while "1e-400" counts 1 - 400 = -399 and reads as
      // 0.
      if (afterPoint && !significant) --magnitude;
    }
  }
  value = 0.0;
  return !(significant && magnitude + exponent > 0);
}

bool isValueText(const QString& text) {
  double v = 0.0;
  return tryReadValue(text, v);
}

float singleValue(const QString& text) {
  double v = 0.0;
  if (!tryReadValue(text, v)) return 0.0f;
  constexpr double top = std::numeric_limits<float>::max();
  // Converting a double beyond the float range is undefined, so the value is clamped before the
  // cast: 1e39 gives the largest float.
  if (v > top) return std::numeric_limits<float>::max();
  if (v < -top) return -std::numeric_limits<float>::max();
  return static_cast<float>(v);
}

int16_t wholeValue(const QString& text) {
  double v = 0.0;
  if (!tryReadValue(text, v)) return 0;
  // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. The limits are tested after
  // rounding and before the cast, which would be undefined outside 16 bits.
  v = std::nearbyint(v);
  if (v > 32767.0) return 32767;
  if (v < -32768.0) return -32768;
  return static_cast<int16_t>(v);
}

QString formatZeros(float value, int digits, int decimals) {
  // Infinity and NaN have no digits to round and are shown as zero.
  if (!std::isfinite(value)) value = 0.0f;
  const bool negative = value < 0.0f;
  char buf[64];
  const auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
  // The shortest fixed form of a float fits the 64 characters: the largest has 39 digits, and the
  // smallest need fewer than 50 characters.
  std::string text = ec == std::errc() ? std::string(buf, end) : std::string("0");
  text = roundDecimalText(text, decimals);
  const size_t point = text.find('.');
  const size_t wholeLen = point == std::string::npos ? text.size() : point;
  if (static_cast<int>(wholeLen) < digits)
    text.insert(0, static_cast<size_t>(digits) - wholeLen, '0');
  // A value that rounds to zero shows no sign.
  const bool zero = text.find_first_not_of("0.") == std::string::npos;
  // The sign stands in front of the filled digits and is not counted in them: -5 with 2 digits and
  // 1 decimal gives "-05.0".
  return QString::fromLatin1((negative && !zero ? "-" : "") + text);
}

namespace {

// An alarm's limits outside 0..limit or the upper below the lower.
bool limitsOutside(float h, float l, float limit) {
  // The bounds themselves and two equal limits are accepted.
  return h < 0.0f || h > limit || l < 0.0f || l > limit || h < l;
}

// Both limits in the form of decimals code `code` (1: two decimals, 2: one,
// 3: none; the whole part zero-filled to code + 1 digits); returns the code.
int16_t writeLimits(QString& hi, QString& lo, float h, float l, int16_t code) {
  // The two widths add up to four places: code 1 gives the picture 00.00, code 2 gives 000.0 and
  // code 3 gives 0000.
  hi = formatZeros(h, code + 1, 3 - code);
  lo = formatZeros(l, code + 1, 3 - code);
  return code;
}

}  // namespace

int16_t formatClampAlarm(QString& hi, QString& lo) {
  const float h = singleValue(hi);
  const float l = singleValue(lo);
  if (limitsOutside(h, l, 500.0f)) return -1;
  // The upper limit picks the picture for both, since one code is sent for the pair: 250 and 5
  // become "250.0" and "005.0" with code 2.
  return writeLimits(hi, lo, h, l, h < 100.0f ? 1 : 2);
}

int16_t formatLeakAlarm(QString& hi, QString& lo, int16_t range) {
  const float h = singleValue(hi);
  const float l = singleValue(lo);
  if (limitsOutside(h, l, range == 0 ? 100.0f : 1000.0f)) return -1;
  // Here the range picks the picture, not the value: 50 becomes "050.0" in range 0 and "0050" in
  // range 1.
  return writeLimits(hi, lo, h, l, range == 0 ? 2 : 3);
}

int16_t formatPulseAlarm(QString& hi) {
  const float h = singleValue(hi);
  if (h < 0.0f || h > 9999.0f) return -1;
  // No decimals are kept, so 12.5 is rounded up to "0013".
  hi = formatZeros(h, 4, 0);
  return 3;
}

QString dropDecimalPoint(const QString& text) {
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  if (point < 0) return text;
  return text.left(point) + text.mid(point + 1);
}

QString signedArg(int value) {
  return (value >= 0 ? QStringLiteral(" ") : QString()) + QString::number(value);
}

QString commentForDevice(const QString& typed) { return platform::withoutControlChars(typed); }

QString sampleLine(int code) { return QStringLiteral(":sample ") + signedArg(code); }

QString stopModeLine(int16_t recMethod) {
  return QStringLiteral(":stopmode ") + signedArg(recMethod);
}

QString commentLine(const QString& deviceText) { return QStringLiteral(":comment ") + deviceText; }

QString averageLine(int16_t mode) { return QStringLiteral(":CL:AVE ") + signedArg(mode); }

QString dispRangeLine(int16_t ch1, int16_t ch2) {
  return QStringLiteral(":cl:disprange ") + signedArg(ch1) + QLatin1Char(',') + signedArg(ch2);
}

QString hiloLine(int ch, const QString& hiText, const QString& loText, int16_t code) {
  // Limits "250.0" and "005.0" with code 2 on channel 1 give ":cl:ch1_hilo 2500,0050, 2".
  return QStringLiteral(":cl:ch%1_hilo ").arg(ch) + dropDecimalPoint(hiText) + QLatin1Char(',') +
         dropDecimalPoint(loText) + QLatin1Char(',') + signedArg(code);
}

QString channelLine(int16_t ch1Used, int16_t ch2Used) {
  // The two flags form one number: 1 for channel 1, 2 for channel 2 and 3 for both. This holds as
  // long as each flag is 0 or 1.
  return QStringLiteral(":cl:channel ") + signedArg(2 * ch2Used + ch1Used);
}

QString startTimeLine(const LoxxCondition& c) {
  // These numbers go without the leading blank of signedArg and without zero filling: month 3 is
  // sent as 3.
  return QStringLiteral(":starttime %1,%2,%3,%4,%5,00")
      .arg(std::abs(c.StartYear))
      .arg(std::abs(c.StartMonth))
      .arg(std::abs(c.StartDay))
      .arg(std::abs(c.StartHour))
      .arg(std::abs(c.StartMinute));
}

QString memSetLine(const LoxxCondition& c) {
  return QStringLiteral(":MEM:SET %1,%2,%3,%4,%5,%6,%7,%8,00")
      .arg(c.StartType)
      .arg(c.RecMethod)
      .arg(c.IntervalCode)
      .arg(c.StartYear)
      .arg(c.StartMonth)
      .arg(c.StartDay)
      .arg(c.StartHour)
      .arg(c.StartMinute);
}
