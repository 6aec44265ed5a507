/*
 * Filters key codes, selects text, switches the busy pointer and checks a typed schedule time. The
 * key filters are plain tests on the code and hold no state. The schedule check runs in one
 * direction: checkScheduleDate reads five lists by object name, typedScheduleTime turns the texts
 * into DateParts or a fault, and scheduleTimeFaultText words that fault for the warning box.
 */
#include "app/shell/InputHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QWidget>

#include <optional>

#include "app/shell/DateTime.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "platform/MessageBox.h"

namespace {

bool isDigitCode(int16_t key) { return key >= '0' && key <= '9'; }

// A null window or a name with no list gives an empty text, which the schedule check then refuses
// like any other bad entry.
QString listText(QWidget* window, const char* name) {
  const auto* box = window ? window->findChild<QComboBox*>(QLatin1String(name)) : nullptr;
  return box ? box->currentText() : QString();
}

// A number written only with digits; anything else (pasted text, blanks,
// signs) is not a number here.
std::optional<int> digitsValue(const QString& text) {
  // Nine digits give at most 999999999, which fits an int; a tenth could overflow the sum below.
  // Leading zeros pass, so "05" becomes 5.
  if (text.isEmpty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    value = value * 10 + (c.unicode() - '0');
  }
  return value;
}

}  // namespace

bool checkDigitKey(int16_t key, int16_t textLen, int16_t maxLen, int16_t selLength) {
  if (key < 32) return true;
  // With maxLen 4, a full field takes a digit only when all 4 characters are selected; selecting 2
  // of them is not enough, as both length tests then fail.
  return isDigitCode(key) && (selLength == maxLen || textLen < maxLen);
}

bool isDigitKey(int16_t key) { return isDigitCode(key); }

bool isDigitOrBackKey(int16_t key) { return isDigitCode(key) || key == KeyBackspace; }

bool isNumberKey(int16_t key) {
  return isDigitCode(key) || key == KeyBackspace || key == '-' || key == '.';
}

bool isCommentChar(int16_t key) {
  // The gaps between the ranges keep out the comma (44) and the codes 94 to 96; the double quote
  // (34) and the blank (32) lie below the first range.
  return key == KeyBackspace || (key >= 40 && key <= 43) || (key >= 45 && key <= 93) ||
         (key >= 97 && key <= 122) || (key >= 166 && key <= 223);
}

int16_t filterEnterTab(int16_t key) { return key == KeyEnter || key == KeyTab ? 0 : key; }

void selectAllText(QLineEdit* box) {
  if (!box) return;
  box->setSelection(0, static_cast<int>(box->text().size()));
}

void selectAllText(QComboBox* box) {
  if (box && box->lineEdit()) selectAllText(box->lineEdit());
}

bool checkNoQuote(const QString& text) { return !text.contains(QLatin1Char('"')); }

void setScreenBusy(int16_t flag) {
  if (flag == 0) {
    // One override at most, however often the busy pointer is asked for.
    if (QApplication::overrideCursor()) {
      QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
      QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    return;
  }
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

std::optional<DateParts> typedScheduleTime(const std::array<QString, 5>& texts,
                                           ScheduleTimeFault& fault) {
  // The length test comes first, so "99" reports YearLength, while "19x9" has four characters and
  // reports YearRange.
  if (texts[0].size() != 4) {
    fault = ScheduleTimeFault::YearLength;
    return std::nullopt;
  }
  // A pasted year that is not a number is refused like one out of range.
  const std::optional<int> year = digitsValue(texts[0]);
  if (!year || *year < 1999 || *year > 2098) {
    fault = ScheduleTimeFault::YearRange;
    return std::nullopt;
  }
  const std::optional<int> month = digitsValue(texts[1]);
  const std::optional<int> day = digitsValue(texts[2]);
  const std::optional<int> hour = digitsValue(texts[3]);
  const std::optional<int> minute = digitsValue(texts[4]);
  // Each part must be a number before isValidDateParts judges them together, which is where a day
  // too large for its month can be refused.
  if (month && day && hour && minute) {
    const DateParts parts{*year, *month, *day, *hour, *minute, 0};
    if (isValidDateParts(parts)) return parts;
  }
  fault = ScheduleTimeFault::Invalid;
  return std::nullopt;
}

QString scheduleTimeFaultText(ScheduleTimeFault fault, QStringView lineBreak) {
  switch (fault) {
    case ScheduleTimeFault::YearLength:
      return QStringLiteral("Specify 'Year' using four digit number.");
    case ScheduleTimeFault::YearRange:
      return QStringLiteral("Set 'Year' between 1999  - 2098.");
    case ScheduleTimeFault::Invalid:
      break;
  }
  QString text = QStringLiteral("Error found in setting time scheduling.");
  text += lineBreak;
  text += QStringLiteral("Set proper time scheduling.");
  return text;
}

bool checkScheduleDate(QWidget* window) {
  ScheduleTimeFault fault{};
  if (typedScheduleTime(
          {listText(window, "cboYear"), listText(window, "cboMonth"), listText(window, "cboDay"),
           listText(window, "cboHour"), listText(window, "cboMinute")},
          fault))
    return true;
  warnBox(scheduleTimeFaultText(fault));
  return false;
}
