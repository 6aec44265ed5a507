#include "app/files/MeasFileFormat.h"

#include <algorithm>
#include <span>
#include <utility>

#include "app/shell/RecordCodec.h"
#include "platform/CodePage.h"

namespace {

void writeV1Fields(RecordWriter& w, const MeasChHeaderV1& r) {
  w.i16(r.ch);
  w.i16(r.DataNum);
  w.i16(r.LastDataNo);
  w.i16(r.LastDataNo2);
  w.i32(r.LastTime);
  w.i16(r.MeasureUnit);
  w.i16(r.MeasureDot);
  w.i16(r.Interval);
  w.u8(r.IntervalNo);
  w.f64(r.MeasureStartDate);
  w.f64(r.MeasureStopDate);
  w.i16(r.ScaleEnable);
  w.f32(r.ScaleA);
  w.f32(r.ScaleB);
  w.i16(r.ScaleUnit);
  w.bytes(r.MeasureUnitStr, MeasureUnitStrSize);
  w.bytes(r.Title, TitleSize);
  w.bytes(r.ScaleUnitStr, ScaleUnitStrSize);
  w.bytes(r.SerialNoStr, SerialNoStrSize);
}

void readV1Fields(RecordReader& rd, MeasChHeaderV1& r) {
  r.ch = rd.i16();
  r.DataNum = rd.i16();
  r.LastDataNo = rd.i16();
  r.LastDataNo2 = rd.i16();
  r.LastTime = rd.i32();
  r.MeasureUnit = rd.i16();
  r.MeasureDot = rd.i16();
  r.Interval = rd.i16();
  r.IntervalNo = rd.u8();
  r.MeasureStartDate = rd.f64();
  r.MeasureStopDate = rd.f64();
  r.ScaleEnable = rd.i16();
  r.ScaleA = rd.f32();
  r.ScaleB = rd.f32();
  r.ScaleUnit = rd.i16();
  r.MeasureUnitStr = rd.bytes(MeasureUnitStrSize);
  r.Title = rd.bytes(TitleSize);
  r.ScaleUnitStr = rd.bytes(ScaleUnitStrSize);
  r.SerialNoStr = rd.bytes(SerialNoStrSize);
}

}  // namespace

int fileVersionOf(int16_t version) {
  if (version >= 250 && version <= 299) return 3;
  if (version >= 200 && version <= 249) return 2;
  return 1;
}

QByteArray packFileHeader(const MeasFileHeader& header) {
  RecordWriter w;
  w.bytes(header.Magic, MeasFileMagicSize);
  w.i16(header.Version);
  w.i16(header.ChCount);
  Q_ASSERT(w.size() == MeasFileHeaderSize);
  return w.take();
}

MeasFileHeader unpackFileHeader(QByteArrayView bytes) {
  RecordReader rd(bytes);
  MeasFileHeader h;
  h.Magic = rd.bytes(MeasFileMagicSize);
  h.Version = rd.i16();
  h.ChCount = rd.i16();
  return h;
}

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
  RecordWriter w;
  writeV1Fields(w, record);
  Q_ASSERT(w.size() == MeasChHeaderV1Size);
  return w.take();
}

QByteArray packChHeader(const MeasChHeader& record) {
  RecordWriter w;
  writeV1Fields(w, record);
  w.i16(record.SensorKind);
  w.i16(record.AlarmDp);
  w.i16(record.AlarmHiInt);
  w.i16(record.AlarmLoInt);
  w.bytes(record.AlarmHiStr, AlarmStrSize);
  w.bytes(record.AlarmLoStr, AlarmStrSize);
  w.i16(record.AlarmJudge);
  w.i16(record.AveOn);
  Q_ASSERT(w.size() == MeasChHeaderSize);
  return w.take();
}

MeasChHeaderV1 unpackChHeaderV1(QByteArrayView bytes) {
  RecordReader rd(bytes);
  MeasChHeaderV1 r;
  readV1Fields(rd, r);
  return r;
}

MeasChHeader unpackChHeader(QByteArrayView bytes) {
  RecordReader rd(bytes);
  MeasChHeader r;
  readV1Fields(rd, r);
  r.SensorKind = rd.i16();
  r.AlarmDp = rd.i16();
  r.AlarmHiInt = rd.i16();
  r.AlarmLoInt = rd.i16();
  r.AlarmHiStr = rd.bytes(AlarmStrSize);
  r.AlarmLoStr = rd.bytes(AlarmStrSize);
  r.AlarmJudge = rd.i16();
  r.AveOn = rd.i16();
  return r;
}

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
