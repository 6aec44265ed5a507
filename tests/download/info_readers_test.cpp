// The information readers against the simulated base and adapter over the
// serial port: what they fill, the commands they send, the alarm texts, and
// their messages on silent devices and bad replies.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/link/protocol/BaseMemory.h"
#include "app/link/protocol/DownloadDates.h"
#include "app/link/protocol/DownloadSelection.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/InfoReaders.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/shell/DateTime.h"
#include "tests/download/DownloadFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using sim::DeviceKind;
using sim::Fault;

// Scripts the replies of a simulated device, runs ReadChInfo, ReadInfoVesk or ReadInfoWexa over
// the open port, then compares the globals, the message boxes and the command lines that result.
// The readers return a bool and leave their data in shared globals such as LoggerChInfo,
// BaseMemoryTable and MoxxCond, so a test sets its inputs before the call and looks at the globals
// after it. begin has to come first because it starts the device; startBase also places a logger,
// and edits to memory->logger follow it. Tests that need a new device per round call TearDown
// themselves before the next begin.
class InfoReaderTest : public InstrumentTest {
 protected:
  // The device on COM1, the port open, the transcript empty.
  void begin(DeviceKind kind) {
    start(kind);
    // A failed ASSERT in a void helper returns from this helper alone; the calling test carries on
    // with the failure recorded.
    ASSERT_TRUE(linkWindow().OpenCommAndWakeUpVesk());
    // Drops the lines of the opening and wake-up, so that tests comparing the complete
    // device->lines() see just what the reader sent.
    device->clearTranscript();
  }
  // With the defaults the logger is read without the clamp questions. The tests below pass "2"
  // with "10" for a clamp logger, and "3" to bring the reader as far as :cl:ave?.
  void startBase(const std::string& memoryType = "-1", const std::string& ch1Func = "0") {
    begin(DeviceKind::Vosa);
    sim::Logger logger;
    logger.memoryType = memoryType;
    logger.ch1Func = ch1Func;
    device->placeLogger(logger);
    BaseKind = BaseKindVosaVuri;
  }
  QStringList boxTexts() const { return testsupport::dialogs().boxTexts(); }
  // Compares whole lines, not prefixes: a command sent with an argument is found only if the
  // argument is part of the text asked for.
  bool sent(const std::string& line) const {
    const auto lines = device->lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

TEST_F(InfoReaderTest, LoggerOnABaseFillsBothHeaders) {
  startBase();
  memory->logger.chCount = "2";
  memory->logger.ch1Point = "1";
  memory->logger.ch2Point = "3";
  memory->logger.ch1Unit = "0";
  memory->logger.ch2Unit = "-1";
  // The first two digits are the year and are cut from the number: 99 and 1234567 become
  // "1999-1234567".
  memory->logger.serial = "991234567";
  memory->logger.comment = "Cold room";
  // Recording mode, then year, month, day, hour, minute and second, then the interval code. Code 6
  // becomes 60 seconds, and the two-digit year 07 becomes 2007.
  memory->logger.header = {"1", "07", "3", "14", "9", "30", "5", "6"};
  ASSERT_TRUE(ReadChInfo());
  EXPECT_TRUE(boxTexts().isEmpty());
  EXPECT_EQ(LoadChCount, 2);
  EXPECT_EQ(LoadRingMode, 1);
  EXPECT_EQ(LoadSensorKind, 1);
  const ChannelHeader& a = LoggerChInfo[0];
  const ChannelHeader& b = LoggerChInfo[1];
  EXPECT_EQ(a.MeasureDot, 1);
  EXPECT_FLOAT_EQ(a.ValueStep, 0.01f);
  EXPECT_EQ(a.MeasureUnit, 0);
  EXPECT_EQ(b.MeasureDot, 3);
  // Unit -1 is stored as code 5 with an empty text, since the unsigned field has no place for a
  // negative code.
  EXPECT_EQ(b.MeasureUnit, 5);
  EXPECT_EQ(b.MeasureUnitStr, "");
  EXPECT_EQ(a.SerialNoStr, "1999-1234567");
  EXPECT_EQ(b.SerialNoStr, a.SerialNoStr);
  EXPECT_EQ(a.Title, "Cold room");
  EXPECT_EQ(b.Title, "Cold room");
  EXPECT_EQ(a.IntervalNo, 6);
  EXPECT_EQ(a.Interval, 60);
  EXPECT_EQ(a.MeasureStartDate, makeDateTime({2007, 3, 14, 9, 30, 5}));
  EXPECT_EQ(b.MeasureStartDate, a.MeasureStartDate);
  // A valid date is marked with -1, not 1; 0 stands for an invalid one.
  EXPECT_EQ(HeaderDateValid[0], -1);
  EXPECT_EQ(a.SensorKind, 1);
  EXPECT_EQ(a.AlarmDp, 0);
  EXPECT_EQ(a.AlarmHiStr, "");
  // The channel is 1 although the logger was not asked for it, which the next check confirms.
  EXPECT_EQ(a.ClampChannel, 1);
  EXPECT_FALSE(sent(":cl:channel?"));
}

TEST_F(InfoReaderTest, UnitRuleAndBadCodes) {
  struct Case {
    std::string unit;
    std::string point;
    std::string interval;
    bool ok;
    uint8_t code;
    QString text;
  };
  // Units -1 and 9 both end as code 5 without text, while -2 is refused. A decimals code of 4, an
  // interval code of 16, an empty field and a letter each fail the whole read; interval code 15 is
  // still accepted.
  const Case cases[] = {
      {"-1", "2", "2", true, 5, ""},   {"9", "2", "2", true, 5, ""},
      {"8", "2", "2", true, 8, "klx"}, {"2", "0", "15", true, 2, "%rh"},
      {"x", "2", "2", false, 0, ""},   {"-2", "2", "2", false, 0, ""},
      {"1", "4", "2", false, 0, ""},   {"1", "2", "16", false, 0, ""},
      {"1", "", "2", false, 0, ""},
  };
  startBase();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit + "/" + c.point + "/" + c.interval);
    // Boxes pile up over the rounds, and the failing cases expect a list of exactly one.
    testsupport::dialogs().clear();
    memory->logger.ch1Unit = c.unit;
    memory->logger.ch1Point = c.point;
    memory->logger.header[7] = c.interval;
    EXPECT_EQ(ReadChInfo(), c.ok);
    if (c.ok) {
      EXPECT_TRUE(boxTexts().isEmpty());
      EXPECT_EQ(LoggerChInfo[0].MeasureUnit, c.code);
      EXPECT_EQ(LoggerChInfo[0].MeasureUnitStr, c.text);
    } else {
      EXPECT_EQ(boxTexts(), QStringList{transferErrorText()});
    }
  }
}

// The count of 1 does not tell which channel is recorded; clChannel "2" does. Decimals, unit,
// alarm limits and display range then come from the CH2 replies, and both headers receive them, so
// CH1's decimals code 2 must not show up in either.
TEST_F(InfoReaderTest, ClampLoggerRecordingOnlyItsSecondChannel) {
  startBase("2", "10");
  memory->logger.chCount = "1";
  memory->logger.ch1Point = "2";
  memory->logger.ch2Point = "1";
  memory->logger.ch2Unit = "4";
  memory->logger.clChannel = "2";
  memory->logger.clAve = "1";
  memory->logger.clDispRange = "3,7";
  // High limit, low limit, decimals code, judge. Decimals code 2 means one decimal place, so 800
  // and 100 read "80.0" and "10.0".
  memory->logger.clCh2Hilo = "800,100,2,1";
  ASSERT_TRUE(ReadChInfo());
  EXPECT_EQ(LoggerType, 10);
  EXPECT_EQ(LoadSensorKind, 10);
  EXPECT_EQ(ClampChannel, 2);
  for (const ChannelHeader& h : LoggerChInfo) {
    EXPECT_EQ(h.MeasureDot, 1);
    EXPECT_EQ(h.MeasureUnit, 4);
    EXPECT_EQ(h.AlarmHiInt, 800);
    EXPECT_EQ(h.AlarmLoInt, 100);
    EXPECT_EQ(h.AlarmDp, 2);
    EXPECT_EQ(h.AlarmJudge, 1);
    EXPECT_EQ(h.AlarmHiStr, "80.0");
    EXPECT_EQ(h.AlarmLoStr, "10.0");
    EXPECT_EQ(h.DispRange, 7);
    EXPECT_EQ(h.AveOn, 1);
    EXPECT_EQ(h.ClampChannel, 2);
  }
  // The limits of the channel that is not recorded are not asked for.
  EXPECT_FALSE(sent(":cl:ch1_hilo?"));
}

TEST_F(InfoReaderTest, ClampLoggerWithBothChannels) {
  startBase("2", "10");
  memory->logger.chCount = "2";
  // Clamp channel 3 stands for both channels, so each header takes the limits of its own channel.
  memory->logger.clChannel = "3";
  // Decimals code 1 gives two places: 1234 becomes "12.34" and -50 becomes "-0.50", with the
  // leading zero kept. Code 3 in the next reply gives none, so 800 stays "800".
  memory->logger.clCh1Hilo = "1234,-50,1,0";
  memory->logger.clCh2Hilo = "800,100,3,3";
  ASSERT_TRUE(ReadChInfo());
  EXPECT_EQ(LoggerChInfo[0].AlarmHiStr, "12.34");
  EXPECT_EQ(LoggerChInfo[0].AlarmLoStr, "-0.50");
  EXPECT_EQ(LoggerChInfo[0].DispRange, 1);
  EXPECT_EQ(LoggerChInfo[1].AlarmHiStr, "800");
  EXPECT_EQ(LoggerChInfo[1].AlarmJudge, 3);
  EXPECT_EQ(LoggerChInfo[1].DispRange, 2);
}

TEST_F(InfoReaderTest, BadClampRepliesAreTransferErrors) {
  // One bad value per round: a clamp channel above 3, a judge above 3, and a reply with two of its
  // four fields.
  for (const auto& [channel, hilo] :
       {std::pair<std::string, std::string>{"4", "1,2,1,0"}, {"1", "1,2,1,4"}, {"1", "1,2"}}) {
    startBase("2", "10");
    memory->logger.clChannel = channel;
    memory->logger.clCh1Hilo = hilo;
    EXPECT_FALSE(ReadChInfo()) << channel << " " << hilo;
    EXPECT_EQ(boxTexts(), QStringList{transferErrorText()});
    testsupport::dialogs().clear();
    // startBase starts a device in each round, so the previous one has to be taken down first.
    // After the body gtest calls TearDown once more, so it must bear being called twice.
    TearDown();
  }
}

TEST_F(InfoReaderTest, SilentLoggerShowsTheWarningOnce) {
  for (const char* command : {":comment?", ":cl:ave?"}) {
    // The silent command has to be one the reader really sends; :cl:ave? is reached with memory
    // type "3".
    startBase(std::string(command) == ":cl:ave?" ? "3" : "-1");
    device->addFault({Fault::Kind::Silent, command});
    EXPECT_FALSE(ReadChInfo()) << command;
    EXPECT_EQ(boxTexts(), QStringList{noResponseText(false)}) << command;
    testsupport::dialogs().clear();
    TearDown();
  }
}

TEST_F(InfoReaderTest, BaseMemoryEntryOfALoggerRecordingItsSecondChannel) {
  begin(DeviceKind::Vosa);
  sim::BaseEntry& e = memory->entries[3];
  e.kind = 2;
  // Channel count, then function, decimals and unit of CH1, then the same three of CH2. Function
  // -1 marks CH1 as not recorded, so 12, 1 and 2 are the values expected below, stored at index 0
  // although they belong to CH2.
  e.channel = "1,-1,2,3,12,1,2";
  e.header = {"1", "2005", "6", "7", "8", "9", "10", "3"};
  e.comment = "Pulse";
  // Eight digits are filled up to nine, 051234567, whose first two give 2005. Unlike ReadChInfo,
  // this reader keeps the year digits in the number: "2005-051234567".
  e.serial = "51234567";
  e.ch2Hilo = "1234,10,1,2";
  // The kind is not among the questions sent below, so the table has to hold it before the call.
  BaseMemoryTable[3].Kind = 2;
  ASSERT_TRUE(ReadInfoVesk(3));
  EXPECT_TRUE(boxTexts().isEmpty());
  const BaseMemoryEntry& m = BaseMemoryTable[3];
  EXPECT_EQ(m.ChannelCount, 1);
  EXPECT_EQ(m.ChannelUsage, 2);
  EXPECT_EQ(m.MeasureDot[0], 1);
  EXPECT_EQ(m.MeasureUnit[0], 2);
  EXPECT_EQ(m.MeasureUnitStr[0], "%rh");
  EXPECT_EQ(m.FunctionCode, 12);
  EXPECT_EQ(m.SensorKind, 5);
  EXPECT_EQ(m.RecMethod, 1);
  EXPECT_EQ(m.IntervalNo, 3);
  EXPECT_EQ(m.Interval, 15);
  EXPECT_EQ(m.DateField[0], "2005");
  EXPECT_EQ(m.Title, "Pulse");
  EXPECT_EQ(m.SerialNoStr, "2005-051234567");
  EXPECT_EQ(m.AlarmHiStr[0], "12.34");
  EXPECT_EQ(m.AlarmLoStr[0], "0.10");
  EXPECT_EQ(m.AlarmJudge[0], 2);
  // The entry number carries a sign position of its own.
  EXPECT_EQ(device->lines(),
            (std::vector<std::string>{":mem:header?  3", ":mem:channel?  3", ":mem:comment?  3",
                                      ":mem:serial?  3", ":mem:cl:ch2_hilo?  3"}));
}

TEST_F(InfoReaderTest, BaseMemoryEntryKinds) {
  struct Case {
    int kind;
    std::string channel;
    int16_t sensorKind;
    int16_t usage;
    bool hilo;
  };
  // Function 99 leaves the sensor kind to the unit: unit 3 gives 3, unit 0 gives 2. Sensor kinds 2
  // and 10 ask for alarm limits; 1, 3 and 7 do not. In the last row kind 1 ignores the -1 that
  // would mean CH2 only for kind 2, so usage stays 1.
  const Case cases[] = {
      {1, "1,0,2,0,0,0,0", 1, 1, false},  {2, "2,10,2,0,11,1,1", 10, 3, true},
      {2, "1,18,2,0,0,0,0", 7, 1, false}, {2, "1,99,2,3,0,0,0", 3, 1, false},
      {2, "1,99,2,0,0,0,0", 2, 1, true},  {1, "1,-1,2,0,12,1,2", 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    begin(DeviceKind::Vosa);
    memory->entries[0].kind = c.kind;
    memory->entries[0].channel = c.channel;
    BaseMemoryTable[0].Kind = static_cast<uint8_t>(c.kind);
    ASSERT_TRUE(ReadInfoVesk(0));
    EXPECT_EQ(BaseMemoryTable[0].SensorKind, c.sensorKind);
    EXPECT_EQ(BaseMemoryTable[0].ChannelUsage, c.usage);
    const auto lines = device->lines();
    // The limits are asked once per recorded channel: usage 3 means both channels and two
    // commands.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind(":mem:cl:", 0) == 0; }),
              c.hilo ? (c.usage == 3 ? 2 : 1) : 0);
    TearDown();
  }
}

TEST_F(InfoReaderTest, BadBaseMemoryRepliesAreTransferErrors) {
  // A channel count of 3, a decimals code of 4, and three fields in place of seven.
  for (const char* channel : {"3,0,2,0,0,0,0", "1,0,4,0,0,0,0", "1,0,2"}) {
    begin(DeviceKind::Vosa);
    memory->entries[1].kind = 1;
    memory->entries[1].channel = channel;
    EXPECT_FALSE(ReadInfoVesk(1)) << channel;
    EXPECT_EQ(boxTexts(), QStringList{transferErrorText()});
    testsupport::dialogs().clear();
    TearDown();
  }
  begin(DeviceKind::Vosa);
  EXPECT_FALSE(ReadInfoVesk(32));
  EXPECT_EQ(boxTexts(), QStringList{transferErrorText()});
}

TEST_F(InfoReaderTest, AdapterMemoryEntry) {
  begin(DeviceKind::Wexa);
  sim::AdapterEntry e;
  // Interval code 15 is stored as 10000, which is a mark for one day and not a number of seconds.
  // The adapter sends the number of decimals, while the table holds the code: 1 decimal becomes
  // code 2, and 0 becomes code 3.
  e.header = sim::adapterEntryHeader("31234567", {7, 3, 4, 5, 6, 7}, 15, 3, 1);
  e.header[14] = "1";  // scaling on: A 1.500, B -2
  e.header[15] = "1500";
  e.header[16] = "3";
  e.header[17] = "-2";
  e.header[18] = "0";
  e.header[19] = "1";  // alarm on: high 30.5, low -0.12
  e.header[20] = "305";
  e.header[21] = "1";
  e.header[22] = "-12";
  e.header[23] = "2";
  e.comment = "Freezer";
  memory->adapterEntries = {sim::AdapterEntry{}, e};
  memory->adapterEntries[0].header = sim::adapterEntryHeader("1", {1, 1, 1, 0, 0, 0}, 7, 1, 0);
  // Left over on purpose: the entry has no alarm for CH2, so the reader must switch this off.
  MoxxCond.Ch[1].AlarmOn = 1;
  ASSERT_TRUE(ReadInfoWexa(1));
  EXPECT_TRUE(boxTexts().isEmpty());
  const BaseMemoryEntry& m = BaseMemoryTable[1];
  EXPECT_EQ(m.RecMethod, 0);
  EXPECT_EQ(m.IntervalNo, 15);
  EXPECT_EQ(m.Interval, 10000);
  EXPECT_EQ(m.DateField, (std::array<QString, 6>{"07", "03", "04", "05", "06", "07"}));
  EXPECT_EQ(m.ChannelCount, 1);
  EXPECT_EQ(m.MeasureDot[0], 2);
  EXPECT_FLOAT_EQ(m.ValueStep[0], 0.1f);
  EXPECT_EQ(m.MeasureUnit[0], 5);  // scaled: no unit text whatever the unit
  EXPECT_EQ(m.MeasureUnitStr[0], "");
  EXPECT_EQ(m.SensorKind, 2);
  EXPECT_EQ(m.SerialNoStr, "2003-031234567");
  EXPECT_EQ(m.AlarmDp[0], 2);
  EXPECT_EQ(m.AlarmHiInt[0], 305);
  EXPECT_EQ(m.AlarmHiStr[0], "30.5");
  EXPECT_EQ(m.AlarmLoStr[0], "-0.12");
  EXPECT_EQ(m.AlarmDp[1], -1);
  EXPECT_EQ(m.Title, "Freezer");
  EXPECT_EQ(MoxxCond.Ch[0].ScaleOn, 1);
  EXPECT_EQ(MoxxCond.Ch[0].ScaleA, 1500);
  EXPECT_EQ(MoxxCond.Ch[0].ScaleB, -2);
  EXPECT_EQ(MoxxCond.Ch[0].AlarmOn, 1);
  EXPECT_EQ(MoxxCond.Ch[0].AlarmLoDec, 2);
  EXPECT_EQ(MoxxCond.Ch[1].AlarmOn, 0);
  // The comparison minds case, so the upper-case comment command is part of what is checked.
  EXPECT_EQ(device->lines(), (std::vector<std::string>{":mem:header? 1", ":MEM:COMMENT? 1"}));

  // Without scaling the unit converts; the earlier scaling values stay.
  memory->adapterEntries[0].header[12] = "2";
  // MoxxCond is shared by the entries, so reading entry 0 overwrites what entry 1 left there.
  ASSERT_TRUE(ReadInfoWexa(0));
  EXPECT_EQ(BaseMemoryTable[0].MeasureUnitStr[0], "%rh");
  EXPECT_EQ(BaseMemoryTable[0].MeasureDot[0], 3);
  EXPECT_EQ(BaseMemoryTable[0].AlarmDp[0], -1);
  EXPECT_EQ(MoxxCond.Ch[0].ScaleOn, 0);
  EXPECT_EQ(MoxxCond.Ch[0].ScaleA, 1500);
}

TEST_F(InfoReaderTest, ShortOrBadAdapterHeadersAreTransferErrors) {
  begin(DeviceKind::Wexa);
  memory->adapterEntries.resize(2);
  memory->adapterEntries[0].header = sim::adapterEntryHeader("1", {1, 1, 1, 0, 0, 0}, 7, 1, 0);
  // After a full reply, a reply of 23 fields must not borrow the 24th.
  std::vector<std::string> shortHeader = memory->adapterEntries[0].header;
  shortHeader.pop_back();
  memory->adapterEntries[1].header = shortHeader;
  // This good read has to come first, to leave 24 fields behind for the short reply to fall back
  // on.
  ASSERT_TRUE(ReadInfoWexa(0));
  EXPECT_FALSE(ReadInfoWexa(1));
  EXPECT_EQ(boxTexts(), QStringList{transferErrorText()});

  // Field 11 is the interval code, which ends at 15, and field 13 the decimals, which end at 3;
  // both are tried just outside their range. Field 5 gets text that is no number.
  for (const auto& [field, text] :
       {std::pair<int, std::string>{11, "16"}, {11, "-1"}, {13, "4"}, {13, "-1"}, {5, "x"}}) {
    testsupport::dialogs().clear();
    memory->adapterEntries[1].header = memory->adapterEntries[0].header;
    memory->adapterEntries[1].header[static_cast<size_t>(field)] = text;
    EXPECT_FALSE(ReadInfoWexa(1)) << field << "=" << text;
    EXPECT_EQ(boxTexts(), QStringList{transferErrorText()});
  }
  // Scaling decimals index the decimals table only when scaling is on.
  testsupport::dialogs().clear();
  memory->adapterEntries[1].header = memory->adapterEntries[0].header;
  memory->adapterEntries[1].header[16] = "7";
  EXPECT_TRUE(ReadInfoWexa(1));
  memory->adapterEntries[1].header[14] = "1";
  EXPECT_FALSE(ReadInfoWexa(1));
}

}  // namespace
