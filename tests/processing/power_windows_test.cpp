// The power, single-current power, electricity-charge and operating-rate
// windows as a user drives them: their lists and defaults, input checks and
// messages, registrations, runs and marks, and the results between the
// graph's cursors.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "app/processing/FormOpe.h"
#include "app/processing/FormPower.h"
#include "app/processing/FormPower3P.h"
#include "app/processing/FormWh.h"
#include "app/processing/PowerCharge.h"
#include "app/processing/ProcessingWindows.h"
#include "app/shell/ProcessingService.h"
#include "app/shell/Tables.h"
#include "tests/processing/ProcessingFixture.h"

namespace {

// A graph double whose two cursor times a test sets directly. Both start at 0, a span of no
// length, so a test that ticks the cursor box sets a and b first. They may be set in either order;
// the tests here also put B before A.
class CursorGraph : public RecordingGraph {
 public:
  int32_t getCursorATime() override { return a; }
  int32_t getCursorBTime() override { return b; }
  int32_t a = 0;
  int32_t b = 0;
};

// The fixture gives the windows a graph with movable cursors. The service is handed the address of
// a member, so that graph lives as long as the fixture, and a window opened by a test must be gone
// by then.
class PowerWindowsTest : public ProcessingTest {
 protected:
  void SetUp() override {
    ProcessingTest::SetUp();
    // Comes after the base set-up so that this graph is the one in place when a window asks for
    // it. Installed first, it could be replaced by one the base installs.
    installGraphService(&cursorGraph);
  }
  static QStringList boxTexts() { return testsupport::dialogs().boxTexts(); }
  CursorGraph cursorGraph;
};

// ---- Power ----

TEST_F(PowerWindowsTest, PowerWithoutChannelsListsNoneAndDoesNothing) {
  FormPower3P w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Power"));
  EXPECT_EQ(w.cboInputCh->itemText(0), QStringLiteral("None"));
  EXPECT_EQ(w.cboInputCh2->itemText(0), QStringLiteral("None"));
  // The number kept beside "None" is -1, which cannot be mistaken for slot 0, a real channel.
  EXPECT_EQ(w.InputChNo[0], -1);
  EXPECT_EQ(w.Label1[4]->text(), QStringLiteral("I1 * U1 * PF"));
  // The type the window opens with needs one current and one voltage, as the formula label shows,
  // so the second source and U2 start disabled.
  EXPECT_FALSE(w.cboInputCh2->isEnabled());
  EXPECT_FALSE(w.Text1[2]->isEnabled());
  // The number check comes before the look at the source. With no source the click therefore
  // rewrites the boxes and then ends without a message or a new channel.
  w.Command2_Click();
  EXPECT_TRUE(boxTexts().isEmpty());
  EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("0.0"));  // the check rewrote the boxes
  for (const auto& slot : ChData) EXPECT_FALSE(slot);
}

TEST_F(PowerWindowsTest, PowerListsChannelsWithDataAndPreselectsThePartner) {
  // The slots that hold data are 1, 2, 4 and 6, and they become rows 0 to 3 of the source lists.
  // Row and slot differ, so InputChNo translates: row 2 is slot 4, shown as "CH 5".
  putChannel(1, {1, 2});
  putChannel(2, {1, 2}, 60, startDate() + 1.0);  // another start
  putChannel(4, {1, 2});
  putChannel(6, {1, 2, 3});  // same start and interval, another count
  FormPower3P w;
  ASSERT_EQ(w.cboInputCh->count(), 4);
  EXPECT_EQ(w.cboInputCh->itemText(0), QStringLiteral("CH 2"));
  EXPECT_EQ(w.cboInputCh2->itemText(2), QStringLiteral("CH 5"));
  EXPECT_EQ(w.InputChNo[2], 4);
  // The first source is slot 1. Slot 2 starts a day later and slot 6 has three samples instead of
  // two, so the partner is slot 4 in row 2.
  EXPECT_EQ(w.cboInputCh2->currentIndex(), 2);
  // The destination list holds empty slots too, and slot 0 is the first one free.
  EXPECT_EQ(w.cboOutputCh->currentIndex(), 0);
  // A channel without a match is returned as its own partner, so the result is a usable slot
  // number in this case as well.
  EXPECT_EQ(FormPower3P::findPairCh(6), 6);
  EXPECT_EQ(FormPower3P::findPairCh(2), 2);
}

TEST_F(PowerWindowsTest, PowerByTypeAndUnitWithItsMarks) {
  // The marks sit at different samples: over-range in I1 at the second, error in I2 at the third.
  // Each expected row then shows which source a mark came from. The 1p2w rows give 270 for the
  // third sample, 3 * 100 * 0.9, because I2 and its error are not used there.
  putChannel(0, {10, OverValue, 3}).MeasureUnitStr = QStringLiteral("A");
  putChannel(1, {20, 4, ErrorValue});
  struct Case {
    int type;
    int unit;
    int dst;
    std::vector<float> expected;
  };
  // The three-phase factor, about 0.866. The first sample gives 10 * 100 * 0.9 + 20 * 200 * 0.9 =
  // 4500 W, and in kW 0.866 * 4.5 is about 3.897.
  const float root = static_cast<float>(std::sqrt(3.0) / 2.0);
  const Case cases[] = {
      {PowerType1p2w, 0, 2, {900, OverValue, 270}},
      {PowerType1p2w, 1, 3, {0.9f, OverValue, 0.27f}},
      {PowerType1p3w, 0, 4, {900 + 3600, OverValue, ErrorValue}},
      {PowerType3p3w, 1, 5, {root * 4.5f, OverValue, ErrorValue}},
  };
  FormPower3P w;
  // The cases rely on the second source being slot 1, which the window has to preselect by itself.
  ASSERT_EQ(w.cboInputCh2->currentIndex(), 1);
  for (const Case& c : cases) {
    // A failure is labelled with the type in the tens and the unit in the ones.
    SCOPED_TRACE(c.type * 10 + c.unit);
    w.Combo2->setCurrentIndex(c.type);
    w.Combo2_Click();
    w.Combo1->setCurrentIndex(c.unit);
    // The box order is U1, power factor, U2: index 1 is the factor and index 2 the second voltage.
    w.Text1[0]->setText(QStringLiteral("100"));
    w.Text1[2]->setText(QStringLiteral("200"));
    w.Text1[1]->setText(QStringLiteral("0.9"));
    w.cboOutputCh->setCurrentIndex(c.dst);
    w.Command2_Click();
    EXPECT_TRUE(boxTexts().isEmpty());
    // Stops here if nothing was derived, since the next line dereferences the slot.
    ASSERT_TRUE(ChData[static_cast<size_t>(c.dst)]);
    const ClassData& out = *ChData[static_cast<size_t>(c.dst)];
    const std::vector<float> got = valuesOf(c.dst);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.expected[i]);
    // A ScaleEnable of -1 marks the result as derived. The later tests depend on it: such a
    // channel is refused as a source for scaling or power.
    EXPECT_EQ(out.ScaleEnable, -1);
    EXPECT_EQ(out.ScaleA, 100.0f);  // volts also for kW
    EXPECT_EQ(out.ScaleB, 0.9f);
    EXPECT_EQ(out.ScaleUnit, c.unit == 0 ? 10 : 11);
    EXPECT_EQ(out.ScaleUnitStr, c.unit == 0 ? QStringLiteral("W") : QStringLiteral("kW"));
    // The measuring unit is taken over from I1, the source that was given "A" above.
    EXPECT_EQ(out.MeasureUnitStr, QStringLiteral("A"));
    EXPECT_EQ(w.cboInputCh2->isEnabled(), c.type != PowerType1p2w);
    // The window is not shown in this test, so isVisible would be false in any case. isVisibleTo
    // asks whether the frame would show with its window, and so proves that it was hidden again.
    EXPECT_FALSE(w.Frame3->isVisibleTo(&w));
  }
  EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("0.9"));
}

TEST_F(PowerWindowsTest, PowerChecksInTheirOrder) {
  putChannel(0, {1, 2});
  putChannel(1, {1, 2}, 1);  // another interval
  // Slot 2 is made a derived channel; it is used below first as I1 and then as I2.
  putChannel(2, {1, 2}).ScaleEnable = -1;
  FormPower3P w;
  w.Text1[0]->setText(QStringLiteral("20000"));
  w.Text1[1]->setText(QStringLiteral("1.23456"));
  w.cboOutputCh->setCurrentIndex(5);
  w.Command2_Click();
  // One click limits U1 to 10000.0, rounds the factor to four decimals and derives nothing. The
  // next click reads the rewritten boxes, so the range message does not come back.
  EXPECT_EQ(boxTexts(), QStringList{"Numeric range is between -10000 to 10000."});
  EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("10000.0"));
  EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("1.2346"));
  EXPECT_FALSE(ChData[5]);

  testsupport::dialogs().clear();
  w.Combo2->setCurrentIndex(PowerType1p3w);
  w.cboInputCh2->setCurrentIndex(1);
  w.Command2_Click();  // the pairing before the derived I1
  // Each click removes the fault just reported and leaves the next one. I1 is now the derived slot
  // 2, then I2 is, and at last both sources are good but the destination is slot 1, which holds
  // measured data.
  w.cboInputCh->setCurrentIndex(2);
  w.cboInputCh2->setCurrentIndex(0);
  w.Command2_Click();
  w.cboInputCh->setCurrentIndex(0);
  w.cboInputCh2->setCurrentIndex(2);
  w.Command2_Click();
  w.cboInputCh2->setCurrentIndex(0);
  w.cboOutputCh->setCurrentIndex(1);
  w.Command2_Click();
  EXPECT_EQ(boxTexts(), (QStringList{"Different start time or interval or data number, I1 from I2.",
                                     "Cannot apply scaling on already scaled channel.",
                                     "Cannot apply scaling on already scaled channel.",
                                     "Cannot overwrite channel with original data."}));

  // 1p2w does not look at I2.
  testsupport::dialogs().clear();
  w.Combo2->setCurrentIndex(PowerType1p2w);
  w.cboInputCh2->setCurrentIndex(1);
  w.cboOutputCh->setCurrentIndex(5);
  w.Command2_Click();
  EXPECT_TRUE(boxTexts().isEmpty());
  // The run uses the corrected box values: 2 A * 10000 V * 1.2346 is 24692 W, not a figure from
  // the typed 20000 and 1.23456.
  EXPECT_FLOAT_EQ(valuesOf(5)[1], 2 * 10000 * 1.2346f);
}

TEST_F(PowerWindowsTest, PowerRegistersRecallsAndDeletes) {
  FormPower3P w;
  // The panel checks below use isVisible, which needs a window that is really shown.
  w.show();
  // Opening the registration panel blocks a run but leaves the value boxes open for typing.
  w.Command1_Click();
  EXPECT_FALSE(w.Command2->isEnabled());
  EXPECT_TRUE(w.Text1[0]->isEnabled());
  w.Text1[0]->setText(QStringLiteral("200"));
  w.Text1[2]->setText(QStringLiteral("100"));
  w.Text1[1]->setText(QStringLiteral("0.95"));
  w.Combo1->setCurrentIndex(1);
  for (int i = 0; i < 10; ++i) {
    // A successful registration closes the panel, so it has to be opened again for every name
    // after the first.
    if (i > 0) w.Command1_Click();
    w.Text2->setText(QStringLiteral("set%1").arg(i));
    QTest::keyClick(w.Text2, Qt::Key_Return);
    EXPECT_FALSE(w.Frame2->isVisible());
  }
  EXPECT_EQ(w.RegCount, 10);
  EXPECT_EQ(Power3PList[0].Voltage1, 200.0f);
  // U2 is stored although the window is still on the type that does not use it.
  EXPECT_EQ(Power3PList[0].Voltage2, 100.0f);
  EXPECT_EQ(Power3PList[0].PowerFactor, 0.95f);
  EXPECT_EQ(Power3PList[0].Unit, QStringLiteral("kW"));
  w.Command1_Click();
  w.Text2->setText(QStringLiteral("eleventh"));
  // The ten places are taken. The refusal leaves the panel open with the name in it, and Command5
  // is then needed to close it.
  w.Command6_Click();
  EXPECT_EQ(boxTexts(), QStringList{"Cannot register.  Registration is full."});
  EXPECT_TRUE(w.Frame2->isVisible());
  w.Command5_Click();

  w.List1->setCurrentRow(3);
  // Deleting row 3 moves the entries behind it forward, so "set4" takes slot 3. List row and slot
  // number stay equal, which the recall by row depends on.
  w.Command4_Click();
  EXPECT_EQ(w.RegCount, 9);
  EXPECT_EQ(Power3PList[3].Name, QStringLiteral("set4"));
  w.Combo1->setCurrentIndex(0);
  w.Command1_Click();
  w.Text2->setText(QStringLiteral("again"));
  // After the deletion slot 9 is the first free one, and the new entry goes there with the unit W
  // chosen above.
  w.Command6_Click();
  EXPECT_EQ(Power3PList[9].Name, QStringLiteral("again"));
  EXPECT_EQ(w.List1->item(9)->text(), QStringLiteral("again"));

  // The box is emptied so that the 200.0 below can come only from the recall.
  w.Text1[0]->clear();
  w.Combo2->setCurrentIndex(2);
  w.List1->setCurrentRow(0);
  w.List1_Click();
  EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("200.0"));
  EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("0.95"));
  EXPECT_EQ(w.Combo1->currentIndex(), 1);
  EXPECT_EQ(w.Combo2->currentIndex(), 2);  // the type stays
  w.List1->setCurrentRow(9);
  w.List1_Click();
  EXPECT_EQ(w.Combo1->currentIndex(), 0);
}

TEST_F(PowerWindowsTest, PowerBoxesTakeSixTypedCharactersAndU2Eight) {
  FormPower3P w;
  w.Combo2->setCurrentIndex(1);
  // The two-voltage type enables the U2 box; a disabled box would take no key events.
  w.Combo2_Click();
  QTest::keyClicks(w.Text1[0], QStringLiteral("1234567"));
  QTest::keyClicks(w.Text1[1], QStringLiteral("0.123456"));
  QTest::keyClicks(w.Text1[2], QStringLiteral("123456789"));
  EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("123456"));
  // The decimal point counts as a character, so four decimals fit behind "0.".
  EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("0.1234"));
  EXPECT_EQ(w.Text1[2]->text(), QStringLiteral("12345678"));
  // The key filter has to let Backspace through in a full box, or a value could no longer be
  // corrected.
  QTest::keyClick(w.Text1[0], Qt::Key_Backspace);
  EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("12345"));
}

// ---- Single-current power ----

TEST_F(PowerWindowsTest, SingleCurrentPower) {
  {
    // This window is built before a channel exists and is destroyed at the end of the block, so
    // its lists cannot affect the next one.
    FormPower none;
    EXPECT_EQ(none.cboInputCh->itemText(0), QStringLiteral("None"));
    none.Command2_Click();
    EXPECT_TRUE(boxTexts().isEmpty());
  }
  putChannel(2, {3, MinusOverValue});
  FormPower w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Power"));
  EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("100"));
  EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("1"));
  EXPECT_EQ(w.cboInputCh->itemText(0), QStringLiteral("CH 3"));
  EXPECT_EQ(w.cboOutputCh->currentIndex(), 0);
  // The opening values are used as they stand: 3 * 100 * 1 gives 300 W, while the negative
  // over-range mark passes through unmultiplied.
  w.Command2_Click();
  EXPECT_EQ(valuesOf(0), (std::vector<float>{300, MinusOverValue}));
  EXPECT_EQ(ChData[0]->ScaleUnit, 10);
  w.Combo1->setCurrentIndex(1);
  w.cboOutputCh->setCurrentIndex(1);
  w.Command2_Click();
  EXPECT_FLOAT_EQ(valuesOf(1)[0], 0.3f);
  // ScaleA keeps the volts; the division by 1000 for kW shows in the sample, 0.3, and not in the
  // stored factor.
  EXPECT_EQ(ChData[1]->ScaleA, 100.0f);
  EXPECT_EQ(ChData[1]->ScaleUnitStr, QStringLiteral("kW"));
  EXPECT_TRUE(boxTexts().isEmpty());

  w.Text1[0]->setText(QStringLiteral("-20000"));
  w.cboOutputCh->setCurrentIndex(4);
  w.Command2_Click();
  EXPECT_EQ(boxTexts(), QStringList{"Numeric range is between -10000 to 10000."});
  EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("-10000.0"));
  EXPECT_FALSE(ChData[4]);

  // Registration reads the boxes after the check has limited them, so -10000 is stored and not the
  // typed -20000.
  w.Command1_Click();
  w.Text2->setText(QStringLiteral("mains"));
  w.Command6_Click();
  EXPECT_EQ(PowerList[0].Voltage, -10000.0f);
  EXPECT_EQ(PowerList[0].Unit, QStringLiteral("kW"));
  QTest::keyClicks(w.Text1[1], QStringLiteral("123456789"));
  EXPECT_EQ(w.Text1[1]->text().size(), 6);
}

// ---- Electricity charge ----

TEST_F(PowerWindowsTest, ChargeOpensWithTheStoredValues) {
  {
    FormWh empty;
    EXPECT_EQ(empty.windowTitle(), QStringLiteral("Electric Charges"));
    // The formats differ by box: two decimals for the rate, one for the voltage, three for the
    // power factor.
    EXPECT_EQ(empty.Text1[2]->text(), QStringLiteral("0.00"));
    EXPECT_EQ(empty.Text1[3]->text(), QStringLiteral("0.0"));
    EXPECT_EQ(empty.Text1[4]->text(), QStringLiteral("0.000"));
    EXPECT_EQ(empty.cboInputCh->itemText(0), QStringLiteral("None"));
    EXPECT_EQ(empty.Label1[3]->text(), QStringLiteral("kWh"));
    EXPECT_EQ(empty.Label1[8]->text(), QStringLiteral("$/kWh"));
    empty.Command1_Click();
    EXPECT_TRUE(empty.Text1[0]->text().isEmpty());
  }
  ChargeRate = 25;
  ChargeVoltage = 100;
  ChargePowerFactor = 0.7f;
  // Set before the window is built, because the constructor decides whether the cursor box can be
  // ticked. Without a loaded graph there are no cursors to read.
  cursorGraph.loaded = false;
  FormWh w;
  EXPECT_EQ(w.Text1[2]->text(), QStringLiteral("25.00"));
  EXPECT_EQ(w.Text1[3]->text(), QStringLiteral("100.0"));
  EXPECT_EQ(w.Text1[4]->text(), QStringLiteral("0.700"));
  EXPECT_FALSE(w.Check1->isEnabled());
  EXPECT_TRUE(w.Text1[0]->isReadOnly());
}

TEST_F(PowerWindowsTest, ChargeOfWAndCurrentChannelsWholeAndBetweenCursors) {
  // 3601 samples at one second enclose 3600 intervals, exactly one hour, so 1000 W gives 1.0 kWh
  // and a charge of 25. One sample fewer would fall short of the hour.
  ClassData& watt = putChannel(0, std::vector<float>(3601, 1000), 1);
  watt.ScaleEnable = -1;
  watt.ScaleUnit = ScaleUnitWatt;
  putChannel(3, std::vector<float>(7201, 10), 1);
  FormWh w;
  EXPECT_TRUE(w.Check1->isEnabled());
  w.Text1[2]->setText(QStringLiteral("25"));
  w.Text1[3]->setText(QStringLiteral("100"));
  w.Text1[4]->setText(QStringLiteral("0.71234"));
  w.Command1_Click();
  // A channel already in watts is summed as it is; voltage and power factor do not enter, or the
  // result would not be 1.0.
  EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("1.0"));
  EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("25"));
  EXPECT_EQ(ChargePowerFactor, 0.712f);  // the shown value is the one used
  EXPECT_EQ(w.Text1[4]->text(), QStringLiteral("0.712"));

  w.Text1[4]->setText(QStringLiteral("0.7"));
  w.cboInputCh->setCurrentIndex(1);
  // The current channel is turned into power first: 10 A * 100 V * 0.7 is 700 W. Over 7200 s that
  // makes 1.4 kWh, and 1.4 * 25 is 35.
  w.Command1_Click();
  EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("1.4"));
  EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("35"));

  // Between the cursors (B before A): one hour of the current channel.
  cursorGraph.a = 5000;
  cursorGraph.b = 1400;
  w.Check1->setChecked(true);
  w.Command1_Click();
  // The span from 1400 to 5000 s is one hour of 700 W. The charge is 17.5, shown as the whole
  // number 18.
  EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("0.7"));
  EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("18"));
  cursorGraph.b = 5000;  // both on one time
  // A span of no length gives zeros without a message and without a division by zero showing up in
  // the boxes.
  w.Command1_Click();
  EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("0.0"));
  EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("0"));
  EXPECT_TRUE(boxTexts().isEmpty());
  EXPECT_TRUE(w.Command1->isEnabled());
  EXPECT_FALSE(w.Frame2->isVisibleTo(&w));
  EXPECT_FALSE(w.busy());
}

TEST_F(PowerWindowsTest, ChargeRefusesOutOfRangeValuesAndKeepsTheStoredOnes) {
  putChannel(0, {1, 2});
  ChargeVoltage = 100;
  FormWh w;
  w.Text1[3]->setText(QStringLiteral("12000"));
  w.Text1[2]->setText(QStringLiteral("-20000"));
  w.Command1_Click();
  // Two boxes are out of range but the user gets one message. Both are limited, the stored voltage
  // stays at 100, and the result box stays empty because no sum was run.
  EXPECT_EQ(boxTexts(), QStringList{"Numeric range is between -10000 to 10000."});
  EXPECT_EQ(w.Text1[3]->text(), QStringLiteral("10000.0"));
  EXPECT_EQ(w.Text1[2]->text(), QStringLiteral("-10000.00"));
  EXPECT_EQ(ChargeVoltage, 100.0f);
  EXPECT_TRUE(w.Text1[0]->text().isEmpty());
  QTest::keyClicks(w.Text1[4], QStringLiteral("123456789"));
  EXPECT_EQ(w.Text1[4]->text().size(), 8);
}

TEST_F(PowerWindowsTest, ChargeAndRateOfAOneDayRecording) {
  ClassData& kw = putChannel(0, {2, 2, 2});
  // For one-day recording Interval holds a mark, not a number of seconds, and IntervalNo has to
  // agree with it. Code that multiplies by Interval must handle this case apart.
  kw.Interval = IntervalOneDayMark;
  kw.IntervalNo = IntervalCodeOneDay;
  kw.ScaleEnable = -1;
  kw.ScaleUnit = ScaleUnitKilowatt;
  ChargeRate = 1;
  FormWh wh;
  wh.Command1_Click();
  EXPECT_EQ(wh.Text1[0]->text(), QStringLiteral("96.0"));  // 2 kW for two days
  OperateThreshold = 1;
  FormOpe ope;
  ope.Command1_Click();
  // The rate counts samples, each standing for a full interval, so three samples are three days.
  // The charge above counts the gaps between them, so the same recording gives two days.
  EXPECT_EQ(ope.Text1[0]->text(), QStringLiteral(" 3Day 00:00:00"));
  EXPECT_EQ(ope.Text1[1]->text(), QStringLiteral("100.0"));
}

// ---- Operating rate ----

TEST_F(PowerWindowsTest, OperatingRateWholeAndBetweenCursors) {
  OperateThreshold = 25;
  putChannel(1, {30, 20, 25, OverValue, 10, 40, 1, 2, 3, 26});
  FormOpe w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Rate of Operation"));
  // The leading blank is the place of the sign in this number form.
  EXPECT_EQ(w.Text1[2]->text(), QStringLiteral(" 25"));
  EXPECT_EQ(w.Label1[4]->text(), QStringLiteral("%"));
  EXPECT_EQ(w.cboInputCh->itemText(0), QStringLiteral("CH 2"));
  w.Command1_Click();
  // Four of the ten one-minute samples count as operating, which gives 4 minutes and 40.0 %. The
  // over-range sample stays in the total: without it the rate would be 44.4 %.
  EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("00:04:00"));
  EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("40.0"));

  // Both ends of the span belong to it, so 0 to 300 s covers six samples. Three count: 3 minutes
  // and 50.0 %.
  cursorGraph.a = 300;
  cursorGraph.b = 0;
  w.Check1->setChecked(true);
  w.Command1_Click();
  EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("00:03:00"));
  EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("50.0"));
  EXPECT_TRUE(w.Text1[0]->isEnabled());
  EXPECT_FALSE(w.busy());

  w.Text1[2]->setText(QStringLiteral("20000"));
  w.Command1_Click();
  EXPECT_EQ(boxTexts(), QStringList{"Numeric range is between -10000 to 10000."});
  // This window leaves the refused text as typed, unlike the power and charge windows, which write
  // the limit into the box.
  EXPECT_EQ(w.Text1[2]->text(), QStringLiteral("20000"));
  EXPECT_EQ(OperateThreshold, 25.0f);
}

TEST_F(PowerWindowsTest, SettingsPartGrowsTheWindow) {
  FormOpe ope;
  const int h = ope.height();
  ope.Command3_Click();
  EXPECT_TRUE(ope.SettingsShown);
  EXPECT_GT(ope.height(), h);
  // With the settings open the threshold box can be reached by Tab and by click.
  EXPECT_EQ(ope.Text1[2]->focusPolicy(), Qt::StrongFocus);
  ope.Command3_Click();
  EXPECT_EQ(ope.height(), h);
  FormWh wh;
  const int whHeight = wh.height();
  wh.Command3_Click();
  EXPECT_GT(wh.height() - whHeight, ope.height() - h);  // 1200 twips against 800
}

TEST_F(PowerWindowsTest, TheServiceOpensTheRealWindows) {
  installProcessingWindows();
  QStringList names;
  // One handler is queued for each window to come. Each notes the object name and rejects the
  // dialog, so that the modal call returns; the names then show both the window and the order.
  for (int i = 0; i < 3; ++i) {
    testsupport::dialogs().onModal([&names](QDialog& dialog) {
      names << dialog.objectName();
      dialog.reject();
      return 0;
    });
  }
  for (ProcessingWindow which :
       {ProcessingWindow::Power3P, ProcessingWindow::Wh, ProcessingWindow::Ope})
    processingService().showProcessingWindow(which, nullptr);
  EXPECT_EQ(names, (QStringList{"FormPower3P", "FormWh", "FormOpe"}));
}

}  // namespace
