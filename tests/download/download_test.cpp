// Downloads end to end against the simulated instruments, over the serial
// port and over USB: each verification source, ring recordings, the raw
// codes, start dates, failures that empty the destination, no data, and the
// link time-out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "app/link/protocol/BaseMemory.h"
#include "app/link/protocol/Download.h"
#include "app/link/protocol/DownloadSelection.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/InfoReaders.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/transport/UsbTransport.h"
#include "app/link/ui/StopDate.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/secondfamily/DownloadSupport.h"
#include "app/secondfamilycore/MoxxRecords.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/secondfamilycore/SecondFamilyRecords.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/SampleValues.h"
#include "app/shell/Tables.h"
#include "tests/download/DownloadFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using sim::DeviceKind;

// Consecutive values make a lost, repeated or swapped sample visible in the comparison.
std::vector<uint16_t> ramp(int n, int from = 1) {
  std::vector<uint16_t> out;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<uint16_t>(from + i));
  return out;
}

std::vector<float> scaled(const std::vector<uint16_t>& words, float step) {
  std::vector<float> out;
  // The word is read as signed before the step is applied: 0xFF06 is -250, and at a step of 0.01
  // it gives -2.5.
  for (uint16_t w : words) out.push_back(static_cast<float>(static_cast<int16_t>(w)) * step);
  return out;
}

int countOf(const std::vector<std::string>& lines, const std::string& prefix) {
  // rfind with position 0 matches at the start of the line alone. ":cl:sum" therefore counts both
  // ":cl:sum?" and ":cl:sum:ok?", while ":cl:sum?" does not count the second.
  return static_cast<int>(std::count_if(
      lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

QStringList boxTexts() { return testsupport::dialogs().boxTexts(); }

// Calendar values to the second.
::testing::AssertionResult sameSecond(double actual, const DateParts& expected) {
  // Dates are floating-point values, so they are compared by their distance in whole seconds, not
  // for equality.
  const double want = makeDateTime(expected);
  if (secondsBetween(want, actual) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "off by " << secondsBetween(want, actual) << " s";
}

// Answers the stop-date dialog with a date.
void answerStopDate(const QString& year, const QString& month, const QString& day,
                    const QString& hour, const QString& minute, const QString& second) {
  // The dialog blocks the download until it is answered, so the answer has to be registered before
  // the download starts. The texts are captured by value because the handler runs after this
  // function has returned.
  testsupport::dialogs().onModal([=](QDialog& dialog) {
    auto& d = dynamic_cast<frmStopDate&>(dialog);
    d.cboYear->setEditText(year);
    d.cboMonth->setEditText(month);
    d.cboDay->setEditText(day);
    d.cboHour->setEditText(hour);
    d.cboMinute->setEditText(minute);
    d.cboSecond->setEditText(second);
    d.cmdOk->click();
    return d.result();
  });
}

// Each test runs once per transport. The helpers prepare the two kinds of source, a logger on the
// base or an entry in its memory, and set LoadFromMemory to match. An ASSERT that fails inside a
// helper ends the helper but not the test that called it.
class Downloads : public DownloadTest {
 protected:
  // A first-family logger of the memory type on a base of the kind,
  // identified; the download of its CH1 into CH1.
  void loggerOnBase(DeviceKind kind, const std::string& memoryType = "-1",
                    const std::string& ch1Func = "0") {
    start(kind);
    sim::Logger logger;
    logger.memoryType = memoryType;
    logger.ch1Func = ch1Func;
    device->placeLogger(logger);
    // The logger has to stand on the base before this call, which identifies both.
    ASSERT_TRUE(identifyBase());
    LoadFromMemory = 0;
  }
  // Entry e of a base's or the adapter's memory, read as the load from the
  // base reads it.
  void memoryEntry(int e) {
    ASSERT_TRUE(identifyBase());
    // The entry's kind is entered by hand before the information is read. The sensor kind can be
    // taken from the table after that reading, not before.
    BaseMemoryTable[static_cast<size_t>(e)].Kind = static_cast<uint8_t>(
        BaseKind == BaseKindWexa ? 1 : memory->entries[static_cast<size_t>(e)].kind);
    ASSERT_TRUE(BaseKind == BaseKindWexa ? ReadInfoWexa(static_cast<uint8_t>(e))
                                         : ReadInfoVesk(static_cast<uint8_t>(e)));
    LoadFromMemory = 1;
    MemoryEntryNo = static_cast<int16_t>(e);
    LoadSensorKind = BaseMemoryTable[static_cast<size_t>(e)].SensorKind;
    // The preparation has sent commands of its own; clearing them makes the later line counts
    // cover the download alone.
    device->clearTranscript();
  }
  // A channel object standing in a slot before the download.
  ClassData* occupy(int slot) {
    // The slot owns the object. The returned pointer serves to fill it or to compare its identity,
    // and dangles once the download empties or refills the slot.
    ChData[static_cast<size_t>(slot)] = std::make_unique<ClassData>();
    return ChData[static_cast<size_t>(slot)].get();
  }
};

TEST_P(Downloads, LoggerOnAVosaIsReadTwiceAndStoredWithItsHeader) {
  loggerOnBase(DeviceKind::Vosa);
  std::vector<uint16_t> data = ramp(10, 100);
  // Words 2 to 5 are codes for a reading above the range and word 6 is the code for one below it.
  // They must become the special values instead of being multiplied by the step.
  data[2] = 0x7FF1;
  data[3] = 0x7FF5;
  data[4] = 0x888A;
  data[5] = 0x888B;
  data[6] = 0x8889;
  data[7] = sim::countWord(-250);
  memory->logger.stream = sim::oneTimeStream(data);
  memory->logger.ch1Point = "1";
  // The fields are the recording mode, the start date from year to second, and the interval code;
  // code 0 is 2 s here.
  memory->logger.header = {"0", "07", "3", "14", "9", "30", "0", "0"};
  memory->logger.comment = "Cellar";
  // A mark in a sample the download does not write: the new object lacks it.
  occupy(0)->setDataY(MaxDataCount - 1, 1234.5f);
  setLinkTimeout(2);  // over USB the download sets 60 s for its stream
  ASSERT_TRUE(LoadDataFromVesk());
  EXPECT_EQ(getLinkTimeout(), 2);
  EXPECT_TRUE(boxTexts().isEmpty());
  // No sum is asked from this logger. The stream is read twice instead, and the sums of the two
  // passes have to agree.
  EXPECT_EQ(memory->dataRequests(), 2);
  EXPECT_EQ(countOf(device->lines(), ":cl:sum"), 0);
  EXPECT_EQ(DataSumInfo.ComputedSum, sim::byteSum(memory->logger.stream));
  EXPECT_EQ(FirstPassSum.ComputedSum, DataSumInfo.ComputedSum);
  EXPECT_EQ(DataSumInfo.WordCount, 10);

  ASSERT_NE(ChData[0], nullptr);
  EXPECT_EQ(ChData[0]->getDataY(MaxDataCount - 1), 0.0f);
  const ClassData& ch = *ChData[0];
  std::vector<float> expected = scaled(data, 0.01f);
  expected[2] = expected[3] = expected[4] = expected[5] = OverValue;
  expected[6] = MinusOverValue;
  EXPECT_EQ(channelValues(0), expected);
  EXPECT_EQ(ch.DataNum, 10);
  EXPECT_EQ(ch.Title, "Cellar");
  EXPECT_EQ(ch.Interval, 2);
  EXPECT_TRUE(sameSecond(ch.MeasureStartDate, {2007, 3, 14, 9, 30, 0}));
  // Ten samples span nine intervals of 2 s, so the last one lies 18 s after the start.
  EXPECT_TRUE(sameSecond(ch.MeasureStopDate, {2007, 3, 14, 9, 30, 18}));
  EXPECT_EQ(ch.getDataX(9), 18);
  EXPECT_EQ(ch.SensorKind, 1);
  EXPECT_EQ(ch.SaveStatus, 0);
  EXPECT_EQ(ch.ScaleEnable, 0);
  EXPECT_EQ(ch.ScaleUnit, 80);
  EXPECT_EQ(ChHeader[0].DataNum, 10);
  EXPECT_FALSE(linkWindow().isVisible());
}

TEST_P(Downloads, TwoReadsThatDifferAreRejectedAndEmptyTheDestination) {
  loggerOnBase(DeviceKind::Vosa);
  memory->logger.stream = sim::oneTimeStream(ramp(10));
  std::vector<uint16_t> changed = ramp(10);
  changed[4] = 99;
  // The first request gets the plain ramp and the later one a stream whose fifth word is 99
  // instead of 5, so the sums of the two passes differ.
  memory->logger.laterStream = sim::oneTimeStream(changed);
  occupy(0);
  EXPECT_FALSE(LoadDataFromVesk());
  EXPECT_EQ(memory->dataRequests(), 2);
  EXPECT_EQ(ChData[0], nullptr);
  EXPECT_TRUE(boxTexts().isEmpty());  // the load dialogs list the channels that failed
}

TEST_P(Downloads, VeskMemoryEntryIsReadTwiceWithoutAChecksumQuery) {
  start(DeviceKind::Vesk);
  memory->entries[2].kind = 1;
  memory->entries[2].channel = "1,0,3,1,0,0,0";
  memory->entries[2].stream = sim::oneTimeStream(ramp(20, 7));
  memoryEntry(2);
  // Destinations count from 1 and 0 means none, so CH5 is slot 4.
  LoadDestCh = {5, 0};
  ASSERT_TRUE(LoadDataFromVesk());
  const auto lines = device->lines();
  EXPECT_EQ(countOf(lines, ":mem:data? 2"), 2);
  EXPECT_EQ(countOf(lines, ":mem:data:count?"), 0);
  ASSERT_EQ(channelValues(4), scaled(ramp(20, 7), 1.0f));
  EXPECT_EQ(ChData[4]->MeasureUnitStr, UnitStr[1]);
}

TEST_P(Downloads, VosaMemoryEntryIsCheckedAgainstItsReportedSum) {
  for (int error : {0, 1}) {
    SCOPED_TRACE(error);
    start(DeviceKind::Vosa);
    memory->entries[0].kind = 1;
    // From 0x0180 on, both bytes of each word are non-zero, so a sum that left out either byte
    // would not match.
    memory->entries[0].stream = sim::oneTimeStream(ramp(30, 0x0180));
    memory->entries[0].sumError = error;
    memoryEntry(0);
    occupy(0);
    EXPECT_EQ(LoadDataFromVesk(), error == 0);
    EXPECT_EQ(memory->dataRequests(), 1);
    EXPECT_EQ(countOf(device->lines(), ":mem:data:count?"), 1);
    // The 30 samples and the end marker make 31 words.
    EXPECT_EQ(DataSumInfo.ReportedCount, 31);
    if (error == 0) {
      EXPECT_EQ(channelValues(0), scaled(ramp(30, 0x0180), 0.1f));
    } else {
      EXPECT_EQ(ChData[0], nullptr);
    }
    // Each round needs a new instrument and empty globals. The same call before the end of a round
    // appears in the other tests that loop.
    TearDown();
  }
}

TEST_P(Downloads, ClampLoggerWithANegativeReportedSum) {
  loggerOnBase(DeviceKind::Vuri, "2", "10");
  // Data bytes 0x50 + 0x68 and the marker: a byte sum of 200, which the
  // logger reports as -56.
  memory->logger.stream = sim::oneTimeStream({0x0050, 0x0068});
  // The data bytes give 80 + 104 = 184 and the marker adds 16. Read as a signed byte, 200 is 200 -
  // 256 = -56, so the check has to bring both numbers to the same form.
  ASSERT_EQ(sim::byteSum(memory->logger.stream), 200);
  ASSERT_TRUE(LoadDataFromVesk());
  EXPECT_EQ(DataSumInfo.ReceivedSum, 200);
  // One read is enough where the logger reports a sum of its own.
  EXPECT_EQ(memory->dataRequests(), 1);
  const auto lines = device->lines();
  EXPECT_EQ(countOf(lines, ":cl:sum:ok?"), 1);
  EXPECT_EQ(countOf(lines, ":cl:sum?"), 1);
  EXPECT_EQ(ChData[0]->SensorKind, 10);
  EXPECT_EQ(ChData[0]->AlarmHiStr, "12.34");

  // A logger that has no sum ready is refused.
  memory->logger.sumOk = "0";
  EXPECT_FALSE(LoadDataFromVesk());
  EXPECT_EQ(ChData[0], nullptr);
  // The sum is ready again, so the wrong value alone can cause the next refusal: -55 stands for
  // 201, not 200.
  memory->logger.sumOk = "1";
  memory->logger.reportedSum = -55;
  EXPECT_FALSE(LoadDataFromVesk());
}

TEST_P(Downloads, AdapterMemoryEntryIsCheckedAgainstItsWordSum) {
  for (int error : {0, 3}) {
    SCOPED_TRACE(error);
    start(DeviceKind::Wexa);
    sim::AdapterEntry e;
    // Interval 7 in the adapter's coding is 60 s and unit 1 is UnitStr[0]; both are converted
    // before they reach the channel.
    e.header = sim::adapterEntryHeader("41234567", {8, 1, 2, 3, 4, 5}, 7, 1, 1);
    e.data = {0x7FF1, 0x7FF5, 0x888A, 0x888B, 0x8889, 250, sim::countWord(-3)};
    e.sumError = error;
    memory->adapterEntries = {e};
    memoryEntry(0);
    LoadDestCh = {3, 0};
    EXPECT_EQ(LoadDataFromVesk(), error == 0);
    EXPECT_EQ(memory->dataRequests(), 1);
    if (error != 0) {
      EXPECT_EQ(ChData[2], nullptr);
      TearDown();
      continue;
    }
    // For the adapter, 0x7FF1 and 0x7FF5 are ordinary numbers, 3275.3 and 3275.7, although the
    // first family uses them as codes above the range. The 0x888x words keep their special
    // meaning.
    ASSERT_EQ(channelValues(2), (std::vector<float>{32753 * 0.1f, 32757 * 0.1f, OverValue,
                                                    OverValue, MinusOverValue, 25.0f, -0.3f}));
    const ClassData& ch = *ChData[2];
    EXPECT_TRUE(sameSecond(ch.MeasureStartDate, {2008, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ch.Interval, 60);
    EXPECT_EQ(ch.MeasureUnitStr, UnitStr[0]);
    EXPECT_EQ(ch.SensorKind, 2);
    // The download reads the entry again before its store.
    EXPECT_EQ(countOf(device->lines(), ":mem:header? 0"), 1);
    TearDown();
  }
}

TEST_P(Downloads, AdapterDirectDownloadOfEachChannel) {
  start(DeviceKind::Wexa);
  sim::AdapterLogger l;
  l.serial = 51234567;
  l.start = {7, 12, 25, 23, 59, 30};
  l.data[0] = {10, 20, 30};
  l.data[1] = {500, 0x7FF1};
  memory->adapterLoggers = {l};
  ASSERT_TRUE(identifyBase());
  // A direct download takes the interval, scaling and alarm limits from this record, so it must be
  // complete before fillMoxxDataHeader builds the headers from it.
  defaultMoxxCondition(MoxxCond);
  MoxxCond.Serial = l.serial;
  MoxxCond.Interval = 3;  // 10 s
  MoxxCond.Ch[0].ScaleOn = 1;
  MoxxCond.Ch[0].ScaleA = 1500;  // 1.5 x value - 1
  MoxxCond.Ch[0].ScaleADec = 3;
  MoxxCond.Ch[0].ScaleB = -1;
  MoxxCond.Ch[0].ScaleBDec = 0;
  MoxxCond.Ch[0].AlarmOn = 1;
  MoxxCond.Ch[0].AlarmHi = 40;
  MoxxCond.Ch[0].AlarmHiDec = 0;
  MoxxCond.Ch[0].AlarmLo = 0;
  MoxxCond.Ch[0].AlarmLoDec = 0;
  MoxxDlInfo.DataCount = 3;
  ASSERT_TRUE(fillMoxxDataHeader());
  LoadFromMemory = 0;
  // -1 selects a source channel and 0 leaves it out.
  LoadSourceCh = {-1, 0};
  LoadDestCh = {1, 0};
  setLinkTimeout(4);
  ASSERT_TRUE(LoadDataFromVesk());
  EXPECT_EQ(getLinkTimeout(), 4);
  // The request names the logger by its nine-digit serial number, then the channel counted from 0.
  EXPECT_EQ(device->lines().back(), ":data? 0,051234567,0,0,0,0,0,0,0,-1");
  // Scaled values: 1.5 x 10 - 1 = 14, 1.5 x 20 - 1 = 29 and 1.5 x 30 - 1 = 44. The last exceeds
  // the limit of 40 and none falls below 0, hence the judgement 1 further down.
  ASSERT_EQ(channelValues(0), (std::vector<float>{14.0f, 29.0f, 44.0f}));
  const ClassData& a = *ChData[0];
  EXPECT_TRUE(sameSecond(a.MeasureStartDate, {2007, 12, 25, 23, 59, 30}));
  EXPECT_TRUE(sameSecond(a.MeasureStopDate, {2007, 12, 25, 23, 59, 50}));
  EXPECT_EQ(a.AlarmJudge, 1);
  EXPECT_EQ(a.ScaleEnable, -1);
  EXPECT_FLOAT_EQ(a.ScaleA, 1.5f);

  // The second download takes CH2 into slot 1. The request's channel field becomes 1, and the
  // record leaves this channel unscaled.
  LoadSourceCh = {0, -1};
  LoadDestCh = {0, 2};
  ASSERT_TRUE(LoadDataFromVesk());
  EXPECT_EQ(device->lines().back(), ":data? 0,051234567,1,0,0,0,0,0,0,-1");
  ASSERT_EQ(channelValues(1), (std::vector<float>{50.0f, 3275.3f}));
  EXPECT_EQ(ChData[1]->ScaleEnable, 0);
  EXPECT_EQ(ChData[1]->AlarmJudge, 0);
  EXPECT_EQ(ChData[0]->DataNum, 3);  // the first channel stays
}

TEST_P(Downloads, AdapterFailuresEmptyTheDestination) {
  struct Case {
    const char* name;
    bool errorHeader;
    std::vector<uint16_t> data;
    int sumError;
  };
  // The failures come at different points: in the header, in a data word, and in the sum after all
  // the data have arrived. All three must end the same way, with the old channel gone, the
  // time-out restored and no message box.
  const Case cases[] = {
      {"error header", true, {1, 2}, 0},
      {"forbidden word", false, {1, 0x8000, 2}, 0},
      {"sum mismatch", false, {1, 2, 3}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(DeviceKind::Wexa);
    sim::AdapterLogger l;
    l.serial = 7;
    l.start = {7, 1, 1, 0, 0, 0};
    l.data[0] = c.data;
    l.errorHeader = c.errorHeader;
    l.sumError = c.sumError;
    memory->adapterLoggers = {l};
    ASSERT_TRUE(identifyBase());
    MoxxCond.Serial = 7;
    ASSERT_TRUE(fillMoxxDataHeader());
    // Without an object in the slot beforehand, an empty slot afterwards would prove nothing.
    occupy(0);
    setLinkTimeout(2);
    EXPECT_FALSE(LoadDataFromVesk());
    EXPECT_EQ(ChData[0], nullptr);
    EXPECT_EQ(getLinkTimeout(), 2);
    EXPECT_TRUE(boxTexts().isEmpty());
    TearDown();
  }
}

TEST_P(Downloads, NoDataLeavesTheDestinationsUntouched) {
  loggerOnBase(DeviceKind::Vosa);
  memory->logger.stream = sim::oneTimeStream({});
  // An empty recording returns false like a failure, but the old channel stays and the user gets a
  // message. Comparing the pointer shows that the object itself was kept, not replaced by an equal
  // one.
  ClassData* old = occupy(0);
  setLinkTimeout(3);
  EXPECT_FALSE(LoadDataFromVesk());
  EXPECT_EQ(ChData[0].get(), old);
  ASSERT_EQ(boxTexts(), QStringList{"No data found in LOGGER."});
  EXPECT_EQ(testsupport::dialogs().boxes()[0].icon, platform::Icon::Exclamation);
  EXPECT_EQ(getLinkTimeout(), 3);
  TearDown();
  // The recorded boxes outlast TearDown, so they are cleared to let the next part expect exactly
  // one.
  testsupport::dialogs().clear();

  start(DeviceKind::Vesk);
  memory->entries[4].kind = 1;
  memory->entries[4].stream = sim::oneTimeStream({});
  memoryEntry(4);
  old = occupy(0);
  EXPECT_FALSE(LoadDataFromVesk());
  EXPECT_EQ(ChData[0].get(), old);
  EXPECT_EQ(boxTexts(), QStringList{"No data found in specified channel in COMMUNICATION BASE."});
  TearDown();
  testsupport::dialogs().clear();

  // A direct adapter download whose stream holds only the header.
  start(DeviceKind::Wexa);
  sim::AdapterLogger l;
  l.serial = 9;
  l.start = {7, 1, 1, 0, 0, 0};
  memory->adapterLoggers = {l};
  ASSERT_TRUE(identifyBase());
  MoxxCond.Serial = 9;
  ASSERT_TRUE(fillMoxxDataHeader());
  old = occupy(0);
  EXPECT_FALSE(LoadDataFromVesk());
  EXPECT_EQ(ChData[0].get(), old);
  EXPECT_EQ(boxTexts(), QStringList{"No data found in LOGGER."});
}

TEST_P(Downloads, RingRecordingsComeInTimeOrder) {
  struct Case {
    const char* name;
    std::string channels;
    std::string mode;
    int newest;
  };
  const Case cases[] = {
      {"one channel", "1", "1", 5000}, {"two channels", "2", "1", 6}, {"mode 2", "1", "2", 16000}};
  constexpr int limit = 16000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loggerOnBase(DeviceKind::Vosa);
    const int channels = c.channels == "1" ? 1 : 2;
    // The values 1 to 16000 are in time order, while the stream holds them as a ring whose newest
    // sample is at the given place. The download has to turn the ring back into this order.
    std::vector<uint16_t> data = ramp(limit, 1);
    memory->logger.chCount = c.channels;
    memory->logger.ch1Point = "3";
    memory->logger.ch2Point = "3";
    memory->logger.header = {c.mode, "07", "3", "14", "9", "30", "0", "14"};
    memory->logger.stream = sim::ringStream(data, channels, limit, c.newest);
    LoadChCount = static_cast<uint8_t>(channels);
    LoadSourceCh = {-1, static_cast<int16_t>(channels == 2 ? -1 : 0)};
    LoadDestCh = {3, 4};
    ASSERT_TRUE(LoadDataFromVesk());
    if (channels == 1) {
      ASSERT_EQ(channelValues(2), scaled(data, 1.0f));
    } else {
      std::vector<uint16_t> ch1;
      std::vector<uint16_t> ch2;
      // Two channels share the memory word by word, so CH1 gets 1, 3, 5 and so on, and CH2 gets 2,
      // 4, 6.
      for (int i = 0; i < limit; i += 2) {
        ch1.push_back(data[static_cast<size_t>(i)]);
        ch2.push_back(data[static_cast<size_t>(i + 1)]);
      }
      ASSERT_EQ(channelValues(2), scaled(ch1, 1.0f));
      EXPECT_EQ(channelValues(3), scaled(ch2, 1.0f));
    }
    // The header date is the newest sample's; the first sample lies a full
    // memory earlier.
    const int marker = c.newest;
    const double date = makeDateTime({2007, 3, 14, 9, 30, 0});
    // Interval code 14 is 1 s, so seconds count samples. For one channel and newest 5000 the
    // distance is -(11000 / 1) + 1 = -10999 s; for two channels and newest 6 it is -(15994 / 2) +
    // 1 = -7996 s.
    EXPECT_EQ(secondsBetween(date, ChData[2]->MeasureStartDate),
              -((limit - marker) / channels) + 1);
    TearDown();
  }
}

TEST_P(Downloads, InvalidHeaderDatesAskForTheStopDate) {
  // One-time, two channels, 100 words, 10 s: the last pair falls on the stop date.
  loggerOnBase(DeviceKind::Vosa);
  memory->logger.chCount = "2";
  // Month 13 makes the date invalid. The 100 words are 50 pairs, which span 49 x 10 s = 490 s, so
  // the start lies 8 min 10 s before the entered stop date, at 11:51:50.
  memory->logger.header = {"0", "07", "13", "1", "0", "0", "0", "2"};
  memory->logger.stream = sim::oneTimeStream(ramp(100));
  LoadChCount = 2;
  LoadSourceCh = {-1, -1};
  answerStopDate("2021", "7", "8", "12", "0", "0");
  ASSERT_TRUE(LoadDataFromVesk());
  // One question serves both channels.
  EXPECT_EQ(testsupport::dialogs().modalCount(), 1);
  EXPECT_TRUE(sameSecond(ChData[0]->MeasureStartDate, {2021, 7, 8, 11, 51, 50}));
  EXPECT_TRUE(sameSecond(ChData[1]->MeasureStopDate, {2021, 7, 8, 12, 0, 0}));
  TearDown();

  // Endless, one channel, 1 s: the last of 16000 samples falls on the stop date.
  loggerOnBase(DeviceKind::Vosa);
  // 30 February passes a plain range check of month and day but is no date. The 16000 samples span
  // 15999 s, or 4 h 26 min 39 s, which puts the start at 7:33:21.
  memory->logger.header = {"1", "07", "2", "30", "0", "0", "0", "14"};
  memory->logger.stream = sim::ringStream(ramp(16000), 1, 16000, 100);
  answerStopDate("2021", "7", "8", "12", "0", "0");
  ASSERT_TRUE(LoadDataFromVesk());
  EXPECT_TRUE(sameSecond(ChData[0]->MeasureStartDate, {2021, 7, 8, 7, 33, 21}));
  EXPECT_TRUE(sameSecond(ChData[0]->MeasureStopDate, {2021, 7, 8, 12, 0, 0}));
  TearDown();

  // A memory entry of the adapter with an invalid date.
  start(DeviceKind::Wexa);
  sim::AdapterEntry e;
  // Interval 3 of the adapter is 10 s, so four samples span 30 s and start at midnight.
  e.header = sim::adapterEntryHeader("1", {7, 2, 30, 0, 0, 0}, 3, 1, 0);
  e.data = ramp(4);
  memory->adapterEntries = {e};
  memoryEntry(0);
  answerStopDate("2020", "1", "1", "0", "0", "30");
  ASSERT_TRUE(LoadDataFromVesk());
  EXPECT_TRUE(sameSecond(ChData[0]->MeasureStartDate, {2020, 1, 1, 0, 0, 0}));
  EXPECT_TRUE(sameSecond(ChData[0]->MeasureStopDate, {2020, 1, 1, 0, 0, 30}));
}

TEST_P(Downloads, AFailedStoreTakesTheFailurePath) {
  // One-day samples beyond what a Long of seconds holds.
  start(DeviceKind::Vosa);
  memory->entries[1].kind = 2;
  memory->entries[1].channel = "1,14,3,0,0,0,0";
  memory->entries[1].header = {"0", "07", "3", "14", "9", "30", "0", "15"};
  // A signed 32-bit number holds up to 2147483647 s. Sample index 24855 lies at 2147472000 s and
  // still fits; index 24856 needs 2147558400 s. That is sample number 24857, the one the message
  // names, so 24860 samples are enough to reach it.
  memory->entries[1].stream = sim::oneTimeStream(std::vector<uint16_t>(24860, 1));
  memoryEntry(1);
  ASSERT_EQ(LoadSensorKind, 4);
  occupy(0);
  setLinkTimeout(3);
  EXPECT_FALSE(LoadDataFromVesk());
  EXPECT_EQ(ChData[0], nullptr);
  EXPECT_EQ(boxTexts(), QStringList{"Overflow\r\nThe data number is 24857"});
  EXPECT_EQ(getLinkTimeout(), 3);
}

TEST_P(Downloads, ABadCodeIsATransferErrorAndTheTimeOutComesBack) {
  loggerOnBase(DeviceKind::Vosa);
  // 16 is one past the highest interval code. The header is refused before any data are requested,
  // which the count of 0 below confirms.
  memory->logger.header[7] = "16";
  memory->logger.stream = sim::oneTimeStream(ramp(3));
  occupy(0);
  setLinkTimeout(3);
  EXPECT_FALSE(LoadDataFromVesk());
  EXPECT_EQ(ChData[0], nullptr);
  EXPECT_EQ(boxTexts(), QStringList{transferErrorText()});
  EXPECT_EQ(memory->dataRequests(), 0);
  EXPECT_EQ(getLinkTimeout(), 3);
}

TEST_P(Downloads, ACutStreamFailsWithinTheTimeOut) {
  start(DeviceKind::Vesk);
  memory->entries[0].kind = 1;
  memory->entries[0].stream = sim::oneTimeStream(ramp(50));
  memoryEntry(0);
  device->addFault({sim::Fault::Kind::Cut, ":mem:data?", 1, "", 0, 41});
  occupy(0);
  // The rest of the stream never arrives, so the wait for it ends by time-out; one second keeps
  // the test short.
  setLinkTimeout(1);
  EXPECT_FALSE(LoadDataFromVesk());
  EXPECT_EQ(ChData[0], nullptr);
  EXPECT_EQ(getLinkTimeout(), 1);
}

TEST_P(Downloads, ClosingTheLinkWindowCancelsTheDownload) {
  loggerOnBase(DeviceKind::Vosa);
  memory->logger.stream = sim::oneTimeStream(ramp(10));
  // The data never come: only the 60 s time-out would end the download.
  device->addFault({sim::Fault::Kind::Silent, ":data?", -1});
  occupy(0);
  setLinkTimeout(60);
  bool shownAfterClose = false;
  // LoadDataFromVesk does not return while it waits, so the close has to come from a timer that
  // fires during the download.
  platform::ClockTimer::singleShot(500, nullptr, [&shownAfterClose] {
    linkWindow().close();
    shownAfterClose = linkWindow().isVisible();
  });
  const int64_t start = platform::monotonicMs();
  EXPECT_FALSE(LoadDataFromVesk());
  // The 30 s bound lies well below the 60 s time-out, so passing it means that the close ended the
  // download.
  EXPECT_LT(msSince(start), 30000);
  // The window stayed until the download had ended, then went.
  EXPECT_TRUE(shownAfterClose);
  EXPECT_FALSE(linkWindow().isVisible());
  EXPECT_EQ(ChData[0], nullptr);
  EXPECT_EQ(getLinkTimeout(), 60);
  // The cancel was for that download only.
  device->clearFaults();
  // A cancel request left standing would stop this second download at once.
  EXPECT_TRUE(LoadDataFromVesk());
}

INSTANTIATE_TEST_SUITE_P(Transports, Downloads,
                         ::testing::Values(Transport::Serial, Transport::Usb),
                         [](const ::testing::TestParamInfo<Transport>& info) {
                           // The transport's name becomes part of each test's name, where gtest
                           // accepts only letters, digits and underscores.
                           return info.param == Transport::Serial ? "Serial" : "Usb";
                         });

}  // namespace

namespace {

// Here the link window starts the download itself when it loads, so no test calls
// LoadDataFromVesk. The tests run over the serial port, the default of start.
class AutomaticDownload : public InstrumentTest {};

TEST_F(AutomaticDownload, TheLinkWindowRunsTheDownloadItWasLoadedForAndUnloads) {
  start(DeviceKind::Vosa);
  device->placeLogger(sim::Logger{});
  memory->logger.stream = sim::oneTimeStream({5, 6, 7});
  ASSERT_TRUE(identifyBase());
  // start has already installed a window. It must go first, because the request in AutoStartLoad
  // concerns the window that is loaded after it is set.
  unloadLinkWindow();
  AutoStartLoad = -1;
  // The opposite of the expected result goes in first, so the download itself has to set it. The
  // next test does the same with true.
  LoadSucceeded = false;
  linkWindow();
  // The download runs from the event loop after linkWindow() has returned, and the window's
  // unloading marks its end.
  waitRealUntil([] { return !isLinkWindowLoaded(); });
  EXPECT_FALSE(isLinkWindowLoaded());
  EXPECT_TRUE(LoadSucceeded);
  EXPECT_EQ(channelValues(0), (std::vector<float>{0.5f, 0.6f, 0.7f}));
}

TEST_F(AutomaticDownload, ClosingTheWindowBeforeTheStartCancelsTheDownload) {
  start(DeviceKind::Vosa);
  device->placeLogger(sim::Logger{});
  memory->logger.stream = sim::oneTimeStream({5, 6, 7});
  ASSERT_TRUE(identifyBase());
  device->clearTranscript();
  unloadLinkWindow();
  AutoStartLoad = -1;
  LoadSucceeded = true;
  linkWindow().show();
  // The close comes before the event loop has started the download. The window stays visible for
  // now and unloads once the pending start has been dropped, without a data request.
  linkWindow().close();
  EXPECT_TRUE(linkWindow().isVisible());
  waitRealUntil([] { return !isLinkWindowLoaded(); });
  EXPECT_FALSE(isLinkWindowLoaded());
  EXPECT_FALSE(LoadSucceeded);
  EXPECT_EQ(memory->dataRequests(), 0);
}

TEST_F(AutomaticDownload, TheAdapterNoticeShowsTheEstimate) {
  start(DeviceKind::Wexa);
  unloadLinkWindow();
  // The kind of base is entered directly, since the notice needs no identification.
  BaseKind = BaseKindWexa;
  AutoStartFromBase = false;
  MoxxDlInfo.DataCount = 1000;
  // The estimate for 1000 samples is 140 s, shown as 2 min 20 s. The text is set while the window
  // loads, so the count and AutoStartFromBase have to be in place before this call, and the window
  // is unloaded before the second case.
  EXPECT_EQ(linkWindow().Label3->text(),
            QString::fromUtf8("データ取り込みには1CHあたり最大で約2分20秒かかります。"));
  unloadLinkWindow();
  AutoStartFromBase = true;
  EXPECT_EQ(linkWindow().Label3->text(), QString());
}

}  // namespace
