#include "app/files/MeasFileFormat.h"

#include <QtEndian>

#include <bit>
#include <cstring>

#include "platform/CodePage.h"

namespace {

// Writes fields one after the other into a fixed-size record.
class RecordWriter {
 public:
  explicit RecordWriter(int size) : bytes_(size, '\0') {}
  void i16(int16_t v) { put<int16_t>(v); }
  void i32(int32_t v) { put<int32_t>(v); }
  void u8(uint8_t v) { put<uint8_t>(v); }
  void f32(float v) { put<uint32_t>(std::bit_cast<uint32_t>(v)); }
  void f64(double v) { put<uint64_t>(std::bit_cast<uint64_t>(v)); }
  // A stored text field: its bytes, cut or filled with blanks to the width.
  void field(const QByteArray& stored, int width) {
    QByteArray f = stored.left(width);
    if (f.size() < width) f.append(QByteArray(width - f.size(), ' '));
    std::memcpy(bytes_.data() + pos_, f.constData(), static_cast<size_t>(width));
    pos_ += width;
  }
  int pos() const { return pos_; }
  QByteArray take() { return std::move(bytes_); }

 private:
  template <class T>
  void put(T v) {
    qToLittleEndian<T>(v, bytes_.data() + pos_);
    pos_ += static_cast<int>(sizeof(T));
  }
  QByteArray bytes_;
  int pos_ = 0;
};

// Reads fields one after the other from a record of known size.
class RecordReader {
 public:
  explicit RecordReader(QByteArrayView bytes) : bytes_(bytes) {}
  int16_t i16() { return get<int16_t>(); }
  int32_t i32() { return get<int32_t>(); }
  uint8_t u8() { return get<uint8_t>(); }
  float f32() { return std::bit_cast<float>(get<uint32_t>()); }
  double f64() { return std::bit_cast<double>(get<uint64_t>()); }
  QByteArray field(int width) {
    QByteArray f(bytes_.data() + pos_, width);
    pos_ += width;
    return f;
  }
  int pos() const { return pos_; }

 private:
  template <class T>
  T get() {
    const T v = qFromLittleEndian<T>(bytes_.data() + pos_);
    pos_ += static_cast<int>(sizeof(T));
    return v;
  }
  QByteArrayView bytes_;
  int pos_ = 0;
};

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
  w.field(r.MeasureUnitStr, MeasureUnitStrSize);
  w.field(r.Title, TitleSize);
  w.field(r.ScaleUnitStr, ScaleUnitStrSize);
  w.field(r.SerialNoStr, SerialNoStrSize);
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
  r.MeasureUnitStr = rd.field(MeasureUnitStrSize);
  r.Title = rd.field(TitleSize);
  r.ScaleUnitStr = rd.field(ScaleUnitStrSize);
  r.SerialNoStr = rd.field(SerialNoStrSize);
}

// True when byte i of a code-page text starts a two-byte character.
bool isLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace

int fileVersionOf(int16_t version) {
  if (version >= 250 && version <= 299) return 3;
  if (version >= 200 && version <= 249) return 2;
  return 1;
}

QByteArray packFileHeader(const MeasFileHeader& header) {
  RecordWriter w(MeasFileHeaderSize);
  w.field(header.Magic, MeasFileMagicSize);
  w.i16(header.Version);
  w.i16(header.ChCount);
  return w.take();
}

MeasFileHeader unpackFileHeader(QByteArrayView bytes) {
  RecordReader rd(bytes);
  MeasFileHeader h;
  h.Magic = rd.field(MeasFileMagicSize);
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
  RecordWriter w(MeasChHeaderV1Size);
  writeV1Fields(w, record);
  return w.take();
}

QByteArray packChHeader(const MeasChHeader& record) {
  RecordWriter w(MeasChHeaderSize);
  writeV1Fields(w, record);
  w.i16(record.SensorKind);
  w.i16(record.AlarmDp);
  w.i16(record.AlarmHiInt);
  w.i16(record.AlarmLoInt);
  w.field(record.AlarmHiStr, AlarmStrSize);
  w.field(record.AlarmLoStr, AlarmStrSize);
  w.i16(record.AlarmJudge);
  w.i16(record.AveOn);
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
  r.AlarmHiStr = rd.field(AlarmStrSize);
  r.AlarmLoStr = rd.field(AlarmStrSize);
  r.AlarmJudge = rd.i16();
  r.AveOn = rd.i16();
  return r;
}

QByteArray makeTextField(const QString& text, int width) {
  QByteArray bytes = platform::toCodePage(text);
  if (bytes.size() > width - 1) {
    // Cut at a character border: a two-byte character that would lose its
    // second byte goes as a whole.
    qsizetype keep = 0;
    while (keep < bytes.size()) {
      const qsizetype len = isLead(static_cast<uint8_t>(bytes.at(keep))) ? 2 : 1;
      if (keep + len > width - 1) break;
      keep += len;
    }
    bytes.truncate(keep);
  }
  bytes.append('\r');
  if (bytes.size() < width) bytes.append(QByteArray(width - bytes.size(), ' '));
  return bytes;
}

std::optional<QString> textFieldText(const QByteArray& field) {
  const qsizetype cr = field.indexOf('\r');
  if (cr < 0) return std::nullopt;
  return platform::fromCodePage(field.left(cr));
}

QString textFieldRaw(const QByteArray& field) { return platform::fromCodePage(field); }

void appendSamples(QByteArray& out, const float* values, int count) {
  const qsizetype start = out.size();
  out.resize(start + static_cast<qsizetype>(count) * 4);
  char* dst = out.data() + start;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(dst, values, static_cast<size_t>(count) * 4);
  } else {
    for (int i = 0; i < count; ++i)
      qToLittleEndian<uint32_t>(std::bit_cast<uint32_t>(values[i]), dst + 4 * i);
  }
}

void readSamples(QByteArrayView bytes, float* values, int count) {
  const char* src = bytes.data();
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(values, src, static_cast<size_t>(count) * 4);
  } else {
    for (int i = 0; i < count; ++i)
      values[i] = std::bit_cast<float>(qFromLittleEndian<uint32_t>(src + 4 * i));
  }
}
