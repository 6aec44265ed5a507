/*
 * Formats alarm limits as fixed-point text; the second family's decimals count is mapped to the
 * first family's code so both share one formatter.
 */
#include "app/secondfamilycore/AlarmTexts.h"

namespace {

QString fixed(double value, int decimals) { return QString::number(value, 'f', decimals); }

}  // namespace

QString codeAlarmText(int16_t value, int16_t alarmDp) {
  switch (alarmDp) {
    case 0:
      return fixed(value / 1000.0, 3);
    case 1:
      return fixed(value / 100.0, 2);
    case 2:
      return fixed(value / 10.0, 1);
    case 3:
      return fixed(value, 0);
    default:
      return QString();
  }
}

QString moxxAlarmText(int16_t mantissa, int16_t decimals) {
  if (decimals < 0 || decimals > 3) return QString();
  // The two scales run in opposite directions: 1234 with 2 decimals becomes code 1, giving
  // "12.34".
  return codeAlarmText(mantissa, static_cast<int16_t>(3 - decimals));
}
