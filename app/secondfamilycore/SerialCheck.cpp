/*
 * Checks a typed serial for length first, then for digits, then for all zeros, and formats a
 * serial as padded text.
 */
#include "app/secondfamilycore/SerialCheck.h"

QString checkSerialNumber(const QString& text) {
  const QString wrong = QStringLiteral("シリアル番号が正しくありません。");
  if (text.size() != 9) return wrong + QStringLiteral("シリアル番号は９桁で入力してください。");
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return wrong + QStringLiteral("シリアル番号には数字しか使用できません。");
  }
  if (text == QLatin1String("000000000")) return wrong;
  return QString();
}

QString serialText9(int32_t serial) {
  // Widened to 64 bits before the sign is turned, since the lowest 32-bit value has no positive
  // counterpart; -5 gives "-000000005".
  if (serial < 0)
    return QStringLiteral("-%1").arg(-static_cast<int64_t>(serial), 9, 10, QLatin1Char('0'));
  return QStringLiteral("%1").arg(serial, 9, 10, QLatin1Char('0'));
}
