// Column names, units and attributes of the data types, and the big-endian
// readers, through the exports.
#include <cstring>

#include "ZeLibClient.h"

namespace {

using namespace zelib_test;

class ZeLibColumns : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(libraryHandle(), nullptr) << dlerror();
    ASSERT_TRUE(zl().complete());
  }
  using TextExport = void (*)(char*, int32_t, const void*, int32_t);
  static std::string text(TextExport f, int32_t moduleType, const void* record, int32_t dataType) {
    std::vector<char> buffer(4096, '\x7F');
    f(buffer.data(), moduleType, record, dataType);
    return buffer.data();
  }
  static std::string header(int32_t m, const void* r, int32_t t) {
    return text(zl().GetHeader, m, r, t);
  }
  static std::string unit(int32_t m, const void* r, int32_t t) {
    return text(zl().GetUnit, m, r, t);
  }
  static std::string attribute(int32_t m, const void* r, int32_t t) {
    return text(zl().GetAttribute, m, r, t);
  }
  static size_t fields(const std::string& s) {
    return s.empty() ? 0 : std::count(s.begin(), s.end(), ',') + 1;
  }

  static PowerParam power(int8_t byteD) {
    PowerParam p{};
    zl().InitStructPower(p.data(), 5);
    p[127] = static_cast<uint8_t>(byteD);
    return p;
  }
  static LowpowerParam lowpower(int32_t type) {
    LowpowerParam p{};
    zl().InitStructLowpower(p.data(), type);
    return p;
  }
  // A lowpower record whose channels use the module's own units.
  static LowpowerParam plainLowpower(int32_t type) {
    LowpowerParam p = lowpower(type);
    for (size_t at : {64, 72}) putF32At(p.data(), at, 1.0f), putF32At(p.data(), at + 4, 0.0f);
    return p;
  }
};

TEST_F(ZeLibColumns, EveryDataTypeHasItsColumnCountInNamesUnitsAndAttributes) {
  struct Case {
    int32_t dataType;
    size_t columns;
  };
  const Case cases[] = {{103, 2},  {104, 6},  {105, 8},  {106, 6},  {107, 16},
                        {108, 21}, {109, 8},  {110, 22}, {111, 29}, {112, 10},
                        {113, 28}, {114, 37}, {116, 32}, {117, 21}};
  const LowpowerParam low = lowpower(1);
  const PowerParam pwr = power(0);
  for (const Case& c : cases) {
    const void* record = c.dataType <= 105 ? static_cast<const void*>(low.data()) : pwr.data();
    const int32_t module = c.dataType <= 105 ? 1 : c.dataType <= 114 ? 5 : 13;
    EXPECT_EQ(fields(header(module, record, c.dataType)), c.columns) << c.dataType;
    EXPECT_EQ(fields(unit(module, record, c.dataType)), c.columns) << c.dataType;
    if (c.dataType < 116) {
      EXPECT_EQ(fields(attribute(module, record, c.dataType)), c.columns) << c.dataType;
    }
  }
  // No named columns.
  for (int32_t t : {115, 119, 102, 120, -1}) {
    EXPECT_EQ(header(5, pwr.data(), t), "") << t;
    EXPECT_EQ(unit(5, pwr.data(), t), "") << t;
    EXPECT_EQ(attribute(5, pwr.data(), t), "") << t;
  }
  EXPECT_EQ(attribute(13, nullptr, 116), "");
  EXPECT_EQ(attribute(13, nullptr, 117), "");
}

TEST_F(ZeLibColumns, LowpowerNamesAreTheChannelComments) {
  LowpowerParam p = lowpower(0);
  std::memcpy(p.data() + 132, "TEMP", 5);
  std::memcpy(p.data() + 176, "HUMI", 5);
  EXPECT_EQ(header(0, p.data(), 103), "TEMP,HUMI");
  EXPECT_EQ(header(0, p.data(), 104),
            "TEMP(AVE),HUMI(AVE),TEMP(MAX),HUMI(MAX),TEMP(MIN),HUMI(MIN)");
  EXPECT_EQ(header(0, p.data(), 105),
            "TEMP(AVE),HUMI(AVE),TEMP(MAX),HUMI(MAX),TEMP(MIN),HUMI(MIN),TEMP(INST),HUMI(INST)");
  EXPECT_EQ(attribute(0, p.data(), 103), "INST,INST");
  EXPECT_EQ(attribute(3, p.data(), 103), "INTEG,INTEG");
  EXPECT_EQ(attribute(0, p.data(), 105), "AVE,AVE,MAX,MAX,MIN,MIN,INST,INST");
  // A comment that fills its whole field ends at the field.
  std::memset(p.data() + 132, 'A', 44);
  EXPECT_EQ(header(0, p.data(), 103), std::string(44, 'A') + ",HUMI");
}

TEST_F(ZeLibColumns, PowerColumnsFollowByteD) {
  const PowerParam one = power(0), three = power(1);
  EXPECT_EQ(header(5, one.data(), 106), "U1,I1,P,PF,FREQ,WP+");
  EXPECT_EQ(header(5, three.data(), 106), "U1,I1,P1,P2,P3,WP+");
  EXPECT_EQ(unit(5, three.data(), 106), "V,A,W,W,W,Wh");
  EXPECT_EQ(attribute(5, three.data(), 106), "INST,INST,INST,INST,INST,INTEG");
  EXPECT_EQ(unit(5, one.data(), 107), "V,A,W,,Hz,V,A,W,,Hz,V,A,W,,Hz,Wh");
  EXPECT_EQ(header(5, one.data(), 107),
            "U1(AVE),I1(AVE),P(AVE),PF(AVE),FREQ(AVE),U1(MAX),I1(MAX),P(MAX),PF(MAX),FREQ(MAX),"
            "U1(MIN),I1(MIN),P(MIN),PF(MIN),FREQ(MIN),WP+");
  EXPECT_EQ(header(6, three.data(), 112), "U1,U2,U3,I1,I2,I3,P1,P2,P3,WP+");
  EXPECT_EQ(unit(5, one.data(), 109), "V,V,A,A,W,,Hz,Wh");
  EXPECT_EQ(
      attribute(5, one.data(), 108),
      "AVE,AVE,AVE,AVE,AVE,MAX,MAX,MAX,MAX,MAX,MIN,MIN,MIN,MIN,MIN,INST,INST,INST,INST,INST,INTEG");
  EXPECT_EQ(
      attribute(5, one.data(), 110),
      "AVE,AVE,AVE,AVE,AVE,AVE,AVE,MAX,MAX,MAX,MAX,MAX,MAX,MAX,MIN,MIN,MIN,MIN,MIN,MIN,MIN,INTEG");
  // Another byte D than 0 names three powers, as the event names do.
  EXPECT_EQ(header(5, power(7).data(), 106), "U1,I1,P1,P2,P3,WP+");
  // An RS link module's units are a power meter's with byte D 0; module type
  // 6 and the others have no units.
  EXPECT_EQ(unit(12, nullptr, 106), "V,A,W,,Hz,Wh");
  EXPECT_EQ(unit(6, three.data(), 106), ",,,,,");
  EXPECT_EQ(unit(9, nullptr, 103), ",");
}

TEST_F(ZeLibColumns, MultiCircuitColumns) {
  EXPECT_EQ(header(13, nullptr, 117),
            "U1,U2,I1,I2,I3,I4,I5,I6,P1,P2,P3,Q1,Q2,Q3,PF1,PF2,PF3,FREQ,WP+1,WP+2,WP+3");
  EXPECT_EQ(unit(13, nullptr, 117), "V,V,A,A,A,A,A,A,W,W,W,var,var,var,,,,Hz,Wh,Wh,Wh");
  EXPECT_EQ(unit(13, nullptr, 116),
            "V,A,A,A,A,A,A,W,W,W,W,W,W,var,var,var,var,var,var,,,,,,,Hz,Wh,Wh,Wh,Wh,Wh,Wh");

  // The layout of a record: AVE and INST, one voltage, two currents, one
  // circuit with P and FREQ, one integration circuit with WP+.
  PowerXchParam x{};
  zl().InitStructPowerXCH(x.data());
  const uint8_t save[14] = {1, 0, 0, 1, 1, 2, 1, 1, 0, 0, 1, 1, 1, 0};
  std::memcpy(x.data() + 148, save, sizeof save);
  x[136] = 0;  // wiring type
  x[137] = 2;  // wiring circuits
  EXPECT_EQ(header(13, x.data(), 118),
            "U1(AVE),I1(AVE),I2(AVE),P1(AVE),FREQ(AVE),U1(INST),I1(INST),I2(INST),P1(INST),FREQ("
            "INST),WP+1");
  EXPECT_EQ(unit(13, x.data(), 118), "V,A,A,W,Hz,V,A,A,W,Hz,Wh");
  EXPECT_EQ(attribute(13, x.data(), 118), "AVE,AVE,AVE,AVE,AVE,INST,INST,INST,INST,INST,INTEG");

  // Currents: the smaller of Save I and the circuits, doubled for wiring types 1 and 2.
  x[153] = 6;
  x[137] = 3;
  for (const auto& [wiring, currents] :
       {std::pair{0, "I1(AVE),I2(AVE),I3(AVE),P1"}, std::pair{1, "I6(AVE),P1"}}) {
    x[136] = static_cast<uint8_t>(wiring);
    const std::string names = header(13, x.data(), 118);
    EXPECT_NE(names.find(currents), std::string::npos) << wiring << ": " << names;
    EXPECT_EQ(names.find("I7"), std::string::npos);
  }
}

TEST_F(ZeLibColumns, UnitsOfLowpowerChannels) {
  LowpowerParam h = plainLowpower(0);
  EXPECT_EQ(unit(0, h.data(), 104), "C,%rh,C,%rh,C,%rh");
  EXPECT_EQ(unit(2, h.data(), 103), "C,C");
  EXPECT_EQ(unit(3, h.data(), 103), ",");
  // A channel's own unit: a unit text, another scaling pair or a prefix.
  std::memcpy(h.data() + 84, "kPa", 4);
  EXPECT_EQ(unit(0, h.data(), 103), "kPa,%rh");
  LowpowerParam scaled = plainLowpower(0);
  putF32At(scaled.data(), 76, 2.0f);
  EXPECT_EQ(unit(0, scaled.data(), 103), "C,");
  LowpowerParam prefixed = plainLowpower(0);
  prefixed[80] = 3;
  EXPECT_EQ(unit(0, prefixed.data(), 103), ",%rh");
  // The default record's scaling pair (0.0, 1.0) counts as a unit of its own.
  EXPECT_EQ(unit(0, lowpower(0).data(), 103), ",");

  // Instrumentation channels by range; a range outside 0 to 4 has no unit.
  LowpowerParam r = plainLowpower(4);
  for (const auto& [range, expected] : {std::pair{0, "A"}, std::pair{1, "V"}, std::pair{4, "V"},
                                        std::pair{5, ""}, std::pair{-1, ""}, std::pair{127, ""}}) {
    r[226] = static_cast<uint8_t>(range);
    r[227] = 0;
    EXPECT_EQ(unit(4, r.data(), 103), std::string(expected) + ",A") << range;
  }
}

TEST_F(ZeLibColumns, NamesOfInputOutputModulesAreTheirChannelComments) {
  std::vector<uint8_t> in(48 + 8 * 52), out(48 + 8 * 80);
  zl().InitStructSebe(in.data(), in.data() + 48);
  zl().InitStructSici(out.data(), out.data() + 48);
  std::memcpy(out.data() + 48 + 7 * 80, "LAST", 5);
  EXPECT_EQ(header(10, in.data(), 119), "CH1,CH2,CH3,CH4,CH5,CH6,CH7,CH8");
  EXPECT_EQ(header(11, out.data(), 103), "CH1,CH2,CH3,CH4,CH5,CH6,CH7,LAST");
}

TEST_F(ZeLibColumns, RecordsOfOtherClassesAreNotReadPastTheirEnd) {
  // Exactly sized heap records: reading a field beyond one is caught by the
  // address checker in the sanitizer build and shows in the names otherwise.
  std::vector<uint8_t> pwr(140, 'Z');
  std::vector<uint8_t> rec(16, 'Z');
  EXPECT_EQ(header(5, pwr.data(), 104), "(AVE),(AVE),(MAX),(MAX),(MIN),(MIN)");
  EXPECT_EQ(header(5, pwr.data(), 118), "");
  EXPECT_EQ(unit(5, pwr.data(), 118), "");
  EXPECT_EQ(attribute(6, pwr.data(), 118), "");
  EXPECT_EQ(header(12, rec.data(), 106), "U1,I1,P,PF,FREQ,WP+");
  EXPECT_EQ(header(7, nullptr, 103), ",");
}

TEST_F(ZeLibColumns, BigEndianReaders) {
  const uint8_t word[] = {0x12, 0x34};
  EXPECT_EQ(zl().GetWord(word), 0x1234);
  const uint8_t longs[] = {0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFE};
  EXPECT_EQ(zl().GetLong(longs), 256);
  EXPECT_EQ(zl().GetLong(longs + 4), -2);
  const uint8_t f[] = {0x3F, 0xC0, 0x00, 0x00};
  EXPECT_EQ(zl().GetFloat(f), 1.5f);

  const uint8_t block[] = {67, 1, 0, 11, 0, 0, 0, 5, 0x80, 0, 0, 1, 9, 9, 9, 9};
  std::array<uint32_t, 4> words;
  words.fill(0xAAAAAAAA);
  uint16_t first = 0, second = 0;
  int32_t count = -1;
  EXPECT_EQ(zl().GetMeas(block, words.data(), &first, &second, &count), 15);
  EXPECT_EQ(first, 67);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(words, (std::array<uint32_t, 4>{5, 0x80000001u, 0xAAAAAAAA, 0xAAAAAAAA}));
}

}  // namespace
