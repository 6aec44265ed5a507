#include "app/shell/GraphRecordIO.h"

#include <array>
#include <cmath>

#include "app/shell/RecordCodec.h"

namespace {

void writeEntry(RecordWriter& w, const ScaleMemoryEntry& e) {
  w.i32(e.IndexTime);
  w.f32(e.YPosition);
  w.f32(e.BaseTimeScale);
  w.f32(e.BaseYScale);
  w.i16(e.TimeZoomNo);
  w.i16(e.YZoomNo);
}

ScaleMemoryEntry readEntry(RecordReader& rd) {
  ScaleMemoryEntry e;
  e.IndexTime = rd.i32();
  e.YPosition = rd.f32();
  e.BaseTimeScale = rd.f32();
  e.BaseYScale = rd.f32();
  e.TimeZoomNo = rd.i16();
  e.YZoomNo = rd.i16();
  return e;
}

constexpr std::array<int32_t, 16> kDefaultColors = {
    0x000000, 0xFF0000, 0x0000FF, 0x00C000, 0xFF00FF, 0x808080, 0x0000C0, 0x00C0C0,
    0x008000, 0x00FF00, 0xC0C0C0, 0xFFC0C0, 0xFFFF00, 0x00FFFF, 0x800000, 0x800080,
};

}  // namespace

QByteArray packGraphSettings(const GraphSettingsRecord& r) {
  RecordWriter w;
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
  for (const auto& e : r.ScaleMemory) writeEntry(w, e);
  w.i16(r.ScaleMemoryNext);
  for (int16_t s : r.ScaleMemoryMenuSlot) w.i16(s);
  w.i16(r.Reserved1);
  for (const auto& e : r.UndoRing) writeEntry(w, e);
  w.i16(r.UndoNext);
  w.i16(r.Reserved2);
  w.i16(r.GridOn);
  w.f32(r.GridSize);
  Q_ASSERT(w.size() == GraphSettingsRecordSize);
  return w.take();
}

std::optional<GraphSettingsRecord> unpackGraphSettings(QByteArrayView block) {
  if (block.size() != GraphSettingsRecordSize) return std::nullopt;
  RecordReader rd(block);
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
  for (auto& e : r.ScaleMemory) e = readEntry(rd);
  r.ScaleMemoryNext = rd.i16();
  for (int16_t& s : r.ScaleMemoryMenuSlot) s = rd.i16();
  r.Reserved1 = rd.i16();
  for (auto& e : r.UndoRing) e = readEntry(rd);
  r.UndoNext = rd.i16();
  r.Reserved2 = rd.i16();
  r.GridOn = rd.i16();
  r.GridSize = rd.f32();
  Q_ASSERT(!rd.failed() && rd.remaining() == 0);
  return r;
}

namespace {

// A grid index is counted in 64 bits; past 2^63 coarsest steps it saturates.
bool isNumberedPosition(float y) {
  if (!std::isfinite(y)) return true;
  const double coarsest = valueLadder(ValueLadderCount - 1);
  return std::fabs(static_cast<double>(y)) / coarsest < 0x1p63;
}

}  // namespace

bool isDrawableView(const GraphSettingsRecord& r) {
  if (!isNumberedPosition(r.YPosition)) return false;
  for (const ScaleMemoryEntry& e : r.ScaleMemory)
    if (!isNumberedPosition(e.YPosition)) return false;
  for (const ScaleMemoryEntry& e : r.UndoRing)
    if (!isNumberedPosition(e.YPosition)) return false;
  return true;
}

QByteArray packGraphChSetting(const GraphChSetting& s) {
  RecordWriter w;
  w.i16(s.Enabled);
  w.i32(s.Color);
  w.i16(s.GraphMode);
  Q_ASSERT(w.size() == GraphChSettingSize);
  return w.take();
}

std::optional<GraphChSetting> unpackGraphChSetting(QByteArrayView block) {
  if (block.size() != GraphChSettingSize) return std::nullopt;
  RecordReader rd(block);
  GraphChSetting s;
  s.Enabled = rd.i16();
  s.Color = rd.i32();
  s.GraphMode = rd.i16();
  Q_ASSERT(!rd.failed() && rd.remaining() == 0);
  return s;
}

int32_t getDefaultColor(int ch) {
  if (ch < 0 || ch >= static_cast<int>(kDefaultColors.size())) return 0;
  return kDefaultColors[static_cast<size_t>(ch)];
}
