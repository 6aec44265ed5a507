#pragma once
// The binary measurement file (.rqb) on disk: the 24-byte file header, the
// channel records (174 bytes from version 2 on, the first 142 bytes of that
// layout in version 1), the float samples and, from version 3 on, the graph
// view block. Records are packed and read field by field, little-endian,
// with the shell's record codec (app/shell/RecordCodec.h).
// Text fields hold their text in the system code page, one CR and then
// blanks up to the field width.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

#include "app/shell/ChannelFields.h"

inline constexpr int MeasFileHeaderSize = 24;
inline constexpr int MeasChHeaderSize = 174;
inline constexpr int MeasChHeaderV1Size = 142;
inline constexpr int MeasFileMagicSize = 20;
inline constexpr int16_t MeasFileVersion = 274;
// The text at the start of the magic field; blanks fill the rest of it.
inline constexpr char MeasFileMagicText[] = "Veldo Vormello";
inline constexpr int MeasFileMagicTextLength = 14;
// At most this many channel records are read from a file.
inline constexpr int MeasFileMaxChannels = 16;

// Widths of the text fields of a channel record.
inline constexpr int MeasureUnitStrSize = 20;
inline constexpr int TitleSize = 50;
inline constexpr int ScaleUnitStrSize = 10;
inline constexpr int SerialNoStrSize = 15;
inline constexpr int AlarmStrSize = 10;

struct MeasFileHeader {
  QByteArray Magic;  // MeasFileMagicSize bytes
  int16_t Version = 0;
  int16_t ChCount = 0;
};

// The record of version 1: the fields up to the serial number (the order
// in the file is that of the field list in MeasFileFormat.cpp). The text
// fields keep their stored bytes (text, CR, blanks).
struct MeasChHeaderV1 : ChannelAcquisition {
  QByteArray MeasureUnitStr;  // MeasureUnitStrSize bytes
  QByteArray Title;           // TitleSize bytes
  QByteArray ScaleUnitStr;    // ScaleUnitStrSize bytes
  QByteArray SerialNoStr;     // SerialNoStrSize bytes
};

// The record of versions 2 and 3: version 1's fields, then the logger kind
// and the alarm fields.
struct MeasChHeader : MeasChHeaderV1, ChannelAlarm {
  QByteArray AlarmHiStr;  // AlarmStrSize bytes
  QByteArray AlarmLoStr;  // AlarmStrSize bytes
};

// The version class of a header's Version: 250..299 is 3, 200..249 is 2,
// every other value 1.
int fileVersionOf(int16_t version);

// Packing and reading. A read is given exactly the record's size; a shorter
// block reads nothing past its end (the fields there stay zero or empty).
QByteArray packFileHeader(const MeasFileHeader& header);
MeasFileHeader unpackFileHeader(QByteArrayView bytes);
// The header this program writes: the magic, version 274 and the count.
MeasFileHeader makeFileHeader(int16_t chCount);
// True when the magic field starts with the magic text (case matters).
bool hasMeasFileMagic(const MeasFileHeader& header);

QByteArray packChHeader(const MeasChHeader& record);
QByteArray packChHeaderV1(const MeasChHeaderV1& record);
MeasChHeader unpackChHeader(QByteArrayView bytes);
MeasChHeaderV1 unpackChHeaderV1(QByteArrayView bytes);

// A text field of `width` bytes: the text in the code page, one CR, blanks.
// A text that would leave no room for the CR is cut (at a character border)
// to width - 1 bytes, so that every field written reads back.
QByteArray makeTextField(const QString& text, int width);
// The text before the first CR of a field; nullopt when the field has none.
std::optional<QString> textFieldText(const QByteArray& field);
// The whole field as text, CR and blanks included.
QString textFieldRaw(const QByteArray& field);

// Samples as little-endian float32, appended to / read from a block.
void appendSamples(QByteArray& out, const float* values, int count);
void readSamples(QByteArrayView bytes, float* values, int count);
