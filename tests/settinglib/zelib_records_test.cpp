// Record initialisers and byte-order converters through the exports.
#include <cfloat>
#include <functional>

#include "ZeLibClient.h"

namespace {

using namespace zelib_test;

// The tests call the library's exports through zl() on raw byte buffers and check the result by
// offset, so they fix the layout of each record as well as its values. Both assertions in SetUp
// are fatal: when one fails, googletest skips the test body, so no test goes on to call an export
// without the library.
class ZeLibRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(libraryHandle(), nullptr) << dlerror();
    ASSERT_TRUE(zl().complete());
  }
};

// The literal's closing NUL makes each array five bytes long, so a comparison has to name the
// length 4 itself. The bytes stand in memory order, low byte first.
const char kLowestFloatBytes[] = "\xFF\xFF\x7F\xFF";
const char kHighestFloatBytes[] = "\xFF\xFF\x7F\x7F";

TEST_F(ZeLibRecords, RecordAndLowpowerDefaults) {
  // The 0xAA fill exposes any byte the initialiser leaves alone, so the match of all 16 bytes
  // below proves that it writes the whole record.
  RecordParam r = filled<16>(0xAA);
  EXPECT_EQ(zl().InitStructRecord(r.data()), 1);
  EXPECT_EQ(r,
            (RecordParam{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 7, 0, 0, 0, 0, 0, 0}));

  LowpowerParam p = filled<232>(0xAA);
  ASSERT_EQ(zl().InitStructLowpower(p.data(), 2), 1);
  EXPECT_EQ(textAt(p.data(), 0), "Ricu (TC MODULE)");
  // The rest of the name field is clear.
  for (size_t i = textAt(p.data(), 0).size(); i < 44; ++i) ASSERT_EQ(p[i], 0) << i;
  // Offsets 44 to 56 hold two pairs of limits, each opened to the full float range. Offsets 64 to
  // 76 hold two pairs of 0 and 1.
  EXPECT_EQ(f32At(p.data(), 44), -FLT_MAX);
  EXPECT_EQ(f32At(p.data(), 48), FLT_MAX);
  EXPECT_EQ(f32At(p.data(), 52), -FLT_MAX);
  EXPECT_EQ(f32At(p.data(), 56), FLT_MAX);
  EXPECT_EQ(f32At(p.data(), 64), 0.0f);
  EXPECT_EQ(f32At(p.data(), 68), 1.0f);
  EXPECT_EQ(f32At(p.data(), 72), 0.0f);
  EXPECT_EQ(f32At(p.data(), 76), 1.0f);
  EXPECT_EQ(textAt(p.data(), 84), "");
  EXPECT_EQ(textAt(p.data(), 108), "");
  EXPECT_EQ(textAt(p.data(), 132), "CH1");
  EXPECT_EQ(textAt(p.data(), 176), "CH2");
  EXPECT_EQ(p[226], 2);
  EXPECT_EQ(p[227], 2);
  // These are the single bytes between and behind the floats and texts. With the 0xAA fill, a 0
  // here means the initialiser wrote it.
  for (size_t at :
       {60, 61, 62, 63, 80, 81, 82, 83, 220, 221, 222, 223, 224, 225, 228, 229, 230, 231})
    EXPECT_EQ(p[at], 0) << at;
}

// Each initialiser accepts only its own range of types, so the rows sit on both sides of the
// borders: 4 and 5, 6 and 7, 9 and 10. Only the low byte counts: 260 is 0x104 and acts as 4, 265
// is 0x109 and acts as 9, and -1 becomes 255, which is refused.
TEST_F(ZeLibRecords, ClassInitialisersTakeTheLowByteOfTheTypeAndRefuseOtherClasses) {
  struct Case {
    const char* what;
    // The three exports share one signature, which lets a single table drive them all.
    std::function<int32_t(uint8_t*, int32_t)> init;
    int32_t type;
    const char* name;  // nullptr: refused
  };
  const Case cases[] = {
      {"lowpower 0", zl().InitStructLowpower, 0, "Rabu (HUMIDITY MODULE)"},
      {"lowpower 4", zl().InitStructLowpower, 4, "Rufe (INSTRUMENTATION MODULE)"},
      {"lowpower 260 is 4", zl().InitStructLowpower, 260, "Rufe (INSTRUMENTATION MODULE)"},
      {"lowpower 5", zl().InitStructLowpower, 5, nullptr},
      {"lowpower 6", zl().InitStructLowpower, 6, nullptr},
      {"lowpower -1 is 255", zl().InitStructLowpower, -1, nullptr},
      {"power 5", zl().InitStructPower, 5, "Sopi (POWER METER MODULE)"},
      {"power 6", zl().InitStructPower, 6, "Sopi-01 (POWER METER MODULE)"},
      {"power 4", zl().InitStructPower, 4, nullptr},
      {"power 7", zl().InitStructPower, 7, nullptr},
      {"com 7", zl().InitStructCom, 7, "Tafa (AIR MODULE)"},
      {"com 9", zl().InitStructCom, 9, "Tihi (LAN MODULE)"},
      {"com 265 is 9", zl().InitStructCom, 265, "Tihi (LAN MODULE)"},
      {"com 6", zl().InitStructCom, 6, nullptr},
      {"com 10", zl().InitStructCom, 10, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 232 bytes is the lowpower size, the largest of the three records (power takes 140, com 208),
    // so one buffer fits every row.
    std::array<uint8_t, 232> record = filled<232>(0xAA);
    const int32_t result = c.init(record.data(), c.type);
    if (c.name == nullptr) {
      EXPECT_EQ(result, 0);
      // A refused type must leave the caller's record as it was, not half initialised.
      EXPECT_EQ(record, filled<232>(0xAA));
    } else {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(textAt(record.data(), 0), c.name);
    }
  }
}

TEST_F(ZeLibRecords, PowerAndComDefaults) {
  PowerParam p = filled<140>(0xAA);
  ASSERT_EQ(zl().InitStructPower(p.data(), 5), 1);
  // Ten pairs of 8 bytes fill offsets 44 to 123: the last low limit lies at 116 and its high limit
  // at 120.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(f32At(p.data(), 44 + 8 * i), -FLT_MAX);
    EXPECT_EQ(f32At(p.data(), 48 + 8 * i), FLT_MAX);
  }
  // The last 16 bytes mix widths: the pairs 1, 0 at offsets 132 and 134 are 16-bit words holding
  // 1, while the rest are single bytes. The converter test below swaps only those two words.
  EXPECT_EQ(std::vector<uint8_t>(p.begin() + 124, p.end()),
            (std::vector<uint8_t>{0, 0, 0, 0, 2, 0, 2, 0, 1, 0, 1, 0, 0, 0, 0, 0}));

  ComParam c = filled<208>(0xAA);
  ASSERT_EQ(zl().InitStructCom(c.data(), 8), 1);
  EXPECT_EQ(textAt(c.data(), 0), "Tegu (WIRE MODULE)");
  // The five ranges join without a gap from 44 to 207. The 0xFF run at 49 is 63 single bytes and
  // the one at 124 is 40 words, a difference that shows only in the setting file.
  for (size_t i = 44; i < 49; ++i) EXPECT_EQ(c[i], 0) << i;
  for (size_t i = 49; i < 112; ++i) EXPECT_EQ(c[i], 0xFF) << i;
  for (size_t i = 112; i < 124; ++i) EXPECT_EQ(c[i], 0) << i;
  for (size_t i = 124; i < 204; ++i) EXPECT_EQ(c[i], 0xFF) << i;
  for (size_t i = 204; i < 208; ++i) EXPECT_EQ(c[i], 0) << i;
}

TEST_F(ZeLibRecords, LanPowerXchAndRsLinkDefaults) {
  LanParam lan = filled<108>(0xAA);
  ASSERT_EQ(zl().InitStructLan(lan.data()), 1);
  EXPECT_EQ(std::vector<uint8_t>(lan.begin() + 8, lan.begin() + 24),
            (std::vector<uint8_t>{192, 168, 1, 200, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(textAt(lan.data(), 24).empty());  // the template's host name
  // The host name field runs from 24 to 43, so 19 characters are the most that leave room for the
  // terminator.
  EXPECT_LT(textAt(lan.data(), 24).size(), 20u);
  EXPECT_EQ(textAt(lan.data(), 44), "");
  for (size_t i = 64; i < 108; ++i) EXPECT_EQ(lan[i], 0) << i;

  PowerXchParam x = filled<440>(0xAA);
  ASSERT_EQ(zl().InitStructPowerXCH(x.data()), 1);
  EXPECT_EQ(
      textAt(x.data(), 0),
      "Sarvo \x91\xbd\x89\xf1\x98\x48\x93\x64\x97\xcd\x83\x82\x83\x57\x83\x85\x81\x5b\x83\x8b");
  for (int n = 0; n < 10; ++n) {
    EXPECT_EQ(std::memcmp(x.data() + 44 + 8 * n, kLowestFloatBytes, 4), 0);
    EXPECT_EQ(std::memcmp(x.data() + 48 + 8 * n, kHighestFloatBytes, 4), 0);
  }
  const std::vector<uint8_t> head(x.begin() + 124, x.begin() + 176);
  const std::vector<uint8_t> expectedHead = {
      0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6,   // 124..137
      1, 0,  1, 0, 1, 0, 1, 0, 0, 0,               // CT-1..3, VT, 146, 147
      0, 0,  0, 1, 1, 6, 6, 1, 1, 1, 1, 6, 1, 0,   // Save fields
      0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // 162..175
  EXPECT_EQ(head, expectedHead);
  for (int ch = 0; ch < 6; ++ch)
    EXPECT_EQ(textAt(x.data(), 176 + 44 * ch), "CH" + std::to_string(ch + 1));

  RsLinkParam rs = filled<240>(0xAA);
  ASSERT_EQ(zl().InitStructRSLink(rs.data()), 1);
  EXPECT_EQ(textAt(rs.data(), 0),
            "Sodo RS\x83\x8a\x83\x93\x83\x4e\x83\x82\x83\x57\x83\x85\x81\x5b\x83\x8b");
  // The pair 0x2C, 0x01 at offset 50 is the word 0x012C, that is 300, and the word at 52 is 50.
  EXPECT_EQ(std::vector<uint8_t>(rs.begin() + 44, rs.begin() + 60),
            (std::vector<uint8_t>{1, 0, 0, 0, 1, 1, 0x2C, 0x01, 50, 0, 0, 0, 0, 0, 0, 0}));
  // The expected command field is zero except for the five characters and byte 23. Copying exactly
  // 5 bytes leaves out the literal's terminator, which the zeroed array supplies anyway.
  std::array<uint8_t, 96> meas{};
  std::memcpy(meas.data(), "MEAS?", 5);
  meas[23] = 5;
  EXPECT_TRUE(std::equal(meas.begin(), meas.end(), rs.begin() + 60));
  for (size_t i = 156; i < 180; ++i) EXPECT_EQ(rs[i], 0) << i;
  // The record's last 60 bytes start here. Only some values are checked in this test; the default
  // RS link file covers all 60 bytes.
  const uint8_t* data = rs.data() + 180;
  EXPECT_EQ(u16At(data, 0), 1);
  EXPECT_EQ(f32At(data, 12), 1.0f);
  EXPECT_EQ(f32At(data, 16), 1.0f);
  EXPECT_EQ(f32At(data, 20), 1.0f);
  EXPECT_EQ(u16At(data, 26), 10000);
  EXPECT_EQ(data[44], 0x18);
  for (size_t i = 45; i < 60; ++i) EXPECT_EQ(data[i], 0) << i;
}

TEST_F(ZeLibRecords, IoDefaults) {
  IoParam head = filled<48>(0xAA);
  InChannels in = filled<8 * 52>(0xAA);
  ASSERT_EQ(zl().InitStructSebe(head.data(), in.data()), 1);
  EXPECT_EQ(head[44], 8);
  EXPECT_EQ(head[45], 148);
  EXPECT_EQ(textAt(head.data(), 0),
            "Sebe \x93\xfc\x97\xcd\x83\x82\x83\x57\x83\x85\x81\x5b\x83\x8b");
  for (int n = 0; n < 8; ++n) {
    const uint8_t* ch = in.data() + 52 * n;
    EXPECT_EQ(textAt(ch, 0), "CH" + std::to_string(n + 1));
    for (size_t i = 44; i < 52; ++i) EXPECT_EQ(ch[i], 0);
  }

  OutChannels out = filled<8 * 80>(0xAA);
  // The head still holds the input module's values, so byte 45 turning from 148 to 149 shows that
  // this call rewrites it.
  ASSERT_EQ(zl().InitStructSici(head.data(), out.data()), 1);
  EXPECT_EQ(head[45], 149);
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE(n);
    const uint8_t* ch = out.data() + 80 * n;
    EXPECT_EQ(textAt(ch, 0), "CH" + std::to_string(n + 1));
    const std::vector<uint8_t> tail(ch + 44, ch + 80);
    const std::vector<uint8_t> expected = {
        0, 0, 0, 0, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0x7F, 2, 0, 1, 0, 0, 0,
        0, 0, 0, 0, 0,    0,    0,    0,    1,    0,    0,    103,  0, 0, 0, 0, 0, 0};
    EXPECT_EQ(tail, expected);
  }
}

// Which bytes each converter reverses: every listed field, nothing else.
TEST_F(ZeLibRecords, ConvertersReverseExactlyTheirFieldsAndAreTheirOwnInverse) {
  struct Field {
    size_t offset, width;
  };
  struct Case {
    const char* what;
    size_t size;
    std::function<void(uint8_t*)> convert;
    std::vector<Field> fields;
    // The default lies outside the values tested, because -1 is itself one of the RS link cases.
    int modelType = -100;  // RS link: the Model Type byte to set first
  };
  std::vector<Field> lowpowerFloats, powerFields, comWords, xchFields, sici;
  // The limit pairs at 44 to 56 and the scaling pairs at 64 to 76; bytes 60
  // to 63 are single bytes between them.
  for (size_t at : {44, 48, 52, 56, 64, 68, 72, 76}) lowpowerFloats.push_back({at, 4});
  for (size_t at = 44; at < 124; at += 4) powerFields.push_back({at, 4});
  powerFields.push_back({132, 2});
  powerFields.push_back({134, 2});
  for (size_t at : {114, 120, 122}) comWords.push_back({at, 2});
  for (size_t at = 124; at < 204; at += 2) comWords.push_back({at, 2});
  for (size_t at = 44; at < 124; at += 4) xchFields.push_back({at, 4});
  for (size_t at : {138, 140, 142, 144}) xchFields.push_back({at, 2});
  xchFields.push_back({164, 4});
  xchFields.push_back({168, 4});
  // In each 80-byte channel the fields to swap are two 4-byte limits, one 32-bit value and one
  // word. For the eighth channel, n = 7, the word lies at 560 + 68 = 628.
  for (size_t n = 0; n < 8; ++n)
    for (Field f : {Field{48, 4}, Field{52, 4}, Field{64, 4}, Field{68, 2}})
      sici.push_back({80 * n + f.offset, f.width});
  const std::vector<Field> rsWords = {{50, 2}, {52, 2}, {58, 2}};
  // The Model Type byte decides how the last 60 bytes are laid out. Models 0 and 1 have four words
  // and three floats there, model 2 only two words, and for other values just the three words
  // before the byte lists are swapped.
  std::vector<Field> rsModel01 = rsWords;
  for (size_t at : {0, 26, 28, 30}) rsModel01.push_back({180 + at, 2});
  for (size_t at : {12, 16, 20}) rsModel01.push_back({180 + at, 4});
  std::vector<Field> rsModel2 = rsWords;
  rsModel2.push_back({180, 2});
  rsModel2.push_back({182, 2});

  IoParam head;
  const auto rsLink = [](uint8_t* p) { zl().ConvLittleBigRSLink(p); };
  const Case cases[] = {
      {"record", 16, zl().ConvLittleBigRecord, {{0, 4}, {4, 4}}},
      {"lowpower", 232, zl().ConvLittleBigLowpower, lowpowerFloats},
      {"power", 140, zl().ConvLittleBigPower, powerFields},
      {"com", 208, zl().ConvLittleBigCom, comWords},
      {"lan", 108, zl().ConvLittleBigLan, {}},
      {"power XCH", 440, zl().ConvLittleBigPowerXCH, xchFields},
      {"input channels", 8 * 52, [&](uint8_t* p) { zl().ConvLittleBigSebe(head.data(), p); }, {}},
      {"output channels", 8 * 80, [&](uint8_t* p) { zl().ConvLittleBigSici(head.data(), p); },
       sici},
      {"RS link model 0", 240, rsLink, rsModel01, 0},
      {"RS link model 1", 240, rsLink, rsModel01, 1},
      {"RS link model 2", 240, rsLink, rsModel2, 2},
      {"RS link model 3", 240, rsLink, rsWords, 3},
      {"RS link model -1", 240, rsLink, rsWords, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> record(c.size);
    // The factor 7 is odd, so 256 bytes in a row all differ and no reversal can go unnoticed. The
    // first four bytes are 1, 8, 15, 22 and become 22, 15, 8, 1.
    for (size_t i = 0; i < c.size; ++i) record[i] = static_cast<uint8_t>(i * 7 + 1);
    // The model byte must be in place before the copies are taken, since both expected and
    // original have to contain it. It is never swapped itself, so the second conversion picks the
    // same layout as the first.
    if (c.modelType != -100) record[56] = static_cast<uint8_t>(c.modelType);
    std::vector<uint8_t> expected = record;
    for (const Field& f : c.fields)
      std::reverse(expected.begin() + f.offset, expected.begin() + f.offset + f.width);
    for (size_t i = 0; i < head.size(); ++i) head[i] = static_cast<uint8_t>(i);
    const IoParam headBefore = head;
    const std::vector<uint8_t> original = record;
    c.convert(record.data());
    EXPECT_EQ(record, expected);
    EXPECT_EQ(head, headBefore);  // the I/O head is never touched
    c.convert(record.data());
    EXPECT_EQ(record, original);
  }
}

// Both times are 0xFFFFFFFF, which reads the same in either byte order, so a fresh record stays
// valid after conversion. The 7 at offset 9 is a single byte and must not move.
TEST_F(ZeLibRecords, ConvertingAFreshRecordLeavesItsAllOnesTimes) {
  RecordParam r;
  zl().InitStructRecord(r.data());
  const RecordParam before = r;
  zl().ConvLittleBigRecord(r.data());
  EXPECT_EQ(r, before);
}

}  // namespace
