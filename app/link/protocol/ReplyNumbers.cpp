/*
 * Turns reply text into numbers in layers: replyNumber checks the form, replyWhole rounds and
 * bounds the value, and replyCode raises BadReply on a miss.
 */
#include "app/link/protocol/ReplyNumbers.h"

#include <cmath>

std::optional<double> replyNumber(const QString& text) {
  const QString t = text.trimmed();
  qsizetype i = 0;
  if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
  qsizetype digits = 0;
  // isDigit also accepts digits of other scripts, hence the ASCII limit.
  while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
    ++i;
    ++digits;
  }
  if (i < t.size() && t[i] == QLatin1Char('.')) {
    ++i;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
      ++i;
      ++digits;
    }
  }
  // "5." and ".5" pass; "-", "1e3" and an empty text do not.
  if (digits == 0 || i != t.size()) return std::nullopt;
  bool ok = false;
  const double value = t.toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int32_t> replyWhole(const QString& text, int32_t min, int32_t max) {
  const std::optional<double> value = replyNumber(text);
  if (!value) return std::nullopt;
  const double whole = std::nearbyint(*value);
  // Tested after rounding: with max 3, 3.4 passes and 3.6 fails.
  if (whole < min || whole > max) return std::nullopt;
  return static_cast<int32_t>(whole);
}

int32_t replyCode(const QString& text, int32_t min, int32_t max) {
  const std::optional<int32_t> value = replyWhole(text, min, max);
  if (!value) throw BadReply("bad reply field");
  return *value;
}
