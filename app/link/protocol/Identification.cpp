#include "app/link/protocol/Identification.h"

#include <cmath>

#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/transport/LineTransport.h"
#include "app/link/transport/UsbTransport.h"
#include "app/shell/DateTime.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "platform/MessageBox.h"

namespace {

std::function<double()> g_clock;

// The reply to a query, or false after the no-response message.
bool query(const QString& command) {
  if (linkEngine().PrintAndInputVesk(command)) return true;
  showNoResponse();
  return false;
}

// The six clock fields: year (two digits for the adapter), month, day,
// hour, minute, second, without leading zeros otherwise.
QString clockFields(double now, int16_t baseKind) {
  return clockFieldsText(splitDate(now), baseKind == BaseKindWexa);
}

// The leading decimal number of a text, as the text is read as a number
// (0 when it starts with none).
double leadingNumber(const QString& text) {
  const QString t = text.trimmed();
  qsizetype i = 0;
  if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
  while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) ++i;
  if (i < t.size() && t[i] == QLatin1Char('.')) {
    ++i;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) ++i;
  }
  bool ok = false;
  const double v = t.left(i).toDouble(&ok);
  return ok ? v : 0.0;
}

}  // namespace

void setLinkClock(std::function<double()> clock) { g_clock = std::move(clock); }

double linkNow() { return g_clock ? g_clock() : nowDate(); }

QString baseClockCommand(double now, int16_t baseKind) {
  return QStringLiteral(":system:time ") + clockFields(now, baseKind);
}

QString loggerClockCommand(double now, int16_t baseKind) {
  return (baseKind == BaseKindWexa ? QStringLiteral(":time 0,") : QStringLiteral(":time ")) +
         clockFields(now, baseKind);
}

bool identifyBase() {
  LinkEngine& link = linkEngine();
  if (!link.OpenCommAndWakeUpVesk()) return false;
  if (!link.PrintAndLineInputVesk(QStringLiteral("*IDN?"))) {
    if (linkTransport().deviceMissing())
      showUsbNoResponse();
    else
      showNoResponse();
    return false;
  }
  if (ReplyField[1] == QLatin1String("Vesk")) {
    BaseKind = BaseKindVesk;
  } else if (ReplyField[1] == QLatin1String("Vuri") || ReplyField[1] == QLatin1String("Vosa")) {
    BaseKind = BaseKindVosaVuri;
  } else if (ReplyField[0] == QLatin1String("Wexa")) {
    BaseKind = BaseKindWexa;
  } else {
    BaseKind = BaseKindUnknown;
    showTransferError();
    return false;
  }
  return true;
}

bool detectLoggerType() {
  if (!query(QStringLiteral(":sensor?"))) return false;
  if (ReplyStr == QLatin1String("0")) {
    LoggerType = 0;
    return true;
  }
  if (!query(QStringLiteral(":eeprom? 7f80"))) return false;
  if (ReplyStr == QLatin1String("-1")) {
    LoggerType = 1;
  } else if (ReplyStr == QLatin1String("2")) {
    LoggerType = 2;
  } else if (ReplyStr == QLatin1String("3")) {
    LoggerType = 3;
  } else if (ReplyStr == QLatin1String("90")) {
    LoggerType = 90;
  } else {
    showTransferError();
    return false;
  }

  if (LoggerType == 2) {
    // The function code of either channel tells the kind; channel 2 wins
    // when both are known codes.
    auto kindOf = [](const QString& code) -> int16_t {
      if (code == QLatin1String("10") || code == QLatin1String("11")) return 10;
      if (code == QLatin1String("12") || code == QLatin1String("13")) return 5;
      if (code == QLatin1String("14") || code == QLatin1String("15")) return 4;
      if (code == QLatin1String("16") || code == QLatin1String("17")) return 6;
      return 0;
    };
    if (!query(QStringLiteral(":ch1_func?"))) return false;
    if (const int16_t k = kindOf(ReplyStr); k != 0) LoggerType = k;
    if (!query(QStringLiteral(":ch2_func?"))) return false;
    if (const int16_t k = kindOf(ReplyStr); k != 0) LoggerType = k;
    return true;
  }
  if (LoggerType == 3) {
    if (!query(QStringLiteral(":ch1_func?"))) return false;
    if (ReplyStr == QLatin1String("18") || ReplyStr == QLatin1String("19")) LoggerType = 7;
    if (ReplyStr == QLatin1String("20") || ReplyStr == QLatin1String("21")) LoggerType = 8;
    return true;
  }
  return true;
}

bool checkLoggerPlaced() {
  if (!linkEngine().OpenCommAndWakeUpVesk()) return false;
  if (!query(QStringLiteral(":sensor?"))) return false;
  if (ReplyStr != QLatin1String("0")) return true;
  warnBox(QStringLiteral(
      "Open LOGGER interval setting window and place LOGGER on COMMUNICATION BASE."));
  return false;
}

bool setClocks(bool withLogger) {
  // One reading of the clock for both commands, so that date and time can
  // never come from different sides of midnight.
  const double now = linkNow();
  if (!query(baseClockCommand(now, BaseKind))) return false;
  if (ReplyStr != QLatin1String("OK")) {
    warnBox(QStringLiteral("Failed to set clock in COMMUNICATION BASE."));
    return false;
  }
  if (!withLogger) return true;
  if (!query(loggerClockCommand(now, BaseKind))) return false;
  if (ReplyStr == QLatin1String("OK")) return true;
  warnBox(QStringLiteral("Failed to set clock in LOGGER."));
  return false;
}

QString formatSerialNo(const QString& serial) {
  const double value = std::nearbyint(leadingNumber(serial));
  // A device may answer any run of digits: a magnitude that no qint64 holds
  // is written from the double, as large positive numbers are.
  constexpr double kInt64Limit = 9223372036854775808.0;  // 2^63
  QString nine;
  if (value < 0 && -value >= kInt64Limit)
    nine = QLatin1Char('-') + QStringLiteral("%1").arg(-value, 0, 'f', 0);
  else if (value < 0)
    nine = QLatin1Char('-') +
           QStringLiteral("%1").arg(static_cast<qint64>(-value), 9, 10, QLatin1Char('0'));
  else if (value < 1e15)
    nine = QStringLiteral("%1").arg(static_cast<qint64>(value), 9, 10, QLatin1Char('0'));
  else
    nine = QStringLiteral("%1").arg(value, 0, 'f', 0);
  const double firstTwo = leadingNumber(nine.left(2));
  if (firstTwo >= 99) return QStringLiteral("1999-") + nine.right(7);
  const double firstFour = leadingNumber(nine.left(4));
  if (firstFour >= 204) return QStringLiteral("20") + nine.left(2) + QLatin1Char('-') + nine;
  return QStringLiteral("20") + nine.left(2) + QLatin1Char('-') + nine.right(7);
}
