// The condition window without a device: its defaults, the tab and interval
// rules, the enable rules, the date lists and their key filter, and the
// checks of a send with their warnings (the first failure wins, and nothing
// reaches the line).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <string>

#include "app/link/protocol/Identification.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/shell/ConditionWindowService.h"
#include "app/shell/DateTime.h"
#include "app/shell/FormLayout.h"
#include "tests/setup/ConditionFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using sim::DeviceKind;

// Drives the real frmStart form through its own controls and looks at three results: the controls
// themselves, the LoxxCondition_ record, and the message boxes that testsupport::dialogs()
// collects. The usual path is openWindow, selectTab with a one-based tab number, changes to
// controls, readConditionControls to fill the record, then validateCondition, which returns false
// after one warning box. Reading comes before checking wherever both are called. The dialog list
// and the link window are shared state outside the form, so box counts build up within a test
// until the list is cleared.
class ConditionWindowTest : public ConditionTest {};

TEST_F(ConditionWindowTest, OpensWithItsDefaults) {
  openWindow();
  frmStart& w = *window;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Setting measurement conditions."));
  EXPECT_EQ(w.Label1->text(),
            QStringLiteral("Select a model to set measurement conditions in and execute sending."));
  const QStringList captions = {"Lapz-Lufa,Lype", "Lagi", "Lezo", "Liku",     "Lomi",
                                "Luno",           "Lyro", "Vesk", "Vosa,Vuri"};
  const QStringList tips = {"",
                            "CLAMP LOGGER",
                            "AC VOLTAGE LOGGER",
                            "LEAK LOGGER",
                            "PULSE LOGGER",
                            "LUX LOGGER",
                            "PREHEAT LOGGER",
                            "",
                            ""};
  ASSERT_EQ(w.TabStrip1->count(), 9);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(w.TabStrip1->tabText(i), captions[i]);
    EXPECT_EQ(w.TabStrip1->tabToolTip(i), tips[i]);
  }
  EXPECT_EQ(w.TabStrip1->currentIndex(), 0);
  // Mode counts from one while the strip counts from zero, so strip index 0 goes with Mode 1.
  EXPECT_EQ(w.LoxxCondition_.Mode, 1);
  ASSERT_EQ(w.cboInterval->count(), 16);
  EXPECT_EQ(w.cboInterval->currentText(), QStringLiteral("2sec"));
  EXPECT_EQ(w.cboInterval->itemText(0), QStringLiteral("1sec"));
  EXPECT_EQ(w.cboInterval->itemText(15), QStringLiteral("1day"));
  EXPECT_TRUE(w.optRecordingMethod[0]->isChecked());
  EXPECT_TRUE(w.optStartNon->isChecked());
  // With neither a quick nor a scheduled start chosen, the record says so and the five date lists
  // stay disabled.
  EXPECT_EQ(w.LoxxCondition_.StartType, StartNotSet);
  for (QComboBox* list : {w.cboYear, w.cboMonth, w.cboDay, w.cboHour, w.cboMinute})
    EXPECT_FALSE(list->isEnabled());
  EXPECT_FALSE(w.chkComment->isChecked());
  EXPECT_FALSE(w.txtComment->isEnabled());
  EXPECT_EQ(w.txtComment->maxLength(), 20);
  EXPECT_TRUE(w.chkCh1->isChecked() && w.chkCh2->isChecked());
  EXPECT_TRUE(w.optCh1500A->isChecked() && w.optCH2500A->isChecked());
  EXPECT_EQ(w.txtCh1Hi->text(), QStringLiteral("500"));
  EXPECT_EQ(w.txtCh2Lo->text(), QStringLiteral("0"));
  EXPECT_EQ(w.txtLikuHi[1]->text(), QStringLiteral("100.0"));
  EXPECT_EQ(w.txtLomiHi->text(), QStringLiteral("9999"));
  EXPECT_EQ(w.txtLomiHi->maxLength(), 4);
  EXPECT_TRUE(w.optLikuSpeed[1]->isChecked());
  EXPECT_FALSE(w.chkCh1AlarmOn->isEnabled());
  EXPECT_FALSE(w.txtCh1Hi->isEnabled());
  ASSERT_EQ(w.cboLyroPreheat->count(), 8);
  EXPECT_EQ(w.cboLyroPreheat->currentText(), QStringLiteral("OFF"));
  EXPECT_TRUE(w.optLyroRange[0]->isChecked());
  EXPECT_TRUE(w.optLunoRange[0]->isChecked());
  // isVisibleTo asks whether the frame would show if the window did. The window is not shown here,
  // so isVisible would be false for the visible frames too.
  EXPECT_FALSE(w.fraLagi->isVisibleTo(&w));
  EXPECT_TRUE(w.fraComment->isVisibleTo(&w));
  // The schedule preset: now plus ten minutes, the years from it on.
  EXPECT_EQ(w.cboYear->currentText(), QStringLiteral("2024"));
  EXPECT_EQ(w.cboYear->itemText(5), QStringLiteral("2029"));
  // Numbers in the lists carry no leading zero. The preset 20 March 2024, 9:40 is the clock's 9:30
  // with the ten minutes added.
  EXPECT_EQ(w.cboMonth->currentText(), QStringLiteral("3"));
  EXPECT_EQ(w.cboDay->currentText(), QStringLiteral("20"));
  EXPECT_EQ(w.cboHour->currentText(), QStringLiteral("9"));
  EXPECT_EQ(w.cboMinute->currentText(), QStringLiteral("40"));
  EXPECT_EQ(w.cboDay->count(), 31);
  EXPECT_EQ(w.cboHour->count(), 24);
  EXPECT_EQ(w.cboMinute->count(), 60);
  // The designed size, scaled as the other windows are.
  EXPECT_EQ(w.width(), twipsToPixelsX(9800));
  // The expected sizes go through the same twips conversion as the form, so the test does not
  // depend on the screen's scale.
  EXPECT_EQ(w.TabStrip1->width(), twipsToPixelsX(9495));
  // The logger frames lie on top of each other, so a tab switch has to hide one before another can
  // be seen.
  EXPECT_EQ(w.fraLiku->pos(), w.fraLagi->pos());
  // Filling the lists and choosing the defaults must not set off the interval warning while the
  // window is being built.
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
}

// Ten minutes after 23:55:42 on 31 December 2024 is 00:05:42 on 1 January 2025. All five lists
// must come from that sum: a year list that began at the clock's own year would select 2024, and
// the seconds are dropped, leaving minute 5.
TEST_F(ConditionWindowTest, ScheduleOpenedJustBeforeTheYearEndsStartsInTheNextYear) {
  installLinkWindow();
  resetDownloadState();
  const double now = makeDateTime({2024, 12, 31, 23, 55, 42});
  // The clock has to be in place before frmStart is constructed, because the presets are already
  // checked straight after construction. The lambda holds its own copy of the time.
  setLinkClock([now] { return now; });
  window = std::make_unique<frmStart>();
  EXPECT_EQ(window->cboYear->currentText(), QStringLiteral("2025"));
  EXPECT_EQ(window->cboMonth->currentText(), QStringLiteral("1"));
  EXPECT_EQ(window->cboDay->currentText(), QStringLiteral("1"));
  EXPECT_EQ(window->cboHour->currentText(), QStringLiteral("0"));
  EXPECT_EQ(window->cboMinute->currentText(), QStringLiteral("5"));
}

TEST_F(ConditionWindowTest, TabsAndTheIntervalRules) {
  openWindow();
  frmStart& w = *window;
  const QString oneSec = QStringLiteral(
      "'1 sec' is not able to be set up with interval setting in Lapz-Lufa or Vesk.");
  const QString oneDay =
      QStringLiteral("'1 day' is able to be set up with interval setting in Lomi or Vosa, Vuri.");

  // "1sec" on tab 1 warns and goes back to "2sec".
  w.cboInterval->setCurrentIndex(0);
  // Comparing the whole list also proves that moving the selection back to "2sec", itself a change
  // of index, raises no second box.
  EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{oneSec});
  EXPECT_EQ(w.cboInterval->currentIndex(), 1);

  // On tab 2 it is taken; tab 8 moves it back without a word.
  selectTab(2);
  EXPECT_TRUE(w.fraLagi->isVisibleTo(&w));
  w.cboInterval->setCurrentIndex(0);
  // Tab 8 refuses "1sec" just as tab 1 does, but here the tab changed and not the interval, so the
  // selection moves to "2sec" silently. The box count below is still the one from tab 1.
  selectTab(8);
  EXPECT_EQ(w.cboInterval->currentIndex(), 1);
  EXPECT_FALSE(w.fraComment->isVisibleTo(&w));
  EXPECT_FALSE(w.fraLagi->isVisibleTo(&w));
  EXPECT_EQ(testsupport::dialogs().boxes().size(), 1u);

  // "1day" on tab 9 shows the notice; tab 5 keeps it, tab 2 moves to 60min.
  selectTab(9);
  // Row 15 is "1day". Tab 9 accepts it, and the advice appears in the text field txtVosa instead
  // of a box, so the count stays at one.
  w.cboInterval->setCurrentIndex(15);
  EXPECT_EQ(testsupport::dialogs().boxes().size(), 1u);
  EXPECT_TRUE(w.txtVosa->isVisibleTo(&w));
  EXPECT_TRUE(w.Picture1->isVisibleTo(&w));
  // Just the opening sentence is compared. It names Lomi alone, unlike the warning box, which
  // names Vosa and Vuri as well.
  EXPECT_TRUE(w.txtVosa->toPlainText().startsWith(
      QStringLiteral("'1 day' is able to be set up with interval setting in Lomi.")));
  selectTab(5);
  EXPECT_FALSE(w.txtVosa->isVisibleTo(&w));
  EXPECT_TRUE(w.fraLomi->isVisibleTo(&w));
  EXPECT_EQ(w.cboInterval->currentIndex(), 15);
  selectTab(2);
  // Row 14 is "60min", the longest interval below "1day", so the switch gives the nearest choice
  // that tab 2 accepts.
  EXPECT_EQ(w.cboInterval->currentIndex(), 14);
  ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);

  // Choosing "1day" on a logger tab warns and selects "60min".
  w.cboInterval->setCurrentIndex(15);
  // The list still holds the "1sec" box from the start of the test, so the newest text is taken
  // from its end.
  EXPECT_EQ(testsupport::dialogs().boxTexts().back(), oneDay);
  EXPECT_EQ(w.cboInterval->currentIndex(), 14);

  // A switch with "2sec" changes nothing.
  w.cboInterval->setCurrentIndex(1);
  // Starting from tab 2, the loop visits the nine tabs in turn. "2sec" is valid on each of them,
  // so a correction here would mean that a rule fires too widely.
  for (int tab = 1; tab <= 9; ++tab) {
    selectTab(tab);
    EXPECT_EQ(w.cboInterval->currentIndex(), 1);
    EXPECT_EQ(w.LoxxCondition_.Mode, tab);
  }
}

TEST_F(ConditionWindowTest, EnableRules) {
  openWindow();
  frmStart& w = *window;
  // click() emits clicked as well as toggled, as a user's press does. setChecked, used for the
  // check boxes below, does not emit clicked.
  w.optStartReserve->click();
  EXPECT_EQ(w.LoxxCondition_.StartType, StartScheduled);
  EXPECT_TRUE(w.cboYear->isEnabled());
  w.optStartNow->click();
  EXPECT_EQ(w.LoxxCondition_.StartType, StartQuick);
  EXPECT_FALSE(w.cboMinute->isEnabled());
  w.chkComment->setChecked(true);
  EXPECT_TRUE(w.txtComment->isEnabled());

  // One alarm's controls: change says that the alarm setting is to be altered, on activates the
  // alarm, and texts are its limits. Lomi has an upper limit and no lower one.
  struct Row {
    QCheckBox* change;
    QCheckBox* on;
    std::vector<QLineEdit*> texts;
  };
  const Row rows[] = {{w.chkCh1Alarm, w.chkCh1AlarmOn, {w.txtCh1Hi, w.txtCh1Lo}},
                      {w.chkCh2Alarm, w.chkCh2AlarmOn, {w.txtCh2Hi, w.txtCh2Lo}},
                      {w.chkLikuAlarm[0], w.chkLikuAlarmOn[0], {w.txtLikuHi[0], w.txtLikuLo[0]}},
                      {w.chkLikuAlarm[1], w.chkLikuAlarmOn[1], {w.txtLikuHi[1], w.txtLikuLo[1]}},
                      {w.chkLomiAlarm, w.chkLomiAlarmOn, {w.txtLomiHi}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.change->objectName().toStdString());
    r.change->setChecked(true);
    EXPECT_TRUE(r.on->isEnabled());
    // Ticking change opens the on box but not yet the limits, which need both boxes.
    for (QLineEdit* t : r.texts) EXPECT_FALSE(t->isEnabled());
    r.on->setChecked(true);
    for (QLineEdit* t : r.texts) EXPECT_TRUE(t->isEnabled());
    // The on box was ticked just before, so this shows that clearing change alone is enough to
    // lock the limits again.
    r.change->setChecked(false);
    EXPECT_FALSE(r.on->isEnabled());
    for (QLineEdit* t : r.texts) EXPECT_FALSE(t->isEnabled());
  }
}

// Keys typed into a date list reach the list itself, not its edit field.
TEST_F(ConditionWindowTest, DateListsTakeDigitsUpToTheirLength) {
  openWindow();
  frmStart& w = *window;
  // A disabled widget ignores key events, so the lists must be enabled first or the typed keys
  // would be lost.
  w.optStartReserve->click();
  // One typing run: before is put into the field, selected as a whole when selectAll is set, then
  // typed is sent key by key and after is what must remain.
  struct Case {
    QComboBox* list;
    const char* before;
    bool selectAll;
    const char* typed;
    const char* after;
  };
  // The year takes four digits, the month and minute two. The filter has to count selected
  // characters as free room: with "2024" selected, the first digit of "202499" replaces it all,
  // three more fit, and "99" is dropped. For the minute, " 9x" after "5" loses the blank and the
  // letter and gives "59".
  const Case cases[] = {
      {w.cboYear, "", false, "2026a1b", "2026"},    // letters and a fifth digit dropped
      {w.cboYear, "2024", false, "9", "2024"},      // full
      {w.cboYear, "2024", true, "202499", "2024"},  // the selection replaced, then full
      {w.cboYear, "2024", true, "2031", "2031"},    // a listed year typed whole
      {w.cboMonth, "", false, "1-23", "12"},        // a sign and a third digit dropped
      {w.cboMonth, "12", true, "9", "9"},           // both selected: replaced
      {w.cboMinute, "5", false, " 9x", "59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed));
    // Setting the text leaves the cursor at its end, so without a selection the typed digits are
    // appended.
    c.list->setEditText(QString::fromLatin1(c.before));
    if (c.selectAll) c.list->lineEdit()->selectAll();
    QTest::keyClicks(c.list, QString::fromLatin1(c.typed));
    EXPECT_EQ(c.list->currentText(), QString::fromLatin1(c.after));
  }
  // Control keys pass: Backspace makes room for another digit.
  w.cboYear->setEditText(QStringLiteral("2024"));
  QTest::keyClick(w.cboYear, Qt::Key_Backspace);
  // Backspace leaves "202"; the 5 makes "2025" and the 7, a fifth digit, is dropped.
  QTest::keyClicks(w.cboYear, QStringLiteral("57"));
  EXPECT_EQ(w.cboYear->currentText(), QStringLiteral("2025"));
}

// The checks: each case sets the window up and names the one warning that
// ends the send, or none (then the send goes on to identify the base).
TEST_F(ConditionWindowTest, ChecksRunInOrderAndTheFirstFailureWins) {
  const QString alarm =
      QStringLiteral("Error found in alarm value setting.\r\nSet proper alarm value.");
  const QString channel = QStringLiteral("Select measurement channel.");
  // The send's warnings add a sentence to those the interval list shows, so the texts of the tab
  // test cannot be reused here.
  const QString oneDay = QStringLiteral(
      "'1 day' is able to be set up with interval setting in Lomi or Vosa, Vuri. \r\nChoose "
      "another interval setting.");
  const QString oneSec = QStringLiteral(
      "'1 sec' is not able to be set up with interval setting in Lapz-Lufa or Vesk. \r\nChoose "
      "another interval setting.");
  const QString preheat = QStringLiteral(
      "Error found in preheat value setting.\r\nSet proper preheat value or interval value.");
  const QString onlyCh1 = QStringLiteral(
      "Only CH1 can measure, in the case that the setting of measurement speed is 0.2 seconds."
      "\r\nPlease change the setting of measurement speed or measurement CH.");
  // Forces an interval the list's own rule would refuse.
  auto forceInterval = [](frmStart& w, int index) {
    // Blocking the list's signals keeps its change handler from running, so the refused row stays
    // selected and the send's own check has to catch it. The block ends when the lambda returns.
    const QSignalBlocker quiet(w.cboInterval);
    w.cboInterval->setCurrentIndex(index);
  };
  // One send: set changes the controls of a freshly opened window after tab has been selected.
  // Cases with two faults at once fix the order of the checks, because just one of the two
  // warnings may appear.
  struct Case {
    const char* name;
    int tab;
    std::function<void(frmStart&)> set;
    QString warning;  // empty: the checks pass
  };
  const Case cases[] = {
      {"year of two digits first", 2,
       [](frmStart& w) {
         // Both the year and the missing clamp channels are wrong. The date is checked first, and
         // that holds although no scheduled start was chosen.
         w.cboYear->setEditText(QStringLiteral("20"));
         w.chkCh1->setChecked(false);
         w.chkCh2->setChecked(false);
       },
       QStringLiteral("Specify 'Year' using four digit number.")},
      {"year out of range", 1, [](frmStart& w) { w.cboYear->setEditText(QStringLiteral("2099")); },
       QStringLiteral("Set 'Year' between 1999  - 2098.")},
      {"quick start with an emptied day", 1,
       [](frmStart& w) {
         // Quick start disables the date lists, yet an empty day still ends the send: the date is
         // checked whatever the start type.
         w.optStartNow->click();
         w.cboDay->setEditText(QString());
       },
       QStringLiteral("Error found in setting time scheduling.\r\nSet proper time scheduling.")},
      {"clamp without channels before its alarms", 2,
       [](frmStart& w) {
         // On the clamp tab channels come before alarms: the upper limit of 600 is also out of
         // range, but the channel warning is the one shown.
         w.chkCh1->setChecked(false);
         w.chkCh2->setChecked(false);
         w.chkCh1Alarm->setChecked(true);
         w.chkCh1AlarmOn->setChecked(true);
         w.txtCh1Hi->setText(QStringLiteral("600"));
       },
       channel},
      {"clamp upper over 500", 2,
       [](frmStart& w) {
         w.chkCh2Alarm->setChecked(true);
         w.chkCh2AlarmOn->setChecked(true);
         // The highest upper limit is 500, and a tenth above it already fails, so the value is not
         // rounded to a whole number before the comparison.
         w.txtCh2Hi->setText(QStringLiteral("500.1"));
       },
       alarm},
      {"clamp lower above upper", 2,
       [](frmStart& w) {
         w.chkCh1Alarm->setChecked(true);
         w.chkCh1AlarmOn->setChecked(true);
         // Both limits lie within 0 to 500; what fails is their order, 20 below and 10 above.
         w.txtCh1Hi->setText(QStringLiteral("10"));
         w.txtCh1Lo->setText(QStringLiteral("20"));
       },
       alarm},
      {"clamp limits out of range pass while the alarm is off", 2,
       [](frmStart& w) {
         // The on box stays clear, so the range is not checked and 900 passes.
         w.chkCh1Alarm->setChecked(true);
         w.txtCh1Hi->setText(QStringLiteral("900"));
       },
       QString()},
      {"clamp limits that are no number fail even off", 2,
       [](frmStart& w) {
         // 1e999 is beyond the range of a double and cannot be read as a value, which fails even
         // with the alarm off. Plain letters are different: the write-back test shows "abc" read
         // as zero.
         w.chkCh1Alarm->setChecked(true);
         w.txtCh1Hi->setText(QStringLiteral("1e999"));
       },
       alarm},
      {"one day on the AC logger", 3, [&](frmStart& w) { forceInterval(w, 15); }, oneDay},
      {"one day on the preheat logger before its preheat check", 7,
       [&](frmStart& w) {
         forceInterval(w, 15);
         w.cboLyroPreheat->setCurrentIndex(7);
       },
       oneDay},
      {"one second on tab 1", 1, [&](frmStart& w) { forceInterval(w, 0); }, oneSec},
      {"one second on Vesk", 8, [&](frmStart& w) { forceInterval(w, 0); }, oneSec},
      {"Vesk needs a start", 8, [](frmStart&) {},
       QStringLiteral("Select 'Quick start' or 'Start time scheduling' in the case of Vesk.")},
      {"Vosa, Vuri need none", 9, [](frmStart&) {}, QString()},
      {"leak alarms before its channels", 4,
       [](frmStart& w) {
         // The leak tab checks in the opposite order to the clamp tab: with no channel ticked and
         // a limit of 101, the alarm warning wins.
         w.chkLikuCh1->setChecked(false);
         w.chkLikuCh2->setChecked(false);
         w.chkLikuAlarm[1]->setChecked(true);
         w.chkLikuAlarmOn[1]->setChecked(true);
         w.txtLikuHi[1]->setText(QStringLiteral("101"));
       },
       alarm},
      {"leak without channels", 4,
       [](frmStart& w) {
         w.chkLikuCh1->setChecked(false);
         w.chkLikuCh2->setChecked(false);
       },
       channel},
      {"leak at 0.2 s with CH2", 4, [](frmStart& w) { w.optLikuSpeed[0]->setChecked(true); },
       onlyCh1},
      {"leak at 0.2 s with CH1 alone", 4,
       [](frmStart& w) {
         // Speed button 0 is 0.2 s. Both leak channels start ticked, so the case before this fails
         // on speed alone; clearing CH2 is what makes this one pass.
         w.optLikuSpeed[0]->setChecked(true);
         w.chkLikuCh2->setChecked(false);
       },
       QString()},
      {"pulse below 0", 5,
       [](frmStart& w) {
         w.chkLomiAlarm->setChecked(true);
         w.chkLomiAlarmOn->setChecked(true);
         w.txtLomiHi->setText(QStringLiteral("-5"));
       },
       alarm},
      {"preheat 1 s at 1 s", 7,
       [](frmStart& w) {
         // The preheat has to be shorter than the interval. Row 2 is 1 s, equal to the 1 s
         // interval, and is refused; row 1 at 0.5 s passes in the next case. Tab 7 accepts "1sec",
         // so no forcing is needed.
         w.cboInterval->setCurrentIndex(0);
         w.cboLyroPreheat->setCurrentIndex(2);
       },
       preheat},
      {"preheat 0.5 s at 1 s", 7,
       [](frmStart& w) {
         w.cboInterval->setCurrentIndex(0);
         w.cboLyroPreheat->setCurrentIndex(1);
       },
       QString()},
      {"preheat 60 s at 60 min", 7,
       [](frmStart& w) {
         // Here 60 s is compared with 3600 s, so the interval must be taken in seconds and not as
         // the bare 60 of its caption.
         w.cboInterval->setCurrentIndex(14);
         w.cboLyroPreheat->setCurrentIndex(7);
       },
       QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new window for each case keeps one case's ticks and texts out of the next.
    openWindow();
    selectTab(c.tab);
    c.set(*window);
    // Boxes from earlier cases, or from setting up this one, are dropped so that the list below
    // holds the send's warnings alone.
    testsupport::dialogs().clear();
    window->readConditionControls();
    EXPECT_EQ(window->validateCondition(), c.warning.isEmpty());
    // The full list is compared, so a second warning after the first fails the case as surely as a
    // missing one.
    const QStringList expected = c.warning.isEmpty() ? QStringList() : QStringList{c.warning};
    EXPECT_EQ(testsupport::dialogs().boxTexts(), expected);
    window.reset();
  }
}

// A passed check rewrites the limit fields in a fixed width, with the decimals following the upper
// limit. An upper limit of 150 gives "150.0" and turns the lower 5 into "005.0", with code 2; an
// upper limit of 50 gives "50.00" and code 1. The lower limit takes its partner's format even when
// its own value is small.
TEST_F(ConditionWindowTest, CheckedLimitsAreWrittenBackAsTheyAreSent) {
  openWindow();
  frmStart& w = *window;
  selectTab(2);
  w.chkCh1Alarm->setChecked(true);
  w.chkCh1AlarmOn->setChecked(true);
  w.txtCh1Hi->setText(QStringLiteral("150"));
  w.txtCh1Lo->setText(QStringLiteral("5"));
  w.chkCh2Alarm->setChecked(true);
  w.chkCh2AlarmOn->setChecked(true);
  w.txtCh2Hi->setText(QStringLiteral("50"));
  // Text without a number counts as 0, which is a valid lower limit and comes back as "00.00".
  w.txtCh2Lo->setText(QStringLiteral("abc"));
  w.readConditionControls();
  ASSERT_TRUE(w.validateCondition());
  EXPECT_EQ(w.txtCh1Hi->text(), QStringLiteral("150.0"));
  EXPECT_EQ(w.txtCh1Lo->text(), QStringLiteral("005.0"));
  EXPECT_EQ(w.LoxxCondition_.ClampCh1.AlarmCode, 2);
  EXPECT_FLOAT_EQ(w.LoxxCondition_.ClampCh1.AlarmHi, 150.0f);
  EXPECT_EQ(w.txtCh2Hi->text(), QStringLiteral("50.00"));
  EXPECT_EQ(w.txtCh2Lo->text(), QStringLiteral("00.00"));
  EXPECT_EQ(w.LoxxCondition_.ClampCh2.AlarmCode, 1);

  // A later failure keeps what an earlier channel wrote.
  w.txtCh1Hi->setText(QStringLiteral("250"));
  // CH1 is checked and rewritten before CH2 fails on 600. A failed check is therefore not undone:
  // CH1 shows "250.0" while CH2 keeps the text as typed.
  w.txtCh2Hi->setText(QStringLiteral("600"));
  w.readConditionControls();
  EXPECT_FALSE(w.validateCondition());
  EXPECT_EQ(w.txtCh1Hi->text(), QStringLiteral("250.0"));
  EXPECT_EQ(w.txtCh2Hi->text(), QStringLiteral("600"));

  // Activate alarm off: the code is -1, the limits need only be numbers.
  selectTab(5);
  w.chkLomiAlarm->setChecked(true);
  w.txtLomiHi->setText(QStringLiteral("12.4"));
  w.readConditionControls();
  ASSERT_TRUE(w.validateCondition());
  EXPECT_EQ(w.LoxxCondition_.PulseAlarmCode, -1);
  // With the alarm off the field is left as typed, fraction included. Once it is on, the same 12.4
  // is written back as the four-digit whole number "0012".
  EXPECT_EQ(w.txtLomiHi->text(), QStringLiteral("12.4"));
  w.chkLomiAlarmOn->setChecked(true);
  w.readConditionControls();
  ASSERT_TRUE(w.validateCondition());
  EXPECT_EQ(w.LoxxCondition_.PulseAlarmCode, 3);
  EXPECT_EQ(w.txtLomiHi->text(), QStringLiteral("0012"));
}

TEST_F(ConditionWindowTest, ReadsTheRecordFromTheControls) {
  openWindow();
  frmStart& w = *window;
  selectTab(7);
  // The interval code is not the row: row 0 gives 14, while row 10, used further down, gives 9.
  w.cboInterval->setCurrentIndex(0);
  w.optRecordingMethod[1]->setChecked(true);
  w.optStartReserve->click();
  scheduleAt2008();
  w.chkComment->setChecked(true);
  w.txtComment->setText(QStringLiteral("Room 1"));
  w.cboLyroPreheat->setCurrentIndex(4);
  w.optLyroRange[3]->setChecked(true);
  // Tab 7 is showing, but these controls belong to other loggers' tabs. The read has to collect
  // them regardless of the current tab.
  w.optLunoRange[1]->setChecked(true);
  w.optLikuSpeed[0]->setChecked(true);
  w.optLikuCh2Range[1]->setChecked(true);
  w.optCh150A->setChecked(true);
  w.chkCh2->setChecked(false);
  w.readConditionControls();
  // A reference, not a copy, so the checks after the second read see the new values through it.
  const LoxxCondition& c = w.LoxxCondition_;
  EXPECT_EQ(c.IntervalCode, 14);
  EXPECT_EQ(c.RecMethod, 1);
  EXPECT_EQ(c.StartType, StartScheduled);
  EXPECT_EQ(c.StartYear, 2008);
  EXPECT_EQ(c.StartMonth, 6);
  EXPECT_EQ(c.StartDay, 30);
  EXPECT_EQ(c.StartHour, 14);
  EXPECT_EQ(c.StartMinute, 5);
  EXPECT_TRUE(c.CommentChange);
  EXPECT_EQ(c.CommentText, QStringLiteral("Room 1"));
  // The preheat code is one less than its row: row 4 gives 3.
  EXPECT_EQ(c.PreheatTime, 3);
  EXPECT_EQ(c.PreheatRange, 3);
  EXPECT_EQ(c.LuxRange, 1);
  // The speed is stored as a code as well; button 0 gives 16, not 0.
  EXPECT_EQ(c.LeakSpeed, 16);
  EXPECT_EQ(c.LeakCh2.Range, 1);
  EXPECT_EQ(c.ClampCh1.Range, 0);
  // CH2 keeps its default 500 A range, code 1, and is read even though the channel itself is not
  // used.
  EXPECT_EQ(c.ClampCh2.Range, 1);
  EXPECT_EQ(c.ClampCh2.Used, 0);
  w.cboInterval->setCurrentIndex(10);
  w.chkComment->setChecked(false);
  w.readConditionControls();
  EXPECT_EQ(c.IntervalCode, 9);
  // The first read stored "Room 1", so a read with the box clear must empty the text and not just
  // leave it alone.
  EXPECT_TRUE(c.CommentText.isEmpty());
}

TEST_F(ConditionWindowTest, CancelClosesTheWindowAndTheLinkWindow) {
  openWindow();
  // Confirms that the link window is loaded beforehand; otherwise the last check would pass even
  // if Cancel did nothing to it.
  EXPECT_TRUE(isLinkWindowLoaded());
  // The window must be visible first, or the check that Cancel hides it would prove nothing.
  window->show();
  window->cmdCancel->click();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->result(), QDialog::Rejected);
  EXPECT_FALSE(isLinkWindowLoaded());
}

}  // namespace

namespace {

// Goes through the service that the main window calls, so frmStart is made by the code under test
// and not by openWindow. The installs must come before the call, since the service and the link
// window are looked up as globals.
TEST_F(ConditionWindowTest, TheMainWindowsCommandOpensThisWindowModally) {
  installLinkWindow();
  resetDownloadState();
  installConditionWindow();
  QString shown;
  // The callback stands in for the user while the dialog is modal. It has to close the form
  // itself, and it writes the title to shown, which stays empty if no dialog opens.
  testsupport::dialogs().onModal([&shown](QDialog& dialog) {
    // The cast to a reference throws if some other dialog was opened, so the test fails here and
    // not on a later check.
    auto& w = dynamic_cast<frmStart&>(dialog);
    shown = w.windowTitle();
    EXPECT_TRUE(w.isModal());
    // Without a close button in the title bar, leaving goes through Cancel, which also unloads the
    // link window.
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    w.cmdCancel->click();
    return dialog.result();
  });
  conditionWindowService().showConditionWindow(nullptr);
  EXPECT_EQ(shown, QStringLiteral("Setting measurement conditions."));
  EXPECT_EQ(testsupport::dialogs().modalCount(), 1);
  EXPECT_FALSE(isLinkWindowLoaded());
  // The service pointer is global and would outlive this test, so it is cleared for those that
  // follow.
  installConditionWindowService(nullptr);
}

}  // namespace
