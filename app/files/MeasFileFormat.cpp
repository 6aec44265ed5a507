#include "app/files/MeasFileFormat.h"

#include <algorithm>
#include <concepts>
#include <span>
#include <type_traits>
#include <utility>

#include "app/shell/RecordCodec.h"
#include "platform/CodePage.h"

namespace {

// The fields of the file header and of a channel record, in file order. Each
// list is visited with a FieldReader to read the record and with a
// FieldWriter to write it (app/shell/RecordCodec.h). A record of version 2
// or 3 is the version-1 record followed by the logger kind and the alarm
// fields; a MeasChHeaderV1 seen as such has only the first part.
template <class Fields, class Header>
requires std::same_as<std::remove_const_t<Header>, MeasFileHeader>
void visitFields(Fields& f, Header& h) {
  f(h.Magic, MeasFileMagicSize);
  f(h.Version, h.ChCount);
}

template <class Fields, class Record>
requires std::derived_from<std::remove_const_t<Record>, MeasChHeaderV1>
void visitFields(Fields& f, Record& r) {
  f(r.ch, r.DataNum, r.LastDataNo, r.LastDataNo2, r.LastTime, r.MeasureUnit, r.MeasureDot,
    r.Interval, r.IntervalNo, r.MeasureStartDate, r.MeasureStopDate, r.ScaleEnable, r.ScaleA,
    r.ScaleB, r.ScaleUnit);
  f(r.MeasureUnitStr, MeasureUnitStrSize);
  f(r.Title, TitleSize);
  f(r.ScaleUnitStr, ScaleUnitStrSize);
  f(r.SerialNoStr, SerialNoStrSize);
  if constexpr (std::derived_from<std::remove_const_t<Record>, MeasChHeader>) {
    f(r.SensorKind, r.AlarmDp, r.AlarmHiInt, r.AlarmLoInt);
    f(r.AlarmHiStr, AlarmStrSize);
    f(r.AlarmLoStr, AlarmStrSize);
    f(r.AlarmJudge, r.AveOn);
  }
}

constexpr auto fieldList = [](auto& fields, auto& record) { visitFields(fields, record); };

// A shorter block leaves the fields past its end zero or empty.
template <class Record>
Record unpack(QByteArrayView bytes) {
  Record record;
  unpackFields(bytes, record, fieldList);
  return record;
}

}  // namespace

int fileVersionOf(int16_t version) {
  if (version >= 250 && version <= 299) return 3;
  if (version >= 200 && version <= 249) return 2;
  return 1;
}

QByteArray packFileHeader(const MeasFileHeader& header) {
  return packFields(header, fieldList, MeasFileHeaderSize);
}

MeasFileHeader unpackFileHeader(QByteArrayView bytes) { return unpack<MeasFileHeader>(bytes); }

MeasFileHeader makeFileHeader(int16_t chCount) {
  MeasFileHeader h;
  h.Magic = QByteArray(MeasFileMagicText);
  h.Magic.append(QByteArray(MeasFileMagicSize - MeasFileMagicTextLength, ' '));
  h.Version = MeasFileVersion;
  h.ChCount = chCount;
  return h;
}

bool hasMeasFileMagic(const MeasFileHeader& header) {
  return header.Magic.left(MeasFileMagicTextLength) == QByteArray(MeasFileMagicText);
}

QByteArray packChHeaderV1(const MeasChHeaderV1& record) {
  return packFields(record, fieldList, MeasChHeaderV1Size);
}

QByteArray packChHeader(const MeasChHeader& record) {
  return packFields(record, fieldList, MeasChHeaderSize);
}

MeasChHeaderV1 unpackChHeaderV1(QByteArrayView bytes) { return unpack<MeasChHeaderV1>(bytes); }

MeasChHeader unpackChHeader(QByteArrayView bytes) { return unpack<MeasChHeader>(bytes); }

QByteArray makeTextField(const QString& text, int width) {
  RecordWriter w;
  w.crText(text, width);
  return w.take();
}

std::optional<QString> textFieldText(const QByteArray& field) {
  const qsizetype cr = field.indexOf('\r');
  if (cr < 0) return std::nullopt;
  return platform::fromCodePage(field.left(cr));
}

QString textFieldRaw(const QByteArray& field) { return platform::fromCodePage(field); }

void appendSamples(QByteArray& out, const float* values, int count) {
  RecordWriter w(std::move(out));
  w.f32Block(std::span<const float>(values, static_cast<size_t>(std::max(count, 0))));
  out = w.take();
}

void readSamples(QByteArrayView bytes, float* values, int count) {
  RecordReader rd(bytes);
  rd.f32Block(std::span<float>(values, static_cast<size_t>(std::max(count, 0))));
}
