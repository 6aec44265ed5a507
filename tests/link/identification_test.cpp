// Identification, logger detection, clocks and the serial-number form,
// end to end over the serial port against the simulated devices.
#include <gtest/gtest.h>

#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/shell/DateTime.h"
#include "tests/link/LinkFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using sim::Fault;
using IdentificationTest = SerialLinkTest;

TEST_F(IdentificationTest, IdnRepliesGiveTheBaseKind) {
  struct Case {
    std::string idn;
    bool result;
    int16_t kind;
  };
  // The rows fix how strictly names are matched. A comma or a semicolon may separate the fields,
  // but case counts ("vesk" fails) and a digit added to a name makes it unknown ("Wexa2",
  // "Vuri2"). When a reply holds both an adapter and a base name, the base name decides.
  const Case cases[] = {
      {sim::defaultIdentity(sim::DeviceKind::Vesk), true, BaseKindVesk},
      {sim::defaultIdentity(sim::DeviceKind::Vosa), true, BaseKindVosaVuri},
      {sim::defaultIdentity(sim::DeviceKind::Vuri), true, BaseKindVosaVuri},
      {sim::defaultIdentity(sim::DeviceKind::Wexa), true, BaseKindWexa},
      {"Wexa,Vosa,1", true, BaseKindVosaVuri},  // the base test comes first
      {"Veldo;Vesk", true, BaseKindVesk},
      {"Veldo,vesk,012345678", false, BaseKindUnknown},
      {"Wexa2,Vuri2", false, BaseKindUnknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idn);
    testsupport::dialogs().clear();
    device.setIdentity(c.idn);
    // A preset that no row expects, so the check below proves that a failed identification also
    // writes BaseKind, as BaseKindUnknown.
    BaseKind = 77;
    EXPECT_EQ(identifyBase(), c.result);
    EXPECT_EQ(BaseKind, c.kind);
    if (c.result) {
      EXPECT_TRUE(testsupport::dialogs().boxes().empty());
    } else {
      // Stops here unless there is exactly one box, because the next lines index it.
      ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
      EXPECT_EQ(testsupport::dialogs().boxes()[0].text, transferErrorText());
      EXPECT_EQ(testsupport::dialogs().boxes()[0].icon, platform::Icon::Critical);
    }
  }
}

// Silence differs from an unreadable reply: the kind known before stays, and the message is the
// no-response text, not the transfer error. The transcript also shows that an unanswered *IDN? is
// not sent a second time.
TEST_F(IdentificationTest, SilentBaseKeepsTheKindAndShowsNoResponse) {
  BaseKind = BaseKindWexa;
  device.addFault({Fault::Kind::Silent, "*IDN?"});
  EXPECT_FALSE(identifyBase());
  EXPECT_EQ(BaseKind, BaseKindWexa);
  ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
  EXPECT_EQ(testsupport::dialogs().boxes()[0].text, noResponseText(false));
  EXPECT_EQ(device.lines(), (std::vector<std::string>{"*WAKEUP", "*IDN?"}));
}

TEST_F(IdentificationTest, LoggerTypeDetection) {
  struct Case {
    const char* name;
    bool placed;
    std::string memoryType, ch1, ch2;
    bool result;
    int16_t type;
    std::vector<std::string> sent;
  };
  // The three lists show how the memory type steers the questions. Type 2 asks for both channels
  // and type 3 for channel 1 alone; the other types in the table are settled without a channel
  // question.
  const std::vector<std::string> two = {":sensor?", ":eeprom? 7f80", ":ch1_func?", ":ch2_func?"};
  const std::vector<std::string> three = {":sensor?", ":eeprom? 7f80", ":ch1_func?"};
  const std::vector<std::string> plain = {":sensor?", ":eeprom? 7f80"};
  // With memory type 2 the channel codes give the type, and a known code on channel 2 replaces the
  // one from channel 1: 12 alone gives 5, 12 with 10 gives 10, and 12 with the unknown 99 stays 5.
  // Memory type -1 becomes 1, while 90 is taken as it is. An empty base is a success with type 0,
  // not an error.
  const Case cases[] = {
      {"no logger", false, "", "", "", true, 0, {":sensor?"}},
      {"Lapz family", true, "-1", "", "", true, 1, plain},
      {"Ulfex", true, "90", "", "", true, 90, plain},
      {"clamp Lagi", true, "2", "0", "0", true, 2, two},
      {"clamp type", true, "2", "10", "0", true, 10, two},
      {"pulse", true, "2", "13", "0", true, 5, two},
      {"leak 14", true, "2", "14", "0", true, 4, two},
      {"leak 16", true, "2", "0", "17", true, 6, two},
      {"channel 2 wins", true, "2", "12", "10", true, 10, two},
      {"unknown channel 2 keeps channel 1", true, "2", "12", "99", true, 5, two},
      {"AC voltage Lezo", true, "3", "0", "", true, 3, three},
      {"lux", true, "3", "19", "", true, 7, three},
      {"preheat", true, "3", "20", "", true, 8, three},
      {"unknown memory type", true, "5", "", "", false, 0, plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::dialogs().clear();
    device.clearTranscript();
    if (c.placed)
      device.placeLogger({c.memoryType, c.ch1, c.ch2});
    else
      device.removeLogger();
    // A preset that no row expects, so a detection that forgot to set the type would be noticed.
    // The failing row does not check LoggerType, so its 0 in the table is a mere filler.
    LoggerType = -7;
    // Opening the port sends no line of its own, so the transcript holds just the questions of the
    // detection.
    ASSERT_TRUE(linkWindow().OpenComm());
    EXPECT_EQ(detectLoggerType(), c.result);
    if (c.result) {
      EXPECT_EQ(LoggerType, c.type);
      EXPECT_TRUE(testsupport::dialogs().boxes().empty());
    } else {
      EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{transferErrorText()});
    }
    EXPECT_EQ(device.lines(), c.sent);
  }
}

// Channel 1 has already answered 12, which would be enough for type 5, but a silent channel 2
// still fails the whole detection. An unknown code and a missing reply are thus different cases.
TEST_F(IdentificationTest, DetectionWithoutReplyShowsNoResponse) {
  device.placeLogger({"2", "12", "10"});
  device.addFault({Fault::Kind::Silent, ":ch2_func?"});
  ASSERT_TRUE(linkWindow().OpenComm());
  EXPECT_FALSE(detectLoggerType());
  EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{noResponseText(false)});
}

TEST_F(IdentificationTest, LoggerPresence) {
  EXPECT_FALSE(checkLoggerPlaced());
  EXPECT_EQ(testsupport::dialogs().boxTexts(),
            QStringList{QStringLiteral(
                "Open LOGGER interval setting window and place LOGGER on COMMUNICATION BASE.")});
  testsupport::dialogs().clear();
  device.placeLogger(sim::Logger{});
  EXPECT_TRUE(checkLoggerPlaced());
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
}

TEST_F(IdentificationTest, ClockLinesOfABase) {
  device.placeLogger(sim::Logger{});
  setLinkClock([] { return makeDateTime({2005, 3, 4, 5, 6, 7}); });
  // The base must be identified before the clocks are set, because BaseKind decides the form of
  // the clock lines. The transcript is cleared afterwards to leave out the lines of the
  // identification.
  ASSERT_TRUE(identifyBase());
  device.clearTranscript();
  ASSERT_TRUE(setClocks(true));
  // The base's clock is set first, then the logger's. The year has four digits and the other
  // numbers carry no leading zeros. With false, as further down, the logger's line is not sent.
  EXPECT_EQ(device.lines(),
            (std::vector<std::string>{":system:time 2005,3,4,5,6,7", ":time 2005,3,4,5,6,7"}));
  const sim::ClockSetting base = device.baseClock();
  EXPECT_TRUE(base.set);
  EXPECT_EQ(base.year, 2005);
  EXPECT_EQ(base.second, 7);
  EXPECT_TRUE(device.loggerClock().set);

  device.clearTranscript();
  setLinkClock([] { return makeDateTime({2024, 12, 31, 23, 59, 59}); });
  ASSERT_TRUE(setClocks(false));
  EXPECT_EQ(device.lines(), (std::vector<std::string>{":system:time 2024,12,31,23,59,59"}));
}

TEST_F(IdentificationTest, BothClocksComeFromOneReading) {
  device.placeLogger(sim::Logger{});
  // Each reading of this clock is one second later: the first reading is
  // 23:59:59, a second one would be the next day.
  double t = makeDateTime({2023, 12, 31, 23, 59, 59});
  setLinkClock([&t] {
    const double now = t;
    t = addSeconds(t, 1);
    return now;
  });
  // Identification must not read the link clock, or the reading of 23:59:59 would be used up here.
  // If setClocks() read the clock twice, the logger would get 2024,1,1,0,0,0 while the base got
  // the last second of 2023.
  ASSERT_TRUE(identifyBase());
  device.clearTranscript();
  ASSERT_TRUE(setClocks(true));
  EXPECT_EQ(device.lines(), (std::vector<std::string>{":system:time 2023,12,31,23,59,59",
                                                      ":time 2023,12,31,23,59,59"}));
}

TEST_F(IdentificationTest, RefusedClocksAreReported) {
  setLinkClock([] { return makeDateTime({2005, 3, 4, 5, 6, 7}); });
  ASSERT_TRUE(identifyBase());
  // No logger on the base: the base refuses the logger's clock.
  EXPECT_FALSE(setClocks(true));
  EXPECT_EQ(testsupport::dialogs().boxTexts(),
            QStringList{QStringLiteral("Failed to set clock in LOGGER.")});
  testsupport::dialogs().clear();
  device.addFault({Fault::Kind::Error, ":system:time"});
  // There is still no logger on the base, yet one box appears, the one for the base: a refused
  // base clock ends setClocks() before the logger's clock is tried.
  EXPECT_FALSE(setClocks(true));
  EXPECT_EQ(testsupport::dialogs().boxTexts(),
            QStringList{QStringLiteral("Failed to set clock in COMMUNICATION BASE.")});
  testsupport::dialogs().clear();
  device.addFault({Fault::Kind::Silent, ":system:time"});
  EXPECT_FALSE(setClocks(false));
  EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{noResponseText(false)});
}

class AdapterClockTest : public SerialLinkTest {
 protected:
  AdapterClockTest() : SerialLinkTest(sim::DeviceKind::Wexa) {}
};

TEST_F(AdapterClockTest, ClockLinesOfTheAdapter) {
  setLinkClock([] { return makeDateTime({2005, 11, 9, 0, 0, 5}); });
  ASSERT_TRUE(identifyBase());
  // The lines expected below belong to this kind alone, so a wrong identification stops the test
  // here instead of showing up as a wrong clock line.
  ASSERT_EQ(BaseKind, BaseKindWexa);
  device.clearTranscript();
  ASSERT_TRUE(setClocks(true));
  // The adapter takes a two-digit year, and its second line has an extra 0 in front. The device
  // reads 05 back as 2005. No logger is placed here, yet setClocks(true) succeeds, unlike on a
  // base.
  EXPECT_EQ(device.lines(),
            (std::vector<std::string>{":system:time 05,11,9,0,0,5", ":time 0,05,11,9,0,0,5"}));
  EXPECT_EQ(device.baseClock().year, 2005);
  EXPECT_EQ(device.loggerClock().month, 11);
}

TEST(SerialNumberForm, DisplayForms) {
  struct Case {
    const char* serial;
    const char* shown;
  };
  // Two forms occur. 020312345 gives the year 2002 and the last seven digits, while 020412345
  // gives the year and all nine digits. Lost leading zeros are put back before the year is taken:
  // 41234567 counts as 041234567 and so belongs to 2004, and 2031234 belongs to 2000. The year
  // digits 99 mean 1999. Text that is not a number gives 2000 and seven zeros.
  for (const Case& c : {Case{"991234567", "1999-1234567"}, Case{"020412345", "2002-020412345"},
                        Case{"020312345", "2002-0312345"}, Case{"abc", "2000-0000000"},
                        Case{"41234567", "2004-041234567"}, Case{"2031234", "2000-2031234"},
                        Case{"123456789", "2012-123456789"}, Case{"", "2000-0000000"}}) {
    EXPECT_EQ(formatSerialNo(QString::fromLatin1(c.serial)), QString::fromLatin1(c.shown))
        << c.serial;
  }
}

TEST(SerialNumberForm, ExtremeRepliesGiveAFormWithoutOverflow) {
  // Negative magnitudes from 2^63 on cannot be converted to a qint64; the
  // largest ones below keep the form they always had.
  struct Case {
    QString serial;
    QString shown;
  };
  const QString forty = QString(40, QLatin1Char('9'));
  // The expected digits are those of the nearest double. -9223372036854775807 therefore ends in
  // 4775808, and forty nines become the long number that starts with 10. A minus sign takes one of
  // the two year places: -999999999999999 gives 20, then -9, then the last seven digits. Four
  // hundred sevens exceed the range of a double and are treated like text that is no number.
  const Case cases[] = {
      {"-9223372036854774784", "20-9-4774784"},
      {"-999999999999999", "20-9-9999999"},
      {"-1", "20-0-0000001"},
      {"-9223372036854775808", "20-9-4775808"},
      {"-9223372036854775807", "20-9-4775808"},
      {"-" + forty, "20-1-6890752"},
      {forty, "2010-10000000000000000303786028427003666890752"},
      {"-" + QString(400, QLatin1Char('7')), "2000-0000000"},
      {QString(400, QLatin1Char('7')), "2000-0000000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatSerialNo(c.serial), c.shown) << c.serial.toStdString();
}

}  // namespace
