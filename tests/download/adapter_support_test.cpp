// The second family's part of the downloads: codes, BCD time, time
// estimate, four-digit rounding, scaling and alarm judgement, scaling marks,
// alarm texts, the header reply and the download headers, and the family's
// records.
#include <gtest/gtest.h>

#include "app/link/protocol/AdapterDownload.h"
#include "app/link/protocol/BaseMemory.h"
#include "app/link/protocol/DownloadSelection.h"
#include "app/link/protocol/ReplyNumbers.h"
#include "app/secondfamily/DownloadSupport.h"
#include "app/secondfamilycore/AlarmTexts.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/secondfamilycore/SecondFamilyRecords.h"
#include "app/shell/ChData.h"
#include "app/shell/SampleValues.h"
#include "app/shell/Tables.h"
#include "tests/download/DownloadFixture.h"

namespace {

// These tests call the conversion functions directly, without a device. They work on global
// records and tables, so the state is reset on both sides of each test: before, to fill the
// tables, and after, so that no record leaks into the next one.
class AdapterSupportTest : public ::testing::Test {
 protected:
  void SetUp() override { resetDownloadState(); }
  void TearDown() override { resetDownloadState(); }
};

TEST_F(AdapterSupportTest, UnitAndIntervalCodes) {
  // Each pair is the logger's unit code and the code expected from the conversion. Codes 0, 7 and
  // the out-of-range -1 all end at 5.
  const int16_t units[][2] = {{0, 5}, {1, 0}, {2, 2}, {3, 3}, {4, 6},
                              {5, 4}, {6, 7}, {7, 5}, {-1, 5}};
  for (const auto& u : units) EXPECT_EQ(convMoxxUnitCode(u[0]), u[1]) << u[0];
  // Code 0 maps to 14 and 15 stays 15, while the codes between move down by one, so 7 gives 6 and
  // 1 gives 0. An unknown code such as 17 does not throw here; the caller has to test the result
  // with isIntervalCode.
  EXPECT_EQ(convMoxxIntervalCode(0), 14);
  EXPECT_EQ(convMoxxIntervalCode(15), 15);
  EXPECT_EQ(convMoxxIntervalCode(7), 6);
  EXPECT_EQ(convMoxxIntervalCode(1), 0);
  EXPECT_FALSE(isIntervalCode(convMoxxIntervalCode(17)));
  EXPECT_EQ(IntervalSeconds[convMoxxIntervalCode(15)], 10000);
}

TEST_F(AdapterSupportTest, BcdTimeTexts) {
  // Each text is a decimal number whose byte holds two BCD digits: 18 is 0x12 and becomes "12", 37
  // is 0x25 and becomes "25", 89 is 0x59 and becomes "59". Single digits gain a leading zero. The
  // number 256 does not fit a byte and raises BadReply.
  std::array<QString, 6> t = {"5", "18", "37", "9", "0", "89"};
  convBcdTime2Str(t);
  EXPECT_EQ(t, (std::array<QString, 6>{"05", "12", "25", "09", "00", "59"}));
  std::array<QString, 6> bad = {"256", "1", "1", "1", "1", "1"};
  EXPECT_THROW(convBcdTime2Str(bad), BadReply);
}

TEST_F(AdapterSupportTest, LoadTimeEstimate) {
  struct Case {
    int32_t count;
    int16_t seconds;
    const char* text;
  };
  // Even an empty recording is estimated at 20 s. From 60 s on the text splits into minutes and
  // seconds, so 140 gives 2 and 20, and 4020 gives 67 and 0. The count 1 << 30 would overflow the
  // 16-bit result, which stops at 32767; its text is not compared.
  const Case cases[] = {{0, 20, "20秒"},          {128, 40, "40秒"},   {1000, 140, "2分20秒"},
                        {32000, 4020, "67分0秒"}, {300, 60, "1分0秒"}, {1 << 30, 32767, nullptr}};
  for (const Case& c : cases) {
    MoxxDlInfo.DataCount = c.count;
    EXPECT_EQ(estimateLoadTime(), c.seconds) << c.count;
    if (c.text != nullptr) {
      EXPECT_EQ(estimateLoadTimeStr(), QString::fromUtf8(c.text));
    }
  }
}

TEST_F(AdapterSupportTest, FourSignificantDigits) {
  struct Case {
    float in;
    float out;
    int16_t decimals;
  };
  // The decimals follow the rounded value, not the input: 9.9996 becomes 10.0 with 2 decimals, and
  // 999.96 becomes 1000 with none. 250.25 lies exactly halfway and goes to the even digit, 250.2.
  // Zero takes 3 decimals.
  const Case cases[] = {
      {12.3456f, 12.35f, 2},
      {9.9996f, 10.0f, 2},
      {999.96f, 1000.0f, 0},
      {9999.4f, 9999.0f, 0},
      {-3.14159f, -3.142f, 3},
      {0.0f, 0.0f, 3},
      {250.25f, 250.2f, 1},
      // Beyond the logger's four digits the value keeps four significant digits.
      {9999.5f, 10000.0f, 0},
      {12345.6f, 12350.0f, 0},
      {-123456.0f, -123500.0f, 0},
  };
  for (const Case& c : cases) {
    // The start value -1 is no valid result, so the comparison also proves that the function
    // writes its output argument.
    int16_t decimals = -1;
    EXPECT_FLOAT_EQ(round4Digits(c.in, decimals), c.out) << c.in;
    EXPECT_EQ(decimals, c.decimals) << c.in;
  }
}

TEST_F(AdapterSupportTest, ScalingKeepsSpecialValuesAndJudgesTheAlarm) {
  ChData[2] = std::make_unique<ClassData>();
  ClassData& d = *ChData[2];
  // Sample 0 goes through 2.0 x 1.0 + 0.5 = 2.5 and sample 2 through 2.0 x 2.5 + 0.5 = 5.5. The
  // two special values stand for out-of-range readings and must not be calculated with.
  const float values[] = {1.0f, OverValue, 2.5f, MinusOverValue};
  for (int i = 0; i < 4; ++i) d.setDataY(i, values[i]);
  MoxxChannel& ch2 = MoxxCond.Ch[1];
  ch2.ScaleOn = 1;
  ch2.ScaleA = 2000;  // 2.000
  ch2.ScaleADec = 3;
  ch2.ScaleB = 5;  // 0.5
  ch2.ScaleBDec = 1;
  ch2.AlarmOn = 1;
  ch2.AlarmHi = 100;  // 100
  ch2.AlarmHiDec = 0;
  ch2.AlarmLo = -1000;  // -1.000
  ch2.AlarmLoDec = 3;
  LoadSourceCh = {0, -1};
  // A mark in the other channel's header: judging CH2 must leave it alone.
  LoggerChInfo[0].AlarmJudge = 9;
  // The arguments are the slot, the logger channel counted from 0 and the number of samples. The
  // result 3 joins both alarms: OverValue lies above 100 and MinusOverValue below -1, while 2.5
  // and 5.5 lie within the limits.
  EXPECT_EQ(applyScalingAndAlarm(2, 1, 4), 3);
  EXPECT_FLOAT_EQ(d.getDataY(0), 2.5f);
  EXPECT_EQ(d.getDataY(1), OverValue);  // special: unchanged, above any limit
  EXPECT_FLOAT_EQ(d.getDataY(2), 5.5f);
  EXPECT_EQ(LoggerChInfo[1].AlarmJudge, 3);
  EXPECT_EQ(LoggerChInfo[0].AlarmJudge, 9);

  ch2.AlarmOn = 0;
  // Scaling works in place, so a second call scales the already scaled sample: 2.0 x 2.5 + 0.5 =
  // 5.5. With the alarm off the judgement is 0.
  EXPECT_EQ(applyScalingAndAlarm(2, 1, 1), 0);
  EXPECT_FLOAT_EQ(d.getDataY(0), 5.5f);

  // A decimals code outside 0..3 fails before anything changes.
  ch2.ScaleADec = 4;
  EXPECT_THROW(applyScalingAndAlarm(2, 1, 1), BadReply);
  EXPECT_FLOAT_EQ(d.getDataY(0), 5.5f);
}

TEST_F(AdapterSupportTest, ScalingMarks) {
  ChData[0] = std::make_unique<ClassData>();
  ClassData& d = *ChData[0];
  d.DataNum = 1;
  d.setDataY(0, 123.4f);
  d.setTimeData();
  d.ScaleUnitStr = QStringLiteral("x");
  MoxxCond.Ch[0].ScaleOn = 1;
  MoxxCond.Ch[0].ScaleA = 1500;
  MoxxCond.Ch[0].ScaleADec = 3;
  MoxxCond.Ch[0].ScaleB = -2;
  MoxxCond.Ch[0].ScaleBDec = 0;
  // The factors are integers with a decimals code: 1500 with code 3 is 1.5, and -2 with code 0
  // stays -2. The old unit text has to go, since it belonged to the values before scaling.
  setMoxxScaling(0, 0);
  EXPECT_EQ(d.ScaleUnit, 80);
  EXPECT_EQ(d.ScaleUnitStr, QString());
  EXPECT_EQ(d.ScaleEnable, -1);
  EXPECT_FLOAT_EQ(d.ScaleA, 1.5f);
  EXPECT_FLOAT_EQ(d.ScaleB, -2.0f);
  // The same slot is marked again from an unscaled channel; the factors of the first call must not
  // survive.
  setMoxxScaling(0, 1);  // CH2 is not scaled
  EXPECT_EQ(d.ScaleEnable, 0);
  EXPECT_EQ(d.ScaleA, 0.0f);
  EXPECT_EQ(d.ScaleB, 0.0f);
  EXPECT_EQ(d.ScaleUnit, 80);
  EXPECT_THROW(setMoxxScaling(5, 0), ChannelDataError);  // an empty slot
}

TEST_F(AdapterSupportTest, AlarmTexts) {
  // The two functions count their codes in opposite directions. For codeAlarmText, code 0 means
  // three decimals and 3 means none, so 1234 with code 1 is "12.34". For moxxAlarmText the code is
  // the number of decimals, so 255 with code 1 is "25.5". The codes tried outside 0..3 give an
  // empty text.
  EXPECT_EQ(codeAlarmText(1234, 0), "1.234");
  EXPECT_EQ(codeAlarmText(1234, 1), "12.34");
  EXPECT_EQ(codeAlarmText(-5, 1), "-0.05");
  EXPECT_EQ(codeAlarmText(1234, 2), "123.4");
  EXPECT_EQ(codeAlarmText(1234, 3), "1234");
  EXPECT_EQ(codeAlarmText(1234, -1), "");
  EXPECT_EQ(codeAlarmText(1234, 4), "");
  EXPECT_EQ(moxxAlarmText(500, 0), "500");
  EXPECT_EQ(moxxAlarmText(255, 1), "25.5");
  EXPECT_EQ(moxxAlarmText(1000, 3), "1.000");
  EXPECT_EQ(moxxAlarmText(1000, 4), "");

  MoxxCondition c;
  c.Ch[0].AlarmHi = 305;
  c.Ch[0].AlarmHiDec = 1;
  c.Ch[0].AlarmLo = -12;
  c.Ch[0].AlarmLoDec = 2;
  // A text left from an earlier entry; filling the entry from a record that sets limits for CH1
  // alone must clear CH2's text.
  BaseMemoryTable[7].AlarmHiStr[1] = QStringLiteral("old");
  setEntryAlarmText(7, c);
  EXPECT_EQ(BaseMemoryTable[7].AlarmHiStr[0], "30.5");
  EXPECT_EQ(BaseMemoryTable[7].AlarmLoStr[0], "-0.12");
  EXPECT_EQ(BaseMemoryTable[7].AlarmHiStr[1], "");
  EXPECT_THROW(setEntryAlarmText(32, c), BadReply);
}

// A wireless logger's 47-field header reply.
ReplyFieldArray headerReply(std::initializer_list<std::pair<int, const char*>> changes) {
  ReplyFieldArray f;
  // Every field starts as a readable "0", so a test names just the fields it is about and the rest
  // still parses.
  for (int i = 0; i < 47; ++i) f[static_cast<size_t>(i)] = QStringLiteral("0");
  f[0] = QStringLiteral("1000");
  for (const auto& [i, text] : changes) f[static_cast<size_t>(i)] = QString::fromLatin1(text);
  return f;
}

TEST_F(AdapterSupportTest, HeaderReplyIntoTheRecord) {
  MoxxDownloadInfo info;
  MoxxCondition cond;
  cond.Model = 22;
  cond.Ch[0].Comment = QStringLiteral("keep");
  // Fields 1 to 8 go to HeaderField[0] to [7], 9 is the interval and 10 the channel usage. The
  // channel blocks lie twelve fields apart: unit and decimals are 11 and 12 for CH1, 23 and 24 for
  // CH2.
  const ReplyFieldArray f = headerReply({{1, "11"},
                                         {8, "88"},
                                         {9, "15"},
                                         {10, "2"},
                                         {11, "3"},
                                         {12, "1"},
                                         {13, "1"},
                                         {14, "1500"},
                                         {15, "3"},
                                         {23, "4"},
                                         {24, "2"},
                                         {30, "1"},
                                         {31, "250"},
                                         {32, "1"},
                                         {33, "-5"},
                                         {34, "0"}});
  LoadSensorKind = 0;
  ASSERT_TRUE(parseHeaderReply(f, info, cond));
  EXPECT_EQ(info.DataCount, 1000);
  EXPECT_EQ(info.HeaderField[0], 11);
  EXPECT_EQ(info.HeaderField[7], 88);
  EXPECT_EQ(cond.Interval, 15);
  EXPECT_EQ(cond.ChUsage, 2);
  EXPECT_EQ(cond.Ch[0].Unit, 0);  // scaled: the unit is dropped
  EXPECT_EQ(cond.Ch[0].ScaleA, 1500);
  EXPECT_EQ(cond.Ch[1].Unit, 4);
  EXPECT_EQ(cond.Ch[1].Decimals, 2);
  EXPECT_EQ(cond.Ch[1].AlarmOn, 1);
  EXPECT_EQ(cond.Ch[1].AlarmLo, -5);
  // The reply carries neither the model nor the comments, so parsing must keep what the record
  // already held.
  EXPECT_EQ(cond.Model, 22);
  EXPECT_EQ(cond.Ch[0].Comment, "keep");
  EXPECT_EQ(LoadSensorKind, 2);

  // A short or broken reply changes nothing.
  ReplyFieldArray shortReply = f;
  shortReply[34].clear();
  MoxxCondition before = cond;
  // The replies below still carry interval 15. With 3 in the record beforehand, a parser that
  // stored fields before it had checked them all would show up as 15.
  cond.Interval = 3;
  before.Interval = 3;
  EXPECT_FALSE(parseHeaderReply(shortReply, info, cond));
  ReplyFieldArray broken = f;
  broken[20] = QStringLiteral("4x");
  EXPECT_FALSE(parseHeaderReply(broken, info, cond));
  EXPECT_EQ(cond.Interval, 3);
}

TEST_F(AdapterSupportTest, DownloadHeadersFromTheRecord) {
  defaultMoxxCondition(MoxxCond);
  MoxxCond.Serial = 51234567;
  MoxxCond.Interval = 0;
  MoxxCond.Ch[0].Comment = QString(50, QLatin1Char('c'));  // no CR: no title
  MoxxCond.Ch[1].Comment = makeFixedText(QStringLiteral("Humidity"), MoxxCommentWidth);
  MoxxCond.Ch[0].Unit = 1;
  MoxxCond.Ch[1].AlarmOn = 1;
  MoxxCond.Ch[1].AlarmHi = 805;
  MoxxCond.Ch[1].AlarmHiDec = 1;
  MoxxCond.Ch[1].AlarmLo = 200;
  MoxxCond.Ch[1].AlarmLoDec = 1;
  LoggerChInfo[0].AlarmJudge = 3;  // left from an earlier download
  LoggerChInfo[1].AlarmJudge = 2;
  ASSERT_TRUE(fillMoxxDataHeader());
  EXPECT_EQ(LoadChCount, 2);
  EXPECT_EQ(LoadRingMode, 0);
  EXPECT_EQ(LoadSensorKind, 2);
  const ChannelHeader& a = LoggerChInfo[0];
  const ChannelHeader& b = LoggerChInfo[1];
  EXPECT_EQ(a.Title, "");
  EXPECT_EQ(b.Title, "Humidity");
  // The serial number is padded to nine digits after the prefix, so 51234567 appears as 051234567.
  EXPECT_EQ(a.SerialNoStr, "2005-051234567");
  EXPECT_EQ(a.IntervalNo, 14);
  EXPECT_EQ(b.Interval, 1);
  EXPECT_EQ(a.MeasureDot, 3);
  EXPECT_EQ(b.MeasureDot, 2);
  EXPECT_FLOAT_EQ(b.ValueStep, 0.1f);
  EXPECT_EQ(a.MeasureUnit, 0);
  EXPECT_EQ(b.MeasureUnitStr, "%rh");
  EXPECT_EQ(a.AlarmDp, -1);
  // AlarmDp counts the other way from AlarmHiDec: one decimal gives 2. A channel whose alarm is
  // off gets -1, as CH1 does above.
  EXPECT_EQ(b.AlarmDp, 2);
  EXPECT_EQ(b.AlarmHiInt, 805);
  EXPECT_EQ(b.AlarmHiStr, "80.5");
  EXPECT_EQ(a.AlarmHiStr, "0.0");  // the texts follow the limits whether on or not
  EXPECT_EQ(a.AlarmJudge, 0);
  EXPECT_EQ(b.AlarmJudge, 0);

  MoxxCond.ChUsage = 2;
  ASSERT_TRUE(fillMoxxDataHeader());
  EXPECT_EQ(LoadChCount, 3);

  // A decimals code outside its table refuses the record.
  MoxxCond.Ch[1].Decimals = 4;
  // The 9 is a mark: a refused record must leave the selection globals as they were.
  LoadChCount = 9;
  EXPECT_FALSE(fillMoxxDataHeader());
  EXPECT_EQ(LoadChCount, 9);
}

TEST(SecondFamilyRecords, DefaultsAndComparisons) {
  MoxxCondition a;
  a.Serial = 123;
  defaultMoxxCondition(a);
  EXPECT_EQ(a.Serial, 123);
  EXPECT_EQ(a.Model, 20);
  EXPECT_EQ(a.Interval, 7);
  EXPECT_EQ(a.DispMode, 2);
  EXPECT_EQ(a.DispComment, QStringLiteral("Mazo\r") + QString(10, QLatin1Char(' ')));
  EXPECT_EQ(fixedTextValue(a.Ch[1].Comment), "CH2");
  EXPECT_EQ(a.Ch[1].Unit, 2);
  EXPECT_EQ(a.Ch[0].ScaleA, 1000);
  EXPECT_EQ(a.Ch[0].Range, 3);

  MoxxCondition b = a;
  // The comparison passes over ReserveSecond and Unit, and reads a channel comment only up to its
  // CR, so these three changes still count as equal.
  b.ReserveSecond = 9;
  b.Ch[0].Unit = 5;
  b.Ch[0].Comment = QStringLiteral("CH1\rother");
  EXPECT_TRUE(compareMoxxCondition(a, b));
  // The display comment is compared in full: index 14 is the last of its 15 characters, behind the
  // CR, and still makes the records differ.
  b.DispComment[14] = QLatin1Char('x');
  EXPECT_FALSE(compareMoxxCondition(a, b));
  b = a;
  b.Ch[1].AlarmLoDec = 2;
  EXPECT_FALSE(compareMoxxCondition(a, b));

  WexaRegistry r;
  r.Serial = 7;
  defaultWexaRegistry(r);
  // Unlike defaultMoxxCondition, which keeps the serial number, this one clears it.
  EXPECT_EQ(r.Serial, 0);
  EXPECT_EQ(r.Channel, 20);
  WexaRegistry s = r;
  // The same two serial numbers in swapped places make the registries differ, since the position
  // counts.
  r.LoggerSerial[0] = 5;
  r.LoggerSerial[1] = 6;
  s.LoggerSerial[0] = 6;
  s.LoggerSerial[1] = 5;
  EXPECT_FALSE(compareWexaRegistry(r, s));
  s = r;
  EXPECT_TRUE(compareWexaRegistry(r, s));

  initMoxxTables();
  EXPECT_FLOAT_EQ(MoxxDecimalFactor[2], 0.01f);
  EXPECT_EQ(MoxxNumberFormat[1], "000.0");
}

TEST(SecondFamilyGlobals, ResetGivesTheStartUpValues) {
  // Each global gets a value other than its start-up one first, so that the reset has something to
  // undo. It empties the number tables too, so code that reads them needs initMoxxTables again
  // afterwards.
  defaultMoxxCondition(MoxxCond);
  MoxxCond.Serial = 5;
  MoxxDlInfo.DataCount = 9;
  MoxxDlInfo.HeaderField[3] = 1;
  defaultWexaRegistry(WexaReg);
  WexaReg.LoggerSerial[0] = 7;
  WexaFirmVer = 3;
  initMoxxTables();
  resetSecondFamilyState();
  EXPECT_TRUE(compareMoxxCondition(MoxxCond, MoxxCondition{}));
  EXPECT_EQ(MoxxCond.Ch[0].Unit, 0);  // not compared above
  EXPECT_EQ(MoxxDlInfo.DataCount, 0);
  EXPECT_EQ(MoxxDlInfo.HeaderField, (std::array<int16_t, MoxxHeaderFieldCount>{}));
  EXPECT_TRUE(compareWexaRegistry(WexaReg, WexaRegistry{}));
  EXPECT_EQ(WexaFirmVer, 0);
  EXPECT_EQ(MoxxDecimalFactor, (std::array<float, 4>{}));
  EXPECT_EQ(MoxxNumberFormat, (std::array<QString, 4>{}));
}

}  // namespace
