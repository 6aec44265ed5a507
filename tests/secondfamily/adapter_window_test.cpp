// The adapter window: its table of loggers (add through the condition editor,
// configure, delete, the 32-logger limit), the adapter serial and channel,
// the adapter's record file and recent-serial list, and the registration it
// sends to the simulated adapter on both transports. A stand-in takes the
// condition editor's place: it saves the record of the serial it returns.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <deque>
#include <memory>

#include "app/secondfamily/frmWexa.h"
#include "app/secondfamilycore/SecondFamilyFiles.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/secondfamilycore/SerialCheck.h"
#include "app/secondfamilycore/SerialLists.h"
#include "app/shell/IniFile.h"
#include "tests/secondfamily/AdapterFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using platform::Answer;
using platform::Icon;

// QColor::name() gives "#00ffff" here and "#ffff00" below, the same text form that background()
// returns, so colours are compared as strings.
const QString Cyan = QColor(0, 255, 255).name();
const QString Yellow = QColor(255, 255, 0).name();

// A logger's record file: the model follows from the serial (20 + serial
// mod 5), the display comment names the serial.
void saveLogger(int32_t serial) {
  // Serial 12 gives model 22, shown as "Mipo"; 30 gives 20, "Mazo"; 99 gives 24, "Muvi". The
  // expected rows in the tests rest on this formula.
  MoxxCondition r = loggerRecord(serial, static_cast<int16_t>(20 + serial % 5));
  r.DispComment = makeFixedText(QStringLiteral("C%1").arg(serial), MoxxDispCommentWidth);
  // ASSERT_TRUE returns from this helper, not from the test that called it: a failed save marks
  // the test as failed, but its next lines still run.
  ASSERT_TRUE(saveMoxxCondition(r));
}

// Writes a record file for each logger as well as the registry, because a table row takes its
// model and comment from the logger's own record.
void saveAdapter(int32_t serial, std::vector<int32_t> loggers, int16_t channel) {
  WexaRegistry r;
  defaultWexaRegistry(r);
  r.Serial = serial;
  r.Channel = channel;
  // std::copy does not check the target, so the list must fit into LoggerSerial. Slots after the
  // copied ones keep what defaultWexaRegistry put there.
  std::copy(loggers.begin(), loggers.end(), r.LoggerSerial.begin());
  for (int32_t s : loggers) saveLogger(s);
  ASSERT_TRUE(saveWexaRegistry(r));
}

// Copies the first n slots of the global registry, not of the window's boxes, so the tests can
// check data and display apart from each other. A 0 is an empty slot; n must not exceed the length
// of the array.
std::vector<int32_t> entries(int n) {
  return {WexaReg.LoggerSerial.begin(), WexaReg.LoggerSerial.begin() + n};
}

// The row as shown: serial, model, comment; "-" for an empty, disabled row.
QString row(const frmWexa& w, int i) {
  const auto r = static_cast<size_t>(i);
  if (!w.txtSerial[r]->isEnabled()) {
    // A disabled row has to be empty in all three boxes, with the model and comment boxes disabled
    // too. Otherwise the text below differs from "-" and the comparison in the test fails, which
    // catches a row that was cleared halfway.
    const bool blank = w.txtSerial[r]->text().isEmpty() && w.txtKind[r]->text().isEmpty() &&
                       w.txtComment[r]->text().isEmpty() && !w.txtKind[r]->isEnabled() &&
                       !w.txtComment[r]->isEnabled();
    return blank ? QStringLiteral("-") : QStringLiteral("disabled but filled");
  }
  return w.txtSerial[r]->text() + QLatin1Char(' ') + w.txtKind[r]->text() + QLatin1Char(' ') +
         w.txtComment[r]->text();
}

QStringList rows(const frmWexa& w, int n) {
  QStringList out;
  for (int i = 0; i < n; ++i) out << row(w, i);
  return out;
}

QString background(const QLineEdit* box) {
  // Names the Active colour group, so that the answer does not depend on whether the box is
  // enabled or its window has the focus.
  return box->palette().color(QPalette::Active, QPalette::Base).name();
}

void mouse(QWidget* box, QEvent::Type type, Qt::MouseButton button) {
  QMouseEvent e(type, QPointF(3, 3), QPointF(3, 3), button, button, Qt::NoModifier);
  // sendEvent runs the handlers before it returns, so a menu, question or editor they open has
  // been dealt with when mouse() comes back. It takes no ownership, which is why the event may
  // live on the stack.
  QCoreApplication::sendEvent(box, &e);
}

// The mouse moves over the row's serial box and presses the right button:
// the row's popup menu opens there.
void rightClick(frmWexa& w, int i) {
  QLineEdit* box = w.txtSerial[static_cast<size_t>(i)];
  // The move comes before the press, as with a real pointer. Script the menu choice and the answer
  // to any question before calling this, since the press runs through all of it.
  mouse(box, QEvent::MouseMove, Qt::NoButton);
  mouse(box, QEvent::MouseButtonPress, Qt::RightButton);
}

QStringList serialList() {
  QStringList out;
  // Reads three lines whatever the list holds; a line that was not filled comes back as an empty
  // string and appears as such in the expected lists.
  for (int i = 0; i < 3; ++i) out << readSerialListLine(i, WexaSerialListFile);
  return out;
}

// The condition editor's stand-in: notes the serial it was given and the
// first row's background meanwhile, saves the record of the next queued
// serial and returns it (-1 when none is queued: cancelled).
class StandInEditor {
 public:
  // MoxxCond.Serial works in both directions: on entry it tells which logger to edit, 0 for a new
  // one, and after an accepted edit it holds the returned serial.
  int32_t open(QWidget* owner) {
    owners.push_back(owner);
    given.push_back(MoxxCond.Serial);
    // The row read is the one in frmWexa_selected_num. An owner of another type adds no
    // background, and the lists would then no longer run in step.
    if (auto* w = qobject_cast<frmWexa*>(owner))
      backgrounds << background(w->txtComment[static_cast<size_t>(w->frmWexa_selected_num)]);
    // A cancel writes no file and leaves MoxxCond alone, so what the window does with it
    // afterwards is the window's own work.
    if (returns.empty()) return -1;
    const int32_t s = returns.front();
    returns.pop_front();
    // The record must exist before the serial is returned, because the window fills the row from
    // it.
    saveLogger(s);
    MoxxCond.Serial = s;
    return s;
  }
  // One entry is used up by each opening, so a test queues a serial before the click that opens
  // the editor.
  std::deque<int32_t> returns;
  // Filled on cancelled openings too, so its size tells how often the editor was opened.
  std::vector<int32_t> given;
  std::vector<QWidget*> owners;
  QStringList backgrounds;
};

class WexaWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry and the current condition are globals that outlive a window, so they are reset
    // before a test builds one.
    resetSecondFamilyState();
    initSettingsPaths();
    QDir().mkpath(SettingsPath);
    // The opener captures this fixture, so TearDown has to take it out again before the fixture is
    // gone.
    setMoxxEditorOpener([this](QWidget* owner) { return editor.open(owner); });
  }
  void TearDown() override {
    window.reset();
    setMoxxEditorOpener({});
  }
  frmWexa& open() {
    // On a second call the new window is built before the assignment destroys the old one.
    // References from an earlier call are invalid afterwards.
    window = std::make_unique<frmWexa>();
    return *window;
  }
  // Adds the loggers one by one through the editor.
  void add(std::initializer_list<int32_t> serials) {
    // Needs an open window. If the window refuses before it opens the editor, the queued serial
    // stays in the queue for the next opening.
    for (int32_t s : serials) {
      editor.returns.push_back(s);
      window->cmdAdd_Click();
    }
  }

  StandInEditor editor;
  std::unique_ptr<frmWexa> window;
};

TEST_F(WexaWindowTest, OpensOnAnEmptyAdapterWithChannelTwentyWhenNoSerialIsRemembered) {
  frmWexa& w = open();
  EXPECT_TRUE(frmWexa_status);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Form1"));
  EXPECT_EQ(w.fraSerial->title(), QStringLiteral("シリアル番号"));
  EXPECT_EQ(w.frachannel->title(), QStringLiteral("無線CH"));
  EXPECT_EQ(w.cmdLoad->text(), QStringLiteral("設定読み込み"));
  EXPECT_EQ(w.cmdAdd->text(), QStringLiteral("子機を追加"));
  EXPECT_EQ(w.cmdSend->text(), QStringLiteral("設定を送信"));
  EXPECT_EQ(w.cmdEnd->text(), QStringLiteral("終了"));
  EXPECT_TRUE(w.cmdReadWexaConfig->isHidden());
  EXPECT_EQ(w.Label1[5]->text(), QStringLiteral("Label1"));
  EXPECT_EQ(w.lblNum[0]->text(), QStringLiteral("1"));
  EXPECT_EQ(w.lblNum[31]->text(), QStringLiteral("32"));
  // The right half starts at row 17, level with row 1.
  EXPECT_EQ(w.txtSerial[16]->y(), w.txtSerial[0]->y());
  EXPECT_GT(w.txtSerial[16]->x(), w.txtSerial[15]->x());
  // The entry text is the index plus one in two digits, so index 19 is channel "20". The tests
  // below that set an index rely on this shift.
  ASSERT_EQ(w.cboChannel->count(), 40);
  EXPECT_EQ(w.cboChannel->itemText(0), QStringLiteral("01"));
  EXPECT_EQ(w.cboChannel->itemText(39), QStringLiteral("40"));
  EXPECT_EQ(w.cboChannel->currentText(), QStringLiteral("20"));
  EXPECT_EQ(w.cboSerialWexa->currentText(), QStringLiteral("000000000"));
  // The nine zeros stand in the edit field alone; they are not an entry of the list.
  EXPECT_EQ(w.cboSerialWexa->count(), 0);
  EXPECT_EQ(rows(w, 32), QStringList(32, QStringLiteral("-")));
  EXPECT_EQ(w.mnuPopup1->actions().size(), 5);
  EXPECT_EQ(w.mnuP1DeleteAll->text(), QStringLiteral("全ての子機を削除"));
  window.reset();
  // The flag follows the window's life: set once it is built, cleared when it is destroyed.
  EXPECT_FALSE(frmWexa_status);
}

TEST_F(WexaWindowTest, OpensOnTheMostRecentAdapterAndListsRecentSerials) {
  saveAdapter(555, {12, 7, 40}, 7);
  pushSerialList(QStringLiteral("000000777"), WexaSerialListFile);
  pushSerialList(QStringLiteral("000000000"), WexaSerialListFile);
  // Each push puts its serial at the front, so the file reads 555, 0, 777. Without the zero, two
  // entries remain and 777 moves up to index 1.
  pushSerialList(QStringLiteral("000000555"), WexaSerialListFile);
  frmWexa& w = open();
  EXPECT_EQ(w.cboSerialWexa->currentText(), QStringLiteral("000000555"));
  EXPECT_EQ(w.cboChannel->currentText(), QStringLiteral("07"));
  // The stored order; the all-zero serial is not offered.
  ASSERT_EQ(w.cboSerialWexa->count(), 2);
  EXPECT_EQ(w.cboSerialWexa->itemText(1), QStringLiteral("000000777"));
  // Loading keeps the order of the record, 12, 7, 40. The ascending order comes from adding, not
  // from loading.
  EXPECT_EQ(rows(w, 4),
            (QStringList{QStringLiteral("000000012 Mipo C12"), QStringLiteral("000000007 Mipo C7"),
                         QStringLiteral("000000040 Mazo C40"), QStringLiteral("-")}));
}

TEST_F(WexaWindowTest, AStoredChannelOutsideTheListShowsChannelTwenty) {
  // 0 and 41 are the nearest values on either side of the list's 1 to 40; -3 covers a negative
  // number in the record.
  for (int16_t channel : {0, 41, -3}) {
    SCOPED_TRACE(channel);
    WexaRegistry r;
    defaultWexaRegistry(r);
    r.Serial = 555;
    r.Channel = channel;
    ASSERT_TRUE(saveWexaRegistry(r));
    pushSerialList(QStringLiteral("000000555"), WexaSerialListFile);
    frmWexa& w = open();
    EXPECT_EQ(w.cboChannel->currentText(), QStringLiteral("20"));
  }
}

TEST_F(WexaWindowTest, AddingPutsEachLoggerInAscendingOrderAndADuplicateOnce) {
  frmWexa& w = open();
  add({300, 100, 200});
  ASSERT_EQ(editor.given, (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(editor.owners.front(), &w);
  EXPECT_EQ(entries(4), (std::vector<int32_t>{100, 200, 300, 0}));
  EXPECT_EQ(rows(w, 4), (QStringList{QStringLiteral("000000100 Mazo C100"),
                                     QStringLiteral("000000200 Mazo C200"),
                                     QStringLiteral("000000300 Mazo C300"), QStringLiteral("-")}));
  EXPECT_EQ(testsupport::dialogs().boxes().size(), 0u);

  add({200});
  ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
  const platform::MessageBoxRequest& box = testsupport::dialogs().boxes()[0];
  EXPECT_EQ(
      box.text,
      QStringLiteral("追加指定された子機は、既に登録されています。\r\n設定を上書きしました。"));
  EXPECT_EQ(box.icon, Icon::None);
  EXPECT_EQ(box.title, AppTitle);
  EXPECT_EQ(entries(4), (std::vector<int32_t>{100, 200, 300, 0}));

  // Cancelled: nothing changes and MoxxCond holds 0 again.
  w.cmdAdd_Click();
  EXPECT_EQ(MoxxCond.Serial, 0);
  EXPECT_EQ(entries(4), (std::vector<int32_t>{100, 200, 300, 0}));
  EXPECT_EQ(testsupport::dialogs().boxes().size(), 1u);
}

TEST_F(WexaWindowTest, AFullTableRefusesBeforeTheEditorOpens) {
  std::vector<int32_t> all;
  // Serials 10 to 320 fill all 32 slots.
  for (int32_t s = 1; s <= 32; ++s) all.push_back(s * 10);
  saveAdapter(555, all, 20);
  pushSerialList(QStringLiteral("000000555"), WexaSerialListFile);
  frmWexa& w = open();
  w.cmdAdd_Click();
  EXPECT_TRUE(editor.given.empty());
  ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
  EXPECT_EQ(testsupport::dialogs().boxes()[0].text,
            QStringLiteral("既に32台登録されています。\r\n必要のない子機を削除してください。"));
  EXPECT_EQ(testsupport::dialogs().boxes()[0].icon, Icon::Exclamation);

  // 32 entries whose last row shows nothing (its record file is gone): the
  // editor opens, and the entry cannot be added.
  testsupport::dialogs().clear();
  QFile::remove(moxxCondFilePath(320));
  // Redrawing blanks row 32, but slot 31 of the registry still holds 320. The check before the
  // editor opens goes by the shown row, the insertion by the entries, so the two disagree here.
  w.fillLoggerTable(WexaReg);
  add({5});
  EXPECT_EQ(editor.given.size(), 1u);
  EXPECT_EQ(testsupport::dialogs().boxTexts(),
            QStringList{QStringLiteral("子機を追加できませんでした。")});
  // Serial 5 would sort to the front and push the last entry out; the refused insertion has left
  // 320 in its place.
  EXPECT_EQ(WexaReg.LoggerSerial[31], 320);
}

TEST_F(WexaWindowTest, DeletingARowClosesTheGap) {
  frmWexa& w = open();
  add({10, 20, 30, 40, 50});
  struct Case {
    Answer answer;
    QStringList rows;
  };
  // The question counts rows from 1, so index 2 is number 3, and it shows the serial padded to
  // nine digits.
  const QString question =
      QStringLiteral("3番の子機\r\n\r\n    シリアル番号000000030\r\n\r\nを削除しますか？\r\n");
  // No keeps the row; Yes removes it and row 5 becomes empty.
  const Case cases[] = {
      {Answer::No,
       {QStringLiteral("000000010 Mazo C10"), QStringLiteral("000000020 Mazo C20"),
        QStringLiteral("000000030 Mazo C30"), QStringLiteral("000000040 Mazo C40"),
        QStringLiteral("000000050 Mazo C50")}},
      {Answer::Yes,
       {QStringLiteral("000000010 Mazo C10"), QStringLiteral("000000020 Mazo C20"),
        QStringLiteral("000000040 Mazo C40"), QStringLiteral("000000050 Mazo C50"),
        QStringLiteral("-")}},
  };
  // Both cases run on the same window, so No has to come first: it leaves the five rows that Yes
  // then shortens.
  for (const Case& c : cases) {
    testsupport::dialogs().clear();
    testsupport::dialogs().choosePopupEntry(QStringLiteral("mnuP1Delete"));
    testsupport::dialogs().answer(c.answer);
    rightClick(w, 2);
    EXPECT_EQ(testsupport::dialogs().popupCount(), 1);
    EXPECT_EQ(w.popupChoice, 2);
    ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
    EXPECT_EQ(testsupport::dialogs().boxes()[0].text, question);
    EXPECT_EQ(testsupport::dialogs().boxes()[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(testsupport::dialogs().boxes()[0].icon, Icon::Exclamation);
    EXPECT_EQ(rows(w, 5), c.rows);
    // The highlight must be gone after either answer, not just after a deletion.
    EXPECT_NE(background(w.txtSerial[2]), Yellow);
    // The third row stays in use in both cases: it holds 30 after No, and 40 has moved up into it
    // after Yes.
    EXPECT_TRUE(w.txtSerial[2]->isEnabled());
  }
  // The registry closed the gap along with the display, and the freed last slot is 0.
  EXPECT_EQ(entries(5), (std::vector<int32_t>{10, 20, 40, 50, 0}));

  // A menu closed without a choice does nothing.
  testsupport::dialogs().clear();
  rightClick(w, 1);
  // The choice falls back to 0, so the Delete chosen before is not carried out again.
  EXPECT_EQ(w.popupChoice, 0);
  EXPECT_EQ(testsupport::dialogs().boxes().size(), 0u);

  // Delete all, after a No.
  for (Answer a : {Answer::No, Answer::Yes}) {
    testsupport::dialogs().choosePopupEntry(QStringLiteral("mnuP1DeleteAll"));
    testsupport::dialogs().answer(a);
    rightClick(w, 0);
    // The recorded boxes are not cleared between the two passes, so last() picks the question of
    // the current one.
    EXPECT_EQ(testsupport::dialogs().boxTexts().last(),
              QStringLiteral("現在登録されている全ての子機を削除しますか？"));
    EXPECT_EQ(row(w, 0),
              a == Answer::No ? QStringLiteral("000000010 Mazo C10") : QStringLiteral("-"));
  }
  // Checks all 32 slots, since an entry left behind the first one would not show in row 0.
  EXPECT_EQ(entries(32), std::vector<int32_t>(32, 0));
}

TEST_F(WexaWindowTest, ConfiguringARowHandsItsSerialToTheEditor) {
  frmWexa& w = open();
  add({10, 20});
  // A double click on row 2; the row is cyan while the editor is open.
  editor.returns.push_back(20);
  mouse(w.txtComment[1], QEvent::MouseMove, Qt::NoButton);
  mouse(w.txtComment[1], QEvent::MouseButtonDblClick, Qt::LeftButton);
  // The window puts the row's serial into MoxxCond before it opens the editor; adding passes 0
  // instead.
  EXPECT_EQ(editor.given.back(), 20);
  EXPECT_EQ(editor.backgrounds.back(), Cyan);
  EXPECT_NE(background(w.txtComment[1]), Cyan);
  // Through the popup, cancelled: the entry stays.
  testsupport::dialogs().choosePopupEntry(QStringLiteral("mnuP1Config"));
  rightClick(w, 0);
  EXPECT_EQ(editor.given.back(), 10);
  EXPECT_EQ(entries(3), (std::vector<int32_t>{10, 20, 0}));
  // The editor's serial is taken over as it comes back.
  testsupport::dialogs().choosePopupEntry(QStringLiteral("mnuP1Config"));
  editor.returns.push_back(99);
  rightClick(w, 0);
  // The new serial replaces 10 in its slot and the table is not sorted again: 99 stays ahead of
  // 20, unlike after an add.
  EXPECT_EQ(entries(3), (std::vector<int32_t>{99, 20, 0}));
  EXPECT_EQ(row(w, 0), QStringLiteral("000000099 Muvi C99"));
}

TEST_F(WexaWindowTest, HighlightModesColourTheRowsBoxes) {
  frmWexa& w = open();
  // Takes the background from the window itself, so the test does not depend on the desktop's
  // palette.
  const QString plain = background(w.txtKind[4]);
  w.highlightRow(4, 2);
  EXPECT_EQ(background(w.txtKind[4]), Yellow);
  w.highlightRow(4, 0);  // from a colour back to the background
  EXPECT_EQ(background(w.txtSerial[4]), plain);
  // Mode 0 is a toggle: the call before took yellow back to plain, and from plain the same call
  // gives cyan.
  w.highlightRow(4, 0);
  EXPECT_EQ(background(w.txtSerial[4]), Cyan);
  // A second coloured row shows that clearing covers more than one row; the colour of mode 1
  // itself is not checked.
  w.highlightRow(5, 1);
  w.clearRowHighlights();
  EXPECT_EQ(background(w.txtComment[4]), plain);
  EXPECT_EQ(background(w.txtComment[5]), plain);
}

TEST_F(WexaWindowTest, TheAdapterSerialTakesNineDigitsAndNoLetters) {
  frmWexa& w = open();
  QLineEdit* edit = w.cboSerialWexa->lineEdit();
  edit->clear();
  // The letters, the hyphen and the blank are dropped. Of the ten digits the first nine fit, and
  // the final 0 is refused because the field is full.
  QTest::keyClicks(edit, QStringLiteral("12a3-45b67 890"));
  EXPECT_EQ(w.cboSerialWexa->currentText(), QStringLiteral("123456789"));
  QTest::keyClick(edit, Qt::Key_Backspace);
  // Backspace leaves 12345678; the x is ignored and the 0 takes the free ninth place.
  QTest::keyClicks(edit, QStringLiteral("x0"));
  EXPECT_EQ(w.cboSerialWexa->currentText(), QStringLiteral("123456780"));
  // The table's boxes take no typing.
  w.txtComment[0]->setEnabled(true);
  QTest::keyClicks(w.txtComment[0], QStringLiteral("ab1"));
  EXPECT_EQ(w.txtComment[0]->text(), QString());
}

TEST_F(WexaWindowTest, ChoosingARecentSerialAsksThenLoadsItsRecordOrAnEmptyAdapter) {
  saveAdapter(555, {12, 7}, 7);
  pushSerialList(QStringLiteral("000000555"), WexaSerialListFile);
  pushSerialList(QStringLiteral("000000777"), WexaSerialListFile);  // no record file
  frmWexa& w = open();
  // 777 is the most recent serial but has no record, so the window opens on an empty adapter. Its
  // list holds 777 at index 0 and 555 at index 1.
  EXPECT_EQ(w.cboSerialWexa->currentText(), QStringLiteral("000000000"));
  const QString question = QStringLiteral(
      "パソコンに保存されている測定条件を読み込みますか？\r\n"
      "読込みを行うと未保存の測定条件は破棄されます。");
  struct Case {
    int entry;
    Answer answer;
    QString serial;
    QString channel;
    QString row0;
  };
  // No keeps the chosen serial in the field but leaves channel and table alone. Yes with a record
  // loads it. Yes without one empties the table and also resets the serial field from 777 to
  // zeros.
  const Case cases[] = {
      {1, Answer::No, QStringLiteral("000000555"), QStringLiteral("20"), QStringLiteral("-")},
      {1, Answer::Yes, QStringLiteral("000000555"), QStringLiteral("07"),
       QStringLiteral("000000012 Mipo C12")},
      {0, Answer::Yes, QStringLiteral("000000000"), QStringLiteral("20"), QStringLiteral("-")},
  };
  for (const Case& c : cases) {
    testsupport::dialogs().clear();
    testsupport::dialogs().answer(c.answer);
    w.cboSerialWexa->setCurrentIndex(c.entry);
    // Setting the index from code does not make a combo box emit activated, which Qt keeps for
    // choices by the user, so the test emits it by hand.
    emit w.cboSerialWexa->activated(c.entry);
    ASSERT_EQ(testsupport::dialogs().boxTexts(), QStringList{question});
    EXPECT_EQ(testsupport::dialogs().boxes()[0].icon, Icon::Exclamation);
    EXPECT_EQ(w.cboSerialWexa->currentText(), c.serial);
    EXPECT_EQ(w.cboChannel->currentText(), c.channel);
    EXPECT_EQ(row(w, 0), c.row0);
  }
}

TEST_F(WexaWindowTest, EndSavesAChangedRecordOnlyAfterAskingAndPutsTheSerialFirst) {
  saveAdapter(555, {12}, 7);
  pushSerialList(QStringLiteral("000000555"), WexaSerialListFile);
  pushSerialList(QStringLiteral("000000777"), WexaSerialListFile);
  // Unchanged: no question, the serial goes first in the list.
  {
    frmWexa& w = open();
    w.cboSerialWexa->setEditText(QStringLiteral("000000555"));
    w.cmdLoad_Click();  // OK to the question
    w.cmdEnd_Click();
    // Both boxes belong to the load, its question and its report; End added none because nothing
    // had changed.
    ASSERT_EQ(testsupport::dialogs().boxes().size(), 2u);
    EXPECT_EQ(testsupport::dialogs().boxTexts().last(), QStringLiteral("設定を読み込みました。"));
    EXPECT_FALSE(frmWexa_status);
    EXPECT_EQ(serialList(),
              (QStringList{QStringLiteral("000000555"), QStringLiteral("000000777"), QString()}));
  }
  // Changed channel and a new logger: saved on Yes, kept on No.
  for (Answer a : {Answer::No, Answer::Yes}) {
    testsupport::dialogs().clear();
    frmWexa& w = open();
    add({30});
    // Index 32 is channel 33.
    w.cboChannel->setCurrentIndex(32);
    testsupport::dialogs().answer(a);
    w.cmdEnd_Click();
    ASSERT_EQ(testsupport::dialogs().boxTexts(),
              QStringList{QStringLiteral("設定を保存しますか？")});
    EXPECT_EQ(testsupport::dialogs().boxes()[0].icon, Icon::None);
    WexaRegistry saved;
    // Reads the file back rather than the global registry, which holds the changes even when they
    // were not saved.
    ASSERT_TRUE(loadWexaRegistry(555, saved));
    EXPECT_EQ(saved.Channel, a == Answer::Yes ? 33 : 7);
    EXPECT_EQ(saved.LoggerSerial[1], a == Answer::Yes ? 30 : 0);
    EXPECT_EQ(saved.Serial, 555);
  }
}

TEST_F(WexaWindowTest, AnInvalidSerialIsReportedByLoadAndEndOffersToCloseWithoutSaving) {
  frmWexa& w = open();
  add({30});
  // Setting the text from code goes past the filter on typed keys, so the checks behind the
  // buttons are what is tested here.
  w.cboSerialWexa->setEditText(QStringLiteral("1234"));
  const QString reason =
      QStringLiteral("シリアル番号が正しくありません。シリアル番号は９桁で入力してください。");
  w.cmdLoad_Click();
  EXPECT_EQ(testsupport::dialogs().boxTexts(),
            QStringList{QStringLiteral("シリアル番号が正しくありません\r\n") + reason});
  EXPECT_EQ(entries(2), (std::vector<int32_t>{30, 0}));

  // A valid serial without a record file.
  testsupport::dialogs().clear();
  w.cboSerialWexa->setEditText(QStringLiteral("000000888"));
  w.cmdLoad_Click();
  EXPECT_EQ(
      testsupport::dialogs().boxTexts(),
      QStringList{QStringLiteral("現在のシリアル番号に対する登録情報は保存されていません。")});

  // Nine zeros have the right form but do not count as a serial at End, so the same offer appears
  // as for a malformed one.
  w.cboSerialWexa->setEditText(QStringLiteral("000000000"));
  for (Answer a : {Answer::No, Answer::Yes}) {
    testsupport::dialogs().clear();
    testsupport::dialogs().answer(a);
    w.cmdEnd_Click();
    ASSERT_EQ(testsupport::dialogs().boxTexts(),
              QStringList{QStringLiteral("シリアル番号が正しくありません。\r\n"
                                         "設定を保存せずに終了しますか？")});
    EXPECT_EQ(testsupport::dialogs().boxes()[0].buttons, platform::Buttons::YesNo);
    // No keeps the window open, and the second pass goes on with it; Yes closes it.
    EXPECT_EQ(frmWexa_status, a == Answer::No);
  }
  // Nothing was saved or remembered.
  EXPECT_FALSE(QFile::exists(wexaRegFilePath(0)));
  EXPECT_EQ(readSerialListLine(0, WexaSerialListFile), QString());
}

// A close from the window manager is End: nothing while a send runs, the
// offer to stay for an invalid serial, and a changed record saved after
// asking, the serial put first in the recent list.
TEST_F(WexaWindowTest, ClosingTheWindowActsAsEnd) {
  frmWexa& w = open();
  w.show();
  add({30});
  w.cboChannel->setCurrentIndex(6);

  // Disabling the window stands for a running send. The close must then be refused without a
  // question, because a dialog or a destroyed window would disturb the send.
  w.setWindowEnabled(false);  // a send is running
  // QWidget::close() returns false when the window ignored the close event.
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(testsupport::dialogs().boxTexts().isEmpty());
  w.setWindowEnabled(true);

  w.cboSerialWexa->setEditText(QStringLiteral("1234"));
  testsupport::dialogs().answer(Answer::No);
  EXPECT_FALSE(w.close());
  // A close shows the reason from checkSerialNumber ahead of the offer to leave without saving.
  EXPECT_EQ(testsupport::dialogs().boxTexts(),
            QStringList{checkSerialNumber(QStringLiteral("1234")) +
                        QStringLiteral("\r\n設定を保存せずに終了しますか？")});
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(frmWexa_status);

  testsupport::dialogs().clear();
  w.cboSerialWexa->setEditText(QStringLiteral("000000555"));
  testsupport::dialogs().answer(Answer::Yes);
  EXPECT_TRUE(w.close());
  EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{QStringLiteral("設定を保存しますか？")});
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(frmWexa_status);
  WexaRegistry saved;
  // The file has both changes, the added logger and index 6 as channel 7, so closing saved through
  // the same path as End.
  ASSERT_TRUE(loadWexaRegistry(555, saved));
  EXPECT_EQ(saved.Channel, 7);
  EXPECT_EQ(saved.LoggerSerial[0], 30);
  EXPECT_EQ(readSerialListLine(0, WexaSerialListFile), QStringLiteral("000000555"));
}

TEST_F(WexaWindowTest, LoadAsksBeforeReplacingTheTable) {
  saveAdapter(555, {12, 7}, 9);
  // Serial 555 was saved but not put into the recent list, so the window opens empty and the
  // record comes in through Load alone.
  frmWexa& w = open();
  add({30});
  w.cboSerialWexa->setEditText(QStringLiteral("000000555"));
  testsupport::dialogs().answer(Answer::Cancel);
  w.cmdLoad_Click();
  ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
  EXPECT_EQ(testsupport::dialogs().boxes()[0].buttons, platform::Buttons::OkCancel);
  EXPECT_EQ(testsupport::dialogs().boxes()[0].icon, Icon::Exclamation);
  // After Cancel the unsaved row is still there, although the serial field already names the other
  // adapter.
  EXPECT_EQ(row(w, 0), QStringLiteral("000000030 Mazo C30"));
  testsupport::dialogs().answer(Answer::Ok);
  w.cmdLoad_Click();
  EXPECT_EQ(rows(w, 3), (QStringList{QStringLiteral("000000012 Mipo C12"),
                                     QStringLiteral("000000007 Mipo C7"), QStringLiteral("-")}));
  EXPECT_EQ(w.cboChannel->currentText(), QStringLiteral("09"));
}

// A pasted serial that is no number counts as adapter 0 when a logger is
// added; nothing stops.
TEST_F(WexaWindowTest, APastedSerialThatIsNoNumberCountsAsZero) {
  frmWexa& w = open();
  for (const QString& text : {QStringLiteral("12ab"), QStringLiteral("99999999999"), QString()}) {
    // Starts from 5, so that a 0 afterwards shows the add really wrote the serial and did not just
    // leave an old value.
    WexaReg.Serial = 5;
    w.cboSerialWexa->setEditText(text);
    // The lengths 4, 11 and 0 give loggers 44, 51 and 40, so no pass adds a duplicate and raises
    // its message. The text of length 11 is all digits but too large for a 32-bit number.
    add({int32_t(40 + text.size())});
    EXPECT_EQ(WexaReg.Serial, 0) << text.toStdString();
  }
}

// The real condition editor, opened over the window: a logger typed and
// added there fills a row; a cancel changes nothing.
TEST_F(WexaWindowTest, TheConditionEditorAddsALoggerToTheTable) {
  setMoxxEditorOpener({});
  frmWexa& w = open();
  std::vector<QString> opened;
  auto press = [&opened](const char* button, const QString& serial) {
    // The returned handler runs inside the click that opens the editor. It holds opened by
    // reference, so that list must outlive the window's calls.
    return [&opened, button, serial](QDialog& editor) {
      opened.push_back(editor.objectName());
      EXPECT_TRUE(frmWexa_status);
      if (!serial.isEmpty())
        editor.findChild<QComboBox*>(QStringLiteral("cboSerial"))->setEditText(serial);
      editor.findChild<QPushButton*>(QString::fromLatin1(button))->click();
      // The button's click has closed the dialog by now, so result() tells whether it was accepted
      // or cancelled.
      return editor.result();
    };
  };
  // Set before the click, since cmdAdd_Click does not return until the modal editor is done.
  testsupport::dialogs().onModal(press("cmdCancel", QString()));
  w.cmdAdd_Click();
  EXPECT_EQ(MoxxCond.Serial, 0);
  EXPECT_EQ(row(w, 0), QStringLiteral("-"));

  testsupport::dialogs().onModal(press("cmdAdd", QStringLiteral("000000321")));
  w.cmdAdd_Click();
  // Two openings in all, the cancelled one and the accepted one, both of the same form.
  EXPECT_EQ(opened, (std::vector<QString>{QStringLiteral("frmMoxx"), QStringLiteral("frmMoxx")}));
  EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList());
  EXPECT_EQ(entries(2), (std::vector<int32_t>{321, 0}));
  EXPECT_TRUE(QFile::exists(moxxCondFilePath(321)));
  EXPECT_TRUE(w.txtSerial[0]->isEnabled());
  EXPECT_EQ(w.txtSerial[0]->text(), QStringLiteral("000000321"));
}

// The hidden button's question changes nothing.
TEST_F(WexaWindowTest, TheHiddenReadButtonOnlyAsks) {
  frmWexa& w = open();
  add({30});
  testsupport::dialogs().answer(Answer::Yes);
  w.cmdReadWexaConfig_Click();
  EXPECT_EQ(testsupport::dialogs().boxTexts().last(),
            QStringLiteral("Wexaから設定を取り込むと、\r\n現在変更中の設定内容が失われます。\r\n"
                           "設定を取り込みますか？"));
  // Even after Yes the table is unchanged.
  EXPECT_EQ(entries(2), (std::vector<int32_t>{30, 0}));
}

// The send against the simulated adapter.
class WexaWindowSendTest : public AdapterTest {
 protected:
  void SetUp() override {
    // The base has to run first: it creates the settings folder and starts the simulated adapter.
    // The globals are reset after that and before the window is built.
    AdapterTest::SetUp();
    resetSecondFamilyState();
    setMoxxEditorOpener([this](QWidget* owner) { return editor.open(owner); });
    window = std::make_unique<frmWexa>();
    // Added in descending order, so the tests can see that the adapter gets them in table order,
    // 30 before 50.
    for (int32_t s : {50, 30}) {
      editor.returns.push_back(s);
      window->cmdAdd_Click();
    }
    // The leading zero belongs to the text alone; the record is stored under the number 42345678.
    window->cboSerialWexa->setEditText(QStringLiteral("042345678"));
    window->cboChannel->setCurrentIndex(6);
  }
  void TearDown() override {
    // The window goes before the simulated device it talks to, the reverse of the order in SetUp.
    window.reset();
    setMoxxEditorOpener({});
    AdapterTest::TearDown();
  }
  std::vector<int> registered() const {
    std::vector<int> out;
    for (const sim::Registration& r : adapter->registrations()) out.push_back(r.serial);
    return out;
  }

  StandInEditor editor;
  std::unique_ptr<frmWexa> window;
};

TEST_P(WexaWindowSendTest, SavesTheRecordAndRegistersTheTablesLoggers) {
  frmWexa& w = *window;
  // A leftover text, so that the empty label at the end shows the send cleared it.
  w.Label2->setText(QStringLiteral("old"));
  testsupport::dialogs().answer(Answer::Yes);
  w.cmdSend_Click();
  EXPECT_EQ(testsupport::dialogs().boxTexts(),
            (QStringList{QStringLiteral("Wexaに設定を送信しますか？"),
                         QStringLiteral("設定を送信しました。")}));
  ASSERT_EQ(registered(), (std::vector<int>{30, 50}));
  // Serial 30 has model 20, sent as the name "Mazo" rather than as a number.
  EXPECT_EQ(adapter->registrations()[0].model, "Mazo");
  EXPECT_EQ(adapter->registrations()[1].comment, "C50");
  EXPECT_EQ(adapter->channel(), 7);
  const std::vector<std::string> lines = linesFromIdn();
  // The last field is the channel, index 6 in the list and so 7 on the wire.
  ASSERT_NE(std::find(lines.begin(), lines.end(), ":system:func 2,20,7"), lines.end());
  // rfind from position 0 tests for a prefix: the last line the adapter received is a registration
  // command.
  EXPECT_EQ(lines.back().rfind(":reg:set ", 0), 0u);
  // Saved and remembered before the send; the window is usable again.
  WexaRegistry saved;
  ASSERT_TRUE(loadWexaRegistry(42345678, saved));
  EXPECT_EQ(saved.Channel, 7);
  EXPECT_EQ(saved.LoggerSerial[0], 30);
  EXPECT_EQ(readSerialListLine(0, WexaSerialListFile), QStringLiteral("042345678"));
  EXPECT_EQ(w.Label2->text(), QString());
  EXPECT_TRUE(w.cmdSend->isEnabled());
  // Unlocking after the send restores each row by its content: the two filled rows are enabled,
  // the empty third one stays disabled.
  EXPECT_TRUE(w.txtSerial[1]->isEnabled());
  EXPECT_FALSE(w.txtSerial[2]->isEnabled());
}

TEST_P(WexaWindowSendTest, AFailedOrRefusedSendSaysSo) {
  frmWexa& w = *window;
  // No: nothing happens.
  testsupport::dialogs().answer(Answer::No);
  w.cmdSend_Click();
  EXPECT_EQ(device->lines(), std::vector<std::string>());
  // An invalid serial: its reason, nothing saved or sent.
  testsupport::dialogs().clear();
  // Nine characters, so the length is right and the message names the letter instead.
  w.cboSerialWexa->setEditText(QStringLiteral("04234567X"));
  testsupport::dialogs().answer(Answer::Yes);
  w.cmdSend_Click();
  EXPECT_EQ(
      testsupport::dialogs().boxTexts().last(),
      QStringLiteral("シリアル番号が正しくありません。シリアル番号には数字しか使用できません。"));
  EXPECT_EQ(device->lines(), std::vector<std::string>());
  EXPECT_EQ(readSerialListLine(0, WexaSerialListFile), QString());
  // A logger whose record file is gone: the registration stops.
  testsupport::dialogs().clear();
  w.cboSerialWexa->setEditText(QStringLiteral("042345678"));
  // The logger is still in the table and on screen, but the send needs its record file, so the
  // loss shows up at that point.
  QFile::remove(moxxCondFilePath(50));
  testsupport::dialogs().answer(Answer::Yes);
  w.cmdSend_Click();
  EXPECT_EQ(testsupport::dialogs().boxTexts().last(), QStringLiteral("設定の送信に失敗しました。"));
  // A failed send must unlock the window as well, or the user could neither correct the table nor
  // try again.
  EXPECT_TRUE(w.cmdAdd->isEnabled());
}

// Runs each test of the fixture once per transport; transportName supplies the suffixes "Serial"
// and "Usb" for the test names.
INSTANTIATE_TEST_SUITE_P(BothTransports, WexaWindowSendTest,
                         ::testing::Values(Transport::Serial, Transport::Usb), transportName);

}  // namespace
