#pragma once
// Packed file forms of the graph view record (260 bytes) and of one channel's
// graph settings (8 bytes): little-endian, no padding, written and read field
// by field with the shell's record codec. Also the default trace colours and the conversion of the
// record's colour (RGB long, red in the low byte) to and from Qt's colour value.
#include <QByteArray>
#include <QByteArrayView>
#include <QRgb>

#include <cstdint>
#include <optional>

#include "app/shell/GraphRecords.h"

inline constexpr int ScaleMemoryEntrySize = 20;
inline constexpr int GraphSettingsRecordSize = 260;
inline constexpr int GraphChSettingSize = 8;

QByteArray packGraphSettings(const GraphSettingsRecord& record);
// nullopt unless the block is exactly GraphSettingsRecordSize bytes.
std::optional<GraphSettingsRecord> unpackGraphSettings(QByteArrayView block);

// False when a value position the record keeps (the view's own or that of a
// scale-memory or undo entry) lies so far out that the value grid cannot
// number it even at its coarsest step: such a view cannot be drawn. A
// position that is not a finite number passes: restoring the view leaves it
// out and keeps the current one.
bool isDrawableView(const GraphSettingsRecord& record);

QByteArray packGraphChSetting(const GraphChSetting& setting);
// nullopt unless the block is exactly GraphChSettingSize bytes.
std::optional<GraphChSetting> unpackGraphChSetting(QByteArrayView block);

// The default colour of a channel slot 0..15 (CH1..CH16); 0 for any other.
int32_t getDefaultColor(int ch);

// The record's colour &H00BBGGRR as an opaque Qt colour, and back.
inline QRgb rgbFromLong(int32_t color) {
  const auto c = static_cast<uint32_t>(color);
  return qRgb(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu),
              static_cast<int>((c >> 16) & 0xFFu));
}
inline int32_t longFromRgb(QRgb rgb) {
  return static_cast<int32_t>(static_cast<uint32_t>(qRed(rgb)) |
                              (static_cast<uint32_t>(qGreen(rgb)) << 8) |
                              (static_cast<uint32_t>(qBlue(rgb)) << 16));
}
