// The send of the condition window against the simulated bases and loggers:
// the lines of every tab's sequence in their order, the waits, the base's
// memory condition, a base or logger that does not fit the tab, and a reply
// other than "OK" at each step.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>

#include "app/link/protocol/LinkGlobals.h"
#include "app/link/protocol/LinkMessages.h"
#include "platform/CodePage.h"
#include "tests/setup/ConditionFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using sim::DeviceKind;
using sim::Fault;
using Lines = std::vector<std::string>;

// Whole milliseconds, cut toward zero. The result is negative when b comes before a, so the
// lower-limit checks also fail on a reversed order.
long long msBetween(std::chrono::steady_clock::time_point a,
                    std::chrono::steady_clock::time_point b) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count();
}

// TEST_P tests run once for each transport. TEST_F tests run once, on startUnit's default serial
// transport, and must not call GetParam, which has no value there.
class ConditionSendTest : public ConditionTest, public ::testing::WithParamInterface<Transport> {};

struct TranscriptCase {
  const char* name;
  int tab;
  DeviceKind base;
  int logger;
  // Runs after the tab is selected and before the send, so it acts on the tab that will be sent.
  std::function<void(frmStart&)> set;
  Lines lines;  // what follows the logger's clock (or the base's)
};

// Must name the same moment that scheduled() puts into the lists.
const std::string Start2008 = ":starttime 2008,6,30,14,5,00";

void quick(frmStart& w) { w.optStartNow->click(); }
// Does the work of scheduleAt2008 after choosing the scheduled start. It takes the window as an
// argument because the case table is built outside the fixture.
void scheduled(frmStart& w) {
  w.optStartReserve->click();
  w.cboYear->setEditText(QStringLiteral("2008"));
  w.cboMonth->setCurrentIndex(5);
  w.cboDay->setCurrentIndex(29);
  w.cboHour->setCurrentIndex(14);
  w.cboMinute->setCurrentIndex(5);
}

// On tabs 1 to 7 the lines end in ":start" for a quick start, in ":starttime" for a scheduled one,
// and in neither when no start is chosen. An interval's list index is not its sample code: index 2
// is sent as 1, 10 as 9 and 14 as 13, but 15 as 15.
std::vector<TranscriptCase> transcriptCases() {
  return {
      {"tab 1: 2 s, one time, quick start",
       1,
       DeviceKind::Vosa,
       1,
       quick,
       {":sample  0", ":stopmode  0", ":start"}},
      {"tab 1: 5 s, endless, comment, not started",
       1,
       DeviceKind::Vesk,
       1,
       [](frmStart& w) {
         w.cboInterval->setCurrentIndex(2);
         w.optRecordingMethod[1]->setChecked(true);
         w.chkComment->setChecked(true);
         w.txtComment->setText(QStringLiteral("LINE A"));
       },
       {":sample  1", ":stopmode  1", ":comment LINE A"}},
      {"tab 1: an empty comment",
       1,
       DeviceKind::Vuri,
       1,
       [](frmStart& w) { w.chkComment->setChecked(true); },
       {":sample  0", ":stopmode  0", ":comment "}},
      {"tab 2: CH1 only, 50 A, average, CH1 alarm, scheduled",
       2,
       DeviceKind::Vosa,
       2,
       [](frmStart& w) {
         scheduled(w);
         w.optAveOn->setChecked(true);
         w.chkCh2->setChecked(false);
         w.optCh150A->setChecked(true);
         // The first box asks for an alarm line and the second switches the alarm on. 150 becomes
         // 150.0 and 5 becomes 005.0, sent as 1500 and 0050 with code 2 for one decimal.
         w.chkCh1Alarm->setChecked(true);
         w.chkCh1AlarmOn->setChecked(true);
         w.txtCh1Hi->setText(QStringLiteral("150"));
         w.txtCh1Lo->setText(QStringLiteral("5"));
       },
       {":sample  0", ":stopmode  0", ":CL:AVE  1", ":cl:disprange  0, 1",
        ":cl:ch1_hilo 1500,0050, 2", ":cl:channel  1", Start2008}},
      {"tab 2: CH2 alarm switched off, CH1 unchanged",
       2,
       DeviceKind::Vuri,
       2,
       [](frmStart& w) {
         // Without chkCh2AlarmOn the alarm is switched off: the line carries 500, 0 and the code
         // -1. CH1's alarm box stays clear, so no alarm line goes out for CH1.
         w.chkCh2Alarm->setChecked(true);
         w.chkCh1->setChecked(false);
         w.chkCh2->setChecked(true);
       },
       {":sample  0", ":stopmode  0", ":CL:AVE  0", ":cl:disprange  1, 1", ":cl:ch2_hilo 500,0,-1",
        ":cl:channel  2"}},
      {"tab 2: both alarms, two decimals",
       2,
       DeviceKind::Vosa,
       2,
       [](frmStart& w) {
         for (QCheckBox* b : {w.chkCh1Alarm, w.chkCh1AlarmOn, w.chkCh2Alarm, w.chkCh2AlarmOn})
           b->setChecked(true);
         w.txtCh1Hi->setText(QStringLiteral("50"));
         w.txtCh1Lo->setText(QStringLiteral("5"));
         w.txtCh2Hi->setText(QStringLiteral("99.99"));
         w.txtCh2Lo->setText(QStringLiteral("0"));
       },
       {":sample  0", ":stopmode  0", ":CL:AVE  0", ":cl:disprange  1, 1",
        ":cl:ch1_hilo 5000,0500, 1", ":cl:ch2_hilo 9999,0000, 1", ":cl:channel  3"}},
      {"tab 3: 10 min, average, endless, scheduled",
       3,
       DeviceKind::Vosa,
       3,
       [](frmStart& w) {
         w.cboInterval->setCurrentIndex(10);
         w.optLezoAveOn->setChecked(true);
         w.optRecordingMethod[1]->setChecked(true);
         scheduled(w);
       },
       {":sample  9", ":stopmode  1", ":CL:AVE  1", Start2008}},
      {"tab 4: type 6 at 0.2 s, 1000 mA, CH1 alarm",
       4,
       DeviceKind::Vosa,
       6,
       [](frmStart& w) {
         // For a type 6 logger the 0.2 s speed is the 1 at the end of the ":eeprom" line; at 1 s
         // that line carries 0.
         w.optLikuSpeed[0]->setChecked(true);
         w.chkLikuCh2->setChecked(false);
         w.optLikuCh1Range[1]->setChecked(true);
         w.chkLikuAlarm[0]->setChecked(true);
         w.chkLikuAlarmOn[0]->setChecked(true);
         w.txtLikuHi[0]->setText(QStringLiteral("999.6"));
         w.txtLikuLo[0]->setText(QStringLiteral("0"));
       },
       {":sample  0", ":stopmode  0", ":CL:AVE  0", ":eeprom 7dc0,1", ":cl:disprange  1, 0",
        ":cl:ch1_hilo 1000,0000, 3", ":cl:channel  1"}},
      {"tab 4: type 4 at 0.2 s and 5 s, average, alarm off",
       4,
       DeviceKind::Vuri,
       4,
       [](frmStart& w) {
         w.cboInterval->setCurrentIndex(2);
         w.optLikuAve->setChecked(true);
         // A type 4 logger gets its 0.2 s speed as a second ":sample" line after the average, with
         // 16 added to the code: 1 becomes 17.
         w.optLikuSpeed[0]->setChecked(true);
         w.chkLikuCh2->setChecked(false);
         w.chkLikuAlarm[0]->setChecked(true);
         quick(w);
       },
       {":sample  1", ":stopmode  0", ":CL:AVE  1", ":sample  17", ":cl:disprange  0, 0",
        ":cl:ch1_hilo 1000,0,-1", ":cl:channel  1", ":start"}},
      {"tab 4: type 6 at 1 s, both channels, CH2 alarm 100 mA",
       4,
       DeviceKind::Vosa,
       6,
       [](frmStart& w) {
         w.chkLikuAlarm[1]->setChecked(true);
         w.chkLikuAlarmOn[1]->setChecked(true);
         // In the 100 mA range the limits keep one decimal: 50 is sent as 0500 and 2.5 as 0025.
         w.txtLikuHi[1]->setText(QStringLiteral("50"));
         w.txtLikuLo[1]->setText(QStringLiteral("2.5"));
       },
       {":sample  0", ":stopmode  0", ":CL:AVE  0", ":eeprom 7dc0,0", ":cl:disprange  0, 0",
        ":cl:ch2_hilo 0500,0025, 2", ":cl:channel  3"}},
      {"tab 5: mechanical input, alarm 50, 1 day, quick start",
       5,
       DeviceKind::Vosa,
       5,
       [](frmStart& w) {
         w.cboInterval->setCurrentIndex(15);
         w.optLomiFilter[1]->setChecked(true);
         w.chkLomiAlarm->setChecked(true);
         w.chkLomiAlarmOn->setChecked(true);
         // The limit goes to CH1 as 0050, and CH2 gets an off line with it. The clock lines after
         // ":reset" are the second pair, since the sequence is cut at the first.
         w.txtLomiHi->setText(QStringLiteral("50"));
         quick(w);
       },
       {":sample  15", ":stopmode  0", ":EEPROM 7fb6, 1", ":adjust_end", ":reset", BaseClockLine,
        LoggerClockLine, ":cl:ch1_hilo 0050,0, 3", ":cl:ch2_hilo 1000,0,-1", ":start"}},
      {"tab 5: no alarm change ends after the clocks",
       5,
       DeviceKind::Vuri,
       5,
       [](frmStart&) {},
       {":sample  0", ":stopmode  0", ":EEPROM 7fb6, 0", ":adjust_end", ":reset", BaseClockLine,
        LoggerClockLine}},
      {"tab 5: alarm switched off",
       5,
       DeviceKind::Vosa,
       5,
       [](frmStart& w) { w.chkLomiAlarm->setChecked(true); },
       {":sample  0", ":stopmode  0", ":EEPROM 7fb6, 0", ":adjust_end", ":reset", BaseClockLine,
        LoggerClockLine, ":cl:ch1_hilo 1000,0,-1", ":cl:ch2_hilo 1000,0,-1"}},
      {"tab 6: 200000 lx on Vesk",
       6,
       DeviceKind::Vesk,
       7,
       [](frmStart& w) { w.optLunoRange[2]->setChecked(true); },
       {":sample  0", ":stopmode  0", ":cl:disprange  2, 2"}},
      {"tab 7: Lyro, 5 s preheat, 5 V, 60 min",
       7,
       DeviceKind::Vosa,
       8,
       [](frmStart& w) {
         w.cboInterval->setCurrentIndex(14);
         // Preheat index 4 is sent as 3, while preheat off is sent as -1. The single range choice
         // below fills both fields of the range line.
         w.cboLyroPreheat->setCurrentIndex(4);
         w.optLyroRange[2]->setChecked(true);
       },
       {":sample  13", ":stopmode  0", ":eeprom 7dc0,  3", ":cl:disprange  2, 2"}},
      {"tab 7: Lyro, preheat off",
       7,
       DeviceKind::Vuri,
       8,
       quick,
       {":sample  0", ":stopmode  0", ":eeprom 7dc0, -1", ":cl:disprange  0, 0", ":start"}},
      {"tab 7: Ulfex, 1 s preheat at 60 min, no range",
       7,
       DeviceKind::Vosa,
       90,
       [](frmStart& w) {
         w.cboInterval->setCurrentIndex(14);
         w.cboLyroPreheat->setCurrentIndex(2);
         // This logger gets no range line, so the choice leaves no trace. The preheat shows as a
         // second ":sample" line with 16 added to the code: 13 becomes 29.
         w.optLyroRange[3]->setChecked(true);
       },
       {":sample  13", ":stopmode  0", ":sample  29"}},
      {"tab 8: Vesk memory, quick start",
       8,
       DeviceKind::Vesk,
       0,
       [](frmStart& w) {
         scheduled(w);
         // Quick start is chosen last, so the start type sent is 1, but the date lists keep their
         // 2008 values and are still sent.
         quick(w);
       },
       {":MEM:SET 1,0,0,2008,6,30,14,5,00"}},
      {"tab 9: Vuri memory, 1 day, endless, not started",
       9,
       DeviceKind::Vuri,
       1,
       [](frmStart& w) {
         scheduled(w);
         // No start is sent as type 2. The two fields after it are the method, 1 for endless, and
         // the interval, 15 for a day.
         w.optStartNon->click();
         w.cboInterval->setCurrentIndex(15);
         w.optRecordingMethod[1]->setChecked(true);
       },
       {":MEM:SET 2,1,15,2008,6,30,14,5,00"}},
  };
}

TEST_F(ConditionSendTest, EveryTabSendsItsLinesInOrder) {
  for (const TranscriptCase& c : transcriptCases()) {
    SCOPED_TRACE(c.name);
    startUnit(c.base, c.logger);
    selectTab(c.tab);
    c.set(*window);
    window->cmdSend_Click();
    EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{completedText()});
    EXPECT_EQ(sequence(), c.lines);
    // Every line was accepted as the device reads it.
    EXPECT_EQ(device->baseClock().set, true);
    // Tabs 8 and 9 set the base's clock and leave the logger's alone, even with a logger in place
    // as in the tab 9 case.
    EXPECT_EQ(device->loggerClock().set, c.tab <= 7);
    EXPECT_TRUE(window->cmdSend->isEnabled());
    EXPECT_TRUE(window->cmdCancel->isEnabled());
    EXPECT_TRUE(window->TabStrip1->isEnabled());
    // The recorded boxes outlive the unit and would otherwise be counted in the next case.
    testsupport::dialogs().clear();
    TearDown();
  }
}

// Both clocks are set after base and logger have been identified, so one that does not fit the tab
// is found before its clock is touched.
TEST_F(ConditionSendTest, TheSendBeginsWithIdentificationChecksAndClocks) {
  startUnit(DeviceKind::Vosa, 2);
  selectTab(2);
  window->cmdSend_Click();
  const Lines lines = device->lines();
  const Lines expected = {"*WAKEUP",       "*IDN?",      ":sensor?",   ":sensor?",
                          ":status?",      "*WAKEUP",    ":sensor?",   ":sensor?",
                          ":eeprom? 7f80", ":ch1_func?", ":ch2_func?", BaseClockLine,
                          LoggerClockLine};
  // Guards the iterator arithmetic below, which would run past the end of a shorter list.
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(expected.size())), expected);
}

TEST_P(ConditionSendTest, PulseTabOnEitherTransportWaitsWhereTheLoggerNeedsIt) {
  startUnit(DeviceKind::Vuri, 5, GetParam());
  selectTab(5);
  window->chkComment->setChecked(true);
  window->txtComment->setText(QStringLiteral("Pump 3"));
  window->chkLomiAlarm->setChecked(true);
  window->chkLomiAlarmOn->setChecked(true);
  window->txtLomiHi->setText(QStringLiteral("12.4"));
  quick(*window);
  window->cmdSend_Click();
  EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{completedText()});
  EXPECT_EQ(sequence(), (Lines{":sample  0", ":stopmode  0", ":comment Pump 3", ":EEPROM 7fb6, 0",
                               ":adjust_end", ":reset", BaseClockLine, LoggerClockLine,
                               ":cl:ch1_hilo 0012,0, 3", ":cl:ch2_hilo 1000,0,-1", ":start"}));
  // The send writes the rounded and padded limit back into the box: 12.4 becomes 0012.
  EXPECT_EQ(window->txtLomiHi->text(), QStringLiteral("0012"));
  const auto reset = receivedAt(":reset");
  const auto adjust = receivedAt(":adjust_end");
  const auto start = receivedAt(":start");
  const auto before = receivedAt(":cl:ch2_hilo 1000,0,-1");
  ASSERT_TRUE(reset && adjust && start && before);
  // At least 4.5 s after the reset before the clocks, 1 s before the start.
  const std::vector<sim::TranscriptEntry> t = device->transcript();
  // receivedAt finds just the first match and the base clock is set twice, so the second time is
  // looked up by hand. seen counts matching lines alone, as && skips the increment for the others.
  std::optional<std::chrono::steady_clock::time_point> clocksAgain;
  int seen = 0;
  for (const sim::TranscriptEntry& e : t)
    if (e.line.rfind(":system:time ", 0) == 0 && ++seen == 2) clocksAgain = e.at;
  ASSERT_TRUE(clocksAgain);
  // The limit is 4480 ms: 20 ms are allowed for differences between the wait and the times noted
  // by the device.
  EXPECT_GE(msBetween(*reset, *clocksAgain), 4500 - 20);
  EXPECT_GE(msBetween(*before, *start), 1000 - 20);
  // Over USB the reply to ":adjust_end" is read a second later.
  if (GetParam() == Transport::Usb) {
    EXPECT_GE(msBetween(*adjust, *reset), 1000 - 20);
  }
  // Status 3 is what the logger holds once started; a sequence stopped before the start leaves 0.
  EXPECT_EQ(load->status(), "3");
}

INSTANTIATE_TEST_SUITE_P(BothTransports, ConditionSendTest,
                         ::testing::Values(Transport::Serial, Transport::Usb));

TEST_F(ConditionSendTest, CommentIsSentAsTyped) {
  // No tab is selected: the test relies on the window opening on a tab that takes a type 1 logger.
  startUnit(DeviceKind::Vosa, 1);
  window->chkComment->setChecked(true);
  // Twenty double-byte characters, the most the box holds: 40 bytes on the
  // line, none of them left out.
  const QString typed = QStringLiteral("倉庫").repeated(10);
  window->txtComment->setText(typed);
  // Shows that the box itself did not shorten the text, so the comparison below covers all 20
  // characters.
  ASSERT_EQ(window->txtComment->text(), typed);
  window->cmdSend_Click();
  EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{completedText()});
  ASSERT_TRUE(conditions->state().comment.has_value());
  // The simulated logger keeps the bytes it got, so the typed text is converted to the code page
  // before comparing.
  EXPECT_EQ(*conditions->state().comment, platform::toCodePage(typed).toStdString());
}

// A reply other than "OK" stops the sequence at its step with the failure
// message, and no start command follows.
TEST_F(ConditionSendTest, AReplyOtherThanOkStopsTheSequenceAtItsStep) {
  struct Case {
    int tab;
    int logger;
    std::string word;  // the command refused
    std::string line;  // the line it was
  };
  // The tab 2 rows walk through one send from its first line to its last. Tabs 4 and 5 add steps
  // that tab 2 does not have, and tabs 6 and 7 refuse the range line of their own sequences.
  const Case cases[] = {
      {2, 2, ":sample", ":sample  0"},
      {2, 2, ":stopmode", ":stopmode  0"},
      {2, 2, ":comment", ":comment Tank"},
      {2, 2, ":CL:AVE", ":CL:AVE  0"},
      {2, 2, ":cl:disprange", ":cl:disprange  1, 1"},
      {2, 2, ":cl:ch1_hilo", ":cl:ch1_hilo 1500,0050, 2"},
      {2, 2, ":cl:channel", ":cl:channel  3"},
      {2, 2, ":start", ":start"},
      {4, 6, ":eeprom", ":eeprom 7dc0,0"},
      {5, 5, ":EEPROM", ":EEPROM 7fb6, 0"},
      {5, 5, ":adjust_end", ":adjust_end"},
      {5, 5, ":reset", ":reset"},
      {6, 7, ":cl:disprange", ":cl:disprange  0, 0"},
      {7, 8, ":cl:disprange", ":cl:disprange  0, 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    startUnit(DeviceKind::Vosa, c.logger);
    selectTab(c.tab);
    // Comment, CH1 alarm and quick start are set for each row, so that their lines occur in the
    // tab 2 sequence and can be refused there.
    window->chkComment->setChecked(true);
    window->txtComment->setText(QStringLiteral("Tank"));
    window->chkCh1Alarm->setChecked(true);
    window->chkCh1AlarmOn->setChecked(true);
    window->txtCh1Hi->setText(QStringLiteral("150"));
    window->txtCh1Lo->setText(QStringLiteral("5"));
    quick(*window);
    device->addFault({Fault::Kind::Answer, c.word, 1, "NG"});
    window->cmdSend_Click();
    const Lines seq = sequence();
    // Calling back() on an empty list is undefined, so the test stops here if nothing followed the
    // clock.
    ASSERT_FALSE(seq.empty());
    // The refused line was sent and is the last one, so no later step ran.
    EXPECT_EQ(seq.back(), c.line);
    EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{failedText()});
    // (A refused ":start" is the last step: nothing follows it either way.)
    if (c.word != ":start") {
      EXPECT_FALSE(conditions->state().started);
      EXPECT_EQ(load->status(), "0");
    }
    EXPECT_TRUE(window->cmdSend->isEnabled());
    testsupport::dialogs().clear();
    TearDown();
  }
}

TEST_F(ConditionSendTest, SilenceAndClockFailuresAlsoStopTheSequence) {
  startUnit(DeviceKind::Vosa, 1);
  quick(*window);
  // No reply counts like a wrong one: ":stopmode" is the last line and the message is the same.
  device->addFault({Fault::Kind::Silent, ":stopmode", 1});
  window->cmdSend_Click();
  EXPECT_EQ(sequence(), (Lines{":sample  0", ":stopmode  0"}));
  EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{failedText()});
  TearDown();

  // The clocks set again after the pulse logger's reset: their own warning,
  // then the failure.
  startUnit(DeviceKind::Vosa, 5);
  selectTab(5);
  quick(*window);
  // The first ":time" (before the sequence) passes, the second is refused.
  device->addFault({Fault::Kind::Late, ":time", 1, "", 0});
  // The two faults are used up in the order they were added: the one above lets the first ":time"
  // through, and this one meets the next.
  device->addFault({Fault::Kind::Answer, ":time", 1, "NG"});
  // Drops the box of the first half, so the two boxes below belong to this send alone.
  testsupport::dialogs().clear();
  window->cmdSend_Click();
  const QStringList boxes = testsupport::dialogs().boxTexts();
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(boxes[0], QStringLiteral("Failed to set clock in LOGGER."));
  EXPECT_EQ(boxes[1], failedText());
  // Quick start was chosen, yet the failed clock keeps ":start" from being sent.
  EXPECT_FALSE(conditions->state().started);
}

// A misfit ends the send at the query that reveals it: a wrong base after "*IDN?", a missing
// logger after ":sensor?", a wrong logger after a function query. Both clocks come later, so the
// base's clock must still be unset.
TEST_F(ConditionSendTest, BaseOrLoggerThatDoesNotFitTheTab) {
  const QString again = QStringLiteral("\r\nAnd press send button again.");
  struct Case {
    const char* name;
    int tab;
    DeviceKind base;
    int logger;
    QString box;
    std::string last;  // the last line sent
  };
  const Case cases[] = {
      {"tab 9 on Vesk", 9, DeviceKind::Vesk, 1,
       QStringLiteral("Connect Vosa, Vuri to port.") + again, "*IDN?"},
      {"tab 2 on Vesk", 2, DeviceKind::Vesk, 2,
       QStringLiteral("Connect Vosa, Vuri to port.") + again, "*IDN?"},
      {"tab 8 on Vosa", 8, DeviceKind::Vosa, 0,
       QStringLiteral("Connect Vesk to serial port.") + again, "*IDN?"},
      {"tab 1 without a logger", 1, DeviceKind::Vosa, 0,
       QStringLiteral(
           "Open LOGGER interval setting window and place LOGGER on COMMUNICATION BASE.") +
           again,
       ":sensor?"},
      {"tab 2 with a clamp-type logger of kind 10", 2, DeviceKind::Vosa, 10,
       QStringLiteral("Place Lagi on Vosa or Vuri.") + again, ":ch2_func?"},
      {"tab 1 with a clamp logger", 1, DeviceKind::Vuri, 2,
       QStringLiteral("Palce appropriate LOGGER on Vosa or Vuri.") + again, ":ch2_func?"},
      {"tab 7 with a lux logger", 7, DeviceKind::Vosa, 7,
       QStringLiteral("Place Lyro on Vosa or Vuri.") + again, ":ch1_func?"},
      {"tab 5 with a leak logger", 5, DeviceKind::Vosa, 4,
       QStringLiteral("Place Lomi on Vosa or Vuri.") + again, ":ch2_func?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startUnit(c.base, c.logger);
    selectTab(c.tab);
    if (c.tab == 8) quick(*window);
    window->cmdSend_Click();
    EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{c.box});
    ASSERT_FALSE(device->lines().empty());
    EXPECT_EQ(device->lines().back(), c.last);
    EXPECT_FALSE(device->baseClock().set);
    testsupport::dialogs().clear();
    TearDown();
  }
}

TEST_F(ConditionSendTest, ALoggerKeptRecordingCancelsTheSend) {
  startUnit(DeviceKind::Vosa, 1);
  // 3 is the status of a started logger, so the send asks before going on.
  load->setStatus("3");
  // Queued ahead, since the question comes up inside the click handler below.
  testsupport::dialogs().answer(platform::Answer::No);
  window->cmdSend_Click();
  const QStringList boxes = testsupport::dialogs().boxTexts();
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(boxes[1], QStringLiteral("Canceling setting measurement conditions."));
  // Nothing is sent after the status query, so the recording is left as it was.
  EXPECT_EQ(device->lines().back(), ":status?");
  EXPECT_EQ(load->status(), "3");
}

TEST_F(ConditionSendTest, ABaseRefusingItsMemoryConditionKeepsItsClock) {
  startUnit(DeviceKind::Vosa, 0);
  selectTab(9);
  device->addFault({Fault::Kind::Answer, ":MEM:SET", 1, "NG"});
  window->cmdSend_Click();
  const QStringList boxes = testsupport::dialogs().boxTexts();
  EXPECT_EQ(boxes, QStringList{failedText()});
  // Nothing was set in the window, so the start type is 2, no start, and the time offered, 9:40,
  // is ten minutes past the fixed 9:30.
  EXPECT_EQ(device->lines().back(), ":MEM:SET 2,0,0,2024,3,20,9,40,00");
  // The base clock goes out before ":MEM:SET", and the refusal does not take it back.
  EXPECT_TRUE(device->baseClock().set);
  EXPECT_FALSE(device->loggerClock().set);
  EXPECT_TRUE(window->cmdSend->isEnabled());
}

TEST_F(ConditionSendTest, ChecksThatFailSendNothing) {
  startUnit(DeviceKind::Vosa, 2);
  selectTab(2);
  window->chkCh1->setChecked(false);
  window->chkCh2->setChecked(false);
  window->cmdSend_Click();
  EXPECT_EQ(testsupport::dialogs().boxTexts(),
            QStringList{QStringLiteral("Select measurement channel.")});
  // Not even "*WAKEUP" was sent, so the checks run before the link is used.
  EXPECT_TRUE(device->lines().empty());
  EXPECT_TRUE(window->cmdSend->isEnabled());
}

TEST_F(ConditionSendTest, NoResponseFromTheBase) {
  startUnit(DeviceKind::Vosa, 1);
  device->addFault({Fault::Kind::Silent, "", -1});
  window->cmdSend_Click();
  // A base that does not answer gives the no-response text alone, without the failure text of a
  // broken sequence.
  EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{noResponseText(false)});
  // The buttons must come back after a silent base as well, or the user could not try again.
  EXPECT_TRUE(window->cmdSend->isEnabled());
  EXPECT_TRUE(window->cmdCancel->isEnabled());
}

}  // namespace
