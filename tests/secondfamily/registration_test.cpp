// Registration of an adapter record's loggers on the adapter, end to end:
// what the adapter receives, the old-firmware rule and its result lists,
// the record files read and checked before the adapter is touched, and the
// adapter's replies that end the sequence.
#include <gtest/gtest.h>

#include <QFile>

#include <functional>

#include "app/link/transport/UsbTransport.h"
#include "app/secondfamily/WexaRegistration.h"
#include "app/secondfamilycore/MoxxCommandText.h"
#include "tests/secondfamily/AdapterFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using sim::Fault;

constexpr int32_t AdapterSerial = 42345678;
const QString Kana = QString(QChar(0xFF71));

// Tests fill the registry and the record files, call registerWexaLoggers, then compare what the
// simulated device received with what the simulated adapter holds afterwards. The two are checked
// apart because a command can change the adapter even when its reply reports a failure.
class RegistrationTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    defaultWexaRegistry(registry);
    registry.Serial = AdapterSerial;
    registry.Channel = 7;
    // Three old registrations that the new list replaces.
    adapter->setRegistrations(
        {{"Mazo", 900, "", ""}, {"Mazo", 901, "", ""}, {"Mebu", 902, "", ""}});
    // Mode 0 differs from the working mode 2, so a successful run has to switch it, which the
    // check on adapter->mode() can then see.
    adapter->setMode(0);
  }
  // A logger's record file.
  MoxxCondition saved(int32_t serial, int16_t model, const QString& comment = QString()) {
    MoxxCondition r = loggerRecord(serial, model);
    // A null comment keeps the one from loggerRecord, which goes out as "Mazo" for loggers 5 and 3
    // alike; an empty but non-null string would replace it.
    if (!comment.isNull()) r.DispComment = makeFixedText(comment, MoxxDispCommentWidth);
    // EXPECT_TRUE, since gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(saveMoxxCondition(r));
    return r;
  }
  std::vector<int> registeredSerials() const {
    std::vector<int> out;
    for (const sim::Registration& r : adapter->registrations()) out.push_back(r.serial);
    return out;
  }
  std::vector<int32_t> entries(int n) const {
    return {registry.LoggerSerial.begin(), registry.LoggerSerial.begin() + n};
  }

  WexaRegistry registry;
};

// The ":reg:set" line up to its last field; the trailing comma lets a test append the display
// comment. Records of models 20 and 21 made by loggerRecord both give this same text.
const std::string Set5 = ":reg:set 0,7,0,00,0,0,0,0,0,0,2,0,0,0,0,0,0,0,1,0,1,2,1,0,0,0,0,1,0,1,";

TEST_P(RegistrationTest, ReplacesTheAdaptersListWithTheRecordsLoggersInOrder) {
  saved(5, 20, QStringLiteral("Cold-room"));
  saved(3, 21);
  registry.LoggerSerial[0] = 5;
  // Slot 1 stays 0, a gap in the middle of the list. The gap sends no command and logger 3 moves
  // up, so {5, 0, 3} becomes {5, 3, 0}.
  registry.LoggerSerial[2] = 3;
  RecordingStatus status;
  const int16_t timeout = getLinkTimeout();
  EXPECT_TRUE(registerWexaLoggers(registry, &status));
  // Two identifications come first: "*IDN?" settles whether this is the adapter at all, "*idn?"
  // which one. After mode and clock, the three old registrations are cleared from index 2 down to
  // 0, so a removal does not shift the indexes still to come. Then each logger takes a pair of
  // lines, model before condition.
  EXPECT_EQ(linesFromIdn(),
            (std::vector<std::string>{"*IDN?", "*idn?", ":system:func?", ":system:func 2,20,7",
                                      ":system:time 09,10,11,12,13,14", ":reg?", ":reg:clear 2",
                                      ":reg:clear 1", ":reg:clear 0",
                                      ":reg:model Mazo,000000005,Cold-room", Set5 + "Cold-room",
                                      ":reg:model Mebu,000000003,Mazo", Set5 + "Mazo"}));
  EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList());
  // The texts announce, in order, the serial check, the working mode, the clock, the deletion and
  // the registration. Each stands for a whole stage: three clears and two loggers still give one
  // text apiece.
  EXPECT_EQ(status.shown,
            (QStringList{QStringLiteral("シリアル番号確認中..."),
                         QStringLiteral("動作モード設定中..."), QStringLiteral("時計設定中..."),
                         QStringLiteral("子機登録削除中..."), QStringLiteral("子機登録中...")}));
  // The adapter holds the two loggers with their conditions, on channel 7.
  ASSERT_EQ(registeredSerials(), (std::vector<int>{5, 3}));
  EXPECT_EQ(adapter->registrations()[1].model, "Mebu");
  EXPECT_EQ(":reg:set " + adapter->registrations()[0].condition, Set5 + "Cold-room");
  EXPECT_EQ(adapter->channel(), 7);
  EXPECT_EQ(adapter->mode(), 2);
  EXPECT_EQ(device->baseClock().year, 2009);
  EXPECT_EQ(WexaFirmVer, 110);
  // The caller's record is compacted; the link's time-out is back.
  EXPECT_EQ(entries(3), (std::vector<int32_t>{5, 3, 0}));
  EXPECT_EQ(getLinkTimeout(), timeout);
}

// With a count of 0 there is nothing to clear, and the default registry holds no logger, so
// ":reg?" is the last line and the call still succeeds.
TEST_P(RegistrationTest, AnEmptyAdapterGetsNoClearAndAnEmptyRecordNoLogger) {
  adapter->setRegistrations({});
  EXPECT_TRUE(registerWexaLoggers(registry));
  const std::vector<std::string> lines = linesFromIdn();
  EXPECT_EQ(lines.back(), ":reg?");
  EXPECT_EQ(adapter->registrations().size(), 0u);
}

// A missing, short or bad record file stops the registration before anything
// reaches the adapter: its old list stays.
TEST_P(RegistrationTest, ARecordFileThatCannotGoLeavesTheAdapterUntouched) {
  struct Case {
    const char* name;
    std::function<void()> spoil;  // logger 3's record file
    const char* message;          // "" when the file is silently unusable
  };
  // The first three files cannot be used as a record and fail without a box. The last two are
  // readable, but a value cannot go out: AlarmHi of Ch[1] is reported as "CH2", counting from 1,
  // and a comma in the comment would act as a field separator in the command line. ReadWrite opens
  // a file without truncating it, so the version case changes just its first two bytes.
  const Case cases[] = {
      {"missing", [] { QFile::remove(moxxCondFilePath(3)); }, ""},
      {"short",
       [] {
         QFile f(moxxCondFilePath(3));
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         f.resize(100);
       },
       ""},
      {"another version",
       [] {
         QFile f(moxxCondFilePath(3));
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         f.write("\x02\x00", 2);
       },
       ""},
      {"limit beyond its range",
       [] {
         MoxxCondition r = loggerRecord(3, 21);
         r.Ch[1].AlarmHi = 20000;
         ASSERT_TRUE(saveMoxxCondition(r));
       },
       "CH2 上限値"},
      {"comma in the display comment",
       [] {
         MoxxCondition r = loggerRecord(3, 21);
         r.DispComment = makeFixedText(QStringLiteral("A,B"), MoxxDispCommentWidth);
         ASSERT_TRUE(saveMoxxCondition(r));
       },
       "表示コメント"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    saved(5, 20);
    saved(3, 21);
    saved(8, 20);
    c.spoil();
    // The spoiled record sits between two good ones. Sending each logger as soon as its file is
    // read would already have put 5 on the adapter; the expectations below hold because the whole
    // list is checked first.
    registry.LoggerSerial[0] = 5;
    registry.LoggerSerial[1] = 3;
    registry.LoggerSerial[2] = 8;
    EXPECT_FALSE(registerWexaLoggers(registry));
    EXPECT_EQ(device->lines(), std::vector<std::string>());
    EXPECT_EQ(registeredSerials(), (std::vector<int>{900, 901, 902}));
    if (*c.message == 0) {
      EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList());
    } else {
      ASSERT_EQ(testsupport::dialogs().boxTexts().size(), 1);
      const QString m = testsupport::dialogs().boxTexts()[0];
      EXPECT_TRUE(m.startsWith(QStringLiteral("子機 000000003 "))) << m.toStdString();
      EXPECT_TRUE(m.contains(QString::fromUtf8(c.message))) << m.toStdString();
    }
    restart();
  }
}

TEST_P(RegistrationTest, AnOldAdapterRefusesModelsAndGetsKatakanaCommentsEmpty) {
  adapter->setFirmware("V1.05");
  saved(5, 20, QStringLiteral("AB") + Kana);  // Mazo, comment with katakana
  saved(6, 22, QStringLiteral("Mipo"));       // Mipo: refused
  saved(7, 21, QStringLiteral("Plain"));      // Mebu: as it is
  saved(9, 24);                               // Muvi: refused
  registry.LoggerSerial = {};
  registry.LoggerSerial[0] = 5;
  registry.LoggerSerial[1] = 6;
  registry.LoggerSerial[2] = 7;
  registry.LoggerSerial[3] = 9;
  // Loggers left out for their model do not count as a failure: the result is true, and the boxes
  // tell the user about them.
  EXPECT_TRUE(registerWexaLoggers(registry));
  // V1.05 is kept as 100, not as 105; the adapter of the first test gives 110.
  EXPECT_EQ(WexaFirmVer, 100);
  ASSERT_EQ(registeredSerials(), (std::vector<int>{5, 7}));
  EXPECT_EQ(adapter->registrations()[0].comment, "");
  EXPECT_EQ(adapter->registrations()[1].comment, "Plain");
  // Nothing at all went out for the refused loggers.
  for (const std::string& l : device->lines()) {
    EXPECT_EQ(l.find("000000006"), std::string::npos) << l;
    EXPECT_EQ(l.find("000000009"), std::string::npos) << l;
  }
  // Two lists, the refused loggers first.
  const QString head = QStringLiteral("Wexaのファームウェアのバージョンが古いため、\r\n");
  EXPECT_EQ(
      testsupport::dialogs().boxTexts(),
      (QStringList{head + QStringLiteral("次のシリアル番号の子機を登録できませんでした。\r\n\r\n"
                                         "   　・000000006\r\n   　・000000009\r\n"),
                   head + QStringLiteral("次のシリアル番号の子機の[表示コメント]は\r\n"
                                         "空白 に変換して送信しました。\r\n\r\n"
                                         "   　・000000005\r\n")}));
  for (const platform::MessageBoxRequest& box : testsupport::dialogs().boxes()) {
    EXPECT_EQ(box.icon, platform::Icon::Exclamation);
    EXPECT_EQ(box.title, AppTitle);
  }
}

TEST_P(RegistrationTest, TheAdaptersCountIsKeptWithinItsThirtyTwoRegistrations) {
  struct Case {
    const char* reply;
    int clears;  // the ":reg:clear" lines sent
    bool ok;
  };
  // The reply is read as a number, brought to a whole one and limited to 0..32: "99999" gives 32
  // clears, "2.6" gives 3, and "-3" gives none yet succeeds. Text that is no number ends the
  // registration with the communication error instead.
  const Case cases[] = {
      {"99999", 32, true}, {"32", 32, true}, {"2.6", 3, true}, {"-3", 0, true}, {"abc", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    std::vector<sim::Registration> full;
    // All 32 places are filled so that even the largest clear index, 31, meets a registration.
    for (int i = 0; i < 32; ++i) full.push_back({"Mazo", 1000 + i, "", ""});
    adapter->setRegistrations(full);
    device->addFault({Fault::Kind::Answer, ":reg?", 1, c.reply});
    EXPECT_EQ(registerWexaLoggers(registry), c.ok);
    std::vector<std::string> clears;
    for (const std::string& l : device->lines())
      if (l.rfind(":reg:clear ", 0) == 0) clears.push_back(l);
    ASSERT_EQ(clears.size(), static_cast<size_t>(c.clears));
    if (c.clears > 0) {
      // Indexes count from 0, so a count of 3 starts at ":reg:clear 2".
      EXPECT_EQ(clears.front(), ":reg:clear " + std::to_string(c.clears - 1));
      EXPECT_EQ(clears.back(), ":reg:clear 0");
    }
    EXPECT_EQ(testsupport::dialogs().boxTexts(),
              c.ok ? QStringList() : QStringList{wexaCommFailedText()});
    restart();
  }
}

TEST_P(RegistrationTest, AnAdapterThatFailsAStepEndsTheRegistrationThere) {
  const QString noResponse = noResponseText(usb());
  struct Case {
    const char* name;
    std::function<void(sim::Instrument&, sim::AdapterCommands&)> fault;
    QStringList boxes;
    std::string lastLine;
    std::vector<int> registered;  // what the adapter holds afterwards
  };
  auto silent = [](const char* word, int count = 1) {
    return [word, count](sim::Instrument& d, sim::AdapterCommands&) {
      d.addFault({Fault::Kind::Silent, word, count});
    };
  };
  // Swaps just the reply text. The command still takes effect, which is why a refused ":reg:clear
  // 2" leaves {900, 901}: 902 is gone although the answer was "NG".
  auto answer = [](const char* word, const char* text) {
    return [word, text](sim::Instrument& d, sim::AdapterCommands&) {
      d.addFault({Fault::Kind::Answer, word, 1, text});
    };
  };
  const std::vector<int> old{900, 901, 902};
  // Cases follow the order of the sequence, so lastLine moves down the exchange. A fault's word is
  // matched without regard to case, "*idn?" catching "*IDN?", but with its question mark:
  // ":system:func" leaves the query ":system:func?" alone. In the last case {5} shows that the
  // first logger's condition was the refused one, as both loggers have the comment "Mazo".
  const Case cases[] = {
      {"not the adapter",
       [](sim::Instrument& d, sim::AdapterCommands&) {
         d.setIdentity(sim::defaultIdentity(sim::DeviceKind::Vuri));
       },
       {noAdapterText()},
       "*IDN?",
       old},
      {"identification unanswered", silent("*idn?"), {noResponse}, "*IDN?", old},
      {"another adapter",
       [](sim::Instrument&, sim::AdapterCommands& a) { a.setSerial(5); },
       {wexaSerialMismatchText()},
       "*idn?",
       old},
      {"serial that is no number",
       [](sim::Instrument& d, sim::AdapterCommands&) { d.setIdentity("Wexa,Veldo,WL,V1.10,x"); },
       {wexaSerialMismatchText()},
       "*idn?",
       old},
      {"mode query unanswered", silent(":system:func?"), {noResponse}, ":system:func?", old},
      {"mode refused",
       answer(":system:func", "NG"),
       {wexaCommFailedText()},
       ":system:func 2,20,7",
       old},
      {"clock refused",
       answer(":system:time", "NG"),
       {QStringLiteral("Failed to set clock in COMMUNICATION BASE.")},
       ":system:time 09,10,11,12,13,14",
       old},
      {"count unanswered", silent(":reg?"), {noResponse}, ":reg?", old},
      {"clear refused",
       answer(":reg:clear", "NG"),
       {wexaCommFailedText()},
       ":reg:clear 2",
       {900, 901}},
      // The first logger stays registered; no result list. (The simulated
      // adapter registered the second one before it stayed silent.)
      {"second logger unanswered",
       [](sim::Instrument& d, sim::AdapterCommands&) {
         // A delay of 0 lets the reply through but uses up the first ":reg:model", so the silence
         // below falls on the second.
         d.addFault({Fault::Kind::Late, ":reg:model", 1, "", 0});  // the first answers
         d.addFault({Fault::Kind::Silent, ":reg:model", 1});
       },
       {noResponse},
       ":reg:model Mebu,000000003,Mazo",
       {5, 3}},
      {"condition refused", answer(":reg:set", "NG"), {wexaCommFailedText()}, Set5 + "Mazo", {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    saved(5, 20);
    saved(3, 21);
    registry.LoggerSerial[0] = 5;
    registry.LoggerSerial[1] = 3;
    c.fault(*device, *adapter);
    const int16_t timeout = getLinkTimeout();
    EXPECT_FALSE(registerWexaLoggers(registry));
    EXPECT_EQ(testsupport::dialogs().boxTexts(), c.boxes);
    // The failing command must be the last one sent, which shows that no later step was tried.
    EXPECT_EQ(device->lines().back(), c.lastLine);
    EXPECT_EQ(registeredSerials(), c.registered);
    EXPECT_EQ(getLinkTimeout(), timeout);
    restart();
  }
}

// The adapter works on the wireless channels 1..40: a stored channel outside
// them is refused with its warning before anything reaches the adapter, whose
// old list stays.
TEST_P(RegistrationTest, OnlyAWirelessChannelFromOneToFortyReachesTheAdapter) {
  for (const int16_t channel : {int16_t{0}, int16_t{1}, int16_t{40}, int16_t{41}}) {
    SCOPED_TRACE(channel);
    registry.Channel = channel;
    const bool inRange = channel >= 1 && channel <= 40;
    // No logger is entered, so success depends on the channel alone and needs no record files.
    EXPECT_EQ(registerWexaLoggers(registry), inRange);
    if (inRange) {
      EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList());
      EXPECT_EQ(adapter->channel(), channel);
    } else {
      EXPECT_EQ(testsupport::dialogs().boxTexts(),
                QStringList{
                    QStringLiteral("Wexa の無線CH %1 が範囲 1～40 を外れています。").arg(channel)});
      EXPECT_EQ(device->lines(), std::vector<std::string>());
      EXPECT_EQ(registeredSerials(), (std::vector<int>{900, 901, 902}));
    }
    restart();
  }
}

// An adapter already in working mode 2 has 2 s for its mode and clock
// commands; one that must change its mode has 15 s. (Over USB the late reply
// of the 2-s case would stay queued in the shared simulated device, so that
// case runs on the serial line only.)
TEST_P(RegistrationTest, ChangingTheWorkingModeAllowsALongerReply) {
  const std::vector<int> modes = usb() ? std::vector<int>{0} : std::vector<int>{0, 2};
  for (const int mode : modes) {
    SCOPED_TRACE(mode);
    adapter->setMode(mode);
    // 5000 ms lies between the two limits: too late for the 2 s of an adapter already in mode 2,
    // in time for the 15 s of one coming from mode 0.
    device->addFault({Fault::Kind::Late, ":system:func", 1, "", 5000});
    const bool ok = registerWexaLoggers(registry);
    EXPECT_EQ(ok, mode != 2);
    EXPECT_EQ(testsupport::dialogs().boxTexts(),
              mode == 2 ? QStringList{noResponseText(usb())} : QStringList());
    restart();
  }
}

INSTANTIATE_TEST_SUITE_P(BothTransports, RegistrationTest,
                         ::testing::Values(Transport::Serial, Transport::Usb), transportName);

}  // namespace
