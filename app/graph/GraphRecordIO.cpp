/*
 * Turns the settings record and the channel setting into fixed-size little-endian blocks and back.
 * Each pack function walks the fields with a Writer and its unpack twin walks them with a Reader,
 * so both field orders must stay identical: a swapped or added field shifts those after it.
 * Unpacking checks the block size first and yields nothing on a mismatch. A record that unpacks
 * may still hold positions too far out for grid numbering, which isDrawableView tests separately.
 */
#include "app/graph/GraphRecordIO.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "app/graph/GridSteps.h"

namespace {

// Fills a block allocated at full size and zeroed up front. Nothing grows it, so the size passed
// in must cover the fields written.
class Writer {
 public:
  explicit Writer(int size) : bytes_(size, '\0') {}
  void i16(int16_t v) { put(static_cast<uint32_t>(static_cast<uint16_t>(v)), 2); }
  void i32(int32_t v) { put(static_cast<uint32_t>(v), 4); }
  void f32(float v) { put(std::bit_cast<uint32_t>(v), 4); }
  void entry(const ScaleMemoryEntry& e) {
    i32(e.IndexTime);
    f32(e.YPosition);
    f32(e.BaseTimeScale);
    f32(e.BaseYScale);
    i16(e.TimeZoomNo);
    i16(e.YZoomNo);
  }
  int pos() const { return pos_; }
  QByteArray take() { return bytes_; }

 private:
  // Stores the n low bytes of v, lowest first, whatever the machine's byte order: i16(-2) leaves
  // FE FF.
  void put(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes_[pos_ + i] = static_cast<char>((v >> (8 * i)) & 0xFFu);
    pos_ += n;
  }
  QByteArray bytes_;
  int pos_ = 0;
};

// Keeps only a view, so the caller's bytes must outlive it, and relies on the size test made
// before it is built.
class Reader {
 public:
  explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}
  int16_t i16() { return static_cast<int16_t>(static_cast<uint16_t>(get(2))); }
  int32_t i32() { return static_cast<int32_t>(get(4)); }
  float f32() { return std::bit_cast<float>(get(4)); }
  ScaleMemoryEntry entry() {
    ScaleMemoryEntry e;
    e.IndexTime = i32();
    e.YPosition = f32();
    e.BaseTimeScale = f32();
    e.BaseYScale = f32();
    e.TimeZoomNo = i16();
    e.YZoomNo = i16();
    return e;
  }
  int pos() const { return pos_; }

 private:
  // Each byte goes through uint8_t before the shift; a signed char of 0x80 or more would spread
  // ones over the higher bytes.
  uint32_t get(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
      v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[pos_ + i])) << (8 * i);
    pos_ += n;
    return v;
  }
  QByteArrayView bytes_;
  int pos_ = 0;
};

constexpr std::array<int32_t, 16> kDefaultColors = {
    0x000000, 0xFF0000, 0x0000FF, 0x00C000, 0xFF00FF, 0x808080, 0x0000C0, 0x00C0C0,
    0x008000, 0x00FF00, 0xC0C0C0, 0xFFC0C0, 0xFFFF00, 0x00FFFF, 0x800000, 0x800080,
};

}  // namespace

QByteArray packGraphSettings(const GraphSettingsRecord& r) {
  Writer w(GraphSettingsRecordSize);
  w.f32(r.TimeScale);
  w.f32(r.YScale);
  w.i32(r.IndexTime);
  w.f32(r.YPosition);
  w.f32(r.BaseTimeScale);
  w.f32(r.TimeZoom);
  w.f32(r.BaseYScale);
  w.f32(r.YZoom);
  w.i16(r.TimeZoomNo);
  w.i16(r.YZoomNo);
  for (const auto& e : r.ScaleMemory) w.entry(e);
  w.i16(r.ScaleMemoryNext);
  for (int16_t s : r.ScaleMemoryMenuSlot) w.i16(s);
  w.i16(r.Reserved1);
  for (const auto& e : r.UndoRing) w.entry(e);
  w.i16(r.UndoNext);
  w.i16(r.Reserved2);
  w.i16(r.GridOn);
  w.f32(r.GridSize);
  // Catches fields and declared size drifting apart, in builds with assertions on.
  Q_ASSERT(w.pos() == GraphSettingsRecordSize);
  return w.take();
}

std::optional<GraphSettingsRecord> unpackGraphSettings(QByteArrayView block) {
  if (block.size() != GraphSettingsRecordSize) return std::nullopt;
  Reader rd(block);
  GraphSettingsRecord r;
  r.TimeScale = rd.f32();
  r.YScale = rd.f32();
  r.IndexTime = rd.i32();
  r.YPosition = rd.f32();
  r.BaseTimeScale = rd.f32();
  r.TimeZoom = rd.f32();
  r.BaseYScale = rd.f32();
  r.YZoom = rd.f32();
  r.TimeZoomNo = rd.i16();
  r.YZoomNo = rd.i16();
  for (auto& e : r.ScaleMemory) e = rd.entry();
  r.ScaleMemoryNext = rd.i16();
  for (int16_t& s : r.ScaleMemoryMenuSlot) s = rd.i16();
  r.Reserved1 = rd.i16();
  for (auto& e : r.UndoRing) e = rd.entry();
  r.UndoNext = rd.i16();
  r.Reserved2 = rd.i16();
  r.GridOn = rd.i16();
  r.GridSize = rd.f32();
  Q_ASSERT(rd.pos() == GraphSettingsRecordSize);
  return r;
}

namespace {

// A grid index is counted in 64 bits; past 2^63 coarsest steps it saturates.
bool isNumberedPosition(float y) {
  // Infinities and NaN pass here; only a finite position too far out is refused.
  if (!std::isfinite(y)) return true;
  const double coarsest = valueLadder(ValueLadderCount - 1);
  return std::fabs(static_cast<double>(y)) / coarsest < 0x1p63;
}

}  // namespace

// The stored entries are tested along with the current position, since a recall or an undo can
// make a stored one the view.
bool isDrawableView(const GraphSettingsRecord& r) {
  if (!isNumberedPosition(r.YPosition)) return false;
  for (const ScaleMemoryEntry& e : r.ScaleMemory)
    if (!isNumberedPosition(e.YPosition)) return false;
  for (const ScaleMemoryEntry& e : r.UndoRing)
    if (!isNumberedPosition(e.YPosition)) return false;
  return true;
}

QByteArray packGraphChSetting(const GraphChSetting& s) {
  Writer w(GraphChSettingSize);
  w.i16(s.Enabled);
  w.i32(s.Color);
  w.i16(s.GraphMode);
  return w.take();
}

std::optional<GraphChSetting> unpackGraphChSetting(QByteArrayView block) {
  if (block.size() != GraphChSettingSize) return std::nullopt;
  Reader rd(block);
  GraphChSetting s;
  s.Enabled = rd.i16();
  s.Color = rd.i32();
  s.GraphMode = rd.i16();
  return s;
}

// A channel outside 0..15 gets 0, the same value as channel 0.
int32_t getDefaultColor(int ch) {
  if (ch < 0 || ch >= static_cast<int>(kDefaultColors.size())) return 0;
  return kDefaultColors[static_cast<size_t>(ch)];
}
