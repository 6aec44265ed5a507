/*
 * Converts between the text of a number box and the stored form of a value, a signed mantissa with
 * a code from 0 to 3 that counts its decimals, and sets decimals and units by range.
 * moxxLeadingNumber is lenient and gives 0 for a text without a leading number, so isMoxxNumber
 * has to accept a text before its value or range means anything. Nothing here keeps state or shows
 * a message.
 */
#include "app/secondfamily/MoxxEditorValues.h"

#include <cmath>
#include <limits>

namespace {

// Only ASCII digits count; QChar::isDigit would also accept full-width ones.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// These two must equal the codes of the same names in MoxxEditorSupport.h.
constexpr int16_t ModelMebu = 21;
constexpr int16_t ModelMotu = 23;
constexpr int16_t UnitV = 3;
constexpr int16_t UnitMv = 4;
constexpr int16_t UnitA = 5;

}  // namespace

// "-12.5x" gives -12.5 and "1.2.3" gives 1.2; an empty text or a lone point gives 0.
double moxxLeadingNumber(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  double sign = 1.0;
  if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
    if (text[i] == QLatin1Char('-')) sign = -1.0;
    ++i;
  }
  QString digits;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (isDigit(text[i])) {
      digits += text[i];
    } else if (text[i] == QLatin1Char('.') && !point) {
      point = true;
      digits += text[i];
    } else {
      break;
    }
  }
  bool ok = false;
  const double value = digits.toDouble(&ok);
  return ok ? sign * value : 0.0;
}

std::optional<MoxxValue> encodeMoxxValue(const QString& text) {
  const float v = static_cast<float>(moxxLeadingNumber(text));
  const float a = std::fabs(v);
  if (!std::isfinite(a)) return std::nullopt;
  int16_t code = 0;
  float factor = 1.0f;
  // The offset is 0.41 of the last kept digit, so rounding goes up only from about 0.91 of a
  // digit. 12.345 becomes 1234.09 and is kept as 1234 with code 2; 12.5 becomes 1249.59 and is
  // kept as 1250.
  float offset = 0.41f;
  if (a < 10.0f) {
    code = 3;
    factor = 1000.0f;
    offset = 0.00041f;
  } else if (a < 100.0f) {
    code = 2;
    factor = 100.0f;
    offset = 0.0041f;
  } else if (a < 1000.0f) {
    code = 1;
    factor = 10.0f;
    offset = 0.041f;
  }
  // Each step is rounded to single precision, as the stored values were
  // always computed.
  float t = a - offset;
  t = factor * t;
  const float rounded = std::nearbyint(t);
  // Only code 0 can get past this limit, since the scaled values of the other codes stay near
  // 10000 at most.
  if (!(rounded <= static_cast<float>(std::numeric_limits<int16_t>::max()))) return std::nullopt;
  int16_t mantissa = static_cast<int16_t>(rounded);
  if (v < 0.0f) mantissa = static_cast<int16_t>(-mantissa);
  return MoxxValue{mantissa, code};
}

// Mantissa -5 with code 1 is padded to 0005 and becomes "-000.5". Widening to int before std::abs
// keeps -32768 from overflowing.
std::optional<QString> moxxValueText(int16_t mantissa, int16_t code) {
  if (code < 0 || code > 3) return std::nullopt;
  // Every format has four digits in all ("0000", "000.0", "00.00", "0.000").
  const QString digits =
      QString::number(std::abs(static_cast<int>(mantissa))).rightJustified(4, QLatin1Char('0'));
  QString text = code == 0 ? digits
                           : digits.left(digits.size() - code) + QLatin1Char('.') + digits.right(code);
  if (mantissa < 0) text.prepend(QLatin1Char('-'));
  return text;
}

bool isMoxxNumber(const QString& text) {
  qsizetype i = 0;
  if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
  bool digit = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (isDigit(text[i])) {
      digit = true;
    } else if (text[i] == QLatin1Char('.') && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

bool moxxValueInRange(const QString& text) {
  const float v = static_cast<float>(moxxLeadingNumber(text));
  return v >= -9999.0f && v <= 9999.0f;
}

QString moxxRangeMessage(const QString& reason) {
  return reason + QStringLiteral("\r\n設定範囲は-9999～ 9999です。");
}

void setRangeUnits(MoxxCondition& record) {
  if (record.Model == ModelMebu) {
    int16_t decimals = 2;
    int16_t unit = UnitV;
    switch (record.Ch[0].Range) {
      case 0: decimals = 2; unit = UnitMv; break;
      case 1: decimals = 1; unit = UnitMv; break;
      case 2: decimals = 3; unit = UnitV; break;
      default: break;
    }
    // Both channels follow CH1's range here, while each Motu channel below follows its own.
    for (MoxxChannel& ch : record.Ch) {
      ch.Decimals = decimals;
      ch.Unit = unit;
    }
  } else if (record.Model == ModelMotu) {
    for (MoxxChannel& ch : record.Ch) {
      ch.Decimals = ch.Range == 0 ? 2 : 1;
      ch.Unit = UnitA;
    }
  }
}
