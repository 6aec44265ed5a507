/*
 * Tests the channel model: its sample arrays, window statistics, time stamps, header and channel
 * copies, and the module calls that go with them. Most tests share a fixture that installs
 * recording services and resets the shell state before and after, because channels, headers and
 * settings live in globals. A typical test writes samples into a ClassData, calls setTimeData to
 * derive the last indexes and whole-record statistics, then queries windows or copies the channel.
 * Two tests check faster code against a plain equivalent: window statistics against a
 * sample-by-sample loop, and the one-pass regular channel against the separate passes. Where input
 * is refused, the tests also look for partial changes in the objects involved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <vector>

#include "app/shell/ChData.h"
#include "app/shell/ClassData.h"
#include "app/shell/DateTime.h"
#include "app/shell/FileService.h"
#include "app/shell/GraphService.h"
#include "app/shell/IniFile.h"
#include "app/shell/JobProgressService.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/SampleValues.h"
#include "app/shell/Tables.h"
#include "tests/support/Services.h"

namespace {

// Records what the channel model asks of the graph window and the file-job
// window.
class FakeServices : public QuietGraphService, public QuietJobProgressService {
 public:
  // Set by loadGraph, so a second ensureGraphLoaded sees a loaded graph and must leave it alone.
  bool graphLoaded = false;
  int loads = 0;
  std::vector<std::pair<int16_t, int16_t>> initCalls;  // (ch, mode)
  std::vector<int16_t> chSetJobs;
  // The count and the last pair together describe a run: five calls ending in 4 of 5 mean one
  // report per sample, numbered from 0.
  int pbarCalls = 0;
  int16_t lastPBarNum = -1;
  int16_t lastPBarMax = -1;

  bool isGraphLoaded() override { return graphLoaded; }
  void loadGraph() override {
    ++loads;
    graphLoaded = true;
  }
  void initGraphCh(int16_t ch, int16_t mode) override { initCalls.emplace_back(ch, mode); }
  void chSetJob(int16_t mode) override { chSetJobs.push_back(mode); }
  void setPBar(int16_t num, int16_t max) override {
    ++pbarCalls;
    lastPBarNum = num;
    lastPBarMax = max;
  }
};

// Computed on first use: the calendar arithmetic has static state of its own.
double startDate() { return makeDate(2021, 3, 4) + makeTime(5, 6, 7); }

class ChannelData : public ::testing::Test {
 protected:
  // Some tests call this again inside a loop to start each case anew. Assigning a new FakeServices
  // clears the recorded calls but keeps the object at the same address, so the installed pointers
  // stay valid.
  void SetUp() override {
    services = FakeServices();
    installGraphService(&services);
    installJobProgressService(&services);
    resetShellState();
  }
  // Uninstalls the services while the fixture still exists. Otherwise the shell would keep
  // pointers to a member that is destroyed with the fixture.
  void TearDown() override {
    installGraphService(nullptr);
    installJobProgressService(nullptr);
    resetShellState();
  }

  // A channel whose sample i has the value values[i], X = 10 * i seconds and
  // a time stamp 10 s later each.
  static void fill(ClassData& d, const std::vector<float>& values) {
    // Writes samples and the count only. The last indexes and the statistics are still those of
    // before, so callers run setTimeData next, unless the count is to come from a header.
    for (size_t i = 0; i < values.size(); ++i) {
      const int n = static_cast<int>(i);
      d.setDataY(n, values[i]);
      d.setDataX(n, 10 * n);
      d.setDataDate(n, addSeconds(startDate(), 10.0 * n));
    }
    d.DataNum = static_cast<int16_t>(values.size());
  }

  FakeServices services;
};

// Results of one statistics call. The sample numbers start at -7, which no search can return, so a
// test can tell an index that was written from one left as passed.
struct Statis {
  int16_t minNo = -7;
  int16_t maxNo = -7;
  float min = 0, max = 0, ptop = 0, ave = 0;
  double sum = 0;
};

Statis statis1(const ClassData& d, int32_t ca, int32_t cb) {
  Statis s;
  d.calcStatisSub(0, ca, cb, s.minNo, s.min, s.maxNo, s.max, s.sum, s.ptop, s.ave);
  return s;
}

Statis statis2(const ClassData& d, int32_t ca, int32_t cb) {
  Statis s;
  d.calcStatisSub2(0, ca, cb, s.minNo, s.min, s.maxNo, s.max, s.sum, s.ptop, s.ave);
  return s;
}

TEST_F(ChannelData, StatisticsWindowsOnNormalSamples) {
  ClassData d;
  // X = 0, 10, 20, 30, 40, 50; two equal maxima at 10 and 30 s.
  fill(d, {3, 7, -2, 7, 5, 1});
  d.setTimeData();

  struct Case {
    int32_t ca, cb;
    int16_t minNo;
    float min;
    int16_t maxNo;
    float max;
    double sum;
    float ave;
  };
  // A window with no sample inside falls back on its neighbours. For 12..18 the first sample at or
  // after 12 s is number 2 and the last one up to 18 s is number 1; the swapped pair gives samples
  // 1..2, values 7 and -2, sum 5, average 2.5.
  const Case cases[] = {
      {0, 50, 2, -2, 1, 7, 21, 3.5f},        // whole record; earliest maximum wins
      {10, 30, 2, -2, 1, 7, 12, 4.0f},       // bounds on samples are inclusive
      {12, 18, 2, -2, 1, 7, 5, 2.5f},        // between samples: the two around
      {32, 38, 4, 5, 3, 7, 12, 6.0f},        // between 30 and 40 s
      {60, 90, 5, 1, 5, 1, 1, 1.0f},         // after the last sample: the last one
      {30, 1000, 5, 1, 3, 7, 13, 13.f / 3},  // cb beyond the end
      {-20, -5, 0, 3, 0, 3, 3, 3.0f},        // before the first sample: the first one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "window " << c.ca << ".." << c.cb);
    // Without special values the two variants must agree, so one expected row serves both.
    for (const Statis& s : {statis1(d, c.ca, c.cb), statis2(d, c.ca, c.cb)}) {
      EXPECT_EQ(s.minNo, c.minNo);
      EXPECT_FLOAT_EQ(s.min, c.min);
      EXPECT_EQ(s.maxNo, c.maxNo);
      EXPECT_FLOAT_EQ(s.max, c.max);
      EXPECT_DOUBLE_EQ(s.sum, c.sum);
      EXPECT_FLOAT_EQ(s.ptop, c.max - c.min);
      EXPECT_FLOAT_EQ(s.ave, c.ave);
    }
  }
}

// The window and statistics exactly as the algorithm reads, sample by sample.
Statis reference(const ClassData& d, int32_t ca, int32_t cb, bool overCounts) {
  // Both ends default to the last sample. That is what makes a window past the end, such as 60..90
  // on a record ending at 50 s, yield the last sample alone.
  int b = d.LastDataNo;
  int c = d.LastDataNo;
  bool startFound = false;
  for (int i = 0; i <= d.LastDataNo2; ++i) {
    if (!startFound && d.getDataX(i) >= ca) {
      b = i;
      startFound = true;
    }
    // The first sample beyond cb ends the search, and the end is the one before it. If already
    // sample 0 lies beyond cb, c becomes -1.
    if (d.getDataX(i) > cb) {
      c = i - 1;
      break;
    }
  }
  // b can exceed c when the window falls between two samples or when cb is less than ca, so the
  // two are ordered here. The lower end is clamped to 0 for the -1 case; with b at 0 the window is
  // then the first sample alone.
  const int lo = std::max(std::min(b, c), 0);
  const int hi = std::max(b, c);
  Statis s;
  bool found = false;
  int n = 0;
  for (int j = lo; j <= hi; ++j) {
    const float v = d.getDataY(j);
    const int cls = getValueClass(v);
    // Class 0 is a normal sample. Classes 1 and 2 may also be extremes when overCounts is set, as
    // in calcStatisSub; higher classes never are.
    const bool candidate = overCounts ? cls <= 2 : cls == 0;
    // The first candidate sets both extremes whatever its size, so no artificial starting limit
    // enters the result. The strict comparisons keep the earliest of equal values.
    if (candidate && (!found || v < s.min)) {
      s.min = v;
      s.minNo = static_cast<int16_t>(j);
    }
    if (candidate && (!found || v > s.max)) {
      s.max = v;
      s.maxNo = static_cast<int16_t>(j);
    }
    // Updated only after both comparisons, since each of them needs to know whether this is the
    // first candidate.
    found = found || candidate;
    // The sum and its count take normal samples only, even when an over value has become an
    // extreme.
    if (cls == 0) {
      s.sum += v;
      ++n;
    }
  }
  // Without a candidate the extremes turn into NoValue, while the sample numbers keep their
  // starting value.
  if (!found) s.min = s.max = NoValue;
  const float span = s.max - s.min;
  // A span of more than 9999 either way is reported as NoValue. This is the usual outcome when an
  // over value is one of the extremes, and it also applies to normal samples that lie far apart.
  s.ptop = !found || span > 9999.0f || span < -9999.0f ? NoValue : span;
  // The average fails differently from the extremes: with no normal sample it is OverValue, not
  // NoValue.
  s.ave = n != 0 ? static_cast<float>(s.sum / n) : OverValue;
  return s;
}

TEST_F(ChannelData, StatisticsMatchTheSampleBySampleReadingOnALongRecord) {
  // 300 samples, some sharing a second, with special values sprinkled in,
  // so that the searches cross many blocks.
  ClassData d;
  int32_t x = 0;
  for (int i = 0; i < 300; ++i) {
    // Normal values are multiples of 0.25 between -50 and 103. Floats and doubles hold these
    // exactly, so sums come out the same in whatever order they are added, and the exact
    // comparisons below are fair.
    float v = static_cast<float>((i * 7919) % 613) * 0.25f - 50.0f;
    if (i % 23 == 5) v = OverValue;
    if (i % 31 == 7) v = MinusOverValue;
    if (i % 37 == 11) v = ErrorValue;
    if (i % 41 == 13) v = NoValue;
    d.setDataY(i, v);
    d.setDataX(i, x);
    // After every sample whose number divides by 9 the time stands still: samples 0 and 1 are both
    // at 0 s, sample 2 at 10 s. A search for a second must therefore find the first or last of a
    // pair, as the bound requires.
    x += (i % 9 == 0) ? 0 : 10;
  }
  d.DataNum = 300;
  d.setTimeData();

  for (int32_t ca = -30; ca <= x + 30; ca += 97) {
    // cb starts 40 s before ca, so reversed windows are covered as well. The steps of 97 and 89
    // are no multiples of 10, which puts bounds both on samples and between them, and the ranges
    // run past both ends of the record.
    for (int32_t cb = ca - 40; cb <= x + 60; cb += 89) {
      SCOPED_TRACE(testing::Message() << "window " << ca << ".." << cb);
      for (const bool over : {true, false}) {
        const Statis want = reference(d, ca, cb, over);
        const Statis got = over ? statis1(d, ca, cb) : statis2(d, ca, cb);
        EXPECT_EQ(got.min, want.min);
        EXPECT_EQ(got.minNo, want.minNo);
        EXPECT_EQ(got.max, want.max);
        EXPECT_EQ(got.maxNo, want.maxNo);
        EXPECT_EQ(got.sum, want.sum);
        EXPECT_EQ(got.ptop, want.ptop);
        EXPECT_EQ(got.ave, want.ave);
      }
    }
  }
}

TEST_F(ChannelData, StatisticsWithSpecialValues) {
  ClassData d;
  fill(d, {1, OverValue, 2, ErrorValue, MinusOverValue, NoValue, 4});
  d.setTimeData();

  // +OVER and -OVER are extremes for calcStatisSub, ignored by calcStatisSub2;
  // ERROR and NoValue samples are ignored by both; only normal samples are summed.
  const Statis s1 = statis1(d, 0, 60);
  EXPECT_EQ(s1.max, OverValue);
  EXPECT_EQ(s1.maxNo, 1);
  // The -OVER sample at 40 s lowers the minimum below the normal 1, so the span to +OVER is too
  // large to report and ptop is NoValue.
  EXPECT_EQ(s1.min, MinusOverValue);
  EXPECT_EQ(s1.minNo, 4);
  EXPECT_EQ(s1.ptop, NoValue);
  EXPECT_DOUBLE_EQ(s1.sum, 7.0);
  EXPECT_FLOAT_EQ(s1.ave, 7.0f / 3);

  const Statis s2 = statis2(d, 0, 60);
  EXPECT_FLOAT_EQ(s2.max, 4);
  EXPECT_EQ(s2.maxNo, 6);
  EXPECT_FLOAT_EQ(s2.min, 1);
  EXPECT_EQ(s2.minNo, 0);
  EXPECT_FLOAT_EQ(s2.ptop, 3);
  EXPECT_DOUBLE_EQ(s2.sum, 7.0);

  // The whole-record statistics follow calcStatisSub.
  EXPECT_EQ(d.MeasureMax, OverValue);
  // MeasureMaxX holds a sample number, not seconds: the +OVER sample is number 1 and lies at 10 s.
  EXPECT_EQ(d.MeasureMaxX, 1);
  EXPECT_EQ(d.MeasureMin, MinusOverValue);
  EXPECT_EQ(d.MeasureMinDate, d.getDataDate0(4));

  // A window holding only an ERROR sample has no candidate at all.
  const Statis only = statis1(d, 30, 30);
  EXPECT_EQ(only.min, NoValue);
  EXPECT_EQ(only.max, NoValue);
  EXPECT_EQ(only.ptop, NoValue);
  EXPECT_EQ(only.ave, OverValue);
  EXPECT_EQ(only.minNo, -7);  // left as passed
  EXPECT_EQ(only.maxNo, -7);
}

TEST_F(ChannelData, StatisticsOfOnlyOverSamples) {
  ClassData d;
  fill(d, {OverValue, OverValue, OverValue});
  d.setTimeData();

  const Statis s1 = statis1(d, 0, 20);
  // Over values are candidates here, so minimum and maximum are the same sample value and the span
  // is a true 0. The average still has no normal sample to work on.
  EXPECT_EQ(s1.min, OverValue);
  EXPECT_EQ(s1.max, OverValue);
  EXPECT_EQ(s1.ptop, 0.0f);
  EXPECT_EQ(s1.ave, OverValue);
  EXPECT_EQ(s1.minNo, 0);
  EXPECT_EQ(s1.maxNo, 0);

  // The other variant takes no over values, so the same record leaves it with no candidate.
  const Statis s2 = statis2(d, 0, 20);
  EXPECT_EQ(s2.min, NoValue);
  EXPECT_EQ(s2.max, NoValue);
  EXPECT_EQ(s2.ptop, NoValue);
  EXPECT_EQ(s2.ave, OverValue);
  EXPECT_EQ(s2.minNo, -7);
  EXPECT_EQ(s2.maxNo, -7);
}

TEST_F(ChannelData, StatisticsOfValuesBeyondTwoMillion) {
  // No value of a record may lie beyond the starting point of the search.
  for (const float sign : {1.0f, -1.0f}) {
    ClassData d;
    fill(d, {sign * 5e6f, sign * 3e6f, sign * 4e6f});
    d.setTimeData();
    // With the negative sign the order turns round: sample 0 at -5E6 becomes the minimum and
    // sample 1 at -3E6 the maximum.
    const float lo = sign > 0 ? 3e6f : -5e6f;
    const float hi = sign > 0 ? 5e6f : -3e6f;
    EXPECT_EQ(d.MeasureMin, lo);
    EXPECT_EQ(d.MeasureMax, hi);
    EXPECT_EQ(d.MeasureMinX, sign > 0 ? 1 : 0);
    EXPECT_EQ(d.MeasureMaxX, sign > 0 ? 0 : 1);
    const Statis s2 = statis2(d, 0, 20);
    EXPECT_EQ(s2.min, lo);
    EXPECT_EQ(s2.max, hi);
    EXPECT_EQ(s2.ptop, NoValue);  // 2E6 apart
  }
}

TEST_F(ChannelData, SetTimeDataDerivesMembersAndKeepsStatisticsOfEmptyRecord) {
  // An empty record must not overwrite the statistics, so recognisable values are put there first.
  // LastDataNo stops at 0 and stays a usable index, while LastDataNo2 becomes -1, which makes a
  // loop up to it run zero times.
  ClassData d;
  d.MeasureMax = 42;
  d.MeasureMin = -42;
  d.setTimeData();
  EXPECT_EQ(d.DataNum, 0);
  EXPECT_EQ(d.LastDataNo, 0);
  EXPECT_EQ(d.LastDataNo2, -1);
  EXPECT_EQ(d.MeasureMax, 42);
  EXPECT_EQ(d.MeasureMin, -42);

  fill(d, {2, 9, 4});
  d.setTimeData();
  EXPECT_EQ(d.LastDataNo, 2);
  EXPECT_EQ(d.LastDataNo2, 2);
  // fill sets only the samples' own time stamps, so the start and stop dates here come from the
  // first and last sample.
  EXPECT_EQ(d.MeasureStartDate, startDate());
  EXPECT_EQ(d.MeasureStopDate, d.getDataDate0(2));
  EXPECT_EQ(d.MeasureMax, 9);
  EXPECT_EQ(d.MeasureMaxDate, d.getDataDate0(1));
  EXPECT_FLOAT_EQ(d.MeasureAve, 5);
}

TEST_F(ChannelData, SampleIndexesAreRangeChecked) {
  ClassData d;
  d.setDataY(MaxDataCount - 1, 1.5f);
  EXPECT_EQ(d.getDataY(MaxDataCount - 1), 1.5f);
  // MaxDataCount itself is the first index refused, one past the last sample.
  EXPECT_THROW(d.setDataY(MaxDataCount, 1), ChannelDataError);
  EXPECT_THROW(d.setDataX(-1, 1), ChannelDataError);
  EXPECT_THROW(d.setDataDate(MaxDataCount, 1), ChannelDataError);
  EXPECT_THROW((void)d.getDataY(-1), ChannelDataError);
  EXPECT_THROW((void)d.getDataX(MaxDataCount), ChannelDataError);
  EXPECT_THROW((void)d.getDataDate0(40000), ChannelDataError);
  // The index is fine here; it is the text that cannot be read as a date.
  EXPECT_THROW(d.setDataDateStr(0, "ab/cd/ef gh:ij:kl"), ChannelDataError);

  // A sample count beyond the arrays is refused without a change.
  d.DataNum = MaxDataCount + 1;
  EXPECT_THROW(d.setTimeData(), ChannelDataError);
  // Both last indexes still have the values of a new channel. LastDataNo2 would be -1 or higher
  // than 0 had setTimeData begun to derive them, so the count is checked before the first write.
  EXPECT_EQ(d.LastDataNo, 0);
  EXPECT_EQ(d.LastDataNo2, 0);

  // So is a last index set from outside beyond the arrays.
  d.LastDataNo2 = MaxDataCount;
  d.LastDataNo = MaxDataCount;
  // The statistics read up to these members, which callers can set freely, so both variants must
  // check them instead of relying on setTimeData having done it.
  EXPECT_THROW(statis1(d, 0, 10), ChannelDataError);
  EXPECT_THROW(statis2(d, 0, 10), ChannelDataError);
}

TEST_F(ChannelData, UntitledNamesCountAndWrap) {
  // Each new ClassData advances this global counter, including channels made by other tests, so it
  // is set to a known value before names are compared.
  UntitledCount = 0;
  ClassData first;
  ClassData second;
  EXPECT_EQ(first.FileName, "Untitled1.csv");
  EXPECT_EQ(second.FileName, "Untitled2.csv");
  EXPECT_EQ(first.NoFileNameFlg, -1);
  EXPECT_EQ(first.SaveStatus, 0);
  EXPECT_EQ(first.getDataY(0), 0.0f);

  UntitledCount = 998;
  // From 998 the first channel takes 999 and the next starts again at 1; the name never gets a
  // fourth digit.
  ClassData last;
  ClassData wrapped;
  EXPECT_EQ(last.FileName, "Untitled999.csv");
  EXPECT_EQ(wrapped.FileName, "Untitled1.csv");
}

TEST_F(ChannelData, GetDataXGraphCountsSecondsFromTheGraphOrigin) {
  ClassData d;
  GraphStartDate = startDate();
  d.setDataDate(0, addSeconds(startDate(), 90));
  d.setDataDate(1, addSeconds(startDate(), -3600));
  // 36525 days are 3,155,760,000 s, more than the 2,147,483,647 a 32-bit count can hold. The
  // 2,000,000,000 s of the next sample still fit.
  d.setDataDate(2, startDate() + 36525.0);  // a hundred years later
  d.setDataDate(3, addSeconds(startDate(), 2000000000));

  EXPECT_EQ(d.getDataXGraph(0), 90);
  EXPECT_EQ(d.TimeRangeErrFlg, 0);
  EXPECT_EQ(d.getDataXGraph(1), -3600);

  // A time out of range gives 0, which is also a valid second. Only TimeRangeErrFlg tells the two
  // apart, and it belongs to the latest call: the next good sample sets it back to 0.
  EXPECT_EQ(d.getDataXGraph(2), 0);
  EXPECT_EQ(d.TimeRangeErrFlg, -1);
  EXPECT_EQ(d.getDataXGraph(3), 2000000000);
  EXPECT_EQ(d.TimeRangeErrFlg, 0);

  // Unlike the other getters, this one does not throw on a bad index but reports it through the
  // flag.
  EXPECT_EQ(d.getDataXGraph(MaxDataCount), 0);
  EXPECT_EQ(d.TimeRangeErrFlg, -1);
  EXPECT_EQ(d.getDataXGraph(-1), 0);
  EXPECT_EQ(d.TimeRangeErrFlg, -1);
}

TEST_F(ChannelData, KeptGraphSecondsFollowEveryChangeOfTimeStampsAndOrigin) {
  ClassData d;
  GraphStartDate = startDate();
  d.setDataDate(0, addSeconds(startDate(), 90));
  d.setDataDate(1, startDate() + 36525.0);  // beyond a Long of seconds
  // A time stamp that is not a number cannot be converted to seconds either, and the kept seconds
  // must mark it as bad just as the direct call does.
  d.setDataDate(2, std::nan(""));
  d.setDataDate(3, addSeconds(startDate(), -7));
  // Each sample as getDataXGraph gives it, with its failure.
  const auto expectSameAsGetDataXGraph = [&](int count) {
    const ClassData::GraphSeconds gs = d.graphSeconds(count);
    for (int i = 0; i < count; ++i) {
      // Must run before the flag is read below, since each call sets TimeRangeErrFlg for its own
      // sample.
      const int32_t direct = d.getDataXGraph(i);
      EXPECT_EQ(gs.seconds[i], direct) << i;
      EXPECT_EQ(gs.bad[i] != 0, d.TimeRangeErrFlg != 0) << i;
    }
  };
  expectSameAsGetDataXGraph(2);
  expectSameAsGetDataXGraph(5);  // grows past what was kept

  // Every writer of a sample gives the object a new version, and no two
  // objects share one.
  uint64_t version = d.dataVersion();
  // Compares with the version seen last and then moves on to the current one, so each check covers
  // only the writes since the check before.
  const auto changed = [&] {
    const bool c = d.dataVersion() != version;
    version = d.dataVersion();
    return c;
  };
  d.setDataDate(0, addSeconds(startDate(), 95));
  EXPECT_TRUE(changed());
  expectSameAsGetDataXGraph(5);
  d.setDataDateStr(3, QStringLiteral("24/05/06 09:30:12"));
  EXPECT_TRUE(changed());
  expectSameAsGetDataXGraph(5);
  d.setDataY(0, 1.0f);
  EXPECT_TRUE(changed());
  d.setDataX(0, 1);
  EXPECT_TRUE(changed());
  const float block[2] = {1.0f, 2.0f};
  // The block write and makeTimeData go round the single-sample setters, so each has to renew the
  // version itself.
  d.setDataYBlock(block, 2);
  EXPECT_TRUE(changed());
  d.DataNum = 5;
  d.Interval = 60;
  d.MeasureStartDate = startDate();
  makeTimeData(d);
  EXPECT_TRUE(changed());
  expectSameAsGetDataXGraph(5);
  ClassData other;
  EXPECT_NE(other.dataVersion(), d.dataVersion());

  // The kept seconds depend on the origin as well as on the samples. Moving the origin writes no
  // sample, so the version stays the same and the seconds must still be worked out again; relying
  // on the version alone would return old ones.
  GraphStartDate = addSeconds(startDate(), 30);
  expectSameAsGetDataXGraph(5);
  EXPECT_FALSE(changed());
}

TEST_F(ChannelData, ChannelListColumnsAndUnitText) {
  ClassData d;
  d.ch = 5;
  d.Title = "Room";
  d.SerialNoStr = "ABCDE123456789";
  d.DataNum = 32000;
  d.MeasureStartDate = startDate();
  // Numbers are padded on the left, the channel to 3 characters and the sample count to 8. Of the
  // 14-character serial number only the last 9 remain, and a column without content gives an empty
  // text.
  EXPECT_EQ(d.getCHInfo(0), "  5");
  EXPECT_EQ(d.getCHInfo(1), "Room");
  EXPECT_EQ(d.getCHInfo(2), "123456789");
  EXPECT_EQ(d.getCHInfo(3), "21/03/04 05:06:07");
  EXPECT_EQ(d.getCHInfo(5), "   32000");
  EXPECT_EQ(d.getCHInfo(6), "");
  d.ch = -12;
  EXPECT_EQ(d.getCHInfo(0), "-12");

  d.MeasureUnitStr = "V";
  d.ScaleUnitStr = "W";
  // A value of 1 does not select the scaled unit; -1 does. Code that sets ScaleEnable to switch
  // scaling on has to use -1.
  d.ScaleEnable = 1;
  EXPECT_EQ(d.getSUnitStr(), "V");
  d.ScaleEnable = -1;
  EXPECT_EQ(d.getSUnitStr(), "W");
}

TEST_F(ChannelData, CalcStatisSub3FindsTheLabelWindow) {
  ClassData d;
  fill(d, {1, 50, 3, 8, 6, 2, 9});  // X = 0 .. 60
  d.setTimeData();
  GraphStartDate = startDate();  // graph seconds equal the channel's own

  // The first sample inside the view (values 0..10) at or after 15 s is the
  // one at 20 s, later than 15 + 3: ca is written back as 0 and the window is
  // 20..40 s.
  int32_t ca = 3;
  int16_t maxNo = -1;
  float max = 0;
  d.calcStatisSub3(15, 100, 0.0f, 10.0f, ca, 20, maxNo, max);
  EXPECT_EQ(ca, 0);
  EXPECT_EQ(maxNo, 2);
  EXPECT_FLOAT_EQ(max, 8);

  // Nothing inside the view: NoValue.
  ca = 3;
  d.calcStatisSub3(0, 100, 100.0f, 200.0f, ca, 20, maxNo, max);
  EXPECT_EQ(max, NoValue);
  EXPECT_EQ(ca, 3);
}

// The memory of channels that are gone is handed on to new ones: whatever an
// earlier channel wrote, anywhere in its arrays and by any writer, must read
// as zero in a new channel from the samples it writes itself on.
TEST_F(ChannelData, NewChannelsReadZeroWhereEarlierChannelsWrote) {
  const double start = makeDate(2024, 1, 1);
  std::vector<float> values(MaxDataCount, 3.5f);
  {
    // Keeps these channels alive together, so they cannot reuse each other's memory. They are all
    // released at the end of this block, before the first new channel is made.
    std::vector<std::unique_ptr<ClassData>> gone;
    auto single = std::make_unique<ClassData>();
    // Each setter touches a different, distant sample. Clearing only up to the sample count would
    // miss them, as DataNum is never set on this channel.
    single->setDataX(MaxDataCount - 1, 7);
    single->setDataY(20000, 1.5f);
    single->setDataDate(31000, 3.0);
    single->setDataDateStr(25000, "24/01/01 12:00:00");
    gone.push_back(std::move(single));
    auto block = std::make_unique<ClassData>();
    block->setDataYBlock(values.data(), 30000);
    block->DataNum = 30000;
    block->Interval = 10;
    block->MeasureStartDate = start;
    makeTimeData(*block);
    auto copy = std::make_unique<ClassData>();
    copyChData(*block, *copy, 0);
    gone.push_back(std::move(block));
    gone.push_back(std::move(copy));
    auto written = ClassData::makeForWriting(10);
    // Writes straight into the arrays, far beyond the 10 samples asked for and to a different
    // depth in each array.
    written->writeSamples([](const ClassData::SampleRoom& room) {
      room.dates[30000] = 2.0;
      room.seconds[29999] = 5;
      room.values[MaxDataCount - 1] = 2.0f;
    });
    gone.push_back(std::move(written));
    gone.push_back(makeRegularChannel(values.data(), 28000, start, 10));
  }
  // More channels at once than memory is kept for, so every kept block is
  // handed on to one of them.
  struct Made {
    std::unique_ptr<ClassData> data;
    int head;
  };
  // Holds the new channels until the check is over, so 24 of them exist at once, eight of each
  // kind.
  std::vector<Made> made;
  for (int k = 0; k < 24; ++k) {
    switch (k % 3) {
      case 0:
        made.push_back({std::make_unique<ClassData>(), 0});
        break;
      case 1:
        // For a channel made for writing, the first 100 samples are the caller's to fill, so they
        // are left out of the check and zeros are demanded from sample 100 on.
        made.push_back({ClassData::makeForWriting(100), 100});
        break;
      default:
        made.push_back({makeRegularChannel(values.data(), 50, start, 10), 50});
        break;
    }
  }
  for (const Made& m : made) {
    int nonZero = 0;
    for (int i = m.head; i < MaxDataCount; ++i) {
      // Compares bits because a leftover -0.0 would count as equal to zero in an ordinary
      // comparison.
      if (std::bit_cast<uint64_t>(m.data->getDataDate0(i)) != 0 || m.data->getDataX(i) != 0 ||
          std::bit_cast<uint32_t>(m.data->getDataY(i)) != 0) {
        ++nonZero;
      }
    }
    EXPECT_EQ(nonZero, 0) << "head " << m.head;
  }
}

TEST_F(ChannelData, EmptyChListAndAnyData) {
  std::array<int16_t, ChannelCount> list;
  // The marker 99 shows which entries are written. With no empty channel the count is 0 and the
  // list must stay as it was.
  list.fill(99);
  int16_t count = -1;
  EXPECT_FALSE(checkAnyMeasDataExist());

  ChData[1] = std::make_unique<ClassData>();  // CH2
  ChData[4] = std::make_unique<ClassData>();  // CH5
  EXPECT_TRUE(checkAnyMeasDataExist());
  getEmptyChList(list, count);
  ASSERT_EQ(count, 14);
  // The list holds indexes from 0, so CH2 and CH5 are missing as 1 and 4.
  const std::array<int16_t, 14> expected{0, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  for (int i = 0; i < 14; ++i)
    EXPECT_EQ(list[static_cast<size_t>(i)], expected[static_cast<size_t>(i)]);

  for (auto& slot : ChData) slot = std::make_unique<ClassData>();
  list.fill(99);
  getEmptyChList(list, count);
  EXPECT_EQ(count, 0);
  for (int16_t v : list) EXPECT_EQ(v, 99);
}

class HeaderToChData : public ChannelData {
 protected:
  void SetUp() override {
    // The base step resets the shell state, so the header is filled in after it.
    ChannelData::SetUp();
    ChannelHeader& h = ChHeader[3];
    h.SerialNoStr = "SN0001";
    h.Title = "Freezer";
    h.MeasureStartDate = startDate();
    h.IntervalNo = 2;
    h.Interval = 10;
    h.MeasureUnit = 0;
    h.MeasureUnitStr = "C";
    h.MeasureDot = 2;
    h.SensorKind = 4;
    h.AlarmHiStr = "30.0";
    h.AlarmLoStr = "-5.0";
    h.AlarmJudge = 1;
    h.AveOn = -1;
    h.DataNum = 4;
  }
};

TEST_F(HeaderToChData, FillsADownloadedChannel) {
  ChData[3] = std::make_unique<ClassData>();
  ClassData& o = *ChData[3];
  fill(o, {1, 4, 2, 3});
  o.DataNum = 0;  // the header brings the count
  // Values other than the defaults, so that the reset to a scale of 1 and 0 and to a save status
  // of 0 can be seen.
  o.ScaleA = 7;
  o.SaveStatus = 1;

  headerToChData(3);
  EXPECT_EQ(o.DataNum, 4);
  EXPECT_EQ(o.LastDataNo2, 3);
  EXPECT_EQ(o.FileName, "");
  EXPECT_EQ(o.NoFileNameFlg, -1);
  EXPECT_EQ(o.SaveStatus, 0);
  EXPECT_EQ(o.ScaleEnable, 0);
  EXPECT_EQ(o.ScaleA, 1.0f);
  EXPECT_EQ(o.ScaleB, 0.0f);
  EXPECT_EQ(o.ScaleUnitStr, "C");
  // The last of four samples is 3 steps of 10 s after the first.
  EXPECT_EQ(o.LastTime, 30);
  EXPECT_EQ(o.MeasureStopDate, o.getDataDate0(3));
  EXPECT_EQ(o.AlarmHiStr, "30.0");
  EXPECT_EQ(o.AlarmJudge, 1);
  EXPECT_EQ(o.MeasureMax, 4);
  EXPECT_EQ(o.MeasureMaxX, 1);
}

TEST_F(HeaderToChData, EmptySlotChangesNothing) {
  // An empty slot is passed over without an error, whereas a slot number outside 0..15 throws.
  ASSERT_NO_THROW(headerToChData(3));
  EXPECT_EQ(ChData[3], nullptr);
  EXPECT_THROW(headerToChData(16), ChannelDataError);
}

TEST_F(HeaderToChData, BadHeaderFailsWithoutChangingTheChannel) {
  struct Case {
    const char* what;
    void (*spoil)(ChannelHeader&);
  };
  // Each entry breaks one field of a header that is valid otherwise, so the exception comes from
  // the check on that field.
  const Case cases[] = {
      {"no samples", [](ChannelHeader& h) { h.DataNum = 0; }},
      {"negative count", [](ChannelHeader& h) { h.DataNum = -5; }},
      {"too many samples", [](ChannelHeader& h) { h.DataNum = MaxDataCount + 1; }},
      {"unit", [](ChannelHeader& h) { h.MeasureUnit = 9; }},
      {"decimals", [](ChannelHeader& h) { h.MeasureDot = 4; }},
      {"interval", [](ChannelHeader& h) { h.IntervalNo = 16; }},
      {"alarm judgement", [](ChannelHeader& h) { h.AlarmJudge = 4; }},
      {"negative alarm judgement", [](ChannelHeader& h) { h.AlarmJudge = -1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restores the header the previous case has spoiled; without it the faults would pile up and
    // later cases would prove nothing.
    SetUp();
    ChData[3] = std::make_unique<ClassData>();
    ClassData& o = *ChData[3];
    // Two samples against the header's four: a copy that fails halfway would show in the count,
    // the last index, the name or the title.
    fill(o, {1, 2});
    o.setTimeData();
    const QString name = o.FileName;
    c.spoil(ChHeader[3]);
    EXPECT_THROW(headerToChData(3), ChannelDataError);
    EXPECT_EQ(o.DataNum, 2);
    EXPECT_EQ(o.LastDataNo, 1);
    EXPECT_EQ(o.FileName, name);
    EXPECT_EQ(o.Title, "");
  }
}

// A source channel with irregular time stamps.
std::unique_ptr<ClassData> makeSource(int16_t interval, int n) {
  auto s = std::make_unique<ClassData>();
  // Samples lie 7 s apart from second 3 on, which matches none of the intervals used. A copy that
  // took over these times instead of rebuilding them would be noticed.
  for (int i = 0; i < n; ++i) {
    s->setDataY(i, static_cast<float>(i) * 0.5f);
    s->setDataX(i, i * 7 + 3);
    s->setDataDate(i, addSeconds(startDate(), i * 7.0 + 3));
  }
  s->DataNum = static_cast<int16_t>(n);
  s->Interval = interval;
  s->IntervalNo = 5;
  s->MeasureUnit = 3;
  s->MeasureUnitStr = "V";
  s->MeasureDot = 24;
  s->Title = "Line";
  s->SerialNoStr = "SN42";
  s->AlarmHiStr = "1.5";
  s->AlarmLoStr = "0.5";
  s->AlarmJudge = 3;
  // Differs from the 0 expected in the copy, so a status that is simply carried over fails the
  // test.
  s->SaveStatus = 1;
  // Has to run before the start date is set, because it takes MeasureStartDate from sample 0,
  // which is 3 s later than startDate().
  s->setTimeData();
  s->MeasureStartDate = startDate();  // the time stamps are rebuilt from here
  return s;
}

TEST_F(ChannelData, CopyChDataRebuildsRegularTimeStamps) {
  struct Case {
    int16_t interval;
    int32_t stepSeconds;
  };
  // 90 s steps by whole minutes (one), a day (stored 10000) by 86400 s.
  const Case cases[] = {{30, 30}, {90, 60}, {120, 120}, {10000, 86400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    // Clears the progress count as well, so the five calls expected below belong to this case
    // alone.
    SetUp();
    auto source = makeSource(c.interval, 5);
    ChData[6] = std::make_unique<ClassData>();
    ClassData& d = *ChData[6];
    copyChData(*source, d, 6);

    EXPECT_EQ(d.ch, 6);
    EXPECT_EQ(d.SaveStatus, 0);
    EXPECT_EQ(d.FileName, source->FileName);
    EXPECT_EQ(d.DataNum, 5);
    EXPECT_EQ(d.Interval, c.interval);
    EXPECT_EQ(d.AlarmHiStr, "1.5");
    EXPECT_EQ(d.AlarmLoStr, "0.5");
    EXPECT_EQ(d.MeasureDot, 24);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(d.getDataY(i), source->getDataY(i));
      // For an interval of 90 the step is 90 / 60 = 1 whole minute, so sample 4 lies at 240 s and
      // not at 360 s.
      EXPECT_EQ(d.getDataX(i), c.stepSeconds * i);
      EXPECT_EQ(secondsBetween(startDate(), d.getDataDate0(i)), int64_t{c.stepSeconds} * i);
    }
    EXPECT_EQ(services.pbarCalls, 5);
    EXPECT_EQ(services.lastPBarNum, 4);
    EXPECT_EQ(services.lastPBarMax, 5);

    const ChannelHeader& h = ChHeader[6];
    EXPECT_EQ(h.MeasureStartDate, makeDate(2021, 3, 4));  // time of day dropped
    EXPECT_EQ(h.DataNum, 5);
    EXPECT_EQ(h.Interval, c.interval);
    EXPECT_EQ(h.IntervalNo, 5);
    EXPECT_EQ(h.MeasureDot, 24);
    EXPECT_EQ(h.AlarmJudge, 3);
    EXPECT_EQ(h.Title, "Line");
    // The source is untouched.
    EXPECT_EQ(source->getDataX(1), 10);
  }
}

TEST_F(ChannelData, CopyIntoATemporaryObjectLeavesTheSlotAlone) {
  auto source = makeSource(30, 4);
  // Slot 2 holds another channel with irregular time stamps, still to be moved.
  auto occupant = makeSource(60, 4);
  // The slot owns the channel from the next line on; this plain pointer only serves to look at it
  // and to check that it has not been replaced.
  ClassData* inSlot = occupant.get();
  ChData[2] = std::move(occupant);

  ClassData temporary;
  // The slot number selects the header to fill, while the samples go into the object passed.
  // Rebuilding the time stamps through the slot instead would overwrite the channel still waiting
  // there.
  copyChData(*source, temporary, 2);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(temporary.getDataX(i), 30 * i);
    EXPECT_EQ(inSlot->getDataX(i), i * 7 + 3);
    EXPECT_EQ(inSlot->getDataDate0(i), addSeconds(startDate(), i * 7.0 + 3));
  }
  EXPECT_EQ(ChData[2].get(), inSlot);
  // The header already describes the source, with its interval of 30, although the slot still
  // holds the old channel with 60.
  EXPECT_EQ(ChHeader[2].Interval, 30);
}

TEST_F(ChannelData, CopyChDataRefusesWhatDoesNotFit) {
  struct Case {
    const char* what;
    int slot;
    void (*spoil)(ClassData&);
  };
  const Case cases[] = {
      {"slot", 16, [](ClassData&) {}},
      {"negative slot", -1, [](ClassData&) {}},
      {"too many samples", 0, [](ClassData& s) { s.DataNum = MaxDataCount + 1; }},
      // One-day steps of 24856 samples end beyond a Long of seconds.
      {"one-day overflow", 0, [](ClassData& s) { s.DataNum = 24857; }},
      {"unit", 0, [](ClassData& s) { s.MeasureUnit = 9; }},
      {"decimals", 0, [](ClassData& s) { s.MeasureDot = 256; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // One-day steps are used throughout, so the overflow case needs only a larger count. Its 24857
    // samples are fewer than the arrays hold, so it is not the size check that refuses them.
    auto source = makeSource(10000, 3);
    c.spoil(*source);
    ClassData destination;
    const QString name = destination.FileName;
    EXPECT_THROW(copyChData(*source, destination, c.slot), ChannelDataError);
    // A refused copy leaves neither the destination nor the header half filled: all checks come
    // before the first write.
    EXPECT_EQ(destination.FileName, name);
    EXPECT_EQ(destination.DataNum, 0);
    EXPECT_EQ(destination.getDataY(1), 0.0f);
    EXPECT_EQ(ChHeader[0].DataNum, 0);
  }

  // 24856 one-day samples still fit.
  auto source = makeSource(10000, 3);
  source->DataNum = 24856;
  ClassData destination;
  ASSERT_NO_THROW(copyChData(*source, destination, 0));
  // The last sample lies at 24855 * 86400 = 2,147,472,000 s, just below the limit of
  // 2,147,483,647. One more day would make 2,147,558,400.
  EXPECT_EQ(destination.getDataX(24855), 24855 * 86400);
}

TEST_F(ChannelData, MakeTimeDataOnAnEmptySlotFails) {
  // Here an empty slot is an error, unlike in headerToChData.
  EXPECT_THROW(makeTimeData(4), ChannelDataError);
  EXPECT_THROW(makeTimeData(16), ChannelDataError);
}

TEST_F(ChannelData, EnsureGraphLoadedLoadsOnce) {
  // The result tells whether this call did the loading. Loading also sets up each of the 16
  // channels with mode 1 and then runs one job; a repeated call must add none of this.
  EXPECT_TRUE(ensureGraphLoaded());
  EXPECT_FALSE(ensureGraphLoaded());
  EXPECT_EQ(services.loads, 1);
  ASSERT_EQ(services.initCalls.size(), 16u);
  for (int16_t ch = 0; ch < 16; ++ch) {
    EXPECT_EQ(services.initCalls[static_cast<size_t>(ch)], std::make_pair(ch, int16_t{1}));
  }
  EXPECT_EQ(services.chSetJobs, std::vector<int16_t>{1});
}

TEST_F(ChannelData, AutosetMeasureDotFromTheRangeOfNormalSamples) {
  struct Case {
    const char* what;
    std::vector<float> values;
    int16_t custom;
    int16_t expected;
  };
  const Case cases[] = {
      {"-0.5..0.2", {-0.5f, 0.1f, 0.2f}, 0, 24},
      {"-0.5..0.2 custom", {-0.5f, 0.1f, 0.2f}, -1, 0},
      {"all zero", {0, 0, 0}, 0, 23},
      {"all zero custom", {0, 0, 0}, -1, 0},
      {"only +OVER", {OverValue, OverValue}, 0, 20},
      {"OVER ignored", {OverValue, 1500.0f, ErrorValue}, 0, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This global setting is given for each case. With -1 the result is 0 for both value sets
    // tried, with 0 it follows the range of the normal samples.
    ScaleDPCustom = c.custom;
    ChData[9] = std::make_unique<ClassData>();
    fill(*ChData[9], c.values);
    ChData[9]->setTimeData();
    // The result is both returned and stored in the channel, and the two must agree.
    EXPECT_EQ(autosetMeasureDot(9), c.expected);
    EXPECT_EQ(ChData[9]->MeasureDot, c.expected);
  }
  ChData[9].reset();
  // An empty slot gives 0 instead of an exception.
  EXPECT_EQ(autosetMeasureDot(9), 0);
}

// Stands in for a data-table window: found by its name, told to re-read.
// The one-pass channel of a file load against the separate passes it
// replaces (setDataYBlock, makeTimeData, setTimeData): every sample's time
// stamp, seconds and value, and every derived member, equal to the last bit;
// time bases in seconds, minutes and days, across midnight and month ends,
// before the epoch, and records that open with or hold only special values.
TEST_F(ChannelData, RegularChannelInOnePassEqualsTheSeparatePasses) {
  struct Case {
    const char* name;
    int count;
    double start;
    int16_t interval;
    int leadingSpecial;  // samples before the first candidate
    bool allError;
  };
  const Case cases[] = {
      // The same interval with a short record first, then a full one, and
      // back to it after other intervals.
      {"seconds, a short record", 700, makeDate(2023, 12, 31) + makeTime(22, 0, 0), 10, 0, false},
      {"seconds over midnight", MaxDataCount, makeDate(2023, 12, 31) + makeTime(23, 0, 0), 10, 0,
       false},
      {"minutes over a month end", 20000, makeDate(2024, 2, 28) + makeTime(12, 0, 1), 90, 3, false},
      {"days over leap years", 3000, makeDate(1999, 12, 31), IntervalOneDayMark, 0, false},
      {"from the epoch", 8000, makeDate(1899, 12, 30), 7, 0, false},
      {"before the epoch", 5000, makeDate(1899, 12, 29) + makeTime(6, 30, 0), 7, 5, false},
      {"one sample", 1, makeDate(2024, 1, 1), 1, 0, false},
      {"no candidate", 100, makeDate(2024, 1, 1), 60, 0, true},
      {"seconds once more", 9000, makeDate(2025, 6, 30) + makeTime(23, 59, 59), 10, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> values(static_cast<size_t>(c.count));
    for (int i = 0; i < c.count; ++i) {
      float v = 20.0f + 0.37f * static_cast<float>((i * 7919) % 1013) -
                0.013f * static_cast<float>(i % 97);
      // Later lines win over earlier ones: the leading samples alternate ERROR and NoValue
      // whatever the pattern gave, and allError replaces everything. With three leading samples
      // the record opens ERROR, NoValue, ERROR.
      if (i % 997 == 13) v = OverValue;
      if (i % 1499 == 7) v = MinusOverValue;
      if (i % 4001 == 5) v = ErrorValue;
      if (i < c.leadingSpecial) v = i % 2 == 0 ? ErrorValue : NoValue;
      if (c.allError) v = ErrorValue;
      values[static_cast<size_t>(i)] = v;
    }
    ClassData separate;
    separate.setDataYBlock(values.data(), c.count);
    separate.DataNum = static_cast<int16_t>(c.count);
    separate.Interval = c.interval;
    separate.MeasureStartDate = c.start;
    // Needs the count, interval and start date set above. setTimeData follows because it derives
    // its members from the time stamps written here.
    makeTimeData(separate);
    separate.setTimeData();
    const std::unique_ptr<ClassData> onePass =
        makeRegularChannel(values.data(), static_cast<int16_t>(c.count), c.start, c.interval);

    const ClassData& a = separate;
    const ClassData& b = *onePass;
    EXPECT_EQ(b.DataNum, a.DataNum);
    EXPECT_EQ(b.Interval, a.Interval);
    EXPECT_EQ(b.LastDataNo, a.LastDataNo);
    EXPECT_EQ(b.LastDataNo2, a.LastDataNo2);
    // Floating-point members are compared by their bits, since an ordinary comparison would let
    // -0.0 pass for 0.0.
    EXPECT_EQ(std::bit_cast<uint64_t>(b.MeasureStartDate),
              std::bit_cast<uint64_t>(a.MeasureStartDate));
    EXPECT_EQ(std::bit_cast<uint64_t>(b.MeasureStopDate),
              std::bit_cast<uint64_t>(a.MeasureStopDate));
    EXPECT_EQ(std::bit_cast<uint32_t>(b.MeasureMin), std::bit_cast<uint32_t>(a.MeasureMin));
    EXPECT_EQ(std::bit_cast<uint32_t>(b.MeasureMax), std::bit_cast<uint32_t>(a.MeasureMax));
    EXPECT_EQ(std::bit_cast<uint32_t>(b.MeasureAve), std::bit_cast<uint32_t>(a.MeasureAve));
    EXPECT_EQ(b.MeasureMinX, a.MeasureMinX);
    EXPECT_EQ(b.MeasureMaxX, a.MeasureMaxX);
    EXPECT_EQ(std::bit_cast<uint64_t>(b.MeasureMinDate), std::bit_cast<uint64_t>(a.MeasureMinDate));
    EXPECT_EQ(std::bit_cast<uint64_t>(b.MeasureMaxDate), std::bit_cast<uint64_t>(a.MeasureMaxDate));
    // Compares the sums as well, over a window from second 0 to the last sample. Adding these
    // values in another order could round differently, so equal bits are a strict demand.
    const ClassData::Statis sa = a.statisSub(0, a.getDataX(a.LastDataNo));
    const ClassData::Statis sb = b.statisSub(0, b.getDataX(b.LastDataNo));
    EXPECT_EQ(std::bit_cast<uint64_t>(sb.Sum), std::bit_cast<uint64_t>(sa.Sum));
    int differing = 0;
    // Runs to the end of the arrays, not of the record, so the samples behind the last one must
    // agree too. Differences are counted, which gives one failure message instead of thousands.
    for (int i = 0; i < MaxDataCount; ++i) {
      if (std::bit_cast<uint64_t>(b.getDataDate0(i)) !=
              std::bit_cast<uint64_t>(a.getDataDate0(i)) ||
          b.getDataX(i) != a.getDataX(i) ||
          std::bit_cast<uint32_t>(b.getDataY(i)) != std::bit_cast<uint32_t>(a.getDataY(i))) {
        ++differing;
      }
    }
    EXPECT_EQ(differing, 0);
  }
  // What makeTimeData refuses, and what has no regular time base, is refused.
  const float one = 1.0f;
  // The pointer is valid in both calls, so it is the count of 0 and the negative interval that are
  // refused.
  EXPECT_THROW(makeRegularChannel(&one, 0, makeDate(2024, 1, 1), 10), ChannelDataError);
  EXPECT_THROW(makeRegularChannel(&one, 1, makeDate(2024, 1, 1), -10), ChannelDataError);
  std::vector<float> full(MaxDataCount, 1.0f);
  // A full record of one-day steps ends beyond a 32-bit count of seconds, the same limit that
  // copyChData keeps.
  EXPECT_THROW(
      makeRegularChannel(full.data(), MaxDataCount, makeDate(2024, 1, 1), IntervalOneDayMark),
      ChannelDataError);
}

// Counts the requests that arrive at the file service.
class CountingTables : public QuietFileService {
 public:
  int refreshes = 0;
  void refreshAllTables() override { ++refreshes; }
};

TEST_F(ChannelData, RefreshAllTablesAsksTheFileModule) {
  refreshAllTables();  // quiet until the module installs its service
  CountingTables tables;
  // Declared after tables and therefore destroyed before it, so the installation ends while the
  // object still exists.
  testsupport::ScopedService<FileService> installed(installFileService, &tables);
  refreshAllTables();
  EXPECT_EQ(tables.refreshes, 1);
}

}  // namespace
