/*
 * Checks the key filters, text selection, wait cursor and schedule check of the input fields,
 * mostly by running tables of inputs against expected answers. The filters depend on their
 * arguments alone, while the later tests use real widgets and the application-wide override
 * cursor, so they need a running QApplication. Schedule warnings are read back from the scripted
 * dialog record, which the table test clears before each row so that a row counts its own box
 * alone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QWidget>

#include "app/shell/InputHelpers.h"
#include "tests/shell/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// A digit is let in while the text is shorter than maxLen, or when the full text is selected.
// Selecting a part gives no room: with two of two digits present and one selected, the key is
// refused although the result would fit. Control codes such as 8 pass whatever the lengths, so an
// overlong text of 9 in a field of 2 can still be shortened.
TEST(CheckDigitKey, RoomSelectionAndControlKeys) {
  struct Case {
    int16_t key, textLen, maxLen, selLength;
    bool expected;
  };
  const Case cases[] = {
      {'5', 2, 2, 2, true},                         // both digits selected: typing replaces them
      {'5', 2, 2, 1, false},                        // one selected: no room
      {'5', 1, 2, 0, true},                         // room for one more
      {'5', 0, 2, 0, true},  {'0', 3, 4, 0, true},  // year field
      {'9', 4, 4, 0, false}, {'9', 4, 4, 4, true}, {'/', 0, 2, 0, false},  // 47, just below "0"
      {':', 0, 2, 0, false},                                               // 58, just above "9"
      {8, 2, 2, 0, true},  // Backspace whatever the lengths
      {8, 9, 2, 0, true},    {13, 2, 2, 0, true},  {31, 2, 2, 0, true},  // last control code
      {32, 0, 2, 0, false},                                              // the blank
      {'a', 0, 2, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(checkDigitKey(c.key, c.textLen, c.maxLen, c.selLength), c.expected)
        << "key " << c.key << " len " << c.textLen << "/" << c.maxLen << " sel " << c.selLength;
  }
}

// The rows sit on both sides of the edges: 48 and 57 are digits, 47 and 58 are not. The number
// filter adds 8, 45 and 46; the comment filter refuses 44 between 43 and 45, and 224 right after
// 223. Code 13 fails these four filters, although checkDigitKey lets it through.
TEST(KeyFilters, BoundaryCodes) {
  struct Case {
    int16_t key;
    bool digit, digitOrBack, number, comment;
  };
  const Case cases[] = {
      {7, false, false, false, false},   {8, false, true, true, true},
      {9, false, false, false, false},   {13, false, false, false, false},
      {32, false, false, false, false},  {39, false, false, false, false},
      {40, false, false, false, true},   {43, false, false, false, true},
      {44, false, false, false, false},  {45, false, false, true, true},
      {46, false, false, true, true},    {47, false, false, false, true},
      {48, true, true, true, true},      {53, true, true, true, true},
      {57, true, true, true, true},      {58, false, false, false, true},
      {64, false, false, false, true},   {65, false, false, false, true},
      {93, false, false, false, true},   {94, false, false, false, false},
      {95, false, false, false, false},  {96, false, false, false, false},
      {97, false, false, false, true},   {122, false, false, false, true},
      {123, false, false, false, false}, {126, false, false, false, false},
      {165, false, false, false, false}, {166, false, false, false, true},
      {200, false, false, false, true},  {223, false, false, false, true},
      {224, false, false, false, false}, {0, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key);
    EXPECT_EQ(isDigitKey(c.key), c.digit);
    EXPECT_EQ(isDigitOrBackKey(c.key), c.digitOrBack);
    EXPECT_EQ(isNumberKey(c.key), c.number);
    EXPECT_EQ(isCommentChar(c.key), c.comment);
  }
}

// A swallowed key becomes 0 and the other codes come back unchanged, among them 10, so the line
// feed is not treated like 13.
TEST(KeyFilters, EnterAndTabAreSwallowed) {
  const std::pair<int16_t, int16_t> cases[] = {{13, 0}, {9, 0}, {10, 10}, {8, 8}, {65, 65}, {0, 0}};
  for (const auto& [key, expected] : cases) EXPECT_EQ(filterEnterTab(key), expected) << key;
}

TEST(CheckNoQuote, RefusesOnlyDoubleQuotes) {
  EXPECT_TRUE(checkNoQuote(""));
  EXPECT_TRUE(checkNoQuote("plain text, with 'single' quotes"));
  EXPECT_FALSE(checkNoQuote("\""));
  EXPECT_FALSE(checkNoQuote("a\"b"));
}

TEST(SelectAllText, SelectsTheWholeText) {
  QLineEdit box;
  box.setText("12.5");
  // With the cursor parked inside the text, a selection running from the cursor to the end would
  // give ".5" and fail.
  box.setCursorPosition(2);
  selectAllText(&box);
  EXPECT_EQ(box.selectionStart(), 0);
  EXPECT_EQ(box.selectedText(), "12.5");

  QComboBox list;
  list.setEditable(true);
  list.setEditText("2004");
  list.lineEdit()->setCursorPosition(1);
  selectAllText(&list);
  EXPECT_EQ(list.lineEdit()->selectedText(), "2004");

  QComboBox fixedList;  // not editable: nothing to select, nothing breaks
  selectAllText(&fixedList);
  // The cast names the pointer type, which a bare nullptr leaves open. Passing means returning
  // without a crash, so no expectation follows.
  selectAllText(static_cast<QLineEdit*>(nullptr));
}

// Qt keeps override cursors on a stack, so a second push would need a second restore. Argument 0
// asks for the wait cursor; -1 and 1 both ask for the default pointer.
TEST(SetScreenBusy, OneWaitCursorAtMostAndBackToDefault) {
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  setScreenBusy(0);
  setScreenBusy(0);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Only one override was stacked: one restore removes it.
  QApplication::restoreOverrideCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  setScreenBusy(0);
  setScreenBusy(-1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  setScreenBusy(1);  // already the default pointer
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A window with the five schedule lists, their texts set as if typed or pasted.
class ScheduleWindow : public QWidget {
 public:
  // The object names tie the lists to the code under test, which is given nothing but the window.
  // The window is the parent of the lists and deletes them.
  ScheduleWindow() {
    for (const char* name : {"cboYear", "cboMonth", "cboDay", "cboHour", "cboMinute"}) {
      auto* list = new QComboBox(this);
      list->setObjectName(name);
      list->setEditable(true);
    }
  }
  void set(const QString& year, const QString& month, const QString& day, const QString& hour,
           const QString& minute) {
    setText("cboYear", year);
    setText("cboMonth", month);
    setText("cboDay", day);
    setText("cboHour", hour);
    setText("cboMinute", minute);
  }

 private:
  // The name must be one of the five given in the constructor, as the found pointer is used
  // unchecked.
  void setText(const char* name, const QString& text) {
    findChild<QComboBox*>(name)->setEditText(text);
  }
};

const char* const kFourDigits = "Specify 'Year' using four digit number.";
const char* const kYearRange = "Set 'Year' between 1999  - 2098.";
const char* const kBadSchedule =
    "Error found in setting time scheduling.\r\nSet proper time scheduling.";

// The year's length is tested first, then its range, then date and time together. "04" stops at
// the length; "abcd" has four characters, gets past it and stops at the range; day 30 of month 2
// stops at the last step. "2e03" is refused although a floating-point reading would make it 2000.
TEST(CheckScheduleDate, WarnsWithTheMessageOfTheFirstFailingStep) {
  struct Case {
    const char* year;
    const char* month;
    const char* day;
    const char* hour;
    const char* minute;
    const char* message;  // nullptr: accepted without a box
  };
  const Case cases[] = {
      {"1999", "1", "1", "0", "0", nullptr},
      {"2098", "12", "31", "23", "59", nullptr},
      {"2004", "02", "29", "12", "30", nullptr},  // leap day
      {"1998", "1", "1", "0", "0", kYearRange},
      {"2099", "1", "1", "0", "0", kYearRange},
      {"04", "1", "1", "0", "0", kFourDigits},
      {"20045", "1", "1", "0", "0", kFourDigits},
      {"", "1", "1", "0", "0", kFourDigits},
      // Pasted text that is not a number: refused, no exception.
      {"abcd", "1", "1", "0", "0", kYearRange},
      {"20 4", "1", "1", "0", "0", kYearRange},
      {"-200", "1", "1", "0", "0", kYearRange},
      {"2e03", "1", "1", "0", "0", kYearRange},
      {"\xef\xbc\x92\xef\xbc\x90\xef\xbc\x90\xef\xbc\x94", "1", "1", "0", "0", kYearRange},
      {"2004", "2", "30", "0", "0", kBadSchedule},
      {"2003", "2", "29", "0", "0", kBadSchedule},
      {"2004", "13", "1", "0", "0", kBadSchedule},
      {"2004", "0", "1", "0", "0", kBadSchedule},
      {"2004", "1", "1", "24", "0", kBadSchedule},
      {"2004", "1", "1", "0", "60", kBadSchedule},
      {"2004", "", "1", "0", "0", kBadSchedule},
      {"2004", "x", "1", "0", "0", kBadSchedule},
      {"2004", "1", "1", "0", "9999999999", kBadSchedule},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.year << "/" << c.month << "/" << c.day << " " << c.hour << ":" << c.minute);
    testsupport::dialogs().clear();
    ScheduleWindow window;
    window.set(QString::fromUtf8(c.year), c.month, c.day, c.hour, c.minute);
    const bool ok = checkScheduleDate(&window);
    const auto& boxes = testsupport::dialogs().boxes();
    if (!c.message) {
      EXPECT_TRUE(ok);
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    EXPECT_FALSE(ok);
    // Ends the whole test, later rows included, because the lines below index the first box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString::fromLatin1(c.message));
    EXPECT_EQ(boxes[0].icon, platform::Icon::Exclamation);
    EXPECT_EQ(boxes[0].buttons, platform::Buttons::Ok);
    EXPECT_EQ(boxes[0].title, "Telvyra");
  }
}

// Missing lists act like an empty year, hence the four-digit message. The count of one needs a
// dialog record that is empty when the test begins.
TEST(CheckScheduleDate, WindowWithoutTheListsIsRefused) {
  QWidget window;
  EXPECT_FALSE(checkScheduleDate(&window));
  ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
  EXPECT_EQ(testsupport::dialogs().boxes()[0].text, kFourDigits);
}

}  // namespace
