/*
 * Converts between C++ values and packed little-endian records. Each read gets its bytes through
 * take, which moves the position and sets the failed flag, so the typed reads need no bounds
 * checks of their own. The writer mirrors this by appending, and its text fields are built to
 * their exact width before they join the record, which keeps later fields at their offsets.
 */
#include "app/shell/RecordCodec.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/CodePage.h"

const char* RecordReader::take(qsizetype n) {
  // Comparing n with what remains, instead of adding it to pos_, cannot overflow for a huge n.
  if (failed_ || n < 0 || n > remaining()) {
    failed_ = true;
    return nullptr;
  }
  const char* p = bytes_.data() + pos_;
  pos_ += n;
  return p;
}

template <class T>
T RecordReader::get() {
  const char* p = take(static_cast<qsizetype>(sizeof(T)));
  return p == nullptr ? T{} : qFromLittleEndian<T>(p);
}

uint8_t RecordReader::u8() { return get<uint8_t>(); }
int16_t RecordReader::i16() { return get<int16_t>(); }
uint16_t RecordReader::u16() { return get<uint16_t>(); }
int32_t RecordReader::i32() { return get<int32_t>(); }
uint32_t RecordReader::u32() { return get<uint32_t>(); }
// The byte order is settled on the integer bits, and only then are they viewed as a float.
float RecordReader::f32() { return std::bit_cast<float>(get<uint32_t>()); }
double RecordReader::f64() { return std::bit_cast<double>(get<uint64_t>()); }

void RecordReader::f32Block(std::span<float> values) {
  const auto count = static_cast<qsizetype>(values.size());
  // Dividing what remains avoids an overflow in count * 4 before the check. With 14 bytes left, 14
  // / 4 = 3 values pass and 12 bytes are taken.
  if (count > remaining() / 4) {
    failed_ = true;
    return;
  }
  const char* p = take(count * 4);
  if (p == nullptr) return;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(values.data(), p, values.size() * 4);
  } else {
    for (size_t i = 0; i < values.size(); ++i)
      values[i] = std::bit_cast<float>(qFromLittleEndian<uint32_t>(p + 4 * i));
  }
}

QByteArray RecordReader::bytes(qsizetype width) {
  const char* p = take(width);
  return p == nullptr ? QByteArray() : QByteArray(p, width);
}

QString RecordReader::text(qsizetype width) {
  const char* p = take(width);
  return p == nullptr ? QString() : platform::fromCodePage(QByteArray(p, width));
}

void RecordReader::skip(qsizetype count) { take(count); }

template <class T>
void RecordWriter::put(T v) {
  char b[sizeof(T)];
  qToLittleEndian<T>(v, b);
  bytes_.append(b, static_cast<qsizetype>(sizeof(T)));
}

void RecordWriter::u8(uint8_t v) { put<uint8_t>(v); }
void RecordWriter::i16(int16_t v) { put<int16_t>(v); }
void RecordWriter::u16(uint16_t v) { put<uint16_t>(v); }
void RecordWriter::i32(int32_t v) { put<int32_t>(v); }
void RecordWriter::u32(uint32_t v) { put<uint32_t>(v); }
void RecordWriter::f32(float v) { put<uint32_t>(std::bit_cast<uint32_t>(v)); }
void RecordWriter::f64(double v) { put<uint64_t>(std::bit_cast<uint64_t>(v)); }

void RecordWriter::f32Block(std::span<const float> values) {
  const qsizetype start = bytes_.size();
  bytes_.resize(start + static_cast<qsizetype>(values.size()) * 4);
  // Taken after the resize, which may move the array's storage.
  char* dst = bytes_.data() + start;
  if constexpr (std::endian::native == std::endian::little) {
    if (!values.empty()) std::memcpy(dst, values.data(), values.size() * 4);
  } else {
    for (size_t i = 0; i < values.size(); ++i)
      qToLittleEndian<uint32_t>(std::bit_cast<uint32_t>(values[i]), dst + 4 * i);
  }
}

void RecordWriter::bytes(QByteArrayView stored, qsizetype width) {
  if (width <= 0) return;
  const QByteArrayView kept = stored.first(std::min(stored.size(), width));
  bytes_.append(kept);
  bytes_.append(width - kept.size(), ' ');
}

void RecordWriter::text(const QString& text, qsizetype width) {
  if (width <= 0) return;
  QByteArray out;
  for (const QChar c : text) {
    const QByteArray one = platform::charToCodePage(c);
    // Stops at the first character that does not fit, so no later, narrower one slips in after a
    // gap. In width 5, three two-byte characters give two characters and one blank.
    if (out.size() + one.size() > width) break;
    out += one;
  }
  out.append(width - out.size(), ' ');
  bytes_ += out;
}

void RecordWriter::crText(const QString& text, qsizetype width) {
  if (width <= 0) return;
  QByteArray out = platform::toCodePage(text);
  // One byte is held back for the carriage return: width 6 leaves 5, so three two-byte characters
  // are cut to 4 bytes, then come the return and one blank.
  if (out.size() > width - 1) {
    // Cut at a character border: a two-byte character that would lose its
    // second byte goes as a whole.
    qsizetype keep = 0;
    while (keep < out.size()) {
      // The walk starts at the front because a trail byte can look like a lead byte when seen
      // alone.
      const qsizetype len = platform::isLeadByte(static_cast<uint8_t>(out.at(keep))) ? 2 : 1;
      if (keep + len > width - 1) break;
      keep += len;
    }
    out.truncate(keep);
  }
  out.append('\r');
  out.append(width - out.size(), ' ');
  bytes_ += out;
}

void RecordWriter::zeros(qsizetype count) {
  if (count > 0) bytes_.append(count, '\0');
}
