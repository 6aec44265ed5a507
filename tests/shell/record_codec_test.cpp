// The record codec: bytes of every number type, reads that would pass the
// end, the fixed-width text fields and a record's one field list read and
// written.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "app/shell/RecordCodec.h"

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

TEST(RecordCodec, NumbersAreLittleEndianAndReadBack) {
  RecordWriter w;
  w.u8(0xA5);
  w.i16(-2);
  w.u16(0xBEEF);
  w.i32(std::numeric_limits<int32_t>::min());
  w.u32(0x01020304u);
  w.f32(-1.5f);
  w.f64(1.0);
  w.f32Block(std::array{0.5f, std::numeric_limits<float>::infinity()});
  EXPECT_EQ(w.data(), hex("a5"
                          "feff"
                          "efbe"
                          "00000080"
                          "04030201"
                          "0000c0bf"
                          "000000000000f03f"
                          "0000003f"
                          "0000807f"));

  const QByteArray bytes = w.take();
  RecordReader r(bytes);
  EXPECT_EQ(r.u8(), 0xA5);
  EXPECT_EQ(r.i16(), -2);
  EXPECT_EQ(r.u16(), 0xBEEF);
  EXPECT_EQ(r.i32(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(r.u32(), 0x01020304u);
  EXPECT_EQ(r.f32(), -1.5f);
  EXPECT_EQ(r.f64(), 1.0);
  std::array<float, 2> block{};
  r.f32Block(block);
  EXPECT_EQ(block[0], 0.5f);
  EXPECT_TRUE(std::isinf(block[1]));
  EXPECT_FALSE(r.failed());
  EXPECT_EQ(r.remaining(), 0);

  // Bit patterns pass unchanged, a NaN's payload and a negative zero too.
  RecordWriter bits;
  bits.f32(std::bit_cast<float>(0x7FC01234u));
  bits.f64(-0.0);
  const QByteArray b = bits.take();
  RecordReader rb(b);
  EXPECT_EQ(std::bit_cast<uint32_t>(rb.f32()), 0x7FC01234u);
  EXPECT_EQ(std::bit_cast<uint64_t>(rb.f64()), 0x8000000000000000u);
}

TEST(RecordCodec, AReadPastTheEndReadsNothingAndTheFailureSticks) {
  struct Case {
    const char* name;
    std::function<void(RecordReader&)> read;
    qsizetype needs;
  };
  const Case cases[] = {
      {"u8", [](RecordReader& r) { EXPECT_EQ(r.u8(), 0); }, 1},
      {"i16", [](RecordReader& r) { EXPECT_EQ(r.i16(), 0); }, 2},
      {"u16", [](RecordReader& r) { EXPECT_EQ(r.u16(), 0); }, 2},
      {"i32", [](RecordReader& r) { EXPECT_EQ(r.i32(), 0); }, 4},
      {"u32", [](RecordReader& r) { EXPECT_EQ(r.u32(), 0u); }, 4},
      {"f32", [](RecordReader& r) { EXPECT_EQ(r.f32(), 0.0f); }, 4},
      {"f64", [](RecordReader& r) { EXPECT_EQ(r.f64(), 0.0); }, 8},
      {"bytes", [](RecordReader& r) { EXPECT_TRUE(r.bytes(5).isEmpty()); }, 5},
      {"text", [](RecordReader& r) { EXPECT_TRUE(r.text(5).isEmpty()); }, 5},
      {"skip", [](RecordReader& r) { r.skip(5); }, 5},
      {"block",
       [](RecordReader& r) {
         std::array<float, 2> v = {7.0f, 7.0f};
         r.f32Block(v);
         EXPECT_EQ(v, (std::array<float, 2>{7.0f, 7.0f}));
       },
       8},
  };
  const QByteArray ones(8, '\x01');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One byte short, after a byte already read.
    RecordReader r(QByteArrayView(ones).first(c.needs));
    EXPECT_EQ(r.u8(), 1);
    c.read(r);
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.pos(), 1);
    // Failed once, a read that would fit fails too.
    EXPECT_EQ(r.u8(), 0);
    EXPECT_EQ(r.pos(), 1);
  }

  // Negative widths and counts fail instead of reading.
  RecordReader neg(ones);
  EXPECT_TRUE(neg.bytes(-1).isEmpty());
  EXPECT_TRUE(neg.failed());
  EXPECT_EQ(neg.pos(), 0);
  RecordReader skip(ones);
  skip.skip(-4);
  EXPECT_TRUE(skip.failed());
}

TEST(RecordCodec, TextFieldsAreCutAndFilledToTheirWidth) {
  const QString mo = QString::fromUtf8("モ");  // 83 82 in the code page
  struct Case {
    std::function<void(RecordWriter&)> write;
    QByteArray bytes;
  };
  const Case cases[] = {
      // Whole characters that fit, then blanks.
      {[](RecordWriter& w) { w.text("ab", 5); }, "ab   "},
      {[](RecordWriter& w) { w.text("abcdef", 4); }, "abcd"},
      {[&](RecordWriter& w) { w.text("a" + mo, 3); }, "a\x83\x82"},
      {[&](RecordWriter& w) { w.text("a" + mo, 2); }, "a "},  // never half a character
      {[](RecordWriter& w) { w.text("ab\r", 5); }, "ab\r  "},
      // The text, a CR, blanks; the CR always has room.
      {[](RecordWriter& w) { w.crText("ab", 5); }, "ab\r  "},
      {[](RecordWriter& w) { w.crText(QString(60, 'a'), 50); }, QByteArray(49, 'a') + "\r"},
      {[&](RecordWriter& w) { w.crText("abc" + mo, 5); }, "abc\r "},
      {[&](RecordWriter& w) { w.crText("ab" + mo, 5); }, "ab\x83\x82\r"},
      {[](RecordWriter& w) { w.crText("", 1); }, "\r"},
      // Stored bytes as they are, cut or filled with blanks.
      {[](RecordWriter& w) { w.bytes("abc", 2); }, "ab"},
      {[](RecordWriter& w) { w.bytes("a\r", 4); }, "a\r  "},
      // A width of nothing writes nothing.
      {[](RecordWriter& w) {
         w.text("a", 0);
         w.crText("a", 0);
         w.bytes("a", -1);
         w.zeros(-1);
       },
       ""},
      {[](RecordWriter& w) { w.zeros(3); }, QByteArray(3, '\0')},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    RecordWriter w;
    cases[i].write(w);
    EXPECT_EQ(w.data(), cases[i].bytes) << "case " << i;
  }

  // A field reads back whole, CR and blanks included; bytes stay as stored.
  const QByteArray field = QByteArray("\x83\x82\r ", 4) + "xy";
  RecordReader r(field);
  EXPECT_EQ(r.text(4), mo + "\r ");
  EXPECT_EQ(r.bytes(2), "xy");
  EXPECT_FALSE(r.failed());
}

// A record whose one field list serves both directions.
struct Sample {
  int16_t a = 0;
  uint8_t b = 0;
  float c = 0.0f;
  QString name;
  QByteArray stored;
  int32_t d = 0;
};

template <class Fields, class Record>
void visitSample(Fields& f, Record& r) {
  f(r.a, r.b, r.c);
  f(r.name, 3);
  f(r.stored, 2);
  f(r.d);
}

constexpr auto sampleFields = [](auto& fields, auto& record) { visitSample(fields, record); };

TEST(RecordCodec, OneFieldListWritesAndReadsARecord) {
  const Sample s{-2, 0x7F, 1.0f, "ab", "xyz", 0x01020304};
  const QByteArray bytes = packFields(s, sampleFields, 16);
  EXPECT_EQ(bytes, hex("feff"
                       "7f"
                       "0000803f"
                       "616220"  // the text, then blanks to its width
                       "7879"    // stored bytes cut to theirs
                       "04030201"));

  Sample back;
  EXPECT_TRUE(unpackFields(bytes, back, sampleFields));
  EXPECT_EQ(back.a, -2);
  EXPECT_EQ(back.b, 0x7F);
  EXPECT_EQ(back.c, 1.0f);
  EXPECT_EQ(back.name, "ab ");
  EXPECT_EQ(back.stored, "xy");
  EXPECT_EQ(back.d, 0x01020304);

  // Bytes that end inside the record: the fields from there on read as zero
  // or empty, and the read says so.
  Sample cut;
  cut.d = 7;
  EXPECT_FALSE(unpackFields(bytes.left(14), cut, sampleFields));
  EXPECT_EQ(cut.stored, "xy");
  EXPECT_EQ(cut.d, 0);
}

}  // namespace
