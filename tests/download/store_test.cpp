// Storing downloaded words into channels: the raw-code table, time stamps
// and whole seconds, one and two channels, the store's error, and the dates
// of headers and of the first stored sample.
#include <gtest/gtest.h>

#include <span>

#include "app/link/protocol/DownloadDates.h"
#include "app/link/protocol/DownloadSelection.h"
#include "app/link/protocol/DownloadStore.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/SampleValues.h"
#include "tests/download/DownloadFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// Feeds raw words to the logger and adapter stores and reads back values, times and counts, then
// checks the date parsers and the start-date arithmetic on their own. The stores take their input
// from globals: LoggerChInfo gives step, interval and start, LoadSourceCh and LoadDestCh choose
// channels and slots, and the samples land in ChData. These must be set before a store call, and
// each test begins and ends with a reset because they outlive it. storeLoggerWords and
// storeWexaWords are called directly in most store tests, while StoreLoggerData also turns an
// error into a message box.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { resetDownloadState(); }
  void TearDown() override { resetDownloadState(); }

  // Two channels (steps 1 and 0.1, CH1 every 2 s) into the slots `dest`
  // (one-based), the second of which already holds a channel with a mark in
  // its last sample: a new object does not carry it.
  static void twoChannelsInto(std::array<int16_t, 2> dest) {
    LoggerChInfo[0].ValueStep = 1.0f;
    LoggerChInfo[1].ValueStep = 0.1f;
    // CH2 gets no interval here. Both channels are timed by CH1's header, so the third pair lies
    // at 4 seconds for CH2 as well.
    LoggerChInfo[0].Interval = 2;
    LoadChCount = 2;
    // -1 selects a source channel and 0 leaves it out.
    LoadSourceCh = {-1, -1};
    LoadDestCh = dest;
    auto& old = ChData[static_cast<size_t>(dest[1] - 1)];
    old = std::make_unique<ClassData>();
    // The last sample lies far beyond the few words these tests store, so it turns to 0 only if
    // the object itself is replaced.
    old->setDataY(MaxDataCount - 1, 1234.5f);
  }
};

// The cast keeps the bit pattern: 0x8889 is 34953 as an int and -30583 as a word. The list must
// not be longer than the buffer, as the index is not checked.
DataWords wordsFrom(std::initializer_list<int> values) {
  DataWords w = makeDataWords();
  size_t i = 0;
  for (int v : values) w[i++] = static_cast<int16_t>(v);
  return w;
}

TEST_F(StoreTest, RawCodeTableOfBothStores) {
  struct Case {
    uint16_t raw;
    float logger;
    float adapter;
  };
  const float step = 0.1f;
  // The stores differ at 0x7FF1 and 0x7FF5: the logger store reads them as over range, the adapter
  // store as ordinary numbers. 0x7FF0, or 32752, is ordinary for both. 0x888A and 0x888B mean over
  // range although they are negative as signed words, and 0x8889 just below them means under
  // range.
  const Case cases[] = {
      {0x7FF1, OverValue, 32753 * step},        {0x7FF5, OverValue, 32757 * step},
      {0x888A, OverValue, OverValue},           {0x888B, OverValue, OverValue},
      {0x8889, MinusOverValue, MinusOverValue}, {0x7FF0, 32752 * step, 32752 * step},
      {0xFFFB, -5 * step, -5 * step},           {0, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    // Compared exactly, so the value has to be a single float product of word and step, as in the
    // table.
    EXPECT_EQ(loggerRawValue(static_cast<int16_t>(c.raw), step), c.logger);
    EXPECT_EQ(adapterRawValue(static_cast<int16_t>(c.raw), step), c.adapter);
  }
}

TEST_F(StoreTest, OneChannelTimeBases) {
  struct Case {
    int16_t interval;
    double stampSeconds;  // of sample 3
    int32_t x;
  };
  // Sample 3 is the fourth, three intervals after the start: 3 × 30 = 90 seconds. Interval 10000
  // is the mark for one day, so it gives 3 × 86400 = 259200 and not 30000.
  const Case cases[] = {{30, 90, 90}, {120, 360, 360}, {10000, 3 * 86400, 259200}, {1, 3, 3}};
  const double start = makeDateTime({2007, 3, 14, 9, 30, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    LoggerChInfo[0].MeasureStartDate = start;
    LoggerChInfo[0].Interval = c.interval;
    LoggerChInfo[0].ValueStep = 0.01f;
    LoadChCount = 1;
    // Slots are one-based here and zero-based in ChData and in its ch field: slot 4 is ChData[3].
    // The header stays that of the source, LoggerChInfo[0].
    LoadDestCh = {4, 0};
    int32_t failedAt = -1;
    storeLoggerWords(wordsFrom({1, 2, 3, 4, 5}), 5, 16000, nullptr, failedAt);
    const ClassData* data = ChData[3].get();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->ch, 3);
    EXPECT_EQ(LoggerChInfo[0].DataNum, 5);
    EXPECT_EQ(data->getDataX(3), c.x);
    EXPECT_EQ(secondsBetween(start, data->getDataDate0(3)), c.stampSeconds);
    EXPECT_FLOAT_EQ(data->getDataY(4), 0.05f);
  }
}

// Stamps by calendar addition, as a loaded file's: 10:20:30 plus 8 minutes is
// the value built from 10:28:30, which the start plus 480 s misses by a bit.
TEST_F(StoreTest, StampsAreBuiltFromTheirDayAndTimeOfDay) {
  LoggerChInfo[0].MeasureStartDate = makeDateTime({2024, 3, 5, 10, 20, 30});
  LoggerChInfo[0].Interval = 60;
  LoggerChInfo[0].ValueStep = 1.0f;
  LoadChCount = 1;
  LoadDestCh = {1, 0};
  int32_t failedAt = -1;
  storeLoggerWords(wordsFrom({1, 2, 3, 4, 5, 6, 7, 8, 9}), 9, 16000, nullptr, failedAt);
  ASSERT_NE(ChData[0], nullptr);
  // The doubles are compared exactly, so a stamp that is off in its last bit fails. The minute
  // runs from 20 to 28 and needs no carry into the hour.
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(ChData[0]->getDataDate0(i), makeDateTime({2024, 3, 5, 10, 20 + i, 30})) << i;
}

TEST_F(StoreTest, TwoChannelsStorePairsIntoTheSelectedSlots) {
  twoChannelsInto({2, 7});
  int32_t failedAt = 0;
  // Seven words: three pairs; the seventh word is not stored.
  storeLoggerWords(wordsFrom({1, 10, 2, 20, 0x7FF5, 0x8889, 9}), 7, 16000, nullptr, failedAt);
  EXPECT_EQ(channelValues(1).size(), 0u);  // DataNum comes with the header
  ASSERT_NE(ChData[1], nullptr);
  ASSERT_NE(ChData[6], nullptr);
  EXPECT_EQ(ChData[6]->getDataY(MaxDataCount - 1), 0.0f);
  EXPECT_EQ(LoggerChInfo[0].DataNum, 3);
  EXPECT_EQ(LoggerChInfo[1].DataNum, 3);
  EXPECT_EQ(ChData[1]->getDataY(2), OverValue);
  EXPECT_EQ(ChData[6]->getDataY(2), MinusOverValue);
  EXPECT_FLOAT_EQ(ChData[6]->getDataY(1), 2.0f);
  EXPECT_EQ(ChData[6]->getDataX(2), 4);
  // The unpaired seventh word, 9, would have landed here.
  EXPECT_EQ(ChData[1]->getDataY(3), 0.0f);

  // Only CH2 selected: CH1's slot is not touched.
  ChData[1].reset();
  // The words still come in pairs; CH2 goes on taking the second of each, 10 and 20.
  LoadSourceCh = {0, -1};
  storeLoggerWords(wordsFrom({1, 10, 2, 20}), 4, 16000, nullptr, failedAt);
  EXPECT_EQ(ChData[1], nullptr);
  EXPECT_FLOAT_EQ(ChData[6]->getDataY(1), 2.0f);
}

TEST_F(StoreTest, TwoSourcesIntoOneSlotShareItsNewObject) {
  // Both sources name CH3: the slot gets one new object, which both write
  // into, CH2 after CH1 in every pair.
  twoChannelsInto({3, 3});
  // With step 0.1 the second words 15, 25 and 35 become 1.5, 2.5 and 3.5; CH1's 1, 2 and 3 are
  // overwritten.
  ASSERT_TRUE(StoreLoggerData(wordsFrom({1, 15, 2, 25, 3, 35}), 6, 16000));
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
  ASSERT_NE(ChData[2], nullptr);
  const ClassData& data = *ChData[2];
  EXPECT_EQ(data.getDataY(MaxDataCount - 1), 0.0f);
  EXPECT_EQ(data.ch, 2);
  // CH2's values, written last.
  EXPECT_FLOAT_EQ(data.getDataY(0), 1.5f);
  EXPECT_FLOAT_EQ(data.getDataY(1), 2.5f);
  EXPECT_FLOAT_EQ(data.getDataY(2), 3.5f);
  EXPECT_EQ(data.getDataX(2), 4);
  // Both headers count three samples although they share one object.
  EXPECT_EQ(LoggerChInfo[0].DataNum, 3);
  EXPECT_EQ(LoggerChInfo[1].DataNum, 3);
  for (int slot = 0; slot < ChannelCount; ++slot) {
    if (slot == 2) continue;
    EXPECT_EQ(ChData[static_cast<size_t>(slot)], nullptr) << slot;
  }
}

TEST_F(StoreTest, AdapterStoreTakesTheSelectedChannelsHeader) {
  LoggerChInfo[1].ValueStep = 0.01f;
  LoggerChInfo[1].Interval = 60;
  LoggerChInfo[1].MeasureStartDate = makeDateTime({2020, 1, 1, 0, 0, 0});
  // The selected source decides both the header, LoggerChInfo[1], and which entry of LoadDestCh
  // counts: 9, that is ChData[8].
  LoadSourceCh = {0, -1};
  LoadDestCh = {0, 9};
  int32_t failedAt = 0;
  // Adapter words belong to one channel, so three words are three samples and are not split into
  // pairs. 0x7FF1 is an ordinary 32753 here and gives 327.53 at step 0.01.
  storeWexaWords(wordsFrom({0x7FF1, 100, 0x888B}), 3, 32000, nullptr, failedAt);
  ASSERT_NE(ChData[8], nullptr);
  EXPECT_FLOAT_EQ(ChData[8]->getDataY(0), 327.53f);
  EXPECT_EQ(ChData[8]->getDataY(2), OverValue);
  EXPECT_EQ(ChData[8]->getDataX(2), 120);
  EXPECT_EQ(LoggerChInfo[1].DataNum, 3);
}

TEST_F(StoreTest, AnErrorWhileStoringIsReportedWithTheDataNumber) {
  // One-day samples: the whole seconds of the 24857th sample no longer fit a Long.
  LoggerChInfo[0].Interval = 10000;
  LoggerChInfo[0].ValueStep = 1.0f;
  // A mark to show that the count is written only once storing has succeeded.
  LoggerChInfo[0].DataNum = 77;
  LoadChCount = 1;
  LoadDestCh = {1, 0};
  DataWords words = makeDataWords();
  // The 24857th sample has index 24856, and 24856 × 86400 = 2147558400 is above the largest Long,
  // 2147483647. Index 24855 gives 2147472000 and still fits, so 24900 words are enough to reach
  // the error.
  EXPECT_FALSE(StoreLoggerData(words, 24900, 32000));
  ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
  EXPECT_EQ(testsupport::dialogs().boxes()[0].text,
            QStringLiteral("Overflow\r\nThe data number is 24857"));
  EXPECT_EQ(testsupport::dialogs().boxes()[0].title, AppTitle);
  EXPECT_EQ(LoggerChInfo[0].DataNum, 77);
}

TEST_F(StoreTest, LoggerHeaderDates) {
  struct Case {
    std::array<QString, 6> fields;
    int16_t valid;
    DateParts date;
    std::array<QString, 6> after;
  };
  // Two-digit years go to either century: 99 is 1999, 07 is 2007. The bad rows are a month 13,
  // February 29 in a year without one, hour 24, and a letter. Each falls back to the start of
  // 1999, and the fields are rewritten to match.
  const Case cases[] = {
      {{"99", "12", "31", "23", "59", "58"}, -1, {1999, 12, 31, 23, 59, 58}, {}},
      {{"07", "3", "14", "9", "30", "0"}, -1, {2007, 3, 14, 9, 30, 0}, {}},
      {{"07", "13", "1", "0", "0", "0"},
       0,
       {1999, 1, 1, 0, 0, 0},
       {"1999", "1", "1", "0", "0", "0"}},
      {{"07", "2", "29", "0", "0", "0"},
       0,
       {1999, 1, 1, 0, 0, 0},
       {"1999", "1", "1", "0", "0", "0"}},
      {{"08", "2", "29", "24", "0", "0"},
       0,
       {1999, 1, 1, 0, 0, 0},
       {"1999", "1", "1", "0", "0", "0"}},
      {{"08", "x", "1", "0", "0", "0"},
       0,
       {1999, 1, 1, 0, 0, 0},
       {"1999", "1", "1", "0", "0", "0"}},
  };
  for (const Case& c : cases) {
    std::array<QString, 6> fields = c.fields;
    SCOPED_TRACE(fields[1].toStdString());
    double date = 0;
    // 5 is neither valid nor invalid, so it shows that the parser sets the entry of its own
    // channel and leaves the other alone.
    HeaderDateValid = {5, 5};
    // True even for a bad date; the verdict is in HeaderDateValid alone.
    EXPECT_TRUE(ParseLoggerDate(date, std::span<QString, 6>(fields), 0));
    EXPECT_EQ(HeaderDateValid[0], c.valid);
    EXPECT_EQ(HeaderDateValid[1], 5);
    EXPECT_EQ(date, makeDateTime(c.date));
    EXPECT_EQ(fields, c.valid ? c.fields : c.after);
  }
}

TEST_F(StoreTest, MemoryDates) {
  struct Case {
    std::array<QString, 6> fields;
    bool valid;
    DateParts date;
  };
  // Years may have four digits or two. June 31 and empty fields fall back to the start of 2000,
  // not 1999 as for logger headers.
  const Case cases[] = {
      {{"2005", "6", "7", "8", "9", "10"}, true, {2005, 6, 7, 8, 9, 10}},
      {{"05", "06", "07", "08", "09", "10"}, true, {2005, 6, 7, 8, 9, 10}},
      {{"99", "1", "2", "3", "4", "5"}, true, {1999, 1, 2, 3, 4, 5}},
      {{"2005", "6", "31", "0", "0", "0"}, false, {2000, 1, 1, 0, 0, 0}},
      {{"", "", "", "", "", ""}, false, {2000, 1, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::array<QString, 6> fields = c.fields;
    double date = 0;
    // Here the return value does tell whether the date was valid, in step with HeaderDateValid.
    EXPECT_EQ(ParseMemoryDate(date, std::span<QString, 6>(fields), 1), c.valid);
    EXPECT_EQ(HeaderDateValid[1], c.valid ? -1 : 0);
    EXPECT_EQ(date, makeDateTime(c.date));
    if (!c.valid) {
      EXPECT_EQ(fields, (std::array<QString, 6>{"2000", "1", "1", "0", "0", "0"}));
    }
  }
}

TEST_F(StoreTest, StartDatesOfOneTimeAndEndlessRecordings) {
  const double stop = makeDateTime({2021, 5, 6, 12, 0, 0});
  const double d = makeDateTime({2021, 5, 6, 10, 0, 0});
  struct Case {
    const char* name;
    double date;
    bool valid;
    int16_t interval;
    int32_t marker;
    int32_t channels;
    int16_t ring;
    DateParts expected;
  };
  // A valid one-time date is kept. An invalid one is the stop time less samples minus one
  // intervals: 100 words on 2 channels are 50 samples, so 49 × 10 = 490 seconds before 12:00:00.
  // An endless recording with an invalid date counts a full memory whatever the marker: 15999
  // seconds for one channel. With a valid date it goes back from that date by the words behind the
  // marker: 16000 - 15000 - 1 = 999 minutes.
  const Case cases[] = {
      {"one-time valid", d, true, 10, 100, 2, 0, {2021, 5, 6, 10, 0, 0}},
      {"one-time invalid, 2 ch", stop, false, 10, 100, 2, 0, {2021, 5, 6, 11, 51, 50}},
      {"one-time invalid, 1 ch", stop, false, 60, 11, 1, 0, {2021, 5, 6, 11, 50, 0}},
      {"endless invalid", stop, false, 1, 0, 1, 1, {2021, 5, 6, 7, 33, 21}},
      {"endless valid", d, true, 60, 15000, 1, 1, {2021, 5, 5, 17, 21, 0}},
      {"endless mode 2", d, true, 60, 15000, 1, 2, {2021, 5, 5, 17, 21, 0}},
      {"endless invalid, 2 ch", stop, false, 2, 9, 2, 1, {2021, 5, 6, 7, 33, 22}},
      {"odd words, 2 ch", stop, false, 10, 101, 2, 0, {2021, 5, 6, 11, 51, 45}},
      {"odd words, 1 s: half a unit to even", stop, false, 1, 101, 2, 0, {2021, 5, 6, 11, 59, 10}},
      {"one day", stop, false, 10000, 3, 1, 0, {2021, 5, 4, 12, 0, 0}},
  };
  // Odd words are halved without dropping the half: 101 on 2 channels gives 49.5 intervals, 495
  // seconds at 10 s. At 1 s the 49.5 seconds round to the even 50, hence 11:59:10.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(startDateFrom(c.date, c.valid, c.interval, c.marker, c.channels, c.ring, 16000),
              makeDateTime(c.expected));
  }
}

}  // namespace
