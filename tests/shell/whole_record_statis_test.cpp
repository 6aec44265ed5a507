// The whole-record statistics taken in lanes against the loop that takes one
// sample at a time, compared bit for bit: the lanes either give the loop's
// results exactly or decline.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/shell/ChData.h"
#include "app/shell/ClassData.h"
#include "app/shell/DateTime.h"
#include "app/shell/SampleValues.h"
#include "app/shell/WholeRecordStatis.h"

namespace {

// The loop as the channel's statistics run it over a whole record: the
// extremes start at the first candidate (any sample but ErrorValue and
// NoValue) and move on a strict comparison; normal samples are summed in
// index order.
struct InOrder {
  bool found = false;
  float min = 0.0f;
  int minNo = 0;
  float max = 0.0f;
  int maxNo = 0;
  double sum = 0.0;
  int normals = 0;
};

InOrder inOrder(const std::vector<float>& v) {
  InOrder r;
  for (size_t j = 0; j < v.size(); ++j) {
    const float y = v[j];
    const bool candidate = y != ErrorValue && y != NoValue;
    if (candidate) {
      if (!r.found) {
        r.found = true;
        r.min = r.max = y;
        r.minNo = r.maxNo = static_cast<int>(j);
      } else {
        if (y < r.min) {
          r.min = y;
          r.minNo = static_cast<int>(j);
        }
        if (y > r.max) {
          r.max = y;
          r.maxNo = static_cast<int>(j);
        }
      }
    }
    if (getValueClass(y) == 0) {
      r.sum += y;
      ++r.normals;
    }
  }
  return r;
}

uint32_t bitsOf(float v) { return std::bit_cast<uint32_t>(v); }
uint64_t bitsOf(double v) { return std::bit_cast<uint64_t>(v); }

// When the lanes give a result, it is the loop's to the last bit.
void expectSameAsLoop(const std::vector<float>& v, const std::optional<WholeRecordStatis>& got) {
  if (!got) return;
  const InOrder want = inOrder(v);
  ASSERT_TRUE(want.found);
  EXPECT_EQ(bitsOf(got->min), bitsOf(want.min));
  EXPECT_EQ(got->minNo, want.minNo);
  EXPECT_EQ(bitsOf(got->max), bitsOf(want.max));
  EXPECT_EQ(got->maxNo, want.maxNo);
  EXPECT_EQ(bitsOf(got->sum), bitsOf(want.sum));
  EXPECT_EQ(got->normals, want.normals);
}

// The channel built in one call (its statistics taken in lanes where they
// may be) against the same samples stored one by one and derived by
// setTimeData, which runs the loop: every derived member to the last bit.
void expectChannelSameAsSeparatePasses(const std::vector<float>& v) {
  const auto count = static_cast<int16_t>(v.size());
  const double start = makeDate(2024, 5, 6) + makeTime(7, 8, 9);
  ClassData separate;
  separate.setDataYBlock(v.data(), count);
  separate.DataNum = count;
  separate.Interval = 10;
  separate.MeasureStartDate = start;
  makeTimeData(separate);
  separate.setTimeData();
  const std::unique_ptr<ClassData> onePass = makeRegularChannel(v.data(), count, start, 10);
  const ClassData& a = separate;
  const ClassData& b = *onePass;
  EXPECT_EQ(bitsOf(b.MeasureMin), bitsOf(a.MeasureMin));
  EXPECT_EQ(bitsOf(b.MeasureMax), bitsOf(a.MeasureMax));
  EXPECT_EQ(bitsOf(b.MeasureAve), bitsOf(a.MeasureAve));
  EXPECT_EQ(b.MeasureMinX, a.MeasureMinX);
  EXPECT_EQ(b.MeasureMaxX, a.MeasureMaxX);
  EXPECT_EQ(bitsOf(b.MeasureMinDate), bitsOf(a.MeasureMinDate));
  EXPECT_EQ(bitsOf(b.MeasureMaxDate), bitsOf(a.MeasureMaxDate));
  const ClassData::Statis sa = a.statisSub(0, a.getDataX(a.LastDataNo));
  const ClassData::Statis sb = b.statisSub(0, b.getDataX(b.LastDataNo));
  EXPECT_EQ(bitsOf(sb.Sum), bitsOf(sa.Sum));
}

std::vector<float> repeated(int count, float value) {
  return std::vector<float>(static_cast<size_t>(count), value);
}

// Ordinary readings: 20 to 30 in steps of about a thousandth.
std::vector<float> readings(int count) {
  std::vector<float> v(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    v[static_cast<size_t>(i)] = 20.0f + 0.001f * static_cast<float>((i * 7919) % 10007);
  return v;
}

// A sum whose bound lies just at the edge: samples of 2^24 - 1 and one of
// 1 + 2^-23, whose unit is 2^-23. n (2^24 - 1) < 2^53 2^-23 = 2^30 holds for
// n = 64 and fails for 65.
std::vector<float> atTheSumBound(int count) {
  std::vector<float> v(static_cast<size_t>(count), 16777215.0f);
  v[3] = 1.0f + 0x1p-23f;
  v[static_cast<size_t>(count) - 1] = -16777215.0f;
  return v;
}

std::vector<float> with(std::vector<float> v, std::initializer_list<std::pair<int, float>> at) {
  for (const auto& [i, value] : at) v[static_cast<size_t>(i)] = value;
  return v;
}

TEST(WholeRecordStatis, LanesEqualTheLoopOrDecline) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Above NoValue and below OverValue, but none of the special values: a
  // normal sample to the loop.
  const float oddHuge = std::bit_cast<float>(uint32_t{0x72FC6F50});
  struct Case {
    std::string name;
    std::vector<float> values;
    bool lanes;  // the lanes give a result
  };
  const std::vector<Case> cases = {
      {"one sample", {21.5f}, true},
      {"one negative zero", {-0.0f}, true},
      {"a full record of readings", readings(MaxDataCount), true},
      {"readings not a whole number of blocks", readings(263), true},
      {"readings across zero", with(readings(1000), {{10, -3.25f}, {600, 0.0f}, {700, -0.0f}}),
       true},
      {"zero ties: +0 first", {0.0f, -0.0f, 1.0f, -0.0f, 0.0f}, true},
      {"zero ties: -0 first", {-0.0f, 0.0f, -1.0f, 0.0f, -0.0f, 1.0f, -0.0f}, true},
      {"zero ties in a block", with(repeated(300, 0.0f), {{7, -0.0f}, {290, -0.0f}}), true},
      // The later zero lies in a lane that is looked at first.
      {"zero ties across lanes: least", with(repeated(256, 5.0f), {{1, 0.0f}, {8, -0.0f}}), true},
      {"zero ties across lanes: greatest", with(repeated(256, -5.0f), {{1, -0.0f}, {8, 0.0f}}),
       true},
      {"zero ties across lanes with an error sample",
       with(repeated(256, 5.0f), {{1, 0.0f}, {8, -0.0f}, {200, ErrorValue}}), true},
      {"equal extremes at several indexes",
       with(readings(MaxDataCount),
            {{5, 10.0f}, {100, 10.0f}, {MaxDataCount - 1, 10.0f}, {9, 40.0f}, {31000, 40.0f}}),
       true},
      {"extremes in the last sample", with(readings(700), {{699, -5.0f}}), true},
      {"special values among readings",
       with(readings(MaxDataCount), {{0, OverValue},
                                     {997, MinusOverValue},
                                     {2000, ErrorValue},
                                     {2001, NoValue},
                                     {31999, OverValue}}),
       true},
      {"error samples before the first candidate",
       with(readings(600), {{0, ErrorValue}, {1, NoValue}, {2, ErrorValue}}), true},
      {"error samples beyond every reading", with(readings(600), {{300, ErrorValue}}), true},
      {"only +OVER and errors", {ErrorValue, OverValue, NoValue, OverValue}, true},
      {"only -OVER", {MinusOverValue, MinusOverValue}, true},
      {"+OVER and -OVER only, many", with(repeated(520, OverValue), {{333, MinusOverValue}}), true},
      {"no candidate", {ErrorValue, NoValue, ErrorValue}, false},
      {"tiny and huge magnitudes", {1e30f, 1e-10f, -1e30f, 1e-10f}, false},
      {"tiny and huge in a block",
       with(readings(1024), {{17, 3e-20f}, {600, 2e30f}, {601, -2e30f}}), false},
      {"subnormal samples", {1e-40f, -2e-42f, 3e-45f, 0.0f}, true},
      {"sum just inside the bound", atTheSumBound(64), true},
      {"sum just beyond the bound", atTheSumBound(65), false},
      {"a NaN", with(readings(600), {{450, nan}}), false},
      {"a NaN first", with(readings(10), {{0, nan}}), false},
      {"an infinity", with(readings(600), {{20, inf}}), false},
      {"a minus infinity", with(readings(9), {{8, -inf}}), false},
      {"a huge value that is not special", with(readings(600), {{5, oddHuge}}), false},
      {"a huge value beyond the specials", with(readings(600), {{599, 3e38f}}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The narrow lanes, and the wide ones where the processor has them.
    for (const bool wide : {false, true}) {
      SCOPED_TRACE(wide ? "wide" : "narrow");
      const std::optional<WholeRecordStatis> got =
          wholeRecordStatisInLanes(c.values.data(), static_cast<int>(c.values.size()), wide);
      EXPECT_EQ(got.has_value(), c.lanes);
      expectSameAsLoop(c.values, got);
    }
    expectChannelSameAsSeparatePasses(c.values);
  }
}

// Records drawn from a small pool of awkward values (both zeros, specials,
// values an ulp apart, magnitudes far apart) at lengths around the block and
// lane sizes: whatever the lanes give is the loop's result.
TEST(WholeRecordStatis, RandomAwkwardRecordsEqualTheLoop) {
  const std::vector<float> pool = {
      0.0f,     -0.0f,     1.0f,           -1.0f,      1.0f + 0x1p-23f, 0.1f,   -0.1f, 123456.7f,
      -7.5e-3f, OverValue, MinusOverValue, ErrorValue, NoValue,         3.0e5f, 2.5f,  -2.5f};
  std::mt19937 random(20240506);
  const int lengths[] = {1,  2,  3,  4,   5,   7,   8,   9,   31,  32,  33,
                         63, 64, 65, 127, 255, 256, 257, 263, 511, 777, 4099};
  int taken = 0;
  for (int round = 0; round < 12; ++round) {
    for (int length : lengths) {
      // Each record uses a few values of the pool, so that some records are
      // in bounds and some are not.
      std::vector<float> choice;
      for (int k = 0; k < 3; ++k) choice.push_back(pool[random() % pool.size()]);
      std::vector<float> v(static_cast<size_t>(length));
      for (float& x : v) x = choice[random() % choice.size()];
      SCOPED_TRACE("round " + std::to_string(round) + ", length " + std::to_string(length));
      for (const bool wide : {false, true}) {
        const std::optional<WholeRecordStatis> got =
            wholeRecordStatisInLanes(v.data(), static_cast<int>(v.size()), wide);
        if (got) ++taken;
        expectSameAsLoop(v, got);
      }
      expectChannelSameAsSeparatePasses(v);
    }
  }
  // The draw reaches the lanes as well as the loop.
  EXPECT_GT(taken, 40);
}

}  // namespace
