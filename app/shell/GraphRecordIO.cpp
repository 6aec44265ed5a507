#include "app/shell/GraphRecordIO.h"

#include <array>
#include <cmath>
#include <concepts>
#include <type_traits>

#include "app/shell/RecordCodec.h"

namespace {

// The fields of the view record, of its scale-memory and undo entries and of
// a channel's graph settings, in file order. Each list is visited with a
// FieldReader to read the record and with a FieldWriter to write it
// (app/shell/RecordCodec.h).
template <class Fields, class Entry>
requires std::same_as<std::remove_const_t<Entry>, ScaleMemoryEntry>
void visitFields(Fields& f, Entry& e) {
  f(e.IndexTime, e.YPosition, e.BaseTimeScale, e.BaseYScale, e.TimeZoomNo, e.YZoomNo);
}

template <class Fields, class Record>
requires std::same_as<std::remove_const_t<Record>, GraphSettingsRecord>
void visitFields(Fields& f, Record& r) {
  f(r.TimeScale, r.YScale, r.IndexTime, r.YPosition, r.BaseTimeScale, r.TimeZoom, r.BaseYScale,
    r.YZoom, r.TimeZoomNo, r.YZoomNo);
  for (auto& e : r.ScaleMemory) visitFields(f, e);
  f(r.ScaleMemoryNext);
  for (auto& slot : r.ScaleMemoryMenuSlot) f(slot);
  f(r.Reserved1);
  for (auto& e : r.UndoRing) visitFields(f, e);
  f(r.UndoNext, r.Reserved2, r.GridOn, r.GridSize);
}

template <class Fields, class Setting>
requires std::same_as<std::remove_const_t<Setting>, GraphChSetting>
void visitFields(Fields& f, Setting& s) { f(s.Enabled, s.Color, s.GraphMode); }

constexpr auto fieldList = [](auto& fields, auto& record) { visitFields(fields, record); };

// The record from a block of exactly its size.
template <class Record>
std::optional<Record> unpackExact(QByteArrayView block, qsizetype size) {
  if (block.size() != size) return std::nullopt;
  Record r;
  [[maybe_unused]] const bool whole = unpackFields(block, r, fieldList);
  Q_ASSERT(whole);
  return r;
}

constexpr std::array<int32_t, 16> kDefaultColors = {
    0x000000, 0xFF0000, 0x0000FF, 0x00C000, 0xFF00FF, 0x808080, 0x0000C0, 0x00C0C0,
    0x008000, 0x00FF00, 0xC0C0C0, 0xFFC0C0, 0xFFFF00, 0x00FFFF, 0x800000, 0x800080,
};

}  // namespace

QByteArray packGraphSettings(const GraphSettingsRecord& r) {
  return packFields(r, fieldList, GraphSettingsRecordSize);
}

std::optional<GraphSettingsRecord> unpackGraphSettings(QByteArrayView block) {
  return unpackExact<GraphSettingsRecord>(block, GraphSettingsRecordSize);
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
  return packFields(s, fieldList, GraphChSettingSize);
}

std::optional<GraphChSetting> unpackGraphChSetting(QByteArrayView block) {
  return unpackExact<GraphChSetting>(block, GraphChSettingSize);
}

int32_t getDefaultColor(int ch) {
  if (ch < 0 || ch >= static_cast<int>(kDefaultColors.size())) return 0;
  return kDefaultColors[static_cast<size_t>(ch)];
}
