// The packed view record and channel settings, and the rules by which a kept
// view is saved and applied again.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "tests/graph/GraphTestSupport.h"

namespace {

using graphtest::GraphFixture;

// Puts the value together byte by byte, lowest first, so the tests pin a little-endian layout
// whatever the host's own order. The cast to uint8_t matters where char is signed: a byte of 0x80
// or more would otherwise be sign-extended and set the bits above it. Bytes C0 1D FE FF give
// 0xFFFE1DC0, which is -123456 as int32_t. The caller keeps off + 3 inside the array.
uint32_t u32At(const QByteArray& b, int off) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(static_cast<uint8_t>(b[off + i])) << (8 * i);
  return v;
}
// Joins the bytes as unsigned and converts to signed last, so FF FF reads as -1.
int16_t i16At(const QByteArray& b, int off) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint8_t>(b[off]) |
                                                    (static_cast<uint8_t>(b[off + 1]) << 8)));
}
float f32At(const QByteArray& b, int off) { return std::bit_cast<float>(u32At(b, off)); }

// The numbers differ between neighbouring fields, so a swapped or shifted field shows up. The
// fractions are exact in binary, which lets the tests compare floats with EXPECT_EQ. The scales
// and zooms are positive and finite, so a restore accepts the record until a test spoils a field.
GraphSettingsRecord distinctRecord() {
  GraphSettingsRecord r;
  r.TimeScale = 1.5f;
  r.YScale = 2.5f;
  r.IndexTime = -123456;
  r.YPosition = -7.25f;
  r.BaseTimeScale = 0.75f;
  r.TimeZoom = 2.0f;
  r.BaseYScale = 3.5f;
  r.YZoom = 4.0f;
  r.TimeZoomNo = 1;
  r.YZoomNo = 2;
  for (int i = 0; i < 5; ++i) {
    r.ScaleMemory[i] = {1000 + i,
                        10.5f + i,
                        0.25f * (i + 1),
                        8.0f + i,
                        static_cast<int16_t>(i),
                        static_cast<int16_t>(-i)};
    r.UndoRing[i] = {2000 + i,
                     -1.5f - i,
                     0.125f * (i + 1),
                     16.0f + i,
                     static_cast<int16_t>(3 - i),
                     static_cast<int16_t>(10 + i)};
    // Runs 4, 3, 2, 1, 0, against the loop index, so slots written in reverse order are noticed.
    r.ScaleMemoryMenuSlot[i] = static_cast<int16_t>(4 - i);
  }
  r.ScaleMemoryNext = 3;
  r.Reserved1 = 0x1234;
  r.UndoNext = 1;
  r.Reserved2 = 0x0567;
  r.GridOn = -1;
  r.GridSize = 1.25f;
  return r;
}

TEST(GraphRecordPacking, ViewRecordFieldsStandAtTheirOffsets) {
  const GraphSettingsRecord r = distinctRecord();
  const QByteArray b = packGraphSettings(r);
  // 32 bytes of four-byte fields, 4 of zoom numbers, 100 of scale memory, 2 + 10 + 2 up to the
  // undo ring, its 100, then 2 + 2 + 2 + 4 make 260. There is no padding: the ring starts at 150,
  // which is not a multiple of four, so copying a naturally aligned struct would not give this
  // layout.
  ASSERT_EQ(b.size(), 260);
  EXPECT_EQ(f32At(b, 0), 1.5f);
  EXPECT_EQ(f32At(b, 4), 2.5f);
  EXPECT_EQ(static_cast<int32_t>(u32At(b, 8)), -123456);
  EXPECT_EQ(f32At(b, 12), -7.25f);
  EXPECT_EQ(f32At(b, 16), 0.75f);
  EXPECT_EQ(f32At(b, 20), 2.0f);
  EXPECT_EQ(f32At(b, 24), 3.5f);
  EXPECT_EQ(f32At(b, 28), 4.0f);
  EXPECT_EQ(i16At(b, 32), 1);
  EXPECT_EQ(i16At(b, 34), 2);
  // Scale memory entries of 20 bytes from 36, the undo ring from 150.
  for (int i = 0; i < 5; ++i) {
    // The last entry starts at 116 and ends just before 136, where ScaleMemoryNext stands.
    const int m = 36 + 20 * i;
    EXPECT_EQ(static_cast<int32_t>(u32At(b, m)), 1000 + i);
    EXPECT_EQ(f32At(b, m + 4), 10.5f + i);
    EXPECT_EQ(f32At(b, m + 8), 0.25f * (i + 1));
    EXPECT_EQ(f32At(b, m + 12), 8.0f + i);
    EXPECT_EQ(i16At(b, m + 16), i);
    EXPECT_EQ(i16At(b, m + 18), -i);
    const int u = 150 + 20 * i;
    EXPECT_EQ(static_cast<int32_t>(u32At(b, u)), 2000 + i);
    EXPECT_EQ(i16At(b, u + 18), 10 + i);
    EXPECT_EQ(i16At(b, 138 + 2 * i), 4 - i);
  }
  EXPECT_EQ(i16At(b, 136), 3);
  EXPECT_EQ(i16At(b, 148), 0x1234);
  EXPECT_EQ(i16At(b, 250), 1);
  EXPECT_EQ(i16At(b, 252), 0x0567);
  EXPECT_EQ(i16At(b, 254), -1);
  EXPECT_EQ(f32At(b, 256), 1.25f);

  const auto back = unpackGraphSettings(b);
  ASSERT_TRUE(back.has_value());
  // Comparing the repacked bytes checks the whole record at once, including the undo ring fields
  // not read singly above.
  EXPECT_EQ(packGraphSettings(*back), b);
  // The length must match exactly: one byte short or one byte over yields no record.
  EXPECT_FALSE(unpackGraphSettings(b.left(259)).has_value());
  EXPECT_FALSE(unpackGraphSettings(b + '\0').has_value());
}

TEST(GraphRecordPacking, ChannelSettingIsEightBytes) {
  // The colour has three different bytes, so a wrong byte order cannot pass; it is stored at
  // offset 2, straight after the 16-bit Enabled.
  const GraphChSetting s{-1, 0x00C0FFEE & 0xFFFFFF, 1};
  const QByteArray b = packGraphChSetting(s);
  ASSERT_EQ(b.size(), 8);
  EXPECT_EQ(i16At(b, 0), -1);
  EXPECT_EQ(u32At(b, 2), 0x00C0FFEEu & 0xFFFFFFu);
  EXPECT_EQ(i16At(b, 6), 1);
  const auto back = unpackGraphChSetting(b);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Enabled, -1);
  EXPECT_EQ(back->Color, s.Color);
  EXPECT_EQ(back->GraphMode, 1);
  EXPECT_FALSE(unpackGraphChSetting(b.left(7)).has_value());
}

TEST(GraphRecordPacking, DefaultColoursAndRgbLong) {
  EXPECT_EQ(getDefaultColor(0), 0x000000);
  EXPECT_EQ(getDefaultColor(1), 0xFF0000);  // blue: red in the low byte
  EXPECT_EQ(getDefaultColor(2), 0x0000FF);  // red
  EXPECT_EQ(getDefaultColor(15), 0x800080);
  // An index outside 0 to 15 gives 0, the same value as entry 0, so a caller cannot tell the two
  // apart.
  EXPECT_EQ(getDefaultColor(16), 0);
  EXPECT_EQ(getDefaultColor(-1), 0);
  // The mask drops the alpha byte that a QRgb carries on top.
  EXPECT_EQ(rgbFromLong(255) & 0xFFFFFFu, 0xFF0000u);  // Qt's 0xRRGGBB
  EXPECT_EQ(rgbFromLong(0xFF0000) & 0xFFFFFFu, 0x0000FFu);
  EXPECT_EQ(longFromRgb(qRgb(0x12, 0x34, 0x56)), 0x563412);
}

class GraphRestore : public GraphFixture {};

TEST_F(GraphRestore, SavedScalesAndGridSizeFollowTheRestoreRules) {
  GraphCore core;
  core.view.TimeScale = 3.0f;
  core.view.YScale = 4.0f;
  GraphSettingsRecord s = distinctRecord();

  // A zero or negative scale leaves the view's own value standing, while the other fields of the
  // same record are still applied.
  s.TimeScale = 0.0f;
  s.YScale = -2.0f;
  s.GridSize = 2.0f;
  s.GridOn = 0;
  core.restoreSavedView(s);
  EXPECT_EQ(core.view.TimeScale, 3.0f);
  EXPECT_EQ(core.view.YScale, 4.0f);
  EXPECT_EQ(core.view.GridSize, 1.0f);  // exactly 2 is out
  EXPECT_EQ(core.view.GridOn, 0);
  EXPECT_EQ(core.view.IndexTime, -123456);
  EXPECT_EQ(core.view.YPosition, -7.25f);
  EXPECT_EQ(core.view.TimeZoomNo, 1);

  // The float nearest 0.1 is slightly above the double 0.1, so a limit compared in double
  // precision would let this value through.
  s.GridSize = 0.1f;
  core.restoreSavedView(s);
  EXPECT_EQ(core.view.GridSize, 1.0f);  // exactly 0.1 is out
  s.GridSize = 1.9f;
  s.TimeScale = 6.0f;
  core.restoreSavedView(s);
  EXPECT_EQ(core.view.GridSize, 1.9f);
  EXPECT_EQ(core.view.TimeScale, 6.0f);
}

TEST_F(GraphRestore, NonFiniteOrNonPositiveViewValuesFromAFileAreRejected) {
  GraphCore core;
  GraphView& v = core.view;
  v.BaseTimeScale = 0.5f;
  v.TimeZoom = 2.0f;
  v.BaseYScale = 7.0f;
  v.YZoom = 4.0f;
  v.TimeScale = 1.0f;
  v.YPosition = 3.0f;
  // NaN fails every ordered comparison, so a check that only rejects values <= 0 would accept it;
  // infinity is positive and needs a finiteness check too.
  const float bad[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity()};
  for (float b : bad) {
    GraphSettingsRecord s = distinctRecord();
    s.BaseTimeScale = s.TimeZoom = s.BaseYScale = s.YZoom = b;
    s.TimeScale = b;
    // Zero and negative positions are valid, so for those two cases the record carries the 3.0 the
    // view already holds, and only NaN and infinity test the rejection.
    s.YPosition = std::isfinite(b) ? 3.0f : b;
    core.restoreSavedView(s);
    EXPECT_EQ(v.BaseTimeScale, 0.5f) << b;
    EXPECT_EQ(v.TimeZoom, 2.0f) << b;
    EXPECT_EQ(v.BaseYScale, 7.0f) << b;
    EXPECT_EQ(v.YZoom, 4.0f) << b;
    EXPECT_EQ(v.TimeScale, 1.0f) << b;
    EXPECT_EQ(v.YPosition, 3.0f) << b;
  }
  GraphSettingsRecord good = distinctRecord();
  core.restoreSavedView(good);
  EXPECT_EQ(v.BaseTimeScale, 0.75f);
  EXPECT_EQ(v.YZoom, 4.0f);
}

// The value grid counts at most 2^63 steps of its coarsest 1e9 from zero:
// a position beyond about 9.22e27, in the view or any kept entry, cannot be
// drawn. Non-finite positions are left to the restore, which drops them.
TEST(GraphRecordPacking, ViewsBeyondTheNumberedValuesAreNotDrawable) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // 9.0e27 and 9.3e27 lie on either side of the limit.
  const std::pair<float, bool> cases[] = {
      {0.0f, true},     {-7.25f, true},    {9.0e27f, true},
      {-9.0e27f, true}, {nan, true},       {inf, true},
      {9.3e27f, false}, {-9.9e27f, false}, {std::numeric_limits<float>::max(), false}};
  for (auto [y, drawable] : cases) {
    SCOPED_TRACE(y);
    GraphSettingsRecord r = distinctRecord();
    // The untouched record passes, so a false result below comes from y alone.
    EXPECT_TRUE(isDrawableView(r));
    r.YPosition = y;
    EXPECT_EQ(isDrawableView(r), drawable);
    // Starts afresh so that only one position is out of range at a time.
    r = distinctRecord();
    r.ScaleMemory[4].YPosition = y;
    EXPECT_EQ(isDrawableView(r), drawable);
    r = distinctRecord();
    r.UndoRing[2].YPosition = y;
    EXPECT_EQ(isDrawableView(r), drawable);
  }
}

TEST_F(GraphRestore, SavingWritesReserved2AsZeroAndKeepsReserved1) {
  GraphCore core;
  // Set before saving because the save updates this shared record in place: one reserved value
  // must survive and the other must be cleared.
  SavedGraphSettings.Reserved1 = 77;
  SavedGraphSettings.Reserved2 = 5;
  core.view.TimeScale = 2.0f;
  core.view.GridOn = 0;
  core.traces[3].Enabled = -1;
  core.traces[3].Color = 0x123456;
  core.traces[3].GraphMode = 1;
  core.saveGraphSettings();
  EXPECT_EQ(SavedGraphSettings.Reserved1, 77);
  EXPECT_EQ(SavedGraphSettings.Reserved2, 0);
  EXPECT_EQ(SavedGraphSettings.TimeScale, 2.0f);
  EXPECT_EQ(SavedGraphSettings.GridOn, 0);
  EXPECT_EQ(GraphChSettings[3].Enabled, -1);
  EXPECT_EQ(GraphChSettings[3].Color, 0x123456);
  EXPECT_EQ(GraphChSettings[3].GraphMode, 1);
  EXPECT_EQ(GraphChSettings[4].Enabled, 0);
}

TEST_F(GraphRestore, InitGraphChTakesStoredSettingsOrDefaults) {
  GraphCore core;
  // The slot needs data, since an empty one is hidden whatever its stored settings say.
  graphtest::putRegular(2, graphtest::day0(), 10, 1, [](int) { return 1.0f; });
  GraphChSettings[2] = {0, 0x00ABCDEF, 1};
  core.initGraphCh(2, 1);
  EXPECT_EQ(core.traces[2].Enabled, 0);
  EXPECT_EQ(core.traces[2].Color, 0x00ABCDEF);
  EXPECT_EQ(core.traces[2].GraphMode, 1);
  // With 0 as second argument the stored settings are ignored: the trace becomes visible, in its
  // default colour, as a line.
  core.initGraphCh(2, 0);
  EXPECT_EQ(core.traces[2].Enabled, -1);
  EXPECT_EQ(core.traces[2].Color, getDefaultColor(2));
  EXPECT_EQ(core.traces[2].GraphMode, 0);
  // An empty slot: hidden, colour 0, line.
  core.traces[5].Enabled = -1;
  // Non-zero beforehand, so the 0 expected below proves a reset.
  core.traces[5].Color = 0x55;
  core.initGraphCh(5, 1);
  EXPECT_EQ(core.traces[5].Enabled, 0);
  EXPECT_EQ(core.traces[5].Color, 0);
  // A channel whose time range could not be mapped keeps its settings.
  ChData[2]->TimeRangeErrFlg = -1;
  core.initGraphCh(2, 1);
  // The stored Enabled is 0, so the -1 left by the defaults shows that nothing was taken over.
  EXPECT_EQ(core.traces[2].Enabled, -1);
}

}  // namespace
