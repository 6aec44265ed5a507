// The stop-date dialog: its lists, the checks of the date, the key filter,
// the refused close, and asking for the date through the link window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkGlobals.h"
#include "app/link/ui/StopDate.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/shell/DateTime.h"
#include "tests/link/LinkFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// Drives the stop-date dialog through its widgets, as a user would, with the link clock fixed at
// 2021-07-08 09:10:11 so that the initial values are known. Text goes into the six lists, and the
// button either accepts it, storing the date in the global StopDateInput, or shows one message and
// leaves the dialog open for another try. Message boxes and modal dialogs are answered by the
// scripted dialogs, so nothing waits for a person.
class StopDateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLinkClock([] { return makeDateTime({2021, 7, 8, 9, 10, 11}); });
  }
  void TearDown() override { resetLinkForTest(); }
};

QStringList items(const QComboBox* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
  return out;
}

// A key typed into a list: it arrives at the list, which hands it on to its
// edit field.
void typeKey(QComboBox* list, QChar c) {
  // The key code is 0, so only the text carries the character.
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
  QApplication::sendEvent(list, &press);
}

TEST_F(StopDateTest, OpensOnTodayAndNowWithSixYears) {
  frmStopDate d;
  EXPECT_EQ(d.windowTitle(), "Setting stop time");
  EXPECT_EQ(d.Label1->text(), "Specify time measurement stopped.");
  EXPECT_EQ(d.cmdOk->text(), "Exit Setting");
  // The list ends at the year of the clock and reaches back five: 2021 - 5 = 2016.
  EXPECT_EQ(items(d.cboYear), (QStringList{"2016", "2017", "2018", "2019", "2020", "2021"}));
  EXPECT_EQ(d.cboMonth->count(), 12);
  EXPECT_EQ(d.cboDay->count(), 31);
  EXPECT_EQ(d.cboHour->count(), 24);
  EXPECT_EQ(d.cboHour->itemText(0), "0");
  EXPECT_EQ(d.cboMinute->count(), 60);
  EXPECT_EQ(d.cboSecond->count(), 60);
  const QStringList now = {d.cboYear->currentText(),   d.cboMonth->currentText(),
                           d.cboDay->currentText(),    d.cboHour->currentText(),
                           d.cboMinute->currentText(), d.cboSecond->currentText()};
  EXPECT_EQ(now, (QStringList{"2021", "7", "8", "9", "10", "11"}));
  EXPECT_EQ(d.DateAccepted, 0);
}

TEST_F(StopDateTest, AcceptsOnlyAValidDateInRange) {
  const QString fourDigits = QStringLiteral("Specify 'Year' using four digit number.");
  const QString range = QStringLiteral("Set 'Year' between 1999  - 2098.");
  const QString invalid =
      QStringLiteral("Error found in stop time setting.  Set proper stop time.");
  struct Case {
    QStringList parts;  // year, month, day, hour, minute, second
    QString message;    // empty: accepted
  };
  // The year cases show the order of the checks: "99" fails on its length, while "20a4" and "abcd"
  // have four characters and fail on the range. Both ends of the range are tried from either side,
  // 1998 against 1999 and 2098 against 2099. February 29 passes because 2004 is a leap year, but
  // February 30 does not.
  const Case cases[] = {
      {{"1998", "1", "1", "0", "0", "0"}, range},    {{"1999", "1", "1", "0", "0", "0"}, {}},
      {{"2098", "12", "31", "23", "59", "59"}, {}},  {{"2099", "1", "1", "0", "0", "0"}, range},
      {{"99", "1", "1", "0", "0", "0"}, fourDigits}, {{"20a4", "1", "1", "0", "0", "0"}, range},
      {{"abcd", "1", "1", "0", "0", "0"}, range},    {{"2004", "2", "30", "0", "0", "0"}, invalid},
      {{"2004", "2", "29", "23", "59", "59"}, {}},   {{"2004", "1", "1", "24", "0", "0"}, invalid},
      {{"2004", "", "1", "0", "0", "0"}, invalid},   {{"2004", "1", "1", "0", "6x", "0"}, invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts.join(QLatin1Char(' ')).toStdString());
    // Drops the boxes of the previous case, so that the count below belongs to this one.
    testsupport::dialogs().clear();
    // A value that no accepted case produces, so a refused date can be seen to leave the global
    // untouched.
    StopDateInput = -1;
    frmStopDate d;
    QComboBox* lists[] = {d.cboYear, d.cboMonth, d.cboDay, d.cboHour, d.cboMinute, d.cboSecond};
    for (int i = 0; i < 6; ++i) lists[i]->setEditText(c.parts[i]);
    d.cmdOk->click();
    if (c.message.isEmpty()) {
      EXPECT_TRUE(testsupport::dialogs().boxes().empty());
      EXPECT_EQ(d.DateAccepted, -1);
      EXPECT_EQ(d.result(), QDialog::Accepted);
      EXPECT_EQ(StopDateInput,
                makeDateTime({c.parts[0].toInt(), c.parts[1].toInt(), c.parts[2].toInt(),
                              c.parts[3].toInt(), c.parts[4].toInt(), c.parts[5].toInt()}));
    } else {
      // Must be an ASSERT: the next lines index the first box, which would not exist if no message
      // came.
      ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
      EXPECT_EQ(testsupport::dialogs().boxes()[0].text, c.message);
      EXPECT_EQ(testsupport::dialogs().boxes()[0].icon, platform::Icon::Exclamation);
      EXPECT_EQ(d.DateAccepted, 0);
      EXPECT_EQ(StopDateInput, -1);
    }
  }
}

TEST_F(StopDateTest, KeyFilterOfTheLists) {
  frmStopDate d;
  QLineEdit* month = d.cboMonth->lineEdit();
  d.cboMonth->setEditText(QStringLiteral("12"));
  // Selects only the "2" of "12". Plain replacement would give "13", but the filter wants the
  // whole text selected once the field is full.
  month->setSelection(1, 1);
  typeKey(d.cboMonth, QLatin1Char('3'));
  EXPECT_EQ(month->text(), "12");  // one of two selected: swallowed
  month->selectAll();
  typeKey(d.cboMonth, QLatin1Char('3'));
  EXPECT_EQ(month->text(), "3");  // both selected: replaced
  typeKey(d.cboMonth, QLatin1Char('a'));
  EXPECT_EQ(month->text(), "3");
  // The field holds one character and the cursor stands after it, so a second digit still fits.
  typeKey(d.cboMonth, QLatin1Char('1'));
  EXPECT_EQ(month->text(), "31");

  QLineEdit* year = d.cboYear->lineEdit();
  d.cboYear->setEditText(QStringLiteral("202"));
  // Puts the cursor at the end with nothing selected, so the digit is appended. The year takes
  // four characters where the month takes two, hence the "5" that follows is swallowed.
  year->end(false);
  typeKey(d.cboYear, QLatin1Char('4'));
  EXPECT_EQ(year->text(), "2024");
  typeKey(d.cboYear, QLatin1Char('5'));
  EXPECT_EQ(year->text(), "2024");
}

TEST_F(StopDateTest, CannotBeClosedBeforeADateIsAccepted) {
  frmStopDate d;
  d.show();
  d.close();
  EXPECT_TRUE(d.isVisible());
  // Escape makes a QDialog call reject() rather than close(), so it is a separate way out that
  // must be refused too.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&d, &esc);
  EXPECT_TRUE(d.isVisible());
  d.reject();
  EXPECT_TRUE(d.isVisible());
  // Accepting is the one way out shown here, which also proves that the refusals above do not lock
  // the dialog for good.
  d.cmdOk->click();  // today's date is valid
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(StopDateTest, LinkWindowAsksForTheStopDate) {
  QWidget* owner = nullptr;
  // Runs when the modal dialog opens inside AskStopDate and must be registered before that call.
  // The parent is copied out here, while the dialog still exists, and compared afterwards.
  testsupport::dialogs().onModal([&owner](QDialog& dialog) {
    auto& d = dynamic_cast<frmStopDate&>(dialog);
    owner = d.parentWidget();
    d.cboYear->setEditText(QStringLiteral("2020"));
    d.cboMonth->setEditText(QStringLiteral("2"));
    d.cboDay->setEditText(QStringLiteral("29"));
    d.cmdOk->click();
    return d.result();
  });
  // Only year, month and day were edited, so the time 9:10:11 still comes from the fixed clock.
  EXPECT_EQ(linkWindow().AskStopDate(), makeDateTime({2020, 2, 29, 9, 10, 11}));
  EXPECT_EQ(owner, &linkWindow());
}

}  // namespace
