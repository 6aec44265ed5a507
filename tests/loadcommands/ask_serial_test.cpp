// The serial-number prompt of the direct download through the adapter: its
// list of recent serials, the preview, the key filter, the checks and the
// header read.
#include <gtest/gtest.h>

#include <algorithm>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>

#include "app/link/protocol/DownloadSelection.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/transport/UsbTransport.h"
#include "app/secondfamily/frmAskSerial.h"
#include "app/secondfamilycore/SecondFamilyFiles.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/secondfamilycore/SerialLists.h"
#include "app/shell/IniFile.h"
#include "tests/loadcommands/LoadFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using sim::DeviceKind;
using sim::Fault;

const QString CannotText = QStringLiteral("指定されたロガーと通信できませんでした。");

class AskSerialTest : public LoadCommandTest {
 protected:
  void SetUp() override {
    LoadCommandTest::SetUp();
    startUnit(DeviceKind::Wexa);
    // The logger download command has opened and identified the adapter.
    ASSERT_TRUE(identifyBase());
  }
  void writeList(const QByteArray& bytes) {
    QFile f(SettingsPath + QStringLiteral("/loadMoxxserial.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A wireless logger with count samples and the given comments.
  void logger(int serial, int count, const std::array<std::string, 2>& comments) {
    sim::AdapterLogger l;
    l.serial = serial;
    l.header = std::vector<std::string>(47, "0");
    l.header[0] = std::to_string(count);
    l.header[9] = "7";
    l.header[10] = "1";
    l.header[11] = "1";
    l.header[12] = "1";
    memory->adapterLoggers.push_back(l);
    commands->setAdapterComments(serial, comments);
  }
};

QStringList items(const QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

// Types one character into the serial field; true when the field took it.
bool type(frmAskSerial& d, QChar c) {
  const QString before = d.cboSerial->currentText();
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
  QCoreApplication::sendEvent(d.cboSerial, &press);  // where the keyboard focus is
  return d.cboSerial->currentText() != before;
}

TEST_F(AskSerialTest, ListShowsTheRecentSerialsSortedWithThePreviewOfTheFirst) {
  MoxxCondition c;
  defaultMoxxCondition(c);
  c.Serial = 1234;
  c.Model = 22;
  c.DispComment = makeFixedText(QStringLiteral("ABCDE"), MoxxDispCommentWidth);
  ASSERT_TRUE(saveMoxxCondition(c));
  writeList("000009999\r\n000000000\r\n000001234\r\n\r\n000005555\r\n");
  frmAskSerial d;
  // Nine zeros are left out, and the empty fourth line ends the list.
  EXPECT_EQ(items(d.cboSerial), (QStringList{"000001234", "000009999"}));
  EXPECT_EQ(d.cboSerial->currentText(), QStringLiteral("000001234"));
  EXPECT_EQ(d.Label3->text(), QStringLiteral("Mipo : ABCDE"));
  EXPECT_EQ(d.windowTitle(), QStringLiteral("シリアル番号指定"));

  // A display comment that starts with its CR shows the model alone; a
  // serial without a condition file shows nothing.
  c.DispComment = makeFixedText(QString(), MoxxDispCommentWidth);
  ASSERT_TRUE(saveMoxxCondition(c));
  d.showLoggerPreview();
  EXPECT_EQ(d.Label3->text(), QStringLiteral("Mipo : "));
  d.cboSerial->setCurrentIndex(1);
  EXPECT_EQ(d.Label3->text(), QString());
}

TEST_F(AskSerialTest, HundredEntriesAtMost) {
  QByteArray list;
  for (int i = 0; i < 128; ++i) list += QByteArray::number(100000000 + i) + "\r\n";
  writeList(list);
  frmAskSerial d;
  EXPECT_EQ(d.cboSerial->count(), 100);
  EXPECT_EQ(d.cboSerial->itemText(99), QStringLiteral("100000099"));
}

TEST_F(AskSerialTest, OnlyDigitsUpToNineAreTyped) {
  MoxxCondition c;
  defaultMoxxCondition(c);
  c.Serial = 12345678;
  ASSERT_TRUE(saveMoxxCondition(c));
  frmAskSerial d;
  for (QChar ch : QStringLiteral("01234567")) EXPECT_TRUE(type(d, ch));
  EXPECT_EQ(d.Label3->text(), QString());  // eight digits: no preview
  EXPECT_FALSE(type(d, QLatin1Char('a')));
  EXPECT_FALSE(type(d, QLatin1Char(',')));
  EXPECT_TRUE(type(d, QLatin1Char('8')));
  EXPECT_EQ(d.Label3->text(), QStringLiteral("Mazo : Mazo"));
  EXPECT_FALSE(type(d, QLatin1Char('9')));  // a tenth digit
  EXPECT_EQ(d.cboSerial->currentText(), QStringLiteral("012345678"));
}

TEST_F(AskSerialTest, SubmitChecksTheSerialAndReadsTheHeader) {
  struct Case {
    const char* name;
    QString typed;
    std::vector<Fault> faults;
    QStringList boxes;
    int32_t serial;
  };
  const QString wrong = QStringLiteral("シリアル番号が正しくありません。");
  logger(40222930, 12, {"Room", std::string(60, 'x')});
  logger(40222931, 0, {"", ""});
  const Case cases[] = {
      {"five digits",
       "12345",
       {},
       {wrong + QStringLiteral("シリアル番号は９桁で入力してください。")},
       0},
      {"a letter",
       "04022293a",
       {},
       {wrong + QStringLiteral("シリアル番号には数字しか使用できません。")},
       0},
      {"nine zeros", "000000000", {}, {wrong}, 0},
      {"no data", "040222931", {}, {QStringLiteral("子機にデータがありません。"), CannotText}, 0},
      {"header field not a number",
       "040222930",
       {{Fault::Kind::Answer, ":header?", 1, "12,x"}},
       {CannotText},
       0},
      {"comment line too long",
       "040222930",
       {{Fault::Kind::Answer, ":COMMENT?", 1, std::string(201, 'c')}},
       {CannotText},
       0},
      {"read", "040222930", {}, {}, 40222930},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device->clearFaults();
    for (const Fault& f : c.faults) device->addFault(f);
    testsupport::dialogs().clear();
    MoxxCond.Serial = 77;  // left from an earlier read
    frmAskSerial d;
    d.cboSerial->setEditText(c.typed);
    d.cmdOk->click();
    EXPECT_EQ(testsupport::dialogs().boxTexts(), c.boxes);
    EXPECT_EQ(MoxxCond.Serial, c.serial);
  }
  // The read filled the download records; the comments keep 50 characters.
  EXPECT_EQ(MoxxDlInfo.DataCount, 12);
  EXPECT_EQ(LoadChCount, 1);
  EXPECT_EQ(MoxxCond.Ch[0].Comment, makeFixedText(QStringLiteral("Room"), MoxxCommentWidth));
  EXPECT_EQ(MoxxCond.Ch[1].Comment, QString(50, QLatin1Char('x')));
  EXPECT_EQ(LoggerChInfo[0].Title, QStringLiteral("Room"));
  EXPECT_EQ(getLinkTimeout(), 20);
  // Only the successful read is remembered.
  EXPECT_EQ(readSerialListLine(0, LoadMoxxSerialListFile), QStringLiteral("040222930"));
  EXPECT_EQ(readSerialListLine(1, LoadMoxxSerialListFile), QString());
}

}  // namespace

namespace {

// The prompt's texts are Japanese: without a font that has their characters
// they show as empty boxes. The set-up script installs one.
TEST(AskSerialFont, TheFontDatabaseHasAFamilyForItsTexts) {
  frmAskSerial d;
  const QStringList texts = {d.windowTitle(), d.Label1->text(), d.cmdCancel->text()};
  QList<char32_t> needed;
  for (const QString& text : texts) {
    for (const char32_t c : text.toUcs4()) {
      if (c > 0x7F && !needed.contains(c)) needed.push_back(c);
    }
  }
  ASSERT_GT(needed.size(), 10);  // the texts are the Japanese ones
  QStringList covering;
  for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
    const QRawFont raw = QRawFont::fromFont(QFont(family));
    if (!raw.isValid()) continue;
    if (std::all_of(needed.begin(), needed.end(),
                    [&raw](char32_t c) { return raw.supportsCharacter(c); })) {
      covering.push_back(family);
    }
  }
  EXPECT_FALSE(covering.isEmpty()) << "no installed font family covers the prompt's texts";
}

}  // namespace
