// sendMoxxCondition and the clock commands end to end: what the adapter
// receives and relays to its wireless logger, the question before a
// recording is stopped, a logger or adapter that does not answer at each
// step, and the checks that refuse a record before anything is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/link/protocol/LinkEngine.h"
#include "app/link/transport/UsbTransport.h"
#include "app/secondfamilycore/MoxxCommandText.h"
#include "platform/CodePage.h"
#include "tests/secondfamily/AdapterFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using platform::Answer;
using sim::Fault;

// The expected lines spell this serial as the nine-digit text 000000123, written out in each
// literal, so changing the number here means changing those literals too.
constexpr int32_t Serial = 123;

class ConditionSendTest : public AdapterTest {
 protected:
  // A logger within reach, registered on the adapter.
  void reachable(int16_t model, const std::string& status = "0") {
    // Adding a logger and registering it are separate steps. The case "logger out of reach" clears
    // only the registrations, and that alone is enough for the send to fail with the "Mazo or
    // Mebu" text.
    sim::WirelessLogger l;
    l.serial = Serial;
    l.model = model;
    l.status = status;
    adapter->addLogger(l);
    adapter->registerLoggers({Serial});
  }
  // Returns a copy, so a test must call this again after a send to see the new state. It
  // dereferences the lookup, so reachable() has to come first.
  sim::WirelessLogger simLogger() const { return *adapter->logger(Serial); }
};

TEST_P(ConditionSendTest, SendsCommentsScalingClocksAndConditionToTheLogger) {
  struct Case {
    const char* name;
    int16_t model;
    std::function<void(MoxxCondition&)> change;
    std::vector<std::string> lines;
  };
  // Two-digit year, month, day, hour, minute, second: 09 is checked below as the year 2009, 13 as
  // the minute and 14 as the second.
  const std::string clock = "09,10,11,12,13,14";
  const Case cases[] = {
      {"Mebu, CH1 scaled",
       21,
       [](MoxxCondition& r) {
         // With only CH1 in use, one :comment line is expected. The Motu case leaves the channel
         // usage as loggerRecord sets it and expects a line for each channel.
         r.ChUsage = 1;
         r.Ch[0].Comment = makeFixedText(QStringLiteral("Flow;in"), MoxxCommentWidth);
         r.Ch[0].ScaleOn = 1;
         // CH1's part of the :scale line becomes 1500,3,-20,1, that is A, its decimal code, B and
         // its decimal code. CH2's part, 1000,3,0,3, follows although CH2 is not in use.
         r.Ch[0].ScaleA = 1500;
         r.Ch[0].ScaleB = -20;
         r.Ch[0].ScaleBDec = 1;
         // No other field after the serial in the expected :set line is 3, so a value put in the
         // wrong place would show.
         r.ExtraParam = 3;
       },
       {"*IDN?", ":idn? 0,000000123", ":status? 0,000000123", ":comment 0,000000123,0,Flow;in",
        ":scale 0,000000123,1500,3,-20,1,1000,3,0,3", ":system:time " + clock,
        ":time ,0,000000123," + clock,
        ":set 0,000000123,0,7,0,00,0,0,0,0,0,1,2,3,0,0,0,1,0,0,1,0,1,0,1,0,0,0,0,1,0,1,Mazo"}},
      // Mazo, CH1 only, scaling on: no scaling line, and only CH1's comment.
      {"Mazo, CH1 only",
       20,
       [](MoxxCondition& r) {
         r.ChUsage = 1;
         r.Ch[0].Unit = 1;
         // Besides dropping the :scale line, this model sends 0 in the :set line where the Mebu
         // case above sends 1 for the same switch.
         r.Ch[0].ScaleOn = 1;
       },
       {"*IDN?", ":idn? 0,000000123", ":status? 0,000000123", ":comment 0,000000123,0,CH1",
        ":system:time " + clock, ":time ,0,000000123," + clock,
        ":set 0,000000123,0,7,0,00,0,0,0,0,0,1,2,0,1,0,0,0,0,0,1,0,1,0,1,0,0,0,0,1,0,1,Mazo"}},
      {"Motu, both channels, CH2 scaled",
       23,
       [](MoxxCondition& r) {
         // Scaling on one channel is enough for a :scale line that carries both channels, here
         // with the values loggerRecord gives them.
         r.Ch[1].ScaleOn = 1;
         r.DispComment = makeFixedText(QStringLiteral("Pump-2"), MoxxDispCommentWidth);
       },
       {"*IDN?", ":idn? 0,000000123", ":status? 0,000000123", ":comment 0,000000123,0,CH1",
        ":comment 0,000000123,1,CH2", ":scale 0,000000123,1000,3,0,3,1000,3,0,3",
        ":system:time " + clock, ":time ,0,000000123," + clock,
        ":set 0,000000123,0,7,0,00,0,0,0,0,0,0,2,0,0,0,0,0,0,0,1,0,1,2,1,0,1,0,0,1,0,1,Pump-2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reachable(c.model);
    // This global takes part in deciding how a half-width katakana display comment is sent, so the
    // cases set it themselves instead of relying on what an earlier test left.
    WexaFirmVer = 110;
    MoxxCondition r = loggerRecord(Serial, c.model);
    c.change(r);
    RecordingStatus status;
    // Read before the send, because the check at the end is that the send puts back whatever
    // time-out was in force.
    const int16_t timeout = getLinkTimeout();
    EXPECT_TRUE(sendMoxxCondition(r, &status));
    // The whole list is compared, so an extra line, a missing one or a changed order fails as well
    // as a wrong value.
    EXPECT_EQ(linesFromIdn(), c.lines);
    // The logger is idle (status 0), so no question is due and a successful send shows no message
    // of its own.
    EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList());
    // The three cases share this list although only two of them send a :scale line: scaling has no
    // status text of its own.
    EXPECT_EQ(status.shown,
              (QStringList{QStringLiteral("機種確認中..."), QStringLiteral("状態確認中..."),
                           QStringLiteral("コメント設定中..."), QStringLiteral("時計設定中..."),
                           QStringLiteral("測定条件設定中..."), QStringLiteral("ready")}));
    // The logger holds what was sent; the link's time-out is back.
    const sim::WirelessLogger l = simLogger();
    // The simulated logger keeps only what follows the serial, so the prefix is put back before
    // comparing with the :set line.
    EXPECT_EQ(":set 0,000000123," + l.condition, c.lines.back());
    EXPECT_EQ(l.clock.year, 2009);
    EXPECT_EQ(l.clock.second, 14);
    // The adapter's clock is set by :system:time and the logger's by :time, so each is checked at
    // its own end.
    EXPECT_EQ(device->baseClock().minute, 13);
    EXPECT_EQ(getLinkTimeout(), timeout);
    restart();
  }
}

TEST_P(ConditionSendTest, AsksBeforeStoppingARecordingLogger) {
  struct Case {
    std::string status;
    int16_t startMode;
    Answer answer;
    QString question;
    // Serves twice: as the expected return value, and to choose the logger's final status. After a
    // send that status equals startMode; after a No it is still the old status.
    bool sent;
  };
  const QString keep = QStringLiteral("設定を送信すると、記録は停止します。");
  const QString lose = QStringLiteral("設定を送信すると、記録中のデータは失われます。");
  const QString recording = QStringLiteral("指定された子機は現在記録中です。\r\n\r\n");
  const QString waiting = QStringLiteral("指定された子機は現在予約スタート待ち状態です。\r\n\r\n");
  const QString ask = QStringLiteral("\r\n設定を送信していいですか？");
  // The logger's status picks the first sentence and the new record's StartMode the second. Status
  // 1 with StartMode 1 gives recording + lose + ask; status 1 with StartMode 0 gives the milder
  // "keep" wording.
  const Case cases[] = {
      {"0", 0, Answer::Yes, QString(), true},
      {"1", 0, Answer::No, recording + keep + ask, false},
      {"1", 1, Answer::Yes, recording + lose + ask, true},
      {"2", 2, Answer::Yes, waiting + lose + ask, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status + " " + std::to_string(c.startMode));
    reachable(20, c.status);
    testsupport::dialogs().answer(c.answer);
    MoxxCondition r = loggerRecord(Serial, 20);
    r.StartMode = c.startMode;
    EXPECT_EQ(sendMoxxCondition(r), c.sent);
    const std::vector<std::string> lines = linesFromIdn();
    if (c.question.isEmpty()) {
      EXPECT_EQ(testsupport::dialogs().boxes().size(), 0u);
      // Index 3 is the first line after *IDN?, :idn? and :status?. An idle logger goes straight on
      // to its comments, with no :stop in between.
      EXPECT_EQ(lines.at(3), ":comment 0,000000123,0,CH1");
    } else {
      // An assertion that ends the test, because the first box is read right after it.
      ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
      const platform::MessageBoxRequest& box = testsupport::dialogs().boxes()[0];
      EXPECT_EQ(box.text, c.question);
      EXPECT_EQ(box.buttons, platform::Buttons::YesNo);
      EXPECT_EQ(box.icon, platform::Icon::Exclamation);
      EXPECT_EQ(box.title, AppTitle);
      // No: nothing after the state query. Yes: the recording stops first.
      EXPECT_EQ(lines.size() > 3 ? lines[3] : std::string(),
                c.sent ? ":stop 0,000000123" : std::string());
    }
    // The logger records again only when the condition says so.
    EXPECT_EQ(simLogger().status, c.sent ? std::to_string(c.startMode) : c.status);
    restart();
  }
}

TEST_P(ConditionSendTest, ALoggerOrAdapterThatDoesNotAnswerEndsTheSendAtThatStep) {
  // The text for an unanswered command differs between serial and USB, so it is built for the
  // transport this run uses.
  const QString noResponse = noResponseText(usb());
  const QString mazoMebu = QStringLiteral(" No response from Mazo or Mebu.");
  const QString failed = loggerFailedText();
  const QString commError = commErrorText();
  // An empty lastLine stands for the :set line, which is then checked only by its prefix.
  struct Case {
    const char* name;
    std::function<void(sim::Instrument&, sim::AdapterCommands&)> fault;
    QStringList boxes;
    std::string lastLine;
  };
  // Captures the pointer, not the text, so it must be given a string that outlives the case, as
  // the literals below do.
  auto silent = [](const char* word) {
    return [word](sim::Instrument& d, sim::AdapterCommands&) {
      d.addFault({Fault::Kind::Silent, word});
    };
  };
  auto answer = [](const char* word, const char* text) {
    return [word, text](sim::Instrument& d, sim::AdapterCommands&) {
      Fault f{Fault::Kind::Answer, word};
      f.text = text;
      d.addFault(f);
    };
  };
  // The cases follow the order of the send. A clock failure shows two boxes: the clock step's own
  // message, then the general communication error from the send. A model reply of 22 for a record
  // of model 20 is a mismatch, while "Mazo" cannot be read as a model at all and counts as a
  // communication error.
  const Case cases[] = {
      {"not the adapter",
       [](sim::Instrument& d, sim::AdapterCommands&) {
         d.setIdentity(sim::defaultIdentity(sim::DeviceKind::Vesk));
       },
       {noAdapterText()},
       "*IDN?"},
      {"model query unanswered", silent(":idn?"), {noResponse}, ":idn? 0,000000123"},
      {"logger out of reach",
       [](sim::Instrument&, sim::AdapterCommands& a) { a.setRegistrations({}); },
       {mazoMebu},
       ":idn? 0,000000123"},
      {"another model",
       answer(":idn?", "22,000000123"),
       {QStringLiteral("機種の設定が間違っています。")},
       ":idn? 0,000000123"},
      {"model that is no number", answer(":idn?", "Mazo"), {commError}, ":idn? 0,000000123"},
      {"state query unanswered", silent(":status?"), {noResponse}, ":status? 0,000000123"},
      {"state ERR", answer(":status?", "ERR"), {mazoMebu}, ":status? 0,000000123"},
      {"unknown state", answer(":status?", "000000123,5"), {mazoMebu}, ":status? 0,000000123"},
      {"comment unanswered", silent(":comment"), {commError}, ":comment 0,000000123,0,CH1"},
      {"comment refused", answer(":comment", "NG"), {commError}, ":comment 0,000000123,0,CH1"},
      {"adapter clock unanswered",
       silent(":system:time"),
       {noResponse, commError},
       ":system:time 09,10,11,12,13,14"},
      {"adapter clock refused",
       answer(":system:time", "NG"),
       {QStringLiteral("Failed to set clock in COMMUNICATION BASE."), commError},
       ":system:time 09,10,11,12,13,14"},
      {"logger clock refused",
       answer(":time", "ERR"),
       {QStringLiteral("Failed to set clock in LOGGER."), commError},
       ":time ,0,000000123,09,10,11,12,13,14"},
      {"condition unanswered", silent(":set"), {noResponse}, ""},
      {"condition refused", answer(":set", "NG"), {failed}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reachable(20);
    // Has to come after reachable(), which would otherwise register the logger again and undo the
    // case that clears the registrations.
    c.fault(*device, *adapter);
    RecordingStatus status;
    MoxxCondition r = loggerRecord(Serial, 20);
    const int16_t timeout = getLinkTimeout();
    EXPECT_FALSE(sendMoxxCondition(r, &status));
    EXPECT_EQ(testsupport::dialogs().boxTexts(), c.boxes);
    // The last line is the one that failed, which shows that the send stopped there and no later
    // step went out.
    const std::vector<std::string> lines = device->lines();
    ASSERT_FALSE(lines.empty());
    if (!c.lastLine.empty())
      EXPECT_EQ(lines.back(), c.lastLine);
    else
      EXPECT_EQ(lines.back().rfind(":set 0,000000123,", 0), 0u) << lines.back();
    // The status line and the time-out are put back on each of these failing paths, including the
    // one that ends at the identification.
    EXPECT_EQ(status.current, QStringLiteral("ready"));
    EXPECT_EQ(getLinkTimeout(), timeout);
    restart();
  }
}

TEST_P(ConditionSendTest, StopAndScalingRefusalsHaveTheirOwnTexts) {
  // Status 1 makes a :stop necessary, and model 21 is one that gets a :scale line; model 20 would
  // skip it.
  reachable(21, "1");
  // The simulator carries out the line before the fault replaces its answer. The logger therefore
  // stops although the send fails, and the second send below asks no question.
  device->addFault({Fault::Kind::Answer, ":stop", 1, "NG"});
  MoxxCondition r = loggerRecord(Serial, 21);
  EXPECT_FALSE(sendMoxxCondition(r));
  // Only the last box is compared, since the question about stopping comes before it.
  EXPECT_EQ(testsupport::dialogs().boxTexts().last(), loggerFailedText());

  testsupport::dialogs().clear();
  device->addFault({Fault::Kind::Answer, ":scale", 1, "NG"});
  r.Ch[0].ScaleOn = 1;
  EXPECT_FALSE(sendMoxxCondition(r));  // the logger is idle after the stop before
  EXPECT_EQ(testsupport::dialogs().boxTexts(),
            QStringList{QStringLiteral("子機との通信に失敗しました")});
  EXPECT_EQ(device->lines().back(), ":scale 0,000000123,1000,3,0,3,1000,3,0,3");
}

// A value a command cannot carry is refused before the link is opened, with
// the logger and the field named.
TEST_P(ConditionSendTest, ARecordWithABadValueIsRefusedBeforeAnythingIsSent) {
  reachable(21);
  struct Case {
    const char* name;
    std::function<void(MoxxCondition&)> change;
    const char* field;
  };
  // The comma separates the fields of a command, whereas the semicolon in "Flow;in" above is
  // accepted. -10000 is the first value below the four-digit limit of -9999.
  const Case cases[] = {
      {"comma in CH2's comment",
       [](MoxxCondition& r) { r.Ch[1].Comment = makeFixedText(QStringLiteral("a,b"), 50); },
       "CH2 コメント"},
      {"line break in the display comment",
       [](MoxxCondition& r) { r.DispComment = QStringLiteral("AB\nC\r          "); },
       "表示コメント"},
      {"alarm limit beyond four digits", [](MoxxCondition& r) { r.Ch[0].AlarmLo = -10000; },
       "CH1 下限値"},
      {"scaling code 7",
       [](MoxxCondition& r) {
         r.Ch[0].ScaleOn = 1;
         // Scaling is on for CH1 only, yet CH2's code is refused, because one :scale line carries
         // the values of both channels.
         r.Ch[1].ScaleBDec = 7;
       },
       "CH2 係数Bの小数点"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::dialogs().clear();
    MoxxCondition r = loggerRecord(Serial, 21);
    c.change(r);
    EXPECT_FALSE(sendMoxxCondition(r));
    ASSERT_EQ(testsupport::dialogs().boxTexts().size(), 1);
    const QString m = testsupport::dialogs().boxTexts()[0];
    EXPECT_TRUE(m.startsWith(QStringLiteral("子機 000000123 "))) << m.toStdString();
    EXPECT_TRUE(m.contains(QString::fromUtf8(c.field))) << m.toStdString();
    // Not even the identification went out, which is why the full transcript is compared and not
    // linesFromIdn(). It also lets the cases share one logger without a restart.
    EXPECT_EQ(device->lines(), std::vector<std::string>());
  }
  // Scaling values are checked only when they are sent.
  testsupport::dialogs().clear();
  MoxxCondition r = loggerRecord(Serial, 21);
  // A code of 9 passes here because loggerRecord leaves scaling off, so no :scale line is built
  // from it.
  r.Ch[0].ScaleADec = 9;
  EXPECT_TRUE(sendMoxxCondition(r));
}

TEST_P(ConditionSendTest, OldFirmwareSendsAKatakanaDisplayCommentEmpty) {
  reachable(20);
  adapter->setFirmware("V1.05");
  WexaFirmVer = 0;  // no registration yet in this run
  MoxxCondition r = loggerRecord(Serial, 20);
  r.DispComment =
      makeFixedText(QStringLiteral("AB") + QString(QChar(0xFF71)), MoxxDispCommentWidth);
  EXPECT_TRUE(sendMoxxCondition(r));
  // The whole comment is dropped, not just the katakana: the line ends in a bare comma and "AB" is
  // gone as well.
  EXPECT_EQ(device->lines().back(),
            ":set 0,000000123,0,7,0,00,0,0,0,0,0,0,2,0,0,0,0,0,0,0,1,0,1,2,1,0,0,0,0,1,0,1,");
  // The record is passed by reference and the send blanks the comment in it too, so the caller's
  // record matches what the logger was given.
  EXPECT_EQ(fixedTextValue(r.DispComment), QString());
}

// Text goes out in the code page: a channel comment character by character
// (two bytes for a double-byte character), a display comment's half-width
// katakana as its one byte when the adapter's firmware can show it.
TEST_P(ConditionSendTest, TextsGoOutInTheCodePage) {
  reachable(24);
  WexaFirmVer = 110;
  MoxxCondition r = loggerRecord(Serial, 24);
  r.ChUsage = 1;
  r.Ch[0].Comment = makeFixedText(QStringLiteral("温度計A"), MoxxCommentWidth);
  r.DispComment =
      makeFixedText(QStringLiteral("AB") + QString(QChar(0xFF71)), MoxxDispCommentWidth);
  EXPECT_TRUE(sendMoxxCondition(r));
  const std::vector<std::string> lines = device->lines();
  const QByteArray comment = platform::toCodePage(QStringLiteral("温度計A"));
  // Three double-byte characters and one single-byte letter: 3 * 2 + 1 = 7 bytes.
  EXPECT_EQ(comment.size(), 7);
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), ":comment 0,000000123,0," + comment.toStdString()),
      lines.end());
  EXPECT_EQ(simLogger().comments[0], comment.toStdString());
  // The last four bytes are the comma, A, B and 0xB1, the single byte for U+FF71.
  EXPECT_EQ(lines.back().substr(lines.back().size() - 4), ",AB\xB1");
}

// Date and time of a clock line come from one reading of the clock: a send
// that runs over midnight never sends the new date with the old time.
TEST_P(ConditionSendTest, EachClockLineTakesOneReadingOfTheClock) {
  reachable(20);
  int readings = 0;
  // The first reading is one second before midnight and each later one is midnight, so a line that
  // read the clock twice would mix the two days.
  setLinkClock([&readings] {
    ++readings;
    return readings == 1 ? makeDateTime({2024, 12, 31, 23, 59, 59})
                         : makeDateTime({2025, 1, 1, 0, 0, 0});
  });
  // setMoxxClock is called directly here, so the test opens the link itself and then clears the
  // transcript to leave just the two clock lines.
  ASSERT_TRUE(linkEngine().OpenCommAndWakeUpVesk());
  device->clearTranscript();
  MoxxCondition r = loggerRecord(Serial, 20);
  EXPECT_TRUE(setMoxxClock(r));
  // One reading for the adapter's line and one for the logger's. The two clocks may differ by the
  // time between the lines, but neither line is inconsistent in itself.
  EXPECT_EQ(readings, 2);
  EXPECT_EQ(device->lines(), (std::vector<std::string>{":system:time 24,12,31,23,59,59",
                                                       ":time ,0,000000123,25,1,1,0,0,0"}));
  EXPECT_EQ(device->baseClock().day, 31);
  EXPECT_EQ(simLogger().clock.year, 2025);
}

// Runs each test above once over serial and once over USB; usb() tells a test which one it is on.
INSTANTIATE_TEST_SUITE_P(BothTransports, ConditionSendTest,
                         ::testing::Values(Transport::Serial, Transport::Usb), transportName);

}  // namespace
