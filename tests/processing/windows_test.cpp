// The deriving windows as a user drives them: their defaults, input checks
// and messages, registrations, runs and marks, and when they close and
// rescale the graph.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "app/processing/FormIntg.h"
#include "app/processing/FormOFFilter.h"
#include "app/processing/FormScale.h"
#include "app/processing/ProcessingWindows.h"
#include "app/processing/frmDewPoint.h"
#include "app/shell/ProcessingService.h"
#include "tests/processing/ProcessingFixture.h"

namespace {

class WindowsTest : public ProcessingTest {
 protected:
  static QStringList boxTexts() { return testsupport::dialogs().boxTexts(); }
};

// ---- Scaling ----

TEST_F(WindowsTest, ScaleOpensWithItsDefaults) {
  // The unit of the first source is what the window puts in its unit box; the registered names set
  // below fill the lists. All of it must be in place before the window is built.
  putChannel(0, {1}).MeasureUnitStr = QStringLiteral("mA");
  putChannel(1, {1});
  ScaleList[0].Name = QStringLiteral("one");
  Scale2List[0].Name = QStringLiteral("two");
  Scale2List[1].Name = QStringLiteral("three");
  FormScale w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Scalling"));
  EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("1"));
  EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("0"));
  EXPECT_EQ(w.Text1[2]->text(), QStringLiteral("mA"));
  EXPECT_EQ(w.cboInputCh->currentIndex(), 0);
  // Slots 0 and 1 hold data, so the destination starts on slot 2, the first empty one.
  EXPECT_EQ(w.cboOutputCh->currentIndex(), 2);
  // The number takes two places: "CH16" here, but "CH 1" with a blank for a single digit.
  EXPECT_EQ(w.cboOutputCh->itemText(15), QStringLiteral("CH16"));
  // The window opens in the A and B mode, ScaleMode 0, so the boxes of the two-point mode are
  // disabled.
  EXPECT_TRUE(w.Option1[1]->isChecked());
  EXPECT_EQ(w.ScaleMode, 0);
  EXPECT_EQ(w.RegCount, 1);
  EXPECT_EQ(w.RegCount2, 2);
  EXPECT_EQ(w.List2->count(), 2);
  EXPECT_FALSE(w.Text5[0]->isEnabled());
  EXPECT_TRUE(w.Command2->isDefault());
}

TEST_F(WindowsTest, ScaleLimitsAAndBAndAnOutOfRangeAIsReportedBeforeAnEmptySource) {
  FormScale w;
  // The check goes on after limiting A and reports the comma as well, so one click gives two
  // messages. It then ends before the source is looked at, although that slot is empty too.
  w.Text1[0]->setText(QStringLiteral("12345"));
  w.Text1[2]->setText(QStringLiteral("k,Pa"));
  w.Command2_Click();
  EXPECT_EQ(boxTexts(), (QStringList{"Numeric range is between -10000 to 10000.",
                                     "Cannot use comma (,) in unit."}));
  EXPECT_EQ(w.Text1[0]->text(), QStringLiteral(" 10000"));
  // B was in range but is rewritten as well, with a blank in the place of the sign.
  EXPECT_EQ(w.Text1[1]->text(), QStringLiteral(" 0"));

  testsupport::dialogs().clear();
  w.Text1[2]->setText(QStringLiteral("kPa"));
  w.Command2_Click();  // A is in range now; the source is what fails
  EXPECT_EQ(boxTexts(), QStringList{"Cannot apply scaling to channel without data."});

  testsupport::dialogs().clear();
  // The channel is added after the window was opened and is still found, because the run looks at
  // the slot at the time of the click.
  putChannel(0, {2, OverValue});
  w.cboOutputCh->setCurrentIndex(1);
  w.Command2_Click();
  EXPECT_TRUE(boxTexts().isEmpty());
  ASSERT_NE(ChData[1], nullptr);
  const ClassData& out = *ChData[1];
  // 2 * 10000 + 0 gives 20000: the limit of 10000 holds for the typed values and not for the
  // results. The over-range mark is passed on and not multiplied.
  EXPECT_EQ(valuesOf(1), (std::vector<float>{20000, OverValue}));
  EXPECT_EQ(out.ScaleA, 10000.0f);
  EXPECT_EQ(out.ScaleUnitStr, QStringLiteral("kPa"));
  EXPECT_EQ(out.ScaleEnable, -1);
  EXPECT_TRUE(w.Command2->isEnabled());
  EXPECT_FALSE(w.Frame3->isVisibleTo(&w));
}

TEST_F(WindowsTest, ScaleTwoPointChecks) {
  FormScale w;
  w.Option1[0]->setChecked(true);
  // setChecked does not emit the clicked signal, so the handler that changes the mode is called
  // here directly.
  w.Option1_Click(0);
  // The boxes are ordered by axis: both source values first, then both results, then the unit.
  auto type = [&w](const char* x1, const char* x2, const char* y1, const char* y2,
                   const char* unit) {
    w.Text5[0]->setText(QString::fromLatin1(x1));
    w.Text5[1]->setText(QString::fromLatin1(x2));
    w.Text5[2]->setText(QString::fromLatin1(y1));
    w.Text5[3]->setText(QString::fromLatin1(y2));
    w.Text5[4]->setText(QString::fromLatin1(unit));
  };
  // Equal source values would make the slope a division by zero. This is reported first and ends
  // the check, so the comma in the unit is not mentioned.
  type("3", "3", "0", "1", "V,");
  EXPECT_FALSE(w.checkScaleInput());
  EXPECT_EQ(boxTexts(), QStringList{"Never Source 1 = Source 2."});

  testsupport::dialogs().clear();
  type("0", "1", "0", "20000", "V");
  EXPECT_FALSE(w.checkScaleInput());
  EXPECT_EQ(boxTexts(), QStringList{"Numeric is out of range."});
  EXPECT_EQ(w.Text5[3]->text(), QStringLiteral("20000"));  // left as typed

  testsupport::dialogs().clear();
  type("0", "10", "0", "100", "V,");
  w.Text1[2]->setText(QStringLiteral("a,b"));  // the other mode's unit does not count
  EXPECT_FALSE(w.checkScaleInput());
  EXPECT_EQ(boxTexts(), QStringList{"Cannot use comma (,) in unit."});

  testsupport::dialogs().clear();
  // The line through (0, 0) and (10, 100) has A = (100 - 0) / (10 - 0) = 10 and B = 0. So 3.5
  // becomes 35 and -1 becomes -10.
  type("0", "10", "0", "100", "%");
  putChannel(3, {3.5f, -1});
  w.cboInputCh->setCurrentIndex(3);
  w.cboOutputCh->setCurrentIndex(7);
  w.Command2_Click();
  EXPECT_TRUE(boxTexts().isEmpty());
  ASSERT_NE(ChData[7], nullptr);
  EXPECT_EQ(valuesOf(7), (std::vector<float>{35, -10}));
  EXPECT_EQ(ChData[7]->ScaleA, 10.0f);
  EXPECT_EQ(ChData[7]->ScaleB, 0.0f);
  EXPECT_EQ(ChData[7]->ScaleUnitStr, QStringLiteral("%"));
  EXPECT_EQ(ChData[7]->ScaleUnit, 80);

  // The scaled channel cannot be scaled again, even into its own slot.
  w.cboInputCh->setCurrentIndex(7);
  // The source is checked first, so the user is not asked about overwriting slot 7 when the run
  // could not take place anyway.
  w.Command2_Click();
  EXPECT_EQ(boxTexts(), QStringList{"Cannot apply scaling on already scaled channel."});
}

TEST_F(WindowsTest, ScaleKeyFilterAllowsSixCharactersInAAndB) {
  FormScale w;
  w.Text1[0]->clear();
  QTest::keyClicks(w.Text1[0], QStringLiteral("1234567"));
  EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("123456"));
  // Backspace has to pass the filter in a full box.
  QTest::keyClick(w.Text1[0], Qt::Key_Backspace);
  EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("12345"));
  w.Text1[2]->clear();
  QTest::keyClicks(w.Text1[2], QStringLiteral("abcdefghij"));
  EXPECT_EQ(w.Text1[2]->text(), QStringLiteral("abcdefgh"));  // eight at most
  w.Option1[0]->setChecked(true);
  // The two-point boxes take no keys until the mode is changed.
  w.Option1_Click(0);
  QTest::keyClicks(w.Text5[0], QStringLiteral("123456789"));
  EXPECT_EQ(w.Text5[0]->text(), QStringLiteral("12345678"));
}

TEST_F(WindowsTest, ARecalledValueKeepsAllItsDigits) {
  ScaleList[0] = {QStringLiteral("third"), 1.0f / 3.0f, -2.5e-5f, QStringLiteral("V")};
  putChannel(0, {3});
  FormScale w;
  w.List1->setCurrentRow(0);
  w.List1_Click();
  // The single nearest to a third needs eight digits here. The run reads the box text and not the
  // registered entry, so a shorter text would change ScaleA.
  EXPECT_EQ(w.Text1[0]->text(), QStringLiteral(" 0.33333334"));
  w.cboOutputCh->setCurrentIndex(1);
  w.Command2_Click();
  EXPECT_EQ(ChData[1]->ScaleA, 1.0f / 3.0f);
  EXPECT_EQ(ChData[1]->ScaleB, -2.5e-5f);
}

TEST_F(WindowsTest, ScaleRegistersRecallsAndDeletes) {
  FormScale w;
  // The window is shown because the panel checks below use isVisible.
  w.show();
  w.Command1_Click();
  EXPECT_TRUE(w.Frame2->isVisible());
  EXPECT_FALSE(w.Command2->isEnabled());
  // The mode decides which list an entry goes to, so it cannot be changed while the panel is open.
  EXPECT_FALSE(w.Option1[0]->isEnabled());
  w.Text1[0]->setText(QStringLiteral("2.5"));
  w.Text1[1]->setText(QStringLiteral("-3"));
  w.Text1[2]->setText(QStringLiteral("mV"));
  w.Text2->setText(QStringLiteral("first"));
  w.Command6_Click();  // registers and closes the panel
  EXPECT_FALSE(w.Frame2->isVisible());
  EXPECT_TRUE(w.Command2->isEnabled());
  EXPECT_EQ(ScaleList[0].Name, QStringLiteral("first"));
  EXPECT_EQ(ScaleList[0].A, 2.5f);
  EXPECT_EQ(ScaleList[0].B, -3.0f);
  EXPECT_EQ(ScaleList[0].Unit, QStringLiteral("mV"));

  // Enter in the name box, two-point mode: into List2, panel left open.
  w.Option1[0]->setChecked(true);
  w.Option1_Click(0);
  w.Text5[0]->setText(QStringLiteral("4"));
  w.Text5[1]->setText(QStringLiteral("20"));
  w.Text5[2]->setText(QStringLiteral("0"));
  w.Text5[3]->setText(QStringLiteral("100"));
  w.Text5[4]->setText(QStringLiteral("%"));
  w.Command1_Click();
  // Return registers and keeps the panel open, so several names can follow each other. The power
  // and correction windows close it instead.
  for (const char* name : {"p1", "p2", "p3"}) {
    w.Text2->setText(QString::fromLatin1(name));
    QTest::keyClick(w.Text2, Qt::Key_Return);
  }
  EXPECT_TRUE(w.Frame2->isVisible());
  EXPECT_EQ(w.List2->count(), 3);
  EXPECT_EQ(Scale2List[2].Name, QStringLiteral("p3"));
  EXPECT_EQ(Scale2List[0].X2, 20.0f);
  EXPECT_EQ(w.RegCount2, 3);
  EXPECT_TRUE(ScaleList[1].Name.isEmpty());  // the other list untouched
  w.Command5_Click();

  // Deleting the first of three moves the others to the front.
  w.List2->setCurrentRow(0);
  // Delete acts on the list of the current mode, here List2, and leaves RegCount of the other list
  // at 1.
  w.Command4_Click();
  EXPECT_EQ(w.List2->count(), 2);
  EXPECT_EQ(w.List2->item(0)->text(), QStringLiteral("p2"));
  EXPECT_EQ(Scale2List[0].Name, QStringLiteral("p2"));
  EXPECT_EQ(Scale2List[1].Name, QStringLiteral("p3"));
  EXPECT_TRUE(Scale2List[2].Name.isEmpty());
  EXPECT_EQ(w.RegCount2, 2);
  EXPECT_EQ(w.RegCount, 1);

  // Recalling fills the boxes in the number form.
  w.List2->setCurrentRow(1);
  w.List2_Click();
  EXPECT_EQ(w.Text5[0]->text(), QStringLiteral(" 4"));
  EXPECT_EQ(w.Text5[1]->text(), QStringLiteral(" 20"));
  EXPECT_EQ(w.Text5[3]->text(), QStringLiteral(" 100"));
  w.Option1[1]->setChecked(true);
  w.Option1_Click(1);
  w.List1->setCurrentRow(0);
  w.List1_Click();
  EXPECT_EQ(w.Text1[0]->text(), QStringLiteral(" 2.5"));
  // A minus takes the place of the leading blank.
  EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("-3"));
}

TEST_F(WindowsTest, ScaleRefusesNamesAndUnitsThatWouldBreakTheFile) {
  FormScale w;
  w.Command1_Click();
  // Each of these names would harm the file in its own way: an empty one marks a free slot, a
  // comma adds a field, and a line break cuts the entry in two.
  for (const QString& name : {QString(), QStringLiteral("a,b"), QStringLiteral("a\r\nb")}) {
    w.Text2->setText(name);
    w.Text2_Enter();
  }
  // A pasted unit with a line break, in either mode.
  w.Text2->setText(QStringLiteral("pasted"));
  w.Text1[2]->setText(QStringLiteral("k\nPa"));
  w.Text2_Enter();
  w.Option1[0]->setChecked(true);
  w.Option1_Click(0);
  // Gives the two source values a difference. Without it the click would end at the equal-sources
  // message and the unit would not be reached.
  w.Text5[1]->setText(QStringLiteral("10"));
  w.Text5[4]->setText(QStringLiteral("k\r\nPa"));
  w.Text2_Enter();
  EXPECT_EQ(boxTexts(),
            (QStringList{"Enter registration name.", "Cannot use comma (,) in registration.",
                         "Cannot use line break in registration.",
                         "Cannot use line break in registration.",
                         "Cannot use line break in registration."}));
  // Five refusals have left both lists, and the boxes that show them, untouched.
  EXPECT_EQ(countNamed(ScaleList), 0);
  EXPECT_EQ(countNamed(Scale2List), 0);
  EXPECT_EQ(w.List1->count(), 0);
  EXPECT_EQ(w.List2->count(), 0);
}

TEST_F(WindowsTest, ScaleRegistersANameWithABracketAndTheFileKeepsIt) {
  FormScale w;
  w.Command1_Click();
  // The name starts like a real section heading. In the file it stands behind "Title,", so it does
  // not begin a line and the reader takes it as text.
  w.Text2->setText(QStringLiteral("[SCALE2] room"));
  w.Text1[2]->setText(QStringLiteral("kPa"));
  w.Text2_Enter();
  EXPECT_TRUE(boxTexts().isEmpty());
  EXPECT_EQ(w.List1->count(), 1);

  SaveGraphIniFile();
  resetProcessingState();
  LoadGraphIniFile();
  EXPECT_TRUE(boxTexts().isEmpty());
  EXPECT_EQ(ScaleList[0].Name, QStringLiteral("[SCALE2] room"));
  EXPECT_EQ(ScaleList[0].Unit, QStringLiteral("kPa"));
  // Had the name been read as a heading, the entry would have been lost or would have opened the
  // wrong section.
  EXPECT_EQ(countNamed(Scale2List), 0);
}

TEST_F(WindowsTest, ClosingRescalesTheGraphAlsoWhenNothingWasDerived) {
  FormScale w;
  w.show();
  // Nothing was derived, yet the close button still has the axes fitted.
  w.Command3_Click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(graph.calls, QStringList{"autosetTYAxis"});

  // Without a graph window, closing loads and shows it to fit its axes.
  graph.loaded = false;
  // Forgets the calls of the first window, so that the order below belongs to the second one
  // alone.
  graph.calls.clear();
  FormIntg intg;
  intg.show();
  intg.Command3_Click();
  ASSERT_GE(graph.calls.size(), 3);
  EXPECT_EQ(graph.calls.first(), QStringLiteral("loadGraph"));
  // The first call and the last three are fixed; others may lie between them. The axes come last
  // because they are fitted to a graph that is already loaded and shown.
  EXPECT_EQ(graph.calls.mid(graph.calls.size() - 3),
            (QStringList{"chSetJob 1", "showGraph", "autosetTYAxis"}));
}

TEST_F(WindowsTest, TheServiceReadsTheSettingsBeforeAndWritesThemAfterTheWindow) {
  // The entry lies in the file and not in the list, so the window can show it only if the load
  // comes first.
  writeBytes(scaleIniPath(), "[SCALE]\r\nTitle,kept, 2 , 1 ,V\r\n");
  installProcessingWindows();
  ProcessingService& service = processingService();
  int shown = 0;
  // The handler works on the window while the modal call is open. The cast to a reference throws
  // if the service opened another window, so a wrong window cannot pass unnoticed.
  testsupport::dialogs().onModal([&shown](QDialog& dialog) {
    auto& w = dynamic_cast<FormScale&>(dialog);
    ++shown;
    EXPECT_EQ(w.List1->count(), 1);
    w.Command1_Click();
    w.Text2->setText(QStringLiteral("added"));
    w.Command6_Click();
    w.Command3_Click();
    return w.result();
  });
  // The order counts: loading after the window would put "kept" from the file over the list again,
  // and saving before it would miss "added".
  service.LoadGraphIniFile();
  service.showProcessingWindow(ProcessingWindow::Scale, nullptr);
  service.SaveGraphIniFile();
  EXPECT_EQ(shown, 1);
  // "added" stands behind the entry that was read and carries the opening values: A 1, B 0 and an
  // empty unit, since there is no channel to take one from.
  EXPECT_TRUE(fileBytes(scaleIniPath())
                  .startsWith("[SCALE]\r\nTitle,kept, 2 , 1 ,V\r\nTitle,added, 1 , 0 ,\r\n"));
}

// ---- Over-range correction ----

TEST_F(WindowsTest, CorrectionRunsWithItsMarksAndIsProtectedLikeMeasuredData) {
  // The six samples cover each way through the correction: normal values, both over-range marks,
  // and 120, which is a real value above the threshold.
  putChannel(0, {60, OverValue, 62, 20, MinusOverValue, 120}).MeasureUnitStr =
      QStringLiteral("ppm");
  FormOFFilter w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("OVERデータ修正"));
  EXPECT_FALSE(w.Text1[1]->isVisibleTo(&w));
  // Boxes 0 to 2 are the upper threshold, count and replacement, and 3 to 5 the lower ones. The
  // counts at 1 and 4 are left empty and read as 0.
  w.Text1[0]->setText(QStringLiteral("100"));
  w.Text1[2]->setText(QStringLiteral("999"));
  w.Text1[3]->setText(QStringLiteral("0"));
  w.Text1[5]->setText(QStringLiteral("-50"));
  w.Command2_Click();
  EXPECT_TRUE(boxTexts().isEmpty());
  EXPECT_EQ(w.Text1[4]->text(), QStringLiteral(" 0"));  // empty boxes normalised
  ASSERT_NE(ChData[1], nullptr);
  // The upper mark and 120 become 999 and the lower mark becomes -50. 60, 62 and 20 lie between 0
  // and 100 and are kept.
  EXPECT_EQ(valuesOf(1), (std::vector<float>{60, 999, 62, 20, -50, 999}));
  const ClassData& out = *ChData[1];
  // A ScaleEnable of 0 makes the result count as measured data. It cannot be overwritten, but it
  // can serve as a source for scaling, as the next part shows.
  EXPECT_EQ(out.ScaleEnable, 0);
  EXPECT_EQ(out.ScaleUnit, 80);
  EXPECT_EQ(out.ScaleUnitStr, QStringLiteral("ppm"));
  // ScaleA and ScaleB carry the two thresholds here, not a factor and an offset.
  EXPECT_EQ(out.ScaleA, 100.0f);
  EXPECT_EQ(out.ScaleB, 0.0f);

  // A second run into the corrected channel is refused; scaling it is not.
  w.Command2_Click();
  EXPECT_EQ(boxTexts(), QStringList{"Cannot overwrite channel with original data."});
  FormScale scale;
  scale.cboInputCh->setCurrentIndex(1);
  scale.Command2_Click();
  // Still the one message from the refused correction, so the scaling ran without a complaint.
  EXPECT_EQ(boxTexts().size(), 1);
  ASSERT_NE(ChData[2], nullptr);
  EXPECT_EQ(ChData[2]->ScaleEnable, -1);
}

TEST_F(WindowsTest, CorrectionRegistersRoundedCountsAndClosesThePanelOnlyOnSuccess) {
  FormOFFilter w;
  w.show();
  w.Text1[0]->setText(QStringLiteral("90"));
  // Both counts end in a half, and that tells rounding to even from rounding up: 2.5 becomes 2 and
  // 3.5 becomes 4.
  w.Text1[1]->setText(QStringLiteral("2.5"));
  w.Text1[4]->setText(QStringLiteral("3.5"));
  w.Command1_Click();
  w.Text2->setText(QStringLiteral("a,b"));
  // The refused name leaves the panel open, so the user can correct it without starting again.
  w.Command6_Click();
  EXPECT_TRUE(w.Frame2->isVisible());
  w.Text2->setText(QStringLiteral("cut"));
  QTest::keyClick(w.Text2, Qt::Key_Return);
  EXPECT_FALSE(w.Frame2->isVisible());
  EXPECT_EQ(OFList[0].Name, QStringLiteral("cut"));
  EXPECT_EQ(OFList[0].UpperThreshold, 90.0f);
  EXPECT_EQ(OFList[0].UpperCount, 2);  // halves to even
  EXPECT_EQ(OFList[0].LowerCount, 4);
  w.Text1[0]->clear();
  w.List1->setCurrentRow(0);
  w.List1_Click();
  EXPECT_EQ(w.Text1[0]->text(), QStringLiteral(" 90"));
  // The recall shows the rounded count that was stored and not the 2.5 that was typed.
  EXPECT_EQ(w.Text1[1]->text(), QStringLiteral(" 2"));
}

// ---- Integration ----

TEST_F(WindowsTest, IntegrationKeepsTheShownUnitAndIntegratesADerivedChannelInPlace) {
  ClassData& kwh = putChannel(0, {1, 2, 3});
  // The source is a derived channel. Integration accepts it, while scaling would refuse it.
  kwh.ScaleEnable = -1;
  kwh.ScaleUnitStr = QStringLiteral("kWh");
  FormIntg w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Integration"));
  EXPECT_EQ(w.Label1[2]->text(), QStringLiteral("  Integrate ->"));
  EXPECT_EQ(w.cboOutputCh->currentIndex(), 1);
  w.Command2_Click();  // empty destination: no question
  EXPECT_TRUE(boxTexts().isEmpty());
  ASSERT_NE(ChData[1], nullptr);
  // Each sample is the sum up to that point: 1, then 1 + 2, then 3 + 3. The first one is taken
  // over as it is.
  EXPECT_EQ(valuesOf(1), (std::vector<float>{1, 3, 6}));
  EXPECT_EQ(ChData[1]->ScaleUnitStr, QStringLiteral("kWh"));
  // The measuring unit is set to the first entry of the unit table; only the shown unit follows
  // the source.
  EXPECT_EQ(ChData[1]->MeasureUnitStr, UnitStr[0]);

  // Into its own slot after Yes: the whole source is read first.
  w.cboInputCh->setCurrentIndex(1);
  // The answer has to be queued before the click, because the question is asked inside it.
  testsupport::dialogs().answer(platform::Answer::Yes);
  w.Command2_Click();
  // The source is now 1, 3, 6, so the sums are 1, 4 and 10. The count stays at three: the slot was
  // replaced and not added to.
  EXPECT_EQ(valuesOf(1), (std::vector<float>{1, 4, 10}));
  EXPECT_EQ(ChData[1]->DataNum, 3);
  EXPECT_FALSE(w.ProgressBar1->isVisibleTo(&w));
}

TEST_F(WindowsTest, IntegrationRefusesAMeasuredDestinationAndAnEmptySource) {
  putChannel(0, {1});
  // The slot exists but holds no samples, which is a different case from an empty slot. It is
  // marked as derived.
  putChannel(1, {}).ScaleEnable = -1;
  FormIntg w;
  w.cboOutputCh->setCurrentIndex(0);
  // The source is good and the destination is its own slot with measured data, so the refusal can
  // come only from the destination.
  w.Command2_Click();
  w.cboInputCh->setCurrentIndex(1);
  w.cboOutputCh->setCurrentIndex(5);
  w.Command2_Click();
  EXPECT_EQ(boxTexts(), (QStringList{"Cannot overwrite channel with original data.",
                                     "Cannot process a source channel that holds no samples."}));
  // The refused run has not left an empty channel in the destination.
  EXPECT_FALSE(ChData[5]);
}

TEST_F(WindowsTest, ADerivingWindowRefusesToCloseWhileItRuns) {
  putChannel(0, std::vector<float>(300, 1.0f));
  FormIntg w;
  w.show();
  bool closed = true;
  int tries = 0;
  // The timer is queued before the run and can fire only when the run lets events through. That is
  // the moment when a user could click or press a key.
  QTimer::singleShot(0, &w, [&] {
    ++tries;
    closed = w.close();
    // Esc reaches a dialog through reject and not through close, so both ways have to be refused
    // while samples are being written.
    w.reject();  // Esc
  });
  w.Command2_Click();
  // Proves that the timer fired during the run; otherwise the two checks after it would say
  // nothing.
  EXPECT_EQ(tries, 1);
  EXPECT_FALSE(closed);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(ChData[1]->DataNum, 300);
  EXPECT_EQ(w.ProgressBar1->maximum(), 300);
  // The refusal ends with the run.
  EXPECT_TRUE(w.close());
}

// ---- Dew point ----

class DewPointWindowTest : public WindowsTest {
 protected:
  // Puts temperature in slot 0 and humidity in slot 2, three samples a minute apart. Moving the
  // humidity start decides which samples share a time.
  void putPair(double humidStart = startDate()) {
    putChannel(0, {20, 25, OverValue});
    putChannel(2, {50, 60, 50}, 60, humidStart);
  }
};

TEST_F(DewPointWindowTest, OpensOnlyWithChannelsAndPreselectsThePartner) {
  {
    frmDewPoint empty;
    // A constructor cannot refuse to open a window, so the flag tells the caller not to show it.
    EXPECT_TRUE(empty.closedOnLoad());
    EXPECT_EQ(boxTexts(), QStringList{"入力CHがないため、露点計算できません。"});
  }
  putChannel(1, {1});
  putPair();
  frmDewPoint w;
  EXPECT_FALSE(w.closedOnLoad());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("露点温度計算"));
  ASSERT_EQ(w.cboInputCh[0]->count(), 3);
  EXPECT_EQ(w.cboInputCh[0]->itemText(0), QStringLiteral("CH 1"));
  EXPECT_EQ(w.cboInputCh[1]->itemText(2), QStringLiteral("CH 3"));
  EXPECT_EQ(w.InputChNo[1], 1);
  // Places beyond the listed channels hold -1.
  EXPECT_EQ(w.InputChNo[3], -1);
  // Slot 1 has another count; slot 2 matches the temperature channel.
  EXPECT_EQ(w.cboInputCh[1]->currentIndex(), 2);
  EXPECT_EQ(w.cboOutputCh->currentIndex(), 3);
  // No other channel has a single sample, so slot 1 is returned as its own partner.
  EXPECT_EQ(frmDewPoint::findPairCh(1), 1);
}

TEST_F(DewPointWindowTest, TheServiceDoesNotShowAWindowWithoutChannels) {
  installProcessingWindows();
  processingService().showProcessingWindow(ProcessingWindow::DewPoint, nullptr);
  // The message comes from building the window; the modal call is not reached.
  EXPECT_EQ(testsupport::dialogs().modalCount(), 0);
  EXPECT_EQ(boxTexts().size(), 1);
}

TEST_F(DewPointWindowTest, DerivesPairedSamplesAndClosesItself) {
  // Dates are counted in days, so 60 s is 60 / 86400. Temperature sample 1 now meets humidity
  // sample 0, and sample 2 meets sample 1.
  putPair(startDate() + 60.0 / 86400.0);  // humidity starts one sample later
  frmDewPoint w;
  w.show();
  // Slot 1 is empty, so row 1 of the list is slot 2, the humidity. It is also why the result goes
  // to slot 1.
  w.cboInputCh[1]->setCurrentIndex(1);
  w.Command2_Click();
  EXPECT_TRUE(boxTexts().isEmpty());
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), QDialog::Accepted);
  ASSERT_NE(ChData[1], nullptr);
  const ClassData& out = *ChData[1];
  // Two pairs remain. The over-range temperature keeps its mark although its humidity of 60 is
  // good, and the samples without a partner at either end are left out.
  EXPECT_EQ(valuesOf(1), (std::vector<float>{13.9f, OverValue}));  // 25 deg C with 50 %
  // The result starts at the first common time, the second temperature sample, and not at the
  // start of either the list or the temperature channel.
  EXPECT_EQ(out.MeasureStartDate, ChData[0]->getDataDate0(1));
  EXPECT_EQ(out.getDataX(0), 60);
  EXPECT_EQ(out.MeasureDot, 2);
  EXPECT_EQ(out.ScaleEnable, 0);
  EXPECT_EQ(out.MeasureUnitStr, TempUnitC);
  EXPECT_EQ(out.ScaleUnitStr, TempUnitC);
  EXPECT_EQ(out.Title, QStringLiteral("Room 1"));
  EXPECT_EQ(graph.calls, (QStringList{"initGraphCh 1 0", "chSetJob 0", "autosetTYAxis"}));
}

TEST_F(DewPointWindowTest, WithoutCommonTimeStampsTheDestinationIsLeftAndTheWindowStays) {
  // Half an interval apart, the two recordings have no time in common although they overlap for
  // most of their length.
  putPair(startDate() + 30.0 / 86400.0);
  putChannel(5, {9}).ScaleEnable = -1;  // a derived channel the user agreed to replace
  frmDewPoint w;
  w.show();
  w.cboInputCh[1]->setCurrentIndex(1);
  w.cboOutputCh->setCurrentIndex(5);
  testsupport::dialogs().answer(platform::Answer::Yes);
  bool closed = true;
  // Tries to close the window from inside the run, as soon as it lets events through.
  QTimer::singleShot(0, &w, [&] { closed = w.close(); });
  w.Command2_Click();
  EXPECT_FALSE(closed);  // refused while it ran
  // The first box is the question about replacing slot 5, the second the message about the missing
  // times.
  ASSERT_EQ(boxTexts().size(), 2);
  EXPECT_EQ(boxTexts()[1],
            QStringLiteral("指定されたCHには、記録時刻が一致するデータがないため、\r\n"
                           "露点温度の計算が出来ませんでした。"));
  // The user agreed to the replacement, yet the old sample is still there: the destination may be
  // given up only once there is something to put in it.
  EXPECT_EQ(valuesOf(5), std::vector<float>{9});
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.Command2->isEnabled());
  w.Command3_Click();
  EXPECT_TRUE(graph.calls.isEmpty());  // no rescale without a channel
}

TEST_F(DewPointWindowTest, ChecksRunInTheirOrder) {
  putPair();
  putChannel(3, {1, 2, 3}, 1);  // another interval
  frmDewPoint w;
  w.cboInputCh[1]->setCurrentIndex(2);  // CH 4
  // The destination is wrong from the start, since slot 0 is measured. Only the interval is
  // reported at first, which shows that it is checked earlier.
  w.cboOutputCh->setCurrentIndex(0);
  w.Command2_Click();
  // Row 1 is slot 2, which has the right interval, so the second click gets as far as the
  // destination.
  w.cboInputCh[1]->setCurrentIndex(1);
  w.Command2_Click();
  ASSERT_EQ(testsupport::dialogs().boxes().size(), 2u);
  EXPECT_EQ(boxTexts()[0], QStringLiteral("演算元のCHの記録間隔が異なっています。"));
  EXPECT_EQ(testsupport::dialogs().boxes()[0].icon, platform::Icon::Exclamation);
  EXPECT_EQ(boxTexts()[1], QStringLiteral("Cannot overwrite channel with original data."));
  EXPECT_EQ(valuesOf(0), (std::vector<float>{20, 25, OverValue}));
}

}  // namespace
