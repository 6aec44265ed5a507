// The window kit: a control made in one call with its parent, object name,
// twips geometry and font; the program's control fonts before and after
// start-up has chosen them; the keys a list's filter sees.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "app/shell/FormLayout.h"
#include "app/shell/Language.h"

namespace {

class FormKit : public ::testing::Test {
 protected:
  void SetUp() override {
    TwipsPerPixelX = 15;
    TwipsPerPixelY = 15;
    UiFontName = QStringLiteral("MS Sans Serif");
    UiFontSize = 8;
    FixedFontName = QStringLiteral("Courier New");
    // A window font unlike the control font, so that an inherited font shows.
    window.setFont(QFont(QStringLiteral("Serif"), 11));
  }
  void TearDown() override {
    TwipsPerPixelX = saved_.x;
    TwipsPerPixelY = saved_.y;
    UiFontName = saved_.name;
    UiFontSize = saved_.size;
    FixedFontName = saved_.fixed;
  }

  QWidget window;

 private:
  struct Saved {
    int16_t x, y;
    QString name;
    int16_t size;
    QString fixed;
  } saved_{TwipsPerPixelX, TwipsPerPixelY, UiFontName, UiFontSize, FixedFontName};
};

TEST_F(FormKit, ControlHasItsParentNameTextTwipsGeometryAndTheControlFont) {
  struct Case {
    int16_t twipsPerPixelX, twipsPerPixelY;
    int left, top, width, height;
    QRect pixels;
  };
  const Case cases[] = {
      // Separate units per axis; a part pixel is dropped, not rounded.
      {15, 12, 120, 600, 1832, 371, QRect(8, 50, 122, 30)},
      // A unit that is not positive counts as 15.
      {0, -3, 150, 300, 450, 600, QRect(10, 20, 30, 40)},
  };
  for (const Case& c : cases) {
    TwipsPerPixelX = c.twipsPerPixelX;
    TwipsPerPixelY = c.twipsPerPixelY;
    auto* box =
        addControl<QCheckBox>(&window, QStringLiteral("chkTime"), QStringLiteral("Start time"),
                              c.left, c.top, c.width, c.height);
    EXPECT_EQ(box->parentWidget(), &window);
    EXPECT_EQ(window.findChild<QCheckBox*>(QStringLiteral("chkTime")), box);
    EXPECT_EQ(box->text(), QStringLiteral("Start time"));
    EXPECT_EQ(box->geometry(), c.pixels);
    EXPECT_EQ(box->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(box->font().pointSize(), 8);
    delete box;
  }
}

TEST_F(FormKit, AWindowPassesItsOwnFontOrNone) {
  auto* own = addControl<QPushButton>(&window, QStringLiteral("cmdOk"), 600, 1440, 1215, 495,
                                      QFont(QStringLiteral("Arial"), 12));
  EXPECT_EQ(own->geometry(), QRect(40, 96, 81, 33));
  EXPECT_EQ(own->font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(own->font().pointSize(), 12);

  auto* inherited = addControl<QPushButton>(&window, QStringLiteral("cmdCancel"), kInheritedFont);
  EXPECT_EQ(inherited->objectName(), QStringLiteral("cmdCancel"));
  EXPECT_FALSE(inherited->testAttribute(Qt::WA_SetFont));
  EXPECT_EQ(inherited->font().family(), QStringLiteral("Serif"));
  EXPECT_EQ(inherited->font().pointSize(), 11);
}

TEST_F(FormKit, ControlFontsBeforeAndAfterStartUpChoosesThem) {
  EXPECT_EQ(uiFont().family(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(uiFont().pointSize(), 8);
  EXPECT_EQ(uiFont(9).pointSize(), 8);  // a size is chosen: it wins
  EXPECT_EQ(uiFixedFont().family(), QStringLiteral("Courier New"));
  EXPECT_EQ(uiFixedFont().pointSize(), 8);

  // Nothing chosen yet: face and size are inherited, unless a window names a size.
  UiFontName.clear();
  UiFontSize = 0;
  FixedFontName.clear();
  QLabel* plain = addControl<QLabel>(&window, QStringLiteral("Label1"));
  EXPECT_EQ(plain->font().family(), QStringLiteral("Serif"));
  EXPECT_EQ(plain->font().pointSize(), 11);
  QLabel* fixed = addControl<QLabel>(&window, QStringLiteral("Label2"), uiFixedFont());
  EXPECT_EQ(fixed->font().family(), QStringLiteral("Serif"));
  EXPECT_EQ(fixed->font().pointSize(), 11);
  QLabel* sized = addControl<QLabel>(&window, QStringLiteral("Label3"), uiFont(9));
  EXPECT_EQ(sized->font().pointSize(), 9);
}

TEST_F(FormKit, PlainLabelsShowTheirTextAsPlainText) {
  QLabel* placed = plainLabel(&window, QStringLiteral("lblChInfo1"), 120, 240, 4572, 255);
  EXPECT_EQ(placed->textFormat(), Qt::PlainText);
  EXPECT_EQ(placed->geometry(), QRect(8, 16, 304, 17));
  EXPECT_EQ(placed->font().family(), QStringLiteral("MS Sans Serif"));
  QLabel* titled = plainLabel(&window, QStringLiteral("LabelScrollA"), QStringLiteral("<b>A</b>"));
  EXPECT_EQ(titled->textFormat(), Qt::PlainText);
  EXPECT_EQ(titled->text(), QStringLiteral("<b>A</b>"));
  // A label made as any control shows rich text where its text has some.
  EXPECT_EQ(addControl<QLabel>(&window, QStringLiteral("Label1"))->textFormat(), Qt::AutoText);
}

TEST_F(FormKit, FormFontKeepsWhatAControlSetBeyondFaceAndSize) {
  QLabel* title = plainLabel(&window, QStringLiteral("lblAppName"), kInheritedFont);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  setFormFont(&window);
  EXPECT_EQ(title->font().family(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(title->font().pointSize(), 8);
  EXPECT_TRUE(title->font().bold());
}

// Counts the key presses it sees and drops the letter x.
class KeyWatcher : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    seen << static_cast<QKeyEvent*>(event)->text();
    return static_cast<QKeyEvent*>(event)->text() == QStringLiteral("x");
  }
  QStringList seen;
};

TEST_F(FormKit, AListsWatcherSeesEachTypedKeyOnceWhereverItArrives) {
  QComboBox list(&window);
  list.setEditable(true);
  KeyWatcher watcher;
  watchTypedKeys(&list, &watcher);
  QTest::keyClicks(&list, QStringLiteral("ax"));            // as a user types
  QTest::keyClicks(list.lineEdit(), QStringLiteral("bx"));  // straight to the edit field
  EXPECT_EQ(watcher.seen, QStringList({"a", "x", "b", "x"}));
  EXPECT_EQ(list.currentText(), QStringLiteral("ab"));
}

TEST_F(FormKit, DateListKeysAreDigitsUpToTheLength) {
  QComboBox list(&window);
  list.setEditable(true);
  for (int y = 2026; y <= 2031; ++y) list.addItem(QString::number(y));
  useDateKeyFilter(&list, 4);
  // Typed as into a window in use: the list has the focus, which is when an
  // edit field completes what is typed.
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  list.setFocus();
  ASSERT_TRUE(list.hasFocus());
  list.setEditText(QString());
  // A letter or a fifth digit is dropped on either way in.
  QTest::keyClicks(&list, QStringLiteral("20a2"));
  QTest::keyClicks(list.lineEdit(), QStringLiteral("b99"));
  EXPECT_EQ(list.currentText(), QStringLiteral("2029"));
  // Nothing completes inline, so a listed year can be typed digit by digit
  // over a selected text.
  list.lineEdit()->selectAll();
  QTest::keyClicks(&list, QStringLiteral("2031"));
  EXPECT_EQ(list.currentText(), QStringLiteral("2031"));
  EXPECT_FALSE(list.lineEdit()->hasSelectedText());
  // Control keys pass.
  QTest::keyClick(&list, Qt::Key_Backspace);
  QTest::keyClick(&list, Qt::Key_0);
  EXPECT_EQ(list.currentText(), QStringLiteral("2030"));
}

// A paste keeps to the typed limit as typing does. A box that holds more than
// its limit (a value the program wrote whole) is never lengthened: over a
// selection only the first pasted character takes the selection's place, and
// what typing would then refuse is dropped. Within the limit a paste is cut
// at it.
TEST_F(FormKit, APasteLeavesWhatTypingTheSameTextLeaves) {
  struct Case {
    const char* what;
    QString before;
    int selStart, selLength;
    QString pasted;
    QString after;
  };
  const QString written = QStringLiteral("-9999999.9");  // longer than the limit of 8
  const Case cases[] = {
      {"two characters over two", written, 8, 2, "-9", "-9999999-"},
      {"two characters over one", written, 8, 1, "-9", "-9999999-9"},
      {"a long text over all", written, 0, 10, "-123456789", "-1234567"},
      {"at the end without a selection", written, 10, 0, "1", written},
      {"a shorter text over seven", written, 1, 7, "12", "-12.9"},
      {"within the limit, cut at it", "12", 2, 0, "345678901", "12345678"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QLineEdit box(&window);
    limitTypedLength(&box, 8);
    const auto reset = [&] {
      setLimitedText(&box, c.before);
      box.setSelection(c.selStart, c.selLength);
    };
    reset();
    QTest::keyClicks(&box, c.pasted);
    const QString typed = box.text();
    EXPECT_EQ(typed, c.after);

    QGuiApplication::clipboard()->setText(c.pasted);
    // By its key and by the slot that the box's menu item calls.
    reset();
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), typed);
    EXPECT_EQ(box.isModified(), c.after != c.before);
    // The cursor stands after what went in.
    const qsizetype kept = c.after.size() - (c.before.size() - c.selLength);
    EXPECT_EQ(box.cursorPosition(), c.selStart + kept);
    reset();
    box.paste();
    EXPECT_EQ(box.text(), typed);
    // Nothing typed after the paste lengthens the box past its limit.
    box.end(false);
    QTest::keyClicks(&box, QStringLiteral("77"));
    EXPECT_LE(box.text().size(), std::max<qsizetype>(8, typed.size()));
  }
}

}  // namespace
