#pragma once
// Fixed-layout records as files hold them: fields one after the other with no
// padding, numbers little-endian whatever the host, text fields of a fixed
// number of bytes in the code page (platform/CodePage.h). The measurement
// file, the graph view record and the second family's record files are read
// and written with these two classes.
//
// RecordReader reads from bytes it does not own (the caller keeps them alive).
// Every read checks the bytes that remain before it takes any: a read that
// needs more than remain (or a negative count) takes nothing, returns zero, an
// empty array or an empty text, and sets failed(). The flag is sticky: once
// set, every later read fails the same way and the position stays where the
// first failure left it, so a caller reads a whole record and checks failed()
// once.
//
// RecordWriter appends the same fields to a byte array that it owns.
//
// FieldReader and FieldWriter let one description of a record serve both
// directions: a function template that names the record's fields in order,
// f(r.Field) for a number (or f(r.A, r.B, ...) for several numbers in a row)
// and f(r.Field, width) for a stored text field, is
// called with a FieldReader to read the record and with a FieldWriter to
// write it, so a field cannot be added to one side and forgotten on the
// other. The width of a number is that of its type, which must be one of the
// fixed-width types below (anything else does not compile). A stored text
// field is a QByteArray (its bytes as they stand) or a QString (its text in
// the code page, blanks up to the width). A read fills the record and no
// more: whatever a caller wants to check about a value it does on the record
// afterwards.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <concepts>
#include <cstdint>
#include <span>
#include <utility>

class RecordReader {
 public:
  explicit RecordReader(QByteArrayView bytes) : bytes_(bytes) {}

  uint8_t u8();
  int16_t i16();
  uint16_t u16();
  int32_t i32();
  uint32_t u32();
  float f32();
  double f64();
  // values.size() float32 values one after the other; on failure the values
  // are left as they were.
  void f32Block(std::span<float> values);

  // A field of `width` bytes as stored.
  QByteArray bytes(qsizetype width);
  // A field of `width` bytes decoded from the code page as a whole, its
  // carriage return and blanks included.
  QString text(qsizetype width);
  // Passes over `count` bytes.
  void skip(qsizetype count);

  bool failed() const { return failed_; }
  qsizetype pos() const { return pos_; }
  qsizetype remaining() const { return bytes_.size() - pos_; }

 private:
  // The next n bytes, the position moved past them; nullptr, with the
  // failed flag set, when they are not there.
  const char* take(qsizetype n);
  template <class T>
  T get();

  QByteArrayView bytes_;
  qsizetype pos_ = 0;
  bool failed_ = false;
};

class RecordWriter {
 public:
  RecordWriter() = default;
  // Goes on appending to bytes that are already there.
  explicit RecordWriter(QByteArray start) : bytes_(std::move(start)) {}

  void u8(uint8_t v);
  void i16(int16_t v);
  void u16(uint16_t v);
  void i32(int32_t v);
  void u32(uint32_t v);
  void f32(float v);
  void f64(double v);
  void f32Block(std::span<const float> values);

  // A field of `width` bytes from stored bytes: cut to the width, or filled
  // with blanks up to it.
  void bytes(QByteArrayView stored, qsizetype width);
  // A text field of `width` bytes: the text's characters in the code page,
  // as many whole characters as fit (a double-byte character is never
  // split), then blanks up to the width.
  void text(const QString& text, qsizetype width);
  // A text field of `width` bytes that closes its text with a carriage
  // return: the text in the code page cut at a character border to width - 1
  // bytes, the carriage return, then blanks up to the width. Every such field
  // holds its carriage return, so its text reads back.
  void crText(const QString& text, qsizetype width);
  // `count` zero bytes.
  void zeros(qsizetype count);

  qsizetype size() const { return bytes_.size(); }
  const QByteArray& data() const { return bytes_; }
  QByteArray take() { return std::move(bytes_); }

 private:
  template <class T>
  void put(T v);

  QByteArray bytes_;
};

// The number types a record field may have.
template <class T>
concept RecordNumber = std::same_as<T, uint8_t> || std::same_as<T, int16_t> ||
    std::same_as<T, uint16_t> || std::same_as<T, int32_t> || std::same_as<T, uint32_t> ||
    std::same_as<T, float> || std::same_as<T, double>;

// Reads each field it is handed from a RecordReader, in the order handed.
class FieldReader {
 public:
  explicit FieldReader(RecordReader& reader) : rd_(reader) {}

  // Numbers, one after the other.
  template <RecordNumber... T>
  void operator()(T&... v) {
    (read(v), ...);
  }
  // A field of `width` bytes as stored.
  void operator()(QByteArray& stored, qsizetype width) { stored = rd_.bytes(width); }
  // A text field of `width` bytes decoded from the code page as a whole.
  void operator()(QString& text, qsizetype width) { text = rd_.text(width); }

 private:
  template <RecordNumber T>
  void read(T& v) {
    if constexpr (std::same_as<T, uint8_t>)
      v = rd_.u8();
    else if constexpr (std::same_as<T, int16_t>)
      v = rd_.i16();
    else if constexpr (std::same_as<T, uint16_t>)
      v = rd_.u16();
    else if constexpr (std::same_as<T, int32_t>)
      v = rd_.i32();
    else if constexpr (std::same_as<T, uint32_t>)
      v = rd_.u32();
    else if constexpr (std::same_as<T, float>)
      v = rd_.f32();
    else
      v = rd_.f64();
  }

  RecordReader& rd_;
};

// Writes each field it is handed to a RecordWriter, in the order handed.
class FieldWriter {
 public:
  explicit FieldWriter(RecordWriter& writer) : w_(writer) {}

  // Numbers, one after the other.
  template <RecordNumber... T>
  void operator()(const T&... v) {
    (write(v), ...);
  }
  // A field of `width` bytes: the stored bytes cut or filled with blanks.
  void operator()(const QByteArray& stored, qsizetype width) { w_.bytes(stored, width); }
  // A text field of `width` bytes: the text in the code page, blanks up to it.
  void operator()(const QString& text, qsizetype width) { w_.text(text, width); }

 private:
  template <RecordNumber T>
  void write(const T& v) {
    if constexpr (std::same_as<T, uint8_t>)
      w_.u8(v);
    else if constexpr (std::same_as<T, int16_t>)
      w_.i16(v);
    else if constexpr (std::same_as<T, uint16_t>)
      w_.u16(v);
    else if constexpr (std::same_as<T, int32_t>)
      w_.i32(v);
    else if constexpr (std::same_as<T, uint32_t>)
      w_.u32(v);
    else if constexpr (std::same_as<T, float>)
      w_.f32(v);
    else
      w_.f64(v);
  }

  RecordWriter& w_;
};

// A record's bytes: its field list, visit(fields, record), handed a
// FieldWriter. `size` is the record's size, which the list fills exactly.
template <class Record, class Visit>
QByteArray packFields(const Record& record, Visit visit, [[maybe_unused]] qsizetype size) {
  RecordWriter w;
  FieldWriter fields(w);
  visit(fields, record);
  Q_ASSERT(w.size() == size);
  return w.take();
}

// Reads record through its field list handed a FieldReader; false when the
// bytes ran short (the fields past their end read as zero or empty).
template <class Record, class Visit>
bool unpackFields(QByteArrayView bytes, Record& record, Visit visit) {
  RecordReader rd(bytes);
  FieldReader fields(rd);
  visit(fields, record);
  return !rd.failed();
}
