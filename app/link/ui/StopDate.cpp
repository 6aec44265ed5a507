/*
 * Builds a fixed-size dialog with six editable lists, starts them at linkNow() and turns their
 * texts back into one date when the button is pressed. cmdOk_Click() checks the year first, then
 * the other fields, and only after that writes StopDateInput and sets DateAccepted. reject() and
 * closeEvent() test that flag, so the dialog can't be left early. A caller reads StopDateInput
 * once the modal run is over.
 */
#include "app/link/ui/StopDate.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkGlobals.h"
#include "app/shell/DateTime.h"
#include "app/shell/FormLayout.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "platform/MessageBox.h"

namespace {

// A list text read as a whole number: digits only, at most 9 of them.
bool wholeNumber(const QString& text, int& value) {
  // Nine digits reach 999999999 at most, which fits an int, so toInt() can't overflow; blanks and
  // signs fail the digit test below.
  if (text.isEmpty() || text.size() > 9) return false;
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  value = text.toInt();
  return true;
}

// The leading digits of a text as a number (0 when it starts with none); a
// year in range therefore has four digits.
int leadingDigits(const QString& text) {
  int value = 0;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
    // "2024" grows as 2, 20, 202, 2024, while "20a4" stops at 20 and then fails the year range.
    value = value * 10 + (c.unicode() - '0');
  }
  return value;
}

}  // namespace

frmStopDate::frmStopDate(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmStopDate"));
  setModal(true);

  // Nothing is accepted until OK is pressed.
  DateAccepted = 0;

  const QFont font = uiFont(9);
  Label1 = addControl<QLabel>(this, QStringLiteral("Label1"), 120, 120, 4932, 372, font);

  // The longest typed text: 4 digits for the year, 2 for the others.
  auto makeList = [&](const char* name, int left, int top, int width, int16_t maxLen) {
    auto* list = addControl<QComboBox>(this, QLatin1String(name), left, top, width, 276, font);
    // Editable, so a year outside the offered ones can be typed; NoInsert keeps typed text from
    // becoming a list entry when Enter is pressed.
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    useDateKeyFilter(list, maxLen);
    return list;
  };
  cboYear = makeList("cboYear", 240, 600, 1092, 4);
  cboMonth = makeList("cboMonth", 1680, 600, 732, 2);
  cboDay = makeList("cboDay", 2880, 600, 732, 2);
  cboHour = makeList("cboHour", 1680, 960, 732, 2);
  cboMinute = makeList("cboMinute", 2880, 960, 732, 2);
  cboSecond = makeList("cboSecond", 4080, 960, 732, 2);

  static const char* const kUnits[6] = {"年", "月", "日", "時", "分", "秒"};
  static const int kUnitPlace[6][2] = {{1320, 720},  {2400, 720},  {3600, 720},
                                       {2400, 1080}, {3600, 1080}, {4800, 1080}};
  for (int i = 0; i < 6; ++i) {
    lblDateSeparate[i] = addControl<QLabel>(this, QStringLiteral("lblDateSeparate_%1").arg(i),
                                            QString::fromUtf8(kUnits[i]), kUnitPlace[i][0],
                                            kUnitPlace[i][1], 372, 252, font);
    lblDateSeparate[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }

  cmdOk =
      addControl<QPushButton>(this, QStringLiteral("cmdOk"), 1800, 1560, 1692, 372, kInheritedFont);
  connect(cmdOk, &QPushButton::clicked, this, &frmStopDate::cmdOk_Click);

  // The window's texts and its fixed size.
  setWindowTitle(QStringLiteral("Setting stop time"));
  Label1->setText(QStringLiteral("Specify time measurement stopped."));
  cmdOk->setText(QStringLiteral("Exit Setting"));
  setFixedSize(twipsToPixelsX(5325), twipsToPixelsY(2115));

  // The lists start at the program's current time.
  fillStopDateCombos();
}

void frmStopDate::fillStopDateCombos() {
  const DateParts now = splitDate(linkNow());
  // Entries run upwards from the first value, so a value's index is its distance from it: in 2024
  // the years are 2019 to 2024 and index 5 is selected.
  auto fill = [](QComboBox* list, int from, int to, int selected) {
    list->clear();
    for (int v = from; v <= to; ++v) list->addItem(QString::number(v));
    list->setCurrentIndex(selected - from);
  };
  fill(cboYear, now.year - 5, now.year, now.year);
  fill(cboDay, 1, 31, now.day);
  fill(cboMonth, 1, 12, now.month);
  fill(cboMinute, 0, 59, now.minute);
  fill(cboSecond, 0, 59, now.second);
  fill(cboHour, 0, 23, now.hour);
}

void frmStopDate::cmdOk_Click() {
  const QString yearText = cboYear->currentText();
  // The length is tested apart from the value, so "02024" is refused although its digits give
  // 2024.
  if (yearText.size() != 4) {
    warnBox(QStringLiteral("Specify 'Year' using four digit number."));
    return;
  }
  const int year = leadingDigits(yearText);
  if (year < 1999 || year > 2098) {
    warnBox(QStringLiteral("Set 'Year' between 1999  - 2098."));
    return;
  }
  DateParts parts;
  parts.year = year;
  // The chain stops at the first text that isn't a plain number, so isValidDateParts() sees the
  // fields only when all of them have been filled.
  if (wholeNumber(cboMonth->currentText(), parts.month) &&
      wholeNumber(cboDay->currentText(), parts.day) &&
      wholeNumber(cboHour->currentText(), parts.hour) &&
      wholeNumber(cboMinute->currentText(), parts.minute) &&
      wholeNumber(cboSecond->currentText(), parts.second) && isValidDateParts(parts)) {
    StopDateInput = makeDateTime(parts);
    // Set before accept(), because from here on reject() and closeEvent() let the dialog go.
    DateAccepted = -1;
    accept();
    return;
  }
  warnBox(QStringLiteral("Error found in stop time setting.  Set proper stop time."));
}

void frmStopDate::closeEvent(QCloseEvent* event) {
  if (DateAccepted == 0) {
    // An ignored close event leaves the window open.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void frmStopDate::reject() {
  // Esc and every other way out but the button: refused until a date is accepted.
  if (DateAccepted == 0) return;
  QDialog::reject();
}
