#include "app/shell/Format.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "app/shell/DateTime.h"
#include "app/shell/Language.h"

char DecimalDigits::at(int weight) const {
  const int j = exp10 - weight;
  return j >= 0 && j < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(j)] : '0';
}

DecimalDigits scientificDigits(const char* first, const char* last) {
  DecimalDigits d;
  const char* p = first;
  for (; p < last && *p != 'e'; ++p) {
    if (*p != '.') d.digits.push_back(*p);
  }
  if (d.digits.empty()) d.digits = "0";
  if (p < last) {
    ++p;
    if (p < last && *p == '+') ++p;
    std::from_chars(p, last, d.exp10);
  }
  return d;
}

void roundToDecimals(DecimalDigits& d, int decimals) {
  std::string& digits = d.digits;
  const int keep = d.exp10 + decimals + 1;
  if (keep <= 0) {
    const bool up = keep == 0 && digits[0] >= '5';
    digits = up ? "1" : "0";
    d.exp10 = -decimals;
  } else if (keep < static_cast<int>(digits.size())) {
    const bool up = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (up) {
      int j = keep - 1;
      while (j >= 0 && digits[static_cast<size_t>(j)] == '9')
        digits[static_cast<size_t>(j--)] = '0';
      if (j >= 0) {
        ++digits[static_cast<size_t>(j)];
      } else {
        digits.insert(digits.begin(), '1');
        ++d.exp10;
      }
    }
  }
}

namespace {

struct DotCodeForm {
  int16_t code;
  double nudge;
  double scale;  // multiplier applied to the nudged value
  const char* suffix;
};

constexpr DotCodeForm kDotCodeForms[] = {
    {DotCodeThreeDecimals, 1E-8, 1.0, ""}, {DotCodeTwoDecimals, 1E-7, 1.0, ""},
    {DotCodeOneDecimal, 1E-6, 1.0, ""},    {DotCodeNoDecimals, 1E-5, 1.0, ""},
    {DotCodeGiga, 10000.0, 1E-9, "E+9"},   {DotCodeMega, 10.0, 1E-6, "E+6"},
    {DotCodeKilo, 0.01, 1E-3, "E+3"},      {DotCodePlain, 1E-5, 1.0, ""},
    {DotCodeMilli, 1E-8, 1E3, "E-3"},      {DotCodeMicro, 1E-11, 1E6, "E-6"},
    {DotCodeNano, 1E-14, 1E9, "E-9"},
};

const DotCodeForm* findForm(int code) {
  for (const DotCodeForm& form : kDotCodeForms) {
    if (form.code == code) return &form;
  }
  return nullptr;
}

// A double stored into a Single, saturated at the largest finite Single.
float toSingle(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (v > kMax) return std::numeric_limits<float>::max();
  if (v < -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(v);
}

// A finite Single written with `decimals` decimals and at least one integer
// digit, like the number patterns "0", "##0.000" and so on. A Single is
// taken at its 7 significant decimal digits (what the value "is" to the user,
// so 1.0005 stays a half) and rounded half away from zero at the last shown
// decimal. The sign is "-" for a negative value, nothing otherwise.
std::string fixedText(float value, int decimals) {
  char buf[32];
  // d.dddddde+XX: 7 significant digits, correctly rounded.
  const auto res =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 6);
  DecimalDigits d = scientificDigits(buf, res.ptr);
  roundToDecimals(d, decimals);
  // Integer part: weights 10^exp10 .. 10^0; fraction: 10^-1 .. 10^-decimals.
  std::string out;
  if (value < 0) out.push_back('-');
  if (d.exp10 < 0) {
    out.push_back('0');
  } else {
    for (int w = d.exp10; w >= 0; --w) out.push_back(d.at(w));
  }
  if (decimals > 0) {
    out.push_back('.');
    for (int w = -1; w >= -decimals; --w) out.push_back(d.at(w));
  }
  return out;
}

QString userDecimalSeparator() { return QLocale().decimalPoint(); }

// The leading number of a text with "." as decimal point: blanks before it
// are passed over, reading stops at the first character that cannot belong to
// it, and a text without one gives 0. "D" is read as an exponent mark too.
double invariantLeadingNumber(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  const char* p = bytes.constData();
  const char* end = p + bytes.size();
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) ++p;
  std::string number;
  if (p < end && (*p == '+' || *p == '-')) {
    if (*p == '-') number.push_back('-');
    ++p;
  }
  bool mantissa = false;
  while (p < end && *p >= '0' && *p <= '9') {
    number.push_back(*p++);
    mantissa = true;
  }
  if (p < end && *p == '.') {
    number.push_back(*p++);
    while (p < end && *p >= '0' && *p <= '9') {
      number.push_back(*p++);
      mantissa = true;
    }
  }
  if (!mantissa) return 0.0;
  if (p < end && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D')) {
    const char* q = p + 1;
    std::string exponent = "e";
    if (q < end && (*q == '+' || *q == '-')) exponent.push_back(*q++);
    bool expDigits = false;
    while (q < end && *q >= '0' && *q <= '9') {
      exponent.push_back(*q++);
      expDigits = true;
    }
    if (expDigits) number += exponent;
  }
  double value = 0.0;
  const char* first = number.data();
  const char* last = first + number.size();
  const auto res = std::from_chars(first, last, value);
  if (res.ec == std::errc::result_out_of_range) {
    // As the standard conversion does: an overflow is infinite, an underflow 0.
    const bool negative = number[0] == '-';
    const size_t e = number.find('e');
    const bool bigExponent = e != std::string::npos && number[e + 1] != '-';
    if (!bigExponent) return negative ? -0.0 : 0.0;
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  }
  return value;
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// A whole number written only with digits (blanks around it allowed).
std::optional<int> wholeNumber(const QString& text) {
  const QByteArray bytes = text.trimmed().toLatin1();
  if (bytes.isEmpty()) return std::nullopt;
  int value = 0;
  const char* first = bytes.constData();
  const char* last = first + bytes.size();
  if (*first < '0' || *first > '9') return std::nullopt;
  const auto res = std::from_chars(first, last, value);
  if (res.ec != std::errc() || res.ptr != last) return std::nullopt;
  return value;
}

}  // namespace

bool isDotCode(int code) { return findForm(code) != nullptr; }

QString formatValue(float& value, int16_t code) {
  switch (getValueClass(value)) {
    case 1:
      return QStringLiteral("OVER");
    case 2:
      return QStringLiteral("-OVER");
    case 3:
    case 4:
      return QStringLiteral("ERROR");
    default:
      break;
  }
  const DotCodeForm* form = findForm(code);
  if (!form) return QString();
  // Not a sample any logger writes; shown like an unusable sample.
  if (!std::isfinite(value)) return QStringLiteral("ERROR");

  // Away from zero, so that a value just under a rounding half because of its
  // binary form still rounds up.
  const double nudged = value >= 0 ? static_cast<double>(value) + form->nudge
                                   : static_cast<double>(value) - form->nudge;
  value = toSingle(nudged);

  if (code <= DotCodeNoDecimals) {
    return QString::fromStdString(fixedText(value, DotCodeNoDecimals - code));
  }
  // " ##0.000;-##0.000" cut to the sign position and five more characters.
  const float scaled = toSingle(static_cast<double>(value) * form->scale);
  std::string text = fixedText(scaled, 3);
  if (scaled >= 0) text.insert(text.begin(), ' ');
  text.resize(std::min<size_t>(text.size(), 6));
  return QString::fromStdString(text) + QLatin1String(form->suffix);
}

int16_t chooseMeasureDot(float v, int16_t scaleDPCustom) {
  // Every threshold is a Single and every comparison is "at least".
  if (scaleDPCustom != 0) {
    if (v >= 1E9f) return DotCodeGiga;
    if (v >= 1E6f) return DotCodeMega;
    if (v >= 10000.0f) return DotCodeKilo;
    if (v >= 1000.0f) return DotCodeNoDecimals;
    if (v >= 100.0f) return DotCodeOneDecimal;
    if (v >= 10.0f) return DotCodeTwoDecimals;
    return DotCodeThreeDecimals;
  }
  if (v >= 1E9f) return DotCodeGiga;
  if (v >= 1E6f) return DotCodeMega;
  if (v >= 1000.0f) return DotCodeKilo;
  if (v >= 1.0f) return DotCodePlain;
  if (v >= 0.001f) return DotCodeMilli;
  if (v >= 1E-6f) return DotCodeMicro;
  if (v >= 1E-9f) return DotCodeNano;
  // Zero and anything smaller shows as plain numbers.
  return DotCodePlain;
}

QString toDotDecimal(const QString& text) {
  const QString sep = userDecimalSeparator();
  if (sep.isEmpty() || sep == QLatin1String(".")) return text;
  QString out = text;
  out.replace(sep, QStringLiteral("."));
  return out;
}

QString formatByDecimals(float value, int16_t n) {
  if (n < -1 || n > 2) return QString();
  if (!std::isfinite(value)) return QString();
  if (n >= 0) return QString::fromStdString(fixedText(value, n));
  // A negative zero is a zero: it takes the blank, never a "-0".
  if (value == 0.0f) value = 0.0f;
  // The shortest text that reads back as the same Single.
  char buf[48];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  QString text = QString::fromLatin1(buf, static_cast<int>(res.ptr - buf)).toUpper();
  if (!(value < 0)) text.prepend(QLatin1Char(' '));
  return text;
}

double readLeadingNumber(const QString& text) { return invariantLeadingNumber(text); }

double strToValue(const QString& text) {
  double value = 0.0;
  if (userDecimalSeparator() == QLatin1String(".")) {
    value = invariantLeadingNumber(text);
  } else {
    // The program writes every value with ".", which in a comma-decimal
    // locale is the thousands separator: read with thousands separators
    // refused, so "12.125" stays 12.125 instead of becoming 12125.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    value = locale.toDouble(text.trimmed(), &ok);
    if (!ok) value = invariantLeadingNumber(text);
  }
  if (text == QLatin1String("+OVER")) return 9.99999E30;
  if (text == QLatin1String("-OVER")) return -9.99999E30;
  if (text == QLatin1String("ERROR")) return 9.99997E30;
  return value;
}

QString normalizeOverWord(const QString& text) {
  if (text == QLatin1String("+OVER")) return QStringLiteral("OVER");
  return text;
}

QString getTempUnitStr(int16_t code) {
  if (code == 0) return TempUnitC;
  if (code == 1) return TempUnitF;
  return QString();
}

double singleToDouble(float value) { return static_cast<double>(value); }

std::optional<float> varToSingle(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  double d = 0.0;
  switch (value.typeId()) {
    case QMetaType::Bool:
      d = value.toBool() ? -1.0 : 0.0;  // True is -1
      break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double: {
      bool ok = false;
      d = value.toDouble(&ok);
      if (!ok) return std::nullopt;
      break;
    }
    case QMetaType::QString: {
      const QString text = value.toString().trimmed();
      // As strToValue: no thousands separators, so "1.500" is never 1500.
      QLocale locale;
      locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
      bool ok = false;
      d = locale.toDouble(text, &ok);
      if (!ok) d = QLocale::c().toDouble(text, &ok);
      if (!ok) return std::nullopt;
      break;
    }
    default:
      return std::nullopt;
  }
  if (!std::isfinite(d)) return std::nullopt;
  // Beyond the largest Single is an overflow, not a value.
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(d);
}

QString formatDateTime(double date) {
  if (!dateInRange(date)) return QString();
  const DateParts p = splitDate(date);
  return twoDigits(p.year % 100) + QLatin1Char('/') + twoDigits(p.month) + QLatin1Char('/') +
         twoDigits(p.day) + QLatin1Char(' ') + twoDigits(p.hour) + QLatin1Char(':') +
         twoDigits(p.minute) + QLatin1Char(':') + twoDigits(p.second);
}

QString formatDate(double date) {
  if (!dateInRange(date)) return QString();
  const DateParts p = splitDate(date);
  return twoDigits(p.year % 100) + QLatin1Char('/') + twoDigits(p.month) + QLatin1Char('/') +
         twoDigits(p.day);
}

QString formatTime(double date) {
  if (!dateInRange(date)) return QString();
  const DateParts p = splitDate(date);
  return twoDigits(p.hour) + QLatin1Char(':') + twoDigits(p.minute) + QLatin1Char(':') +
         twoDigits(p.second);
}

QString formatTableDate(double date) {
  if (!dateInRange(date)) return QString();
  const DateParts p = splitDate(date);
  return twoDigits(p.month) + QLatin1Char('/') + twoDigits(p.day) + QLatin1Char('/') +
         QStringLiteral("%1").arg(p.year, 4, 10, QLatin1Char('0'));
}

QString formatExportDate(double date) {
  if (!dateInRange(date)) return QString();
  const DateParts p = splitDate(date);
  return twoDigits(p.month) + QLatin1Char('/') + twoDigits(p.day) + QLatin1Char('/') +
         twoDigits(p.year % 100);
}

QString formatExportTime(double date) { return formatTime(date); }

std::optional<double> strToDateTime(const QString& text) {
  if (text.size() < 14) return std::nullopt;
  const auto year = wholeNumber(text.mid(0, 2));
  const auto month = wholeNumber(text.mid(3, 2));
  const auto day = wholeNumber(text.mid(6, 2));
  const auto hour = wholeNumber(text.mid(9, 2));
  const auto minute = wholeNumber(text.mid(12, 2));
  const auto second = wholeNumber(text.right(2));
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  // The two-digit-year rule: 00 to 29 are this century, 30 to 99 the last.
  const int fullYear = *year < 30 ? 2000 + *year : 1900 + *year;
  return makeDate(fullYear, *month, *day) + makeTime(*hour, *minute, *second);
}

QString truncateText(const QString& text) {
  if (text.size() <= 20) return text;
  return text.left(20) + QStringLiteral("...");
}

QString shortSerialNo(const QString& text) {
  if (text.size() < 6) return text;
  return text.mid(5);
}

int16_t splitCsv(QString& line, CsvFields& fields) {
  for (QString& field : fields) field.clear();
  int16_t i = 0;
  for (;; ++i) {
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    if (comma < 0) {
      fields[i] = line;
      return i;
    }
    fields[i] = line.left(comma);
    line = line.mid(comma + 1);
    if (i == CsvMaxFieldIndex) return i;
  }
}
