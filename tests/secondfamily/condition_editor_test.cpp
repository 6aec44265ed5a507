// The condition editor of a second-family logger: the value pairs both ways,
// the channel layout of each model, the model and interval changes, the key
// filters, the checks in their order with their messages, a record typed,
// kept and shown again, and the buttons that reach the logger through the
// simulated adapter.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/link/protocol/Identification.h"
#include "app/secondfamily/MoxxEditorValues.h"
#include "app/secondfamily/frmMoxx.h"
#include "app/secondfamilycore/MoxxCommandText.h"
#include "app/secondfamilycore/SecondFamilyFiles.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/secondfamilycore/SerialCheck.h"
#include "app/secondfamilycore/SerialLists.h"
#include "app/shell/IniFile.h"
#include "app/shell/MainGlobals.h"
#include "tests/secondfamily/AdapterFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using platform::Answer;

// The limit messages of both channels end with this text, so the expected boxes are put together
// from a sentence for the fault and this tail.
const QString RangeTail = QStringLiteral("\r\n設定範囲は-9999～ 9999です。");

// ---- The value pairs ----

TEST(MoxxEditorValues, TypedNumbersBecomePairsAndShowAgain) {
  // A value is kept as a whole number and a count of decimals: mantissa 1234 with code 2 stands
  // for 12.34. shown is the text that the pair turns back into.
  struct Case {
    const char* text;
    int16_t mantissa;
    int16_t code;
    const char* shown;
  };
  // The size chooses the code: three decimals below 10, two below 100, one below 1000 and none
  // from there on. Digits beyond the code are cut, so 9.9996 stays 9999 with code 3 and does not
  // become 10.000, but without decimals the value is rounded, 1234.95 to 1235. Text is read as far
  // as it is a number: 7x gives 7, and abc and the empty text give 0.
  const Case cases[] = {
      {"500", 5000, 1, "500.0"},     {"0", 0, 3, "0.000"},         {"", 0, 3, "0.000"},
      {"abc", 0, 3, "0.000"},        {"7x", 7000, 3, "7.000"},     {"-2.5", -2500, 3, "-2.500"},
      {"9.9996", 9999, 3, "9.999"},  {"9.9992", 9999, 3, "9.999"}, {"99.99", 9999, 2, "99.99"},
      {"12.3456", 1234, 2, "12.34"}, {"12", 1200, 2, "12.00"},     {"999.96", 9999, 1, "999.9"},
      {"1234.95", 1235, 0, "1235"},  {"0.0009", 0, 3, "0.000"},    {"-0.0009", 0, 3, "0.000"},
      {"-9999", -9999, 0, "-9999"},  {"32767", 32767, 0, "32767"}, {" -0.75", -750, 3, "-0.750"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto v = encodeMoxxValue(QString::fromLatin1(c.text));
    // The pair is read through the optional right below, so a refused text has to end the test
    // here.
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->mantissa, c.mantissa);
    EXPECT_EQ(v->code, c.code);
    const auto shown = moxxValueText(v->mantissa, v->code);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, QString::fromLatin1(c.shown));
    // The shown text reads back as the same pair.
    const auto again = encodeMoxxValue(*shown);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->mantissa, c.mantissa);
    EXPECT_EQ(again->code, c.code);
  }
  // The bound is the same on both sides, 32767 and -32767. -32768 is refused although a 16-bit
  // field could hold it, and the text of forty digits shows that a huge number is refused too
  // instead of wrapping round.
  for (const char* text : {"32768", "-32768", "99999", "1234567890123456789012345678901234567890"})
    EXPECT_FALSE(encodeMoxxValue(QString::fromLatin1(text)).has_value()) << text;

  // Without decimals the text is filled to four digits. Showing has wider limits than reading:
  // -32768 turns into text here, while typing it as a whole number is refused above.
  EXPECT_EQ(moxxValueText(12, 0), QStringLiteral("0012"));
  EXPECT_EQ(moxxValueText(-32768, 3), QStringLiteral("-32.768"));
  // Codes run from 0 to 3. Another code gives no text, so callers must test the result before they
  // use it.
  EXPECT_FALSE(moxxValueText(5, 4).has_value());
  EXPECT_FALSE(moxxValueText(5, -1).has_value());
}

TEST(MoxxEditorValues, NumberTestsOfTheLimitAndFactorBoxes) {
  // This test is stricter than the encoder. It wants the whole text to be a number with an
  // optional sign, at most one point and at least one digit, whereas the encoder reads " -0.75"
  // and 7x and takes an empty text as 0.
  for (const char* text : {"12", "-1.5", ".5", "5.", "+3", "0009999"})
    EXPECT_TRUE(isMoxxNumber(QString::fromLatin1(text))) << text;
  for (const char* text : {"", "-", ".", "1.2.3", " 1", "1 ", "1e3", "1,000", "--1", "0x10"})
    EXPECT_FALSE(isMoxxNumber(QString::fromLatin1(text))) << text;
  // The bounds belong to the range, and the value itself is compared, not its mantissa: 9999.0
  // passes and 9999.5 does not.
  for (const char* text : {"9999", "-9999", "0", "9999.0"})
    EXPECT_TRUE(moxxValueInRange(QString::fromLatin1(text))) << text;
  for (const char* text : {"9999.5", "10000", "-9999.01", "32768"})
    EXPECT_FALSE(moxxValueInRange(QString::fromLatin1(text))) << text;
}

TEST(MoxxEditorValues, RangeGivesDecimalsAndUnits) {
  struct Case {
    int16_t model;
    int16_t range1, range2;
    int16_t dec1, unit1, dec2, unit2;
  };
  // Model 21 takes both channels' values from CH1's range; in the first row CH2 holds range 3 and
  // still gets the 2 and 4 of range 0. Model 23 lets each channel follow its own range, so
  // swapping the ranges 0 and 1 swaps the decimals 2 and 1.
  const Case cases[] = {
      {21, 0, 3, 2, 4, 2, 4}, {21, 1, 0, 1, 4, 1, 4}, {21, 2, 0, 3, 3, 3, 3},
      {21, 3, 0, 2, 3, 2, 3}, {23, 0, 1, 2, 5, 1, 5}, {23, 1, 0, 1, 5, 2, 5},
      {20, 0, 0, 9, 9, 9, 9},  // other models keep what they have
  };
  for (const Case& c : cases) {
    MoxxCondition r;
    r.Model = c.model;
    r.Ch[0].Range = c.range1;
    r.Ch[1].Range = c.range2;
    // No range yields 9, so a 9 found afterwards means that the field was left alone.
    for (MoxxChannel& ch : r.Ch) ch.Decimals = ch.Unit = 9;
    setRangeUnits(r);
    SCOPED_TRACE(testing::Message() << c.model << "/" << c.range1);
    EXPECT_EQ(r.Ch[0].Decimals, c.dec1);
    EXPECT_EQ(r.Ch[0].Unit, c.unit1);
    EXPECT_EQ(r.Ch[1].Decimals, c.dec2);
    EXPECT_EQ(r.Ch[1].Unit, c.unit2);
  }
}

// ---- The window ----

class EditorTest : public ::testing::Test {
 protected:
  // The adapter flag is set after the reset, as in startCase, so that the reset cannot take it
  // back. The settings path has to be filled in before its directory is made; the tests that keep
  // records write there.
  void SetUp() override {
    resetSecondFamilyState();
    initSettingsPaths();
    QDir().mkpath(SettingsPath);
    frmWexa_status = true;  // the adapter window's dialog, adding a logger
  }
  void TearDown() override { resetSecondFamilyState(); }
  // Each case of a table starts from a fresh record, model and box list.
  static void startCase() {
    // SetUp runs once for a whole test, not for each row of its table. Without this step a row
    // would see the record, the last model and the message boxes of the row before it.
    resetSecondFamilyState();
    frmWexa_status = true;
    testsupport::dialogs().clear();
  }
};

// The user drops the model list down and picks an entry.
void pickModel(frmMoxx& w, int position) {
  // Setting an index in code does not count as a user's choice in Qt, so the handlers are called
  // by hand in the order a user would cause them: the list opens, the entry changes, the click
  // arrives. Setting the index alone would leave the model change undone.
  w.cboKind_DropDown();
  w.cboKind->setCurrentIndex(position);
  w.cboKind_Click();
}

void select(QRadioButton* option) {
  // setChecked reports a toggle but no click, so the click is emitted by hand after the state has
  // changed and its handler finds the new choice.
  option->setChecked(true);
  emit option->clicked(true);
}

void tick(QCheckBox* box, bool ticked) {
  // As with the options, the state comes first and the click second, since setChecked alone would
  // not report a click.
  box->setChecked(ticked);
  emit box->clicked(ticked);
}

// Gives the texts shown since the dialogs were last cleared, in order, so one comparison checks
// both the messages and their sequence.
QStringList boxTexts() { return testsupport::dialogs().boxTexts(); }

// Every limit box is enabled exactly when its channel's alarm is ticked and
// every factor box exactly when its scaling is, whether its frame shows or
// not: a hidden one shows again with the next model as it is.
void expectBoxesFollowTheirSwitches(const frmMoxx& w) {
  const struct {
    const char* name;
    const QCheckBox* on;
    std::initializer_list<const QLineEdit*> boxes;
  } rows[] = {
      {"CH1 limits", w.chkCh1AlarmOn, {w.txtCh1Hi, w.txtCh1Lo}},
      {"CH2 limits", w.chkCh2AlarmOn, {w.txtCh2Hi, w.txtCh2Lo}},
      {"CH1 factors", w.chkCh1Scaling, {w.txtCh1Scaling[0], w.txtCh1Scaling[1]}},
      {"CH2 factors", w.chkCh2Scaling, {w.txtCh2Scaling[0], w.txtCh2Scaling[1]}},
  };
  // In Qt a widget also counts as disabled while a parent is. The comparison therefore holds just
  // for a window that is not busy; call it after the controls are back.
  for (const auto& row : rows)
    for (const QLineEdit* box : row.boxes)
      EXPECT_EQ(box->isEnabled(), row.on->isChecked())
          << row.name << ": " << box->objectName().toStdString();
}

TEST_F(EditorTest, EachModelShowsItsFramesAndUseOptions) {
  // useEnabled tells whether CH1 can be switched off. The models with a second panel, Mazo and
  // Motu, allow it; the three with one channel hold CH1 in use.
  struct Case {
    const char* name;
    int position;
    bool ch2Panel, ch1Range, filter, ch1Mode, ch1Scaling, ch1Lo, humidity;
    bool ch2Extra;  // CH2's scaling, range and mode
    bool useEnabled;
    const char* useCaption;
  };
  const Case cases[] = {
      {"Mazo", 0, true, false, false, false, false, true, true, false, true, "温度(℃)"},
      {"Mebu", 1, false, true, false, false, true, true, false, false, false, "使用する"},
      {"Mipo", 2, false, false, true, false, true, false, false, false, false, "使用する"},
      {"Motu", 3, true, true, false, true, true, true, false, true, true, "使用する"},
      {"Muvi", 4, false, false, false, true, true, true, false, false, false, "使用する"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The editor compares the chosen model with this global, which outlives a window. Clearing it
    // keeps the row before from deciding whether a model change runs.
    LastModel = 0;
    frmMoxx w;
    // From another model, so that every case runs the model change.
    pickModel(w, c.position == 1 ? 2 : 1);
    pickModel(w, c.position);
    // The window is never shown here, so isVisible would be false throughout. isVisibleTo asks
    // whether the widget would show if the window did, which is the state that the model change
    // sets.
    const auto shown = [&w](QWidget* x) { return x->isVisibleTo(&w); };
    EXPECT_EQ(shown(w.fraCh2Conf), c.ch2Panel);
    EXPECT_EQ(shown(w.fraCh1Range), c.ch1Range);
    EXPECT_EQ(shown(w.fraFilter), c.filter);
    EXPECT_EQ(shown(w.fraCh1Mode), c.ch1Mode);
    EXPECT_EQ(shown(w.fraCh1Scaling), c.ch1Scaling);
    EXPECT_EQ(shown(w.txtCh1Lo), c.ch1Lo);
    EXPECT_EQ(shown(w.lblCh1Lo), c.ch1Lo);
    EXPECT_EQ(shown(w.optCh2Use[2]), c.humidity);
    // The casts give the list one element type; frames of another class would otherwise leave the
    // loop without a common type.
    for (QWidget* x : {static_cast<QWidget*>(w.fraCh2Scaling), static_cast<QWidget*>(w.fraCh2Range),
                       static_cast<QWidget*>(w.fraCh2Mode)})
      EXPECT_EQ(shown(x), c.ch2Extra) << x->objectName().toStdString();
    // CH1 is used after every model change: its comment and alarm show.
    EXPECT_TRUE(shown(w.fraCh1Comment));
    EXPECT_TRUE(shown(w.fraCh1Alarm));
    EXPECT_TRUE(w.optCh1Use[1]->isChecked());
    EXPECT_EQ(w.optCh1Use[0]->isEnabled(), c.useEnabled);
    EXPECT_EQ(w.optCh1Use[1]->isEnabled(), c.useEnabled);
    EXPECT_EQ(w.optCh1Use[1]->text(), QString::fromUtf8(c.useCaption));
    EXPECT_EQ(LastModel, 20 + c.position);
  }
  EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(EditorTest, UseOptionsShowAndHideTheChannelFrames) {
  frmMoxx w;  // Mazo: CH1 temperature, CH2 humidity
  ASSERT_EQ(w.cboKind->currentIndex(), 0);
  EXPECT_EQ(w.optCh2Use[2]->text(), QStringLiteral("湿度(%)"));
  EXPECT_TRUE(w.optCh2Use[2]->isChecked());
  // Switching the channel off hides its comment and alarm frames; the options themselves stay,
  // since they are the way to switch it on again.
  select(w.optCh1Use[0]);
  EXPECT_FALSE(w.fraCh1Comment->isVisibleTo(&w));
  EXPECT_FALSE(w.fraCh1Alarm->isVisibleTo(&w));
  select(w.optCh2Use[0]);
  EXPECT_FALSE(w.fraCh2Comment->isVisibleTo(&w));
  select(w.optCh2Use[1]);
  // CH2 measures again, now temperature, and its alarm returns. Its scaling stays hidden because
  // Mazo has none, so the use option must not show frames that the model rules out.
  EXPECT_TRUE(w.fraCh2Alarm->isVisibleTo(&w));
  EXPECT_FALSE(w.fraCh2Scaling->isVisibleTo(&w));

  pickModel(w, 3);  // Motu, then CH2 off: its range, mode and scaling go too
  select(w.optCh2Use[0]);
  for (QWidget* x : std::initializer_list<QWidget*>{w.fraCh2Comment, w.fraCh2Alarm, w.fraCh2Scaling,
                                                    w.fraCh2Range, w.fraCh2Mode})
    EXPECT_FALSE(x->isVisibleTo(&w)) << x->objectName().toStdString();
}

TEST_F(EditorTest, SameModelKeepsTheSettingsAnotherResetsThem) {
  frmMoxx w;
  pickModel(w, 3);  // Motu
  // The choices made here differ from those after a model change, so a reset and a kept value can
  // be told apart below.
  w.cboCh1Range->setCurrentIndex(1);
  w.cboCh1Mode->setCurrentIndex(2);
  w.cboCh2Mode->setCurrentIndex(1);
  select(w.optCh2Use[0]);

  // Picking the model that is already set must not run the change, or a user who opens the list
  // and picks the same entry would lose the settings.
  pickModel(w, 3);
  EXPECT_EQ(w.cboCh1Range->currentIndex(), 1);
  EXPECT_EQ(w.cboCh1Mode->currentIndex(), 2);
  EXPECT_EQ(w.cboCh2Mode->currentIndex(), 1);
  EXPECT_TRUE(w.optCh2Use[0]->isChecked());
  EXPECT_FALSE(w.fraCh2Alarm->isVisibleTo(&w));

  // Muvi offers four modes and Motu three, so a position from one list means nothing in the other.
  // The lists are filled again and start at 0 on the way back.
  pickModel(w, 4);  // Muvi: mode lists refilled
  EXPECT_EQ(w.cboCh1Mode->count(), 4);
  pickModel(w, 3);
  EXPECT_EQ(w.cboCh1Range->currentIndex(), 0);
  EXPECT_EQ(w.cboCh1Mode->currentIndex(), 0);
  EXPECT_EQ(w.cboCh1Mode->count(), 3);
  EXPECT_EQ(w.cboCh2Mode->currentIndex(), 0);
  // The change also puts CH2 back in use after it had been switched off, and its frames show again
  // with it.
  EXPECT_TRUE(w.optCh2Use[1]->isChecked());
  EXPECT_TRUE(w.fraCh2Alarm->isVisibleTo(&w));

  pickModel(w, 2);  // Mipo: the filter back at its first entry
  w.cboFilter->setCurrentIndex(1);
  pickModel(w, 2);
  EXPECT_EQ(w.cboFilter->currentIndex(), 1);
  // Leaving Mipo and coming back resets the filter, while picking Mipo twice above kept position
  // 1.
  pickModel(w, 1);
  pickModel(w, 2);
  EXPECT_EQ(w.cboFilter->currentIndex(), 0);
}

TEST_F(EditorTest, OneDayIntervalIsForMipoOnly) {
  frmMoxx w;  // Mazo
  // Position 15 is one day and 14 is 60 minutes. The click handler is the place that refuses it:
  // it shows the message and puts the list back to 14.
  w.cboInterval->setCurrentIndex(15);
  w.cboInterval_Click();
  EXPECT_EQ(
      boxTexts(),
      QStringList{QStringLiteral("'1 day' is able to be set up with interval setting in Mipo.")});
  EXPECT_EQ(w.cboInterval->currentIndex(), 14);

  testsupport::dialogs().clear();
  pickModel(w, 2);
  w.cboInterval->setCurrentIndex(15);
  w.cboInterval_Click();
  EXPECT_EQ(w.cboInterval->currentIndex(), 15);
  // The interval is corrected by the model change here. The user chose a model and not an
  // interval, so no box appears.
  pickModel(w, 1);  // away from Mipo: 60min without a message
  EXPECT_EQ(w.cboInterval->currentIndex(), 14);
  EXPECT_EQ(w.cboInterval->currentText(), IntervalLabel[14]);
  EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(EditorTest, KeyFiltersRefuseWhatABoxCannotHold) {
  frmMoxx w;
  QLineEdit* serial = w.cboSerial->lineEdit();
  serial->clear();
  // The letter and the minus are refused wherever they come. The digits 1 to 9 fill the nine
  // places, and the 0 at the end is the tenth digit and finds no room.
  QTest::keyClicks(serial, QStringLiteral("12a3456789-0"));
  EXPECT_EQ(serial->text(), QStringLiteral("123456789"));
  serial->selectAll();  // a tenth digit is refused even over a selection
  QTest::keyClicks(serial, QStringLiteral("5"));
  EXPECT_EQ(serial->text(), QStringLiteral("123456789"));
  serial->end(false);
  // Editing keys pass even when nine digits are in, otherwise a full box could not be corrected.
  QTest::keyClick(serial, Qt::Key_Backspace);
  EXPECT_EQ(serial->text(), QStringLiteral("12345678"));

  // The limit box is enabled by its alarm, and a disabled box would take no keys.
  tick(w.chkCh1AlarmOn, true);
  w.txtCh1Hi->clear();
  // Digits, point and minus pass; the letters and the blank do not. The filter looks at characters
  // and not at the number as a whole, which is left to the checks before keeping or sending.
  QTest::keyClicks(w.txtCh1Hi, QStringLiteral("-1a.5 e"));
  EXPECT_EQ(w.txtCh1Hi->text(), QStringLiteral("-1.5"));
  QTest::keyClick(w.txtCh1Hi, Qt::Key_Backspace);
  EXPECT_EQ(w.txtCh1Hi->text(), QStringLiteral("-1."));
  // 13 is the code of Enter. It is refused in a limit box, unlike in the display comment, where
  // Enter makes the box tidy its text.
  EXPECT_FALSE(w.keyAllowed(w.txtCh1Hi, 13));
  EXPECT_FALSE(w.keyAllowed(w.txtCh2Scaling[1], ' '));
  EXPECT_TRUE(w.keyAllowed(w.txtCh2Scaling[1], '.'));

  select(w.optStartReserve);
  QLineEdit* year = w.cboYear->lineEdit();
  year->clear();
  // The x is refused, four digits fill the box and the last 1 is one too many, which leaves 2030.
  QTest::keyClicks(year, QStringLiteral("2x0301"));
  EXPECT_EQ(year->text(), QStringLiteral("2030"));
  // In contrast to the serial, a selected year is replaced by the typed digit although the box
  // already holds four.
  year->selectAll();
  QTest::keyClicks(year, QStringLiteral("1"));
  EXPECT_EQ(year->text(), QStringLiteral("1"));
  QLineEdit* month = w.cboMonth->lineEdit();
  month->clear();
  QTest::keyClicks(month, QStringLiteral("123"));
  EXPECT_EQ(month->text(), QStringLiteral("12"));

  w.txtDispComment->clear();
  // The display comment takes these keys unfiltered. The blank and the comma go when Enter runs
  // the conversion, so the user sees the text that will be kept.
  QTest::keyClicks(w.txtDispComment, QStringLiteral("Ab, c"));
  EXPECT_EQ(w.txtDispComment->text(), QStringLiteral("Ab, c"));
  QTest::keyClick(w.txtDispComment, Qt::Key_Return);  // Enter normalises the comment
  EXPECT_EQ(w.txtDispComment->text(), QStringLiteral("Abc"));
}

TEST_F(EditorTest, ReserveTimeFollowsTheStartOption) {
  frmMoxx w;
  select(w.optStartReserve);
  for (QWidget* x : std::initializer_list<QWidget*>{w.cboYear, w.cboMinute, w.lblYear, w.lblMinute})
    EXPECT_TRUE(x->isEnabled());
  select(w.optStartNow);
  for (QWidget* x : std::initializer_list<QWidget*>{w.cboYear, w.cboMinute, w.lblYear, w.lblMinute})
    EXPECT_FALSE(x->isEnabled());
  // Busy and back: everything shown is enabled again but what the choices keep off.
  w.setEditorBusy(false);
  EXPECT_FALSE(w.cmdSend->isEnabled());
  EXPECT_FALSE(w.optCh1Use[1]->isEnabled());
  // The argument is the state the controls get: false switched them off above and true switches
  // them on here. Ending the busy state must not simply enable them, as the year, the limits and
  // the factors depend on other choices.
  w.setEditorBusy(true);
  EXPECT_TRUE(w.cmdSend->isEnabled());
  EXPECT_TRUE(w.cboSerial->isEnabled());
  EXPECT_FALSE(w.cboYear->isEnabled());
  EXPECT_FALSE(w.txtCh1Hi->isEnabled());  // alarm off
  EXPECT_FALSE(w.txtCh1Lo->isEnabled());
  pickModel(w, 1);  // Mebu: CH1 always used
  w.setEditorBusy(false);
  w.setEditorBusy(true);
  // Mebu adds an option that stays off by model and a factor box that stays off by its unticked
  // scaling; both must survive the busy state.
  EXPECT_FALSE(w.optCh1Use[0]->isEnabled());
  EXPECT_FALSE(w.txtCh1Scaling[0]->isEnabled());
}

// The years run from the kept reserve year or the preset's year, whichever
// is earlier, to two years past the preset or the kept year, whichever is
// later; the kept time is selected, or without one the preset (now, seconds
// dropped, ten minutes on).
TEST_F(EditorTest, ReserveListsRunFromTheKeptOrThePresetYear) {
  // This moment makes the preset cross a year: 23:55:42 loses its seconds, and ten minutes later
  // it is 00:05 on 1 January 2025. A preset worked out part by part would give 2024 here.
  setLinkClock([] { return makeDateTime({2024, 12, 31, 23, 55, 42}); });
  struct Case {
    int16_t keptYear;
    const char* first;
    const char* last;
    QStringList selected;  // year, month, day, hour, minute
  };
  // The preset year is 2025, so the list ends at 2027 unless the kept year is later. 2021 moves
  // the start back and leaves the end at 2027; 2030 leaves the start and moves the end to 2030.
  // Year 0 stands for no kept time and selects the preset.
  const Case cases[] = {
      {0, "2025", "2027", {"2025", "1", "1", "0", "5"}},
      {2021, "2021", "2027", {"2021", "3", "4", "5", "6"}},
      {2030, "2025", "2030", {"2030", "3", "4", "5", "6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keptYear);
    frmMoxx w;
    MoxxCond.ReserveYear = c.keptYear;
    MoxxCond.ReserveMonth = 3;
    MoxxCond.ReserveDay = 4;
    MoxxCond.ReserveHour = 5;
    MoxxCond.ReserveMinute = 6;
    // The window filled its lists when it was built, before the kept time was put in, so they are
    // filled again from the record as it is now.
    w.fillReserveDateLists();
    EXPECT_EQ(w.cboYear->itemText(0), QString::fromLatin1(c.first));
    EXPECT_EQ(w.cboYear->itemText(w.cboYear->count() - 1), QString::fromLatin1(c.last));
    const QComboBox* lists[] = {w.cboYear, w.cboMonth, w.cboDay, w.cboHour, w.cboMinute};
    QStringList selected;
    for (const QComboBox* list : lists) selected << list->currentText();
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(w.cboMonth->count(), 12);
    // The day list has 31 entries whatever the month, so a date such as 30 February can be chosen
    // and has to be caught by the checks.
    EXPECT_EQ(w.cboDay->count(), 31);
    EXPECT_EQ(w.cboHour->count(), 24);
    EXPECT_EQ(w.cboMinute->itemText(59), QStringLiteral("59"));
  }
  // An empty function takes the set clock away. The loop uses EXPECT throughout, so this line is
  // reached after a failure as well; an ASSERT there would return before it.
  setLinkClock({});
}

// ---- The checks ----

TEST_F(EditorTest, ChecksRunInTheirOrderWithTheirMessages) {
  struct Case {
    const char* name;
    std::function<void(frmMoxx&)> change;
    QString message;  // empty: the window passes
  };
  // Messages that come from the shared checks are taken from those checks, so this test says which
  // check speaks and not how it words it.
  const QString badSerial = checkSerialNumber(QStringLiteral("00000000x"));
  const QString comma = QStringLiteral("コメントには , を使用できません。");
  // The rows with two faults set the order: the window names the first fault and stops. A serial
  // of the wrong length comes before a comment comma, so does the display comment, both channels
  // unused comes before a limit, and a limit before the one-day interval.
  const Case cases[] = {
      {"valid as opened", [](frmMoxx&) {}, {}},
      {"year out of range", [](frmMoxx& w) { w.cboYear->setEditText(QStringLiteral("1998")); },
       QStringLiteral("Set 'Year' between 1999  - 2098.")},
      {"no date, whatever the start",
       [](frmMoxx& w) {
         // The date is checked even though the start option does not use it. 30 February can be
         // picked from the lists, since month and day are separate.
         select(w.optStartNon);
         w.cboMonth->setEditText(QStringLiteral("2"));
         w.cboDay->setEditText(QStringLiteral("30"));
       },
       QStringLiteral("Error found in setting time scheduling.\r\nSet proper time scheduling.")},
      {"serial short before a comment comma",
       [](frmMoxx& w) {
         // A wrong length has a message of its own in this window. Text of nine characters goes on
         // to checkSerialNumber, whose message the next rows expect.
         w.cboSerial->setEditText(QStringLiteral("12345678"));
         w.txtCh1Comment->setText(QStringLiteral("a,b"));
       },
       QStringLiteral("シリアル番号は9桁で入力してください。")},
      {"nine characters that are no serial",
       [](frmMoxx& w) { w.cboSerial->setEditText(QStringLiteral("00000000x")); }, badSerial},
      {"all zeros", [](frmMoxx& w) { w.cboSerial->setEditText(QStringLiteral("000000000")); },
       checkSerialNumber(QStringLiteral("000000000"))},
      {"display comment with a blank, before a comma",
       [](frmMoxx& w) {
         w.txtDispComment->setText(QStringLiteral("A B"));
         w.txtCh1Comment->setText(QStringLiteral("a,b"));
       },
       checkDispCommentChars(QStringLiteral("A B"))},
      {"CH1 comment comma", [](frmMoxx& w) { w.txtCh1Comment->setText(QStringLiteral("a,b")); },
       comma},
      {"CH1 unused: its comma does not count",
       [](frmMoxx& w) {
         // CH2 stays in use, so the window passes. Had both been switched off, the row would end
         // with the message about unused channels.
         select(w.optCh1Use[0]);
         w.txtCh1Comment->setText(QStringLiteral("a,b"));
       },
       {}},
      {"CH2 comment comma", [](frmMoxx& w) { w.txtCh2Comment->setText(QStringLiteral("x,y")); },
       comma},
      {"both unused before an alarm fault",
       [](frmMoxx& w) {
         select(w.optCh1Use[0]);
         select(w.optCh2Use[0]);
         tick(w.chkCh1AlarmOn, true);
         w.txtCh1Hi->setText(QStringLiteral("x"));
       },
       QStringLiteral("CH設定で、両CHとも「使用しない」設定になっています。")},
      {"CH1 upper not numeric",
       [](frmMoxx& w) {
         tick(w.chkCh1AlarmOn, true);
         // The key filter would let these three characters through one by one; only the test of
         // the whole text finds that 1-2 is no number.
         w.txtCh1Hi->setText(QStringLiteral("1-2"));
       },
       QStringLiteral("CH1の上限値の設定内容に問題があります。") + RangeTail},
      {"CH1 upper out of range before a bad lower",
       [](frmMoxx& w) {
         // CH1's upper limit is tested completely, number and range, before the lower one is
         // looked at. The range message for 10000 therefore wins over the x.
         tick(w.chkCh1AlarmOn, true);
         w.txtCh1Hi->setText(QStringLiteral("10000"));
         w.txtCh1Lo->setText(QStringLiteral("x"));
       },
       QStringLiteral("CH1の上限値が設定範囲を超えています。") + RangeTail},
      {"CH1 lower not numeric",
       [](frmMoxx& w) {
         tick(w.chkCh1AlarmOn, true);
         w.txtCh1Lo->setText(QStringLiteral("-"));
       },
       QStringLiteral("CH1の下限値の設定内容に問題があります。") + RangeTail},
      {"CH1 lower out of range",
       [](frmMoxx& w) {
         tick(w.chkCh1AlarmOn, true);
         w.txtCh1Lo->setText(QStringLiteral("-10000"));
       },
       QStringLiteral("CH1の下限値が設定範囲を超えています。") + RangeTail},
      {"CH2 numbers before ranges",
       [](frmMoxx& w) {
         // CH2 goes the other way round from CH1: both texts must be numbers before a range is
         // tested. 99999 is out of range, yet the point in the lower box is reported first.
         tick(w.chkCh1AlarmOn, true);
         tick(w.chkCh2AlarmOn, true);
         w.txtCh2Hi->setText(QStringLiteral("99999"));
         w.txtCh2Lo->setText(QStringLiteral("."));
       },
       QStringLiteral("CH2の下限値の設定内容に問題があります。") + RangeTail},
      {"CH2 lower out of range",
       [](frmMoxx& w) {
         tick(w.chkCh1AlarmOn, true);
         tick(w.chkCh2AlarmOn, true);
         w.txtCh2Lo->setText(QStringLiteral("-10000"));
       },
       QStringLiteral("CH2の下限値が設定範囲を超えています。") + RangeTail},
      {"CH1's alarm off: CH2's limits are not tested, also with CH2's alarm on",
       [](frmMoxx& w) {
         // CH1's alarm decides whether CH2's limits are tested. 12345 passes here because its
         // mantissa still fits 16 bits; a larger value such as 50000 would stop the window without
         // a message.
         tick(w.chkCh2AlarmOn, true);
         w.txtCh2Hi->setText(QStringLiteral("12345"));
       },
       {}},
      {"CH1's alarm on: CH2's limits are tested, also with CH2's alarm off",
       [](frmMoxx& w) {
         // The reverse case: CH1's alarm brings the test of CH2's box although CH2's own alarm is
         // off. Anyone changing the condition should keep both rows in view.
         tick(w.chkCh1AlarmOn, true);
         w.txtCh2Hi->setText(QStringLiteral("12345"));
       },
       QStringLiteral("CH2の上限値が設定範囲を超えています。") + RangeTail},
      {"CH2 alarm off: its boxes are not tested",
       [](frmMoxx& w) { w.txtCh2Hi->setText(QStringLiteral("abc")); },
       {}},
      {"Mipo has no lower limit",
       [](frmMoxx& w) {
         // The model is picked first because the change decides which boxes count. Mipo hides the
         // lower limit, so text left there must not stop the user.
         pickModel(w, 2);
         tick(w.chkCh1AlarmOn, true);
         w.txtCh1Lo->setText(QStringLiteral("abc"));
       },
       {}},
      {"factors are not tested: no number reads as 0",
       [](frmMoxx& w) {
         pickModel(w, 1);
         tick(w.chkCh1Scaling, true);
         w.txtCh1Scaling[0]->setText(QStringLiteral("abc"));
       },
       {}},
      {"limits before the one-day interval",
       [](frmMoxx& w) {
         // The index is set without the click handler, which would put it back to 14 at once. In
         // this way one day with Mazo reaches the check.
         w.cboInterval->setCurrentIndex(15);
         tick(w.chkCh1AlarmOn, true);
         w.txtCh1Hi->setText(QStringLiteral("x"));
       },
       QStringLiteral("CH1の上限値の設定内容に問題があります。") + RangeTail},
      {"one day but not Mipo", [](frmMoxx& w) { w.cboInterval->setCurrentIndex(15); },
       QStringLiteral("記録間隔[１日]を使用できるのは、Mipo パルスロガーだけです。")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCase();
    frmMoxx w;
    // A valid serial goes in before the row's change, so the outcome depends on that change alone.
    w.cboSerial->setEditText(QStringLiteral("000000123"));
    c.change(w);
    // The copy is taken after the change and before the check: handlers run by the change may
    // write to the record, and only the check's own effect is to be compared.
    const MoxxCondition before = MoxxCond;
    const bool ok = w.validateMoxxEditor();
    if (c.message.isEmpty()) {
      EXPECT_TRUE(ok);
      EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('|').toStdString();
      // A passing check also writes the controls to the global record. 000000123 arriving as 123
      // shows that it has done so.
      EXPECT_EQ(MoxxCond.Serial, 123);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(boxTexts(), QStringList{c.message});
      // A refused window changes nothing of the record.
      EXPECT_TRUE(compareMoxxCondition(MoxxCond, before));
      // The serial is compared by itself, so the result does not depend on whether the comparison
      // of records counts it.
      EXPECT_EQ(MoxxCond.Serial, before.Serial);
    }
  }
}

TEST_F(EditorTest, HiddenSecondPanelTakesTheNearestLimitsSilently) {
  frmMoxx w;
  pickModel(w, 1);  // Mebu: no CH2 panel
  w.cboSerial->setEditText(QStringLiteral("000000123"));
  // The box is hidden with this model but its tick still counts, so the limits behind it are read
  // although the user cannot see them.
  tick(w.chkCh2AlarmOn, true);
  w.txtCh2Hi->setText(QStringLiteral("50000"));
  w.txtCh2Lo->setText(QStringLiteral("-50000"));
  // Only the check behind CH1's alarm replaces them: without it they stay,
  // and a limit whose mantissa does not fit stops the action silently.
  EXPECT_FALSE(w.validateMoxxEditor());
  EXPECT_TRUE(boxTexts().isEmpty());
  EXPECT_EQ(w.txtCh2Hi->text(), QStringLiteral("50000"));
  EXPECT_EQ(w.txtCh2Lo->text(), QStringLiteral("-50000"));

  // With CH1's alarm on, the limit test reaches CH2. As its panel is hidden, a message would point
  // at nothing visible, so 50000 becomes 9999 and -50000 becomes -9999 and the check passes.
  tick(w.chkCh1AlarmOn, true);
  ASSERT_TRUE(w.validateMoxxEditor());
  EXPECT_TRUE(boxTexts().isEmpty());
  EXPECT_EQ(MoxxCond.Ch[1].AlarmHi, 9999);
  EXPECT_EQ(MoxxCond.Ch[1].AlarmLo, -9999);
}

// A scaling factor has no range of its own: every value whose mantissa fits
// its 16 bits is kept, in a shown panel or a hidden one (20000 as 20000
// without decimals). One that does not fit (32768) stops the check without
// a message, and nothing of the window reaches the record.
TEST_F(EditorTest, ScalingFactorsAreKeptWheneverTheirFieldHoldsThem) {
  struct Case {
    const char* name;
    int model;  // list position
    int ch;     // 0 CH1, 1 CH2
    const char* a;
    const char* b;
    bool kept;
    int16_t aMantissa, aCode, bMantissa, bCode;
    const char* aShown;
  };
  // 32767 is the largest mantissa that fits, and it has no decimals because it is above 999. -0.5
  // is below 10 and becomes -500 with code 3. The last two rows lie one past the bound on either
  // side.
  const Case cases[] = {
      {"Mebu CH1, 20000 and -15000", 1, 0, "20000", "-15000", true, 20000, 0, -15000, 0, "20000"},
      {"Motu CH2, 32767 and -0.5", 3, 1, "32767", "-0.5", true, 32767, 0, -500, 3, "32767"},
      {"Mebu, the hidden CH2 panel", 1, 1, "20000", "0", true, 20000, 0, 0, 3, "20000"},
      {"Muvi CH1, 32768 does not fit", 4, 0, "2", "32768", false, 0, 0, 0, 0, ""},
      {"Motu CH2, -32768 does not fit", 3, 1, "-32768", "0", false, 0, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCase();
    frmMoxx w;
    w.cboSerial->setEditText(QStringLiteral("000000123"));
    // The model comes before the scaling, since a model change resets the channel settings.
    pickModel(w, c.model);
    tick(c.ch == 0 ? w.chkCh1Scaling : w.chkCh2Scaling, true);
    const auto& boxes = c.ch == 0 ? w.txtCh1Scaling : w.txtCh2Scaling;
    boxes[0]->setText(QString::fromLatin1(c.a));
    boxes[1]->setText(QString::fromLatin1(c.b));
    const MoxxCondition before = MoxxCond;
    EXPECT_EQ(w.validateMoxxEditor(), c.kept);
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('|').toStdString();
    const MoxxChannel& ch = MoxxCond.Ch[static_cast<size_t>(c.ch)];
    if (c.kept) {
      EXPECT_EQ(ch.ScaleOn, 1);
      EXPECT_EQ(ch.ScaleA, c.aMantissa);
      EXPECT_EQ(ch.ScaleADec, c.aCode);
      EXPECT_EQ(ch.ScaleB, c.bMantissa);
      EXPECT_EQ(ch.ScaleBDec, c.bCode);
      // After a passing check the box shows the stored value again, which is why the text is
      // compared with the shown form and not with the typed one.
      EXPECT_EQ(boxes[0]->text(), QString::fromLatin1(c.aShown));
    } else {
      // One factor that does not fit stops the whole reading. The valid 2 of the Muvi row must not
      // have been written when the 32768 beside it is refused.
      EXPECT_TRUE(compareMoxxCondition(MoxxCond, before));
      EXPECT_EQ(MoxxCond.Serial, before.Serial);
    }
  }
}

TEST_F(EditorTest, EachModelWritesItsUnitsDecimalsAndModes) {
  struct Case {
    // The channel uses go together into chUsage: 0 when both channels are used, 1 for CH1 alone, 2
    // for CH2 alone. For a Mazo record a use of 1 is temperature and 2 is humidity, and the unit
    // follows with 1 or 2.
    const char* name;
    std::function<void(frmMoxx&)> choose;
    int16_t model, chUsage, ch1Use, ch2Use;
    int16_t dec1, unit1, mode1, dec2, unit2, mode2;
  };
  const Case cases[] = {
      {"Mazo, humidity", [](frmMoxx&) {}, 20, 0, 1, 2, 1, 1, 0, 1, 2, 0},
      {"Mazo, CH2 temperature only",
       [](frmMoxx& w) {
         // CH2 switched from humidity to temperature takes unit 1 instead of 2, and with CH1 off
         // the usage becomes 2.
         select(w.optCh1Use[0]);
         select(w.optCh2Use[1]);
       },
       20, 2, 0, 1, 1, 1, 0, 1, 1, 0},
      {"Mebu 5.000 V",
       [](frmMoxx& w) {
         pickModel(w, 1);
         // Range position 2 gives three decimals and unit 3, and both channels get them although
         // Mebu uses CH1 alone.
         w.cboCh1Range->setCurrentIndex(2);
       },
       21, 1, 1, 0, 3, 3, 0, 3, 3, 0},
      {"Mipo, mechanical contact",
       [](frmMoxx& w) {
         pickModel(w, 2);
         // Mipo has no mode list; its filter is kept in CH1's mode field, and the second filter
         // entry is stored as 5.
         w.cboFilter->setCurrentIndex(1);
       },
       22, 1, 1, 0, 0, 0, 5, 1, 2, 0},
      {"Motu, CH1 only, maximum",
       [](frmMoxx& w) {
         pickModel(w, 3);
         // A list position is not the stored mode in general. Position 1 is 1 here, but Motu's
         // position 2 is stored as 3, while the Muvi row stores position 2 as 2.
         w.cboCh1Mode->setCurrentIndex(1);
         select(w.optCh2Use[0]);
       },
       23, 1, 1, 0, 2, 5, 1, 2, 5, 0},
      {"Muvi, minimum",
       [](frmMoxx& w) {
         pickModel(w, 4);
         w.cboCh1Mode->setCurrentIndex(2);
       },
       24, 1, 1, 0, 1, 3, 2, 1, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This table does not call startCase, so the last model is cleared by hand before the window
    // is built.
    LastModel = 0;
    frmMoxx w;
    w.cboSerial->setEditText(QStringLiteral("000000042"));
    c.choose(w);
    MoxxCondition r;
    // The controls are read without the checks before them, into a local record, so the row sees
    // what the reading alone produces.
    ASSERT_TRUE(w.readMoxxControls(r));
    EXPECT_EQ(r.Model, c.model);
    EXPECT_EQ(r.ChUsage, c.chUsage);
    EXPECT_EQ(r.Ch1Use, c.ch1Use);
    EXPECT_EQ(r.Ch2Use, c.ch2Use);
    EXPECT_EQ(r.Ch[0].Decimals, c.dec1);
    EXPECT_EQ(r.Ch[0].Unit, c.unit1);
    EXPECT_EQ(r.Ch[0].Mode, c.mode1);
    EXPECT_EQ(r.Ch[1].Decimals, c.dec2);
    EXPECT_EQ(r.Ch[1].Unit, c.unit2);
    EXPECT_EQ(r.Ch[1].Mode, c.mode2);
  }
}

TEST_F(EditorTest, MipoKeepsNoLowerLimit) {
  frmMoxx w;
  pickModel(w, 2);
  w.cboSerial->setEditText(QStringLiteral("000000042"));
  tick(w.chkCh1AlarmOn, true);
  w.txtCh1Hi->setText(QStringLiteral("12"));
  // -3 is a valid number and still does not get into the record: the model has no lower limit, so
  // 0 with code 0 is stored instead of -3000 with code 3.
  w.txtCh1Lo->setText(QStringLiteral("-3"));
  ASSERT_TRUE(w.validateMoxxEditor());
  EXPECT_EQ(MoxxCond.Ch[0].AlarmOn, 1);
  EXPECT_EQ(MoxxCond.Ch[0].AlarmHi, 1200);
  EXPECT_EQ(MoxxCond.Ch[0].AlarmHiDec, 2);
  EXPECT_EQ(MoxxCond.Ch[0].AlarmLo, 0);
  EXPECT_EQ(MoxxCond.Ch[0].AlarmLoDec, 0);
  // 12 lies between 10 and 100 and gets two decimals, and the box is rewritten from the stored
  // pair.
  EXPECT_EQ(w.txtCh1Hi->text(), QStringLiteral("12.00"));
}

TEST_F(EditorTest, AnUnreadableFieldLeavesTheRecordAsItWas) {
  frmMoxx w;
  pickModel(w, 1);
  w.cboSerial->setEditText(QStringLiteral("000000123"));
  tick(w.chkCh1Scaling, true);
  w.txtCh1Scaling[0]->setText(QStringLiteral("2"));
  w.txtCh1Scaling[1]->setText(QStringLiteral("32768"));
  // The record differs from the window in serial, model and factor, so a reading that stopped
  // halfway would leave a trace in at least one of them.
  MoxxCondition record = loggerRecord(555, 24);
  record.Ch[0].ScaleA = 4321;
  const MoxxCondition before = record;
  // The reading is all or nothing. 32768 is the second factor, so the serial, the model and the 2
  // before it could already have been read when it fails.
  EXPECT_FALSE(w.readMoxxControls(record));
  EXPECT_TRUE(boxTexts().isEmpty());  // a value that does not fit is not named
  EXPECT_TRUE(compareMoxxCondition(record, before));
  EXPECT_EQ(record.Serial, 555);
  EXPECT_EQ(record.Ch[0].ScaleA, 4321);

  testsupport::dialogs().clear();
  w.txtCh1Scaling[1]->setText(QStringLiteral("0.5"));
  // A reserve time that is no number does get a message, unlike a factor that does not fit, and
  // the record stays untouched in this case too.
  w.cboMinute->setEditText(QStringLiteral("x"));
  EXPECT_FALSE(w.readMoxxControls(record));
  EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("予約時刻の設定内容に問題があります。")});
  EXPECT_EQ(record.Model, 24);

  testsupport::dialogs().clear();
  w.cboMinute->setEditText(QStringLiteral("7"));
  // With both faults gone the same call fills the record: the model changes from 24 to 21, the
  // serial from 555 to 123, and 0.5 becomes 500 with code 3.
  ASSERT_TRUE(w.readMoxxControls(record));
  EXPECT_EQ(record.Model, 21);
  EXPECT_EQ(record.Serial, 123);
  EXPECT_EQ(record.Ch[0].ScaleB, 500);
  EXPECT_EQ(record.Ch[0].ScaleBDec, 3);
}

TEST_F(EditorTest, ABadSerialIsNeitherKeptNorSent) {
  frmMoxx w;
  w.cboSerial->setEditText(QStringLiteral("000000000"));
  // Answers are queued before the click, because the handler shows its question and waits for the
  // result inside the call.
  testsupport::dialogs().answer(Answer::Yes);
  // The question comes first and the checks after it. A Yes therefore does not mean that anything
  // is kept: the file and the serial list below stay empty.
  w.cmdSend_Click();
  EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("設定を送信しますか？"),
                                     checkSerialNumber(QStringLiteral("000000000"))}));
  EXPECT_FALSE(QFile::exists(moxxCondFilePath(0)));
  EXPECT_TRUE(readSerialListLine(0, MoxxSerialListFile).isEmpty());
  // The refusal must leave the window usable, with the button ready for another try.
  EXPECT_TRUE(w.cmdSend->isEnabled());

  testsupport::dialogs().clear();
  w.cboSerial->setEditText(QStringLiteral("12345678x"));
  QSignalSpy closed(&w, &QDialog::finished);
  // Adding has its own message for a bad serial and asks no question. The window stays open, and
  // the empty settings directory shows that nothing was written.
  w.cmdAdd_Click();
  EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("シリアル番号の内容が正しくありません")});
  EXPECT_EQ(closed.count(), 0);
  EXPECT_TRUE(QDir(SettingsPath).entryList(QDir::Files).isEmpty());
}

// ---- A record typed, kept and shown again ----

TEST_F(EditorTest, MotuRecordTypedKeptAndShownFieldForField) {
  // Next year lies ahead whenever the test runs, and the window opens its year list from the
  // current date.
  const int nextYear = splitDate(nowDate()).year + 1;
  // showMoxxEditor opens a modal dialog and would wait for a user. This function runs in the
  // user's place and its return value becomes the dialog's result.
  testsupport::dialogs().onModal([nextYear](QDialog& d) {
    auto& w = static_cast<frmMoxx&>(d);
    EXPECT_TRUE(w.adapterMode());
    w.cboSerial->setEditText(QStringLiteral("000004567"));
    // The model is picked before the channel fields, because the change would reset the ranges and
    // modes set further down.
    pickModel(w, 3);
    w.txtDispComment->setText(QStringLiteral("Pump-7"));
    w.cboInterval->setCurrentIndex(9);
    select(w.optRecordingMethod[1]);
    // The reserve option goes first, as it enables the lists that are filled next.
    select(w.optStartReserve);
    w.cboYear->setEditText(QString::number(nextYear));
    w.cboMonth->setEditText(QStringLiteral("3"));
    w.cboDay->setEditText(QStringLiteral("4"));
    w.cboHour->setEditText(QStringLiteral("5"));
    w.cboMinute->setEditText(QStringLiteral("6"));
    select(w.optDisp[1]);
    w.cboCh1Range->setCurrentIndex(1);
    w.cboCh1Mode->setCurrentIndex(2);
    w.txtCh1Comment->setText(QStringLiteral("Inlet"));
    tick(w.chkCh1AlarmOn, true);
    w.txtCh1Hi->setText(QStringLiteral("123.4"));
    w.txtCh1Lo->setText(QStringLiteral("-5"));
    tick(w.chkCh1Scaling, true);
    w.txtCh1Scaling[0]->setText(QStringLiteral("2.5"));
    w.txtCh1Scaling[1]->setText(QStringLiteral("-0.75"));
    w.cboCh2Range->setCurrentIndex(0);
    w.cboCh2Mode->setCurrentIndex(1);
    w.txtCh2Comment->setText(QStringLiteral("Outlet"));
    w.cmdAdd_Click();
    // The boxes show the stored values.
    EXPECT_EQ(w.txtCh1Hi->text(), QStringLiteral("123.4"));
    EXPECT_EQ(w.txtCh1Lo->text(), QStringLiteral("-5.000"));
    return w.result();
  });
  // The call returns the serial of the logger that was added, as a number without its leading
  // zeros.
  EXPECT_EQ(showMoxxEditor(nullptr), 4567);
  EXPECT_EQ(testsupport::dialogs().modalCount(), 1);
  EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('|').toStdString();
  EXPECT_EQ(readSerialListLine(0, MoxxSerialListFile), QStringLiteral("000004567"));

  MoxxCondition kept;
  // The record is read back from its file, so the fields below show what was stored and not what
  // the global still holds.
  ASSERT_TRUE(loadMoxxCondition(4567, kept));
  EXPECT_EQ(kept.Serial, 4567);
  EXPECT_EQ(kept.Model, 23);
  EXPECT_EQ(kept.Interval, 9);
  EXPECT_EQ(kept.RecMethod, 1);
  EXPECT_EQ(kept.StartMode, 2);
  EXPECT_EQ(kept.ReserveYear, nextYear);
  EXPECT_EQ(kept.ReserveMonth, 3);
  EXPECT_EQ(kept.ReserveDay, 4);
  EXPECT_EQ(kept.ReserveHour, 5);
  EXPECT_EQ(kept.ReserveMinute, 6);
  EXPECT_EQ(kept.ReserveSecond, 0);
  // 0 means that both channels are used, which is also why both comments are kept.
  EXPECT_EQ(kept.ChUsage, 0);
  EXPECT_EQ(kept.Ch1Use, 1);
  EXPECT_EQ(kept.Ch2Use, 1);
  EXPECT_EQ(kept.DispMode, 1);
  EXPECT_EQ(kept.ExtraParam, 0);
  EXPECT_EQ(kept.DispComment, makeFixedText(QStringLiteral("Pump-7"), MoxxDispCommentWidth));
  const MoxxChannel& c1 = kept.Ch[0];
  EXPECT_EQ(c1.Comment, makeFixedText(QStringLiteral("Inlet"), MoxxCommentWidth));
  EXPECT_EQ(c1.Range, 1);
  // Motu's range 1 gives one decimal and unit 5; CH2 below has range 0 and gets two decimals with
  // the same unit.
  EXPECT_EQ(c1.Decimals, 1);
  EXPECT_EQ(c1.Unit, 5);
  // The third entry of Motu's mode list is stored as 3, so showing the record has to turn 3 back
  // into position 2.
  EXPECT_EQ(c1.Mode, 3);
  EXPECT_EQ(c1.AlarmOn, 1);
  // 123.4 is below 1000 and keeps one decimal, giving 1234 with code 1. -5 is below 10 in size and
  // becomes -5000 with code 3, which is why it shows again as -5.000.
  EXPECT_EQ(c1.AlarmHi, 1234);
  EXPECT_EQ(c1.AlarmHiDec, 1);
  EXPECT_EQ(c1.AlarmLo, -5000);
  EXPECT_EQ(c1.AlarmLoDec, 3);
  EXPECT_EQ(c1.ScaleOn, 1);
  EXPECT_EQ(c1.ScaleA, 2500);
  EXPECT_EQ(c1.ScaleADec, 3);
  EXPECT_EQ(c1.ScaleB, -750);
  EXPECT_EQ(c1.ScaleBDec, 3);
  const MoxxChannel& c2 = kept.Ch[1];
  EXPECT_EQ(c2.Comment, makeFixedText(QStringLiteral("Outlet"), MoxxCommentWidth));
  EXPECT_EQ(c2.Range, 0);
  EXPECT_EQ(c2.Decimals, 2);
  EXPECT_EQ(c2.Unit, 5);
  EXPECT_EQ(c2.Mode, 1);
  EXPECT_EQ(c2.AlarmOn, 0);
  EXPECT_EQ(c2.AlarmHi, 0);
  // Encoding a 0 from the box would give code 3. The code 0 shows that the limits of a channel
  // without an alarm are cleared and not read.
  EXPECT_EQ(c2.AlarmLoDec, 0);
  EXPECT_EQ(c2.ScaleOn, 0);
  // The factors of a channel without scaling are 1.000 and 0.000, the same pairs as in a default
  // record.
  EXPECT_EQ(c2.ScaleA, 1000);
  EXPECT_EQ(c2.ScaleADec, 3);
  EXPECT_EQ(c2.ScaleB, 0);
  EXPECT_EQ(c2.ScaleBDec, 3);

  // Configure it from the adapter window: its record shows, serial and model fixed.
  MoxxCond = MoxxCondition{};
  // In adapter mode a serial above 0 in the global record means that this logger is to be
  // configured. It has to be there before the window is built, since the constructor loads the
  // kept record.
  MoxxCond.Serial = 4567;
  {
    // The block ends this window before the standalone one is built further down, as both work on
    // the same global record.
    frmMoxx w;
    EXPECT_FALSE(w.cboSerial->isEnabled());
    EXPECT_FALSE(w.cboKind->isEnabled());
    EXPECT_EQ(w.cboSerial->currentText(), QStringLiteral("000004567"));
    EXPECT_EQ(w.cboKind->currentIndex(), 3);
    EXPECT_EQ(w.cboInterval->currentIndex(), 9);
    EXPECT_TRUE(w.optRecordingMethod[1]->isChecked());
    EXPECT_TRUE(w.optStartReserve->isChecked());
    EXPECT_TRUE(w.cboYear->isEnabled());
    EXPECT_EQ(w.cboYear->currentText(), QString::number(nextYear));
    EXPECT_EQ(w.cboMonth->currentText(), NumberStr[3]);
    EXPECT_EQ(w.cboMinute->currentText(), NumberStr[6]);
    EXPECT_TRUE(w.optDisp[1]->isChecked());
    EXPECT_EQ(w.txtDispComment->text(), QStringLiteral("Pump-7"));
    EXPECT_EQ(w.txtCh1Comment->text(), QStringLiteral("Inlet"));
    EXPECT_EQ(w.txtCh2Comment->text(), QStringLiteral("Outlet"));
    EXPECT_EQ(w.cboCh1Range->currentIndex(), 1);
    EXPECT_EQ(w.cboCh1Mode->currentIndex(), 2);
    EXPECT_EQ(w.cboCh2Mode->currentIndex(), 1);
    EXPECT_TRUE(w.chkCh1AlarmOn->isChecked());
    EXPECT_TRUE(w.txtCh1Hi->isEnabled());
    EXPECT_EQ(w.txtCh1Hi->text(), QStringLiteral("123.4"));
    EXPECT_EQ(w.txtCh1Lo->text(), QStringLiteral("-5.000"));
    EXPECT_TRUE(w.chkCh1Scaling->isChecked());
    EXPECT_EQ(w.txtCh1Scaling[0]->text(), QStringLiteral("2.500"));
    EXPECT_EQ(w.txtCh1Scaling[1]->text(), QStringLiteral("-0.750"));
    EXPECT_FALSE(w.chkCh2AlarmOn->isChecked());
    EXPECT_FALSE(w.txtCh2Hi->isEnabled());
    EXPECT_FALSE(w.chkCh2Scaling->isChecked());
    // Shown the same model as last time: the model change did not run again.
    EXPECT_EQ(w.optCh1Use[1]->text(), QStringLiteral("温度"));
    // The controls are read back into a copy and compared with the stored record. A field that
    // showing and reading treat differently would appear here as a change, and the user would be
    // asked to save something never touched.
    MoxxCondition read = MoxxCond;
    ASSERT_TRUE(w.readMoxxControls(read));
    EXPECT_TRUE(compareMoxxCondition(read, kept));
    EXPECT_EQ(read.Ch[0].Unit, 5);
    EXPECT_EQ(read.Ch[1].Unit, 5);
    w.cmdCancel_Click();
    // Cancel marks the global record with serial -1, which is how the adapter window learns that
    // no logger was set up.
    EXPECT_EQ(MoxxCond.Serial, -1);
  }

  // Standalone, the logger used last comes back; unchanged, Cancel asks nothing.
  frmWexa_status = false;
  MoxxCond = MoxxCondition{};
  pushSerialList(QStringLiteral("000000999"), MoxxSerialListFile);
  // 4567 is already in the list from the add above. Pushing it again moves it to the place of the
  // logger used last and adds no second entry, so the box holds two serials.
  pushSerialList(QStringLiteral("000004567"), MoxxSerialListFile);
  frmMoxx w;
  EXPECT_FALSE(w.adapterMode());
  EXPECT_EQ(WexaReg.Serial, 4567);
  EXPECT_EQ(w.cboSerial->currentText(), QStringLiteral("000004567"));
  EXPECT_EQ(w.cboSerial->count(), 2);
  EXPECT_EQ(w.cboSerial->itemText(0), QStringLiteral("000000999"));
  QSignalSpy closed(&w, &QDialog::finished);
  // Nothing differs from the loaded record, so the window closes without the question about
  // saving.
  w.cmdCancel_Click();
  EXPECT_EQ(closed.count(), 1);
  EXPECT_TRUE(boxTexts().isEmpty());
}

// A channel comment is kept to its first 20 characters, counted as
// characters, not bytes; one of exactly 20 stays whole.
TEST_F(EditorTest, AChannelCommentKeepsItsFirstTwentyCharacters) {
  const QString longer = QStringLiteral("入口温度ABCDEFGHIJKLMNOPQRSTU");  // 25
  // Four kanji and the sixteen letters A to P make twenty characters. Counted as UTF-8 bytes the
  // kanji alone would take twelve, and the text would end much earlier.
  const QString cut = QStringLiteral("入口温度ABCDEFGHIJKLMNOP");
  const QString twenty = QStringLiteral("出口ABCDEFGHIJKLMNOPQR");
  // The two lengths carry the test, so they are checked before use; an edited literal would
  // otherwise test another boundary unnoticed.
  ASSERT_EQ(longer.size(), 25);
  ASSERT_EQ(twenty.size(), 20);
  const struct {
    QString ch1, ch2, kept1, kept2;
  } cases[] = {{longer, twenty, cut, twenty}, {twenty, longer, twenty, cut}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ch1.toStdString());
    startCase();
    MoxxCondition r = loggerRecord(456, 20);  // Mazo: both channels used
    r.Ch[0].Comment = makeFixedText(c.ch1, MoxxCommentWidth);
    r.Ch[1].Comment = makeFixedText(c.ch2, MoxxCommentWidth);
    ASSERT_TRUE(saveMoxxCondition(r));
    // The serial is set after the record is saved and before the window is built, which makes the
    // constructor load it. The comments then pass through the boxes and come back from the
    // controls.
    MoxxCond.Serial = 456;  // configure the kept logger
    frmMoxx w;
    MoxxCondition read = MoxxCond;
    ASSERT_TRUE(w.readMoxxControls(read));
    EXPECT_EQ(read.Ch[0].Comment, makeFixedText(c.kept1, MoxxCommentWidth));
    EXPECT_EQ(read.Ch[1].Comment, makeFixedText(c.kept2, MoxxCommentWidth));
  }
}

TEST_F(EditorTest, StandaloneCancelAsksToKeepAChangedRecord) {
  frmWexa_status = false;
  frmMoxx w;  // no logger used before: the defaults
  EXPECT_EQ(MoxxCond.Model, 20);
  EXPECT_EQ(w.cboSerial->currentText(), QString());
  // The typed serial is a change against the defaults, and that alone makes Cancel ask.
  w.cboSerial->setEditText(QStringLiteral("000000321"));
  QSignalSpy closed(&w, &QDialog::finished);

  // Yes, but a check fails: the window stays.
  tick(w.chkCh1AlarmOn, true);
  w.txtCh1Hi->setText(QStringLiteral("x"));
  testsupport::dialogs().answer(Answer::Yes);
  // Yes runs the same checks as the other ways of keeping a record. If one fails, closing would
  // throw the input away, so the window stays open and no file is written.
  w.cmdCancel_Click();
  EXPECT_EQ(boxTexts(),
            (QStringList{QStringLiteral("設定を保存しますか？"),
                         QStringLiteral("CH1の上限値の設定内容に問題があります。") + RangeTail}));
  EXPECT_EQ(closed.count(), 0);
  EXPECT_FALSE(QFile::exists(moxxCondFilePath(321)));

  w.txtCh1Hi->setText(QStringLiteral("40"));
  // The first answer has been used up, so the second attempt needs another one. It starts from the
  // window as it was left, and 40 is kept as 4000 with code 2.
  testsupport::dialogs().answer(Answer::Yes);
  w.cmdCancel_Click();
  EXPECT_EQ(closed.count(), 1);
  MoxxCondition kept;
  ASSERT_TRUE(loadMoxxCondition(321, kept));
  EXPECT_EQ(kept.Ch[0].AlarmHi, 4000);
  EXPECT_EQ(kept.Ch[0].AlarmHiDec, 2);
  EXPECT_EQ(readSerialListLine(0, MoxxSerialListFile), QStringLiteral("000000321"));
}

TEST_F(EditorTest, LoadAsksBeforeShowingAKeptRecord) {
  MoxxCondition other = loggerRecord(777, 24);
  other.Ch[0].Mode = 2;
  other.DispComment = makeFixedText(QStringLiteral("Kept"), MoxxDispCommentWidth);
  // This field never passed through makeFixedText and has no end mark. The window must cope with
  // such a record in a file; it shows the comment as empty.
  other.Ch[0].Comment = QStringLiteral("no end");  // a field without its carriage return
  ASSERT_TRUE(saveMoxxCondition(other));
  pushSerialList(QStringLiteral("000000777"), MoxxSerialListFile);

  frmMoxx w;
  // Two loads fail before the question is asked: 12x is no serial, and 778 is one but has no kept
  // record. Neither uses up an answer.
  w.cboSerial->setEditText(QStringLiteral("12x"));
  w.cmdLoad_Click();
  w.cboSerial->setEditText(QStringLiteral("000000778"));
  w.cmdLoad_Click();
  // Cancel leaves the window as it was, still at Mazo. The second click has no queued answer and
  // gets OK, so the record is shown only then.
  testsupport::dialogs().answer(Answer::Cancel);
  w.cboSerial->setCurrentIndex(0);  // picked from the list
  w.cboSerial_Click();
  EXPECT_EQ(w.cboKind->currentIndex(), 0);
  w.cboSerial_Click();  // OK is the default
  const QString ask = QStringLiteral(
      "パソコンに保存されている測定条件を読み込みますか？\r\n読込みを行うと未保存の測定条件は破棄さ"
      "れます");
  // Four clicks give four boxes, and their order ties each message to its click.
  EXPECT_EQ(boxTexts(),
            (QStringList{QStringLiteral("シリアル番号が正しくありません"),
                         QStringLiteral("現在のシリアル番号に対する測定条件は保存されていません。"),
                         ask, ask}));
  EXPECT_EQ(MoxxCond.Serial, 777);
  EXPECT_EQ(w.cboKind->currentIndex(), 4);
  EXPECT_EQ(w.cboCh1Mode->currentIndex(), 2);
  EXPECT_EQ(w.txtDispComment->text(), QStringLiteral("Kept"));
  EXPECT_EQ(w.txtCh1Comment->text(), QString());
  EXPECT_FALSE(w.fraCh2Conf->isVisibleTo(&w));
}

TEST_F(EditorTest, CancelInAdapterModeHandsBackMinusOne) {
  // Serial 0 opens the editor for a new logger, in contrast to the 4567 used for configuring one.
  MoxxCond.Serial = 0;
  testsupport::dialogs().onModal([](QDialog& d) {
    auto& w = static_cast<frmMoxx&>(d);
    // A plain QDialog would close on reject. If it did so here, the caller would get no clear
    // answer about the logger, so only the window's own buttons end it.
    d.reject();  // Esc and the window manager do not close it
    EXPECT_EQ(d.result(), 0);
    w.cmdCancel_Click();
    return d.result();
  });
  EXPECT_EQ(showMoxxEditor(nullptr), -1);
}

// ---- Against the simulated adapter ----

class EditorLinkTest : public AdapterTest {
 protected:
  // The base fixture goes first because it makes the adapter that is used below. The logger has to
  // be known to the simulation and registered at the adapter as well before commands can reach it;
  // its model 23 is Motu.
  void SetUp() override {
    AdapterTest::SetUp();
    LastModel = 0;
    frmWexa_status = true;
    MoxxCond = MoxxCondition{};
    sim::WirelessLogger l;
    l.serial = 123;
    l.model = 23;
    adapter->addLogger(l);
    adapter->registerLoggers({123});
  }
  // The adapter flag is a global, so it is put back for tests that expect a window opened by
  // itself.
  void TearDown() override {
    AdapterTest::TearDown();
    frmWexa_status = false;
  }
  // The device records other traffic as well. Commands begin with a colon, and the test for an
  // empty line has to stand before the look at its first character.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const std::string& l : device->lines())
      if (!l.empty() && l[0] == ':') out.push_back(l);
    return out;
  }
};

TEST_P(EditorLinkTest, SendKeepsTheRecordAndSendsItToTheLogger) {
  frmMoxx w;
  w.cboSerial->setEditText(QStringLiteral("000000123"));
  // The chosen model has to match the simulated logger, which was set up as 23.
  pickModel(w, 3);
  w.txtCh1Comment->setText(QStringLiteral("Main"));
  tick(w.chkCh2Scaling, true);
  w.txtCh2Scaling[0]->setText(QStringLiteral("20000"));  // no range limits a factor
  w.txtCh2Scaling[1]->setText(QStringLiteral("-2"));
  testsupport::dialogs().answer(Answer::Yes);
  // One click does the whole work: it asks, checks the window, keeps the record, puts the serial
  // in the list and sends the commands. The assertions below follow these results one after
  // another.
  w.cmdSend_Click();
  EXPECT_EQ(boxTexts(), (QStringList{QStringLiteral("設定を送信しますか？"),
                                     QStringLiteral("設定を送信しました。")}));
  MoxxCondition kept;
  ASSERT_TRUE(loadMoxxCondition(123, kept));
  EXPECT_EQ(kept.Model, 23);
  EXPECT_EQ(kept.Ch[1].ScaleA, 20000);
  EXPECT_EQ(kept.Ch[1].ScaleADec, 0);
  EXPECT_EQ(readSerialListLine(0, MoxxSerialListFile), QStringLiteral("000000123"));
  const std::vector<std::string> sent = lines();
  const auto has = [&sent](const std::string& prefix) {
    // A search from the end that is held to position 0 can match at the start only, so this asks
    // whether a line begins with the prefix.
    return std::any_of(sent.begin(), sent.end(),
                       [&prefix](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  EXPECT_TRUE(has(":comment 0,000000123,0,Main"));
  // CH1 has no scaling and sends 1.000 and 0.000. For CH2, 20000 has no decimals and -2 goes out
  // as -2000 with code 3.
  EXPECT_TRUE(has(":scale 0,000000123,1000,3,0,3,20000,0,-2000,3"));
  EXPECT_TRUE(has(":set 0,000000123,"));
  EXPECT_FALSE(adapter->logger(123)->condition.empty());
  // The status line is back, and the controls with it.
  EXPECT_EQ(w.Label2->text(), QStringLiteral("Label2"));
  EXPECT_TRUE(w.cmdSend->isEnabled());
  expectBoxesFollowTheirSwitches(w);
  // CH2's scaling is ticked and CH1's alarm is not, so after the busy state one box is enabled and
  // the other is not. Enabling or disabling them all would fail one of these lines.
  EXPECT_TRUE(w.txtCh2Scaling[1]->isEnabled());
  EXPECT_FALSE(w.txtCh1Lo->isEnabled());
}

// A send makes the editor busy and back. Boxes whose frame the model sent
// hides (CH2's with a one-channel model, CH1's factors with the humidity
// model) still follow their switches when the next model shows them.
TEST_P(EditorLinkTest, BoxesFollowTheirSwitchesAfterASendAndAModelChange) {
  struct Case {
    const char* name;
    int sent;  // model list position of the logger the record goes to
    int next;
  };
  // Each row sends with a model that hides boxes the next one shows: Mebu hides CH2's panel, which
  // Mazo has, and Mazo hides CH1's factors, which Mebu has.
  const Case cases[] = {{"Mebu, then Mazo", 1, 0}, {"Mazo, then Mebu", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::WirelessLogger logger;
    // The serials become 201 and 200, apart from the 123 of the fixture, so each row has a logger
    // of its own with the matching model 21 or 20.
    logger.serial = 200 + c.sent;
    logger.model = 20 + c.sent;
    adapter->addLogger(logger);
    adapter->registerLoggers({logger.serial});
    MoxxCond = MoxxCondition{};
    testsupport::dialogs().clear();

    frmMoxx w;
    w.cboSerial->setEditText(serialText9(logger.serial));
    pickModel(w, c.sent);
    // One switch is on and the others are off. The boxes are then expected in both states after
    // the model change, which a window with its switches all off could not show.
    tick(w.chkCh1AlarmOn, true);
    w.txtCh1Hi->setText(QStringLiteral("40"));
    w.txtCh1Lo->setText(QStringLiteral("10"));
    testsupport::dialogs().answer(Answer::Yes);
    w.cmdSend_Click();
    // Without a finished sending the busy state would not have been entered and left, and the
    // lines below would say nothing about it.
    ASSERT_EQ(boxTexts(), (QStringList{QStringLiteral("設定を送信しますか？"),
                                       QStringLiteral("設定を送信しました。")}));
    pickModel(w, c.next);
    expectBoxesFollowTheirSwitches(w);
    EXPECT_TRUE(w.txtCh1Lo->isEnabled());
    EXPECT_FALSE(w.txtCh2Hi->isEnabled());
    EXPECT_FALSE(w.txtCh1Scaling[0]->isEnabled());
  }
}

TEST_P(EditorLinkTest, DirectCommandButtonsReachTheLogger) {
  frmMoxx w;
  w.cboSerial->setEditText(QStringLiteral("000000123"));
  // Start and stop ask first and get one answer each. The clock button between them asks nothing,
  // so an extra answer would be left over for the stop question.
  testsupport::dialogs().answer(Answer::Yes);
  w.cmdStart->click();
  w.cmdTime->click();  // recording now: the clock is refused
  testsupport::dialogs().answer(Answer::Yes);
  w.cmdStop->click();
  EXPECT_EQ(boxTexts(),
            (QStringList{
                QStringLiteral("記録を開始しますか？"), QStringLiteral("測定を開始しました。"),
                QStringLiteral(
                    "指定された子機は、現在測定中です。\r\n測定中は、時計の設定を行えません。"),
                QStringLiteral("記録を停止しますか？"), QStringLiteral("測定を停止しました。")}));
  const std::vector<std::string> sent = lines();
  EXPECT_NE(std::find(sent.begin(), sent.end(), ":start 0,000000123"), sent.end());
  // The clock button asks the logger for its status before it does anything else. The logger
  // reports a recording, so the refusal is based on its own answer and not on what the window
  // remembers.
  EXPECT_NE(std::find(sent.begin(), sent.end(), ":status? 0,000000123"), sent.end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), ":stop 0,000000123"), sent.end());
  // After three commands, one of them refused, the controls are enabled again and the status line
  // shows its first caption.
  EXPECT_TRUE(w.cmdStart->isEnabled());
  EXPECT_EQ(w.Label2->text(), QStringLiteral("Label2"));
}

// A parameterised test runs for the values listed here and not by itself. Both ways of connecting
// must give the same boxes, files and command lines.
INSTANTIATE_TEST_SUITE_P(BothTransports, EditorLinkTest,
                         ::testing::Values(Transport::Serial, Transport::Usb), transportName);

}  // namespace
