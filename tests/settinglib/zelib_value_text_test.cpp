// Display texts of measured values per module class, through the exports.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <tuple>

#include "ZeLibClient.h"

namespace {

using namespace zelib_test;
using Texts = std::tuple<std::string, std::string, std::string>;  // value, prefix, unit

constexpr float kInf = INFINITY;
const float kNan = std::nanf("");

// The library keeps the RS link flag between calls, so a test that left it set would change how
// the next one shows currents; SetUp therefore clears it before each test. The static helpers each
// call one export with fresh buffers and hand back its texts.
class ZeLibValueText : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(libraryHandle(), nullptr) << dlerror();
    // A fatal failure in SetUp keeps the test body from running, so no test calls through a
    // library that did not load or is not complete.
    ASSERT_TRUE(zl().complete());
    // Clears the RS link flag.
    char v[8], pu[52];
    // A dispatch for module type 5 resets the flag; the texts it writes are not used.
    zl().StrConvMeas(0, 106, 0, v, pu, 5, nullptr);
  }
  // The buffers start as terminated runs of x, so an export that writes nothing shows up as x's
  // and cannot pass for one that writes empty texts.
  struct Buffers {
    char value[8], prefix[8], unit[64];
    Buffers() {
      std::memset(value, 'x', sizeof value - 1), value[7] = 0;
      std::memset(prefix, 'x', sizeof prefix - 1), prefix[7] = 0;
      std::memset(unit, 'x', sizeof unit - 1), unit[63] = 0;
    }
    // Copies into strings, so the result outlives the local buffers and compares with a row's
    // expected texts by ==.
    Texts texts() const { return {value, prefix, unit}; }
  };
  static Texts power(float x, int32_t dataType, int32_t column, const void* record = nullptr) {
    Buffers b;
    zl().StrConvPowerEx(x, dataType, column, b.value, b.prefix, b.unit, record);
    return b.texts();
  }
  static Texts lowpower(float x, int32_t dataType, int32_t column, int32_t module,
                        const void* record) {
    Buffers b;
    zl().StrConvLowPowerEx(x, dataType, column, b.value, b.prefix, b.unit, module, record);
    return b.texts();
  }
  static Texts powerXch(float x, int32_t dataType, int32_t column) {
    Buffers b;
    zl().StrConvPowerXCHEx(x, dataType, column, b.value, b.prefix, b.unit, nullptr);
    return b.texts();
  }
  // Prefix and unit arrive joined in one buffer here, hence a pair; the prefix buffer stays
  // unused.
  static std::pair<std::string, std::string> meas(float x, int32_t dataType, int32_t column,
                                                  int32_t module, const void* record) {
    Buffers b;
    zl().StrConvMeas(x, dataType, column, b.value, b.unit, module, record);
    return {b.value, b.unit};
  }
  // A lowpower record whose channels use the module's own units.
  static LowpowerParam plain(int32_t type) {
    LowpowerParam p{};
    zl().InitStructLowpower(p.data(), type);
    // Puts 1.0 at 64 and 72 and 0.0 at 68 and 76, over whatever InitStructLowpower stored there.
    for (size_t at : {64, 72}) putF32At(p.data(), at, 1.0f), putF32At(p.data(), at + 4, 0.0f);
    return p;
  }
};

const Texts kEmpty{"", "", ""};

TEST_F(ZeLibValueText, PowerMeterForms) {
  // Data type 106, byte D 0: voltage, current, power, power factor, frequency, energy.
  struct Case {
    int32_t column;
    float x;
    Texts expected;
  };
  // Power and energy show five digits and scale by 1000: 1234.5 W gives 1.2345 k, 0.5 W gives
  // 500.00 m. Beyond the prefix letters the scale shows as ? for large values and ! for small
  // ones: 1e21 is 1.0000 ? and 3e-19 is 300.00 !. Infinity reads as the largest float, 3.4028e38,
  // hence 340.28 ?. Voltage and current have four digits, and negative ones show as zero. The
  // power factor is held between -1 and 1, the frequency to at most 999.99.
  const Case cases[] = {
      {2, 1234.5f, {"1.2345", "k", "W"}},
      {2, -1234.5f, {"-1.2345", "k", "W"}},
      {2, 0.0f, {"0.0000", "", "W"}},
      {2, 0.5f, {"500.00", "m", "W"}},
      {2, 12.5f, {"12.500", "", "W"}},
      {5, 123456789.0f, {"123.46", "M", "Wh"}},
      {5, 1e21f, {"1.0000", "?", "Wh"}},
      {5, 3e-19f, {"300.00", "!", "Wh"}},
      {1, 1234.5f, {"1.235", "k", "A"}},
      {1, 999.96f, {"1.000", "k", "A"}},
      {1, 12.3449f, {"12.35", "", "A"}},  // the last two digits each round the one before
      {1, 9.9996f, {"9.999", "", "A"}},
      {1, 0.5f, {"0.500", "", "A"}},
      {1, -2.0f, {"0.000", "", "A"}},
      {0, 999.96f, {"999.9", "", "V"}},
      {0, 1234.5f, {"1.235", "k", "V"}},
      {0, -3.0f, {"0.0", "", "V"}},
      {3, 1.2f, {"1.000", "", ""}},
      {3, -0.5f, {"-0.500", "", ""}},
      {3, -7.0f, {"-1.000", "", ""}},
      {4, 50.0f, {"50.00", "", "Hz"}},
      {4, 123456.0f, {"999.99", "", "Hz"}},
      // Values that are not finite numbers or too small to show.
      {2, kInf, {"340.28", "?", "W"}},
      {2, -kInf, {"-340.28", "?", "W"}},
      {2, kNan, {"0.0000", "", "W"}},
      {2, 1e-33f, {"0.0000", "", "W"}},
      {2, -1e-40f, {"0.0000", "", "W"}},
      {2, 2e-32f, {"20.000", "!", "W"}},
      {0, kInf, {"340.3", "?", "V"}},
      {0, kNan, {"0.0", "", "V"}},
      {1, kInf, {"340.3", "?", "A"}},
      {3, kNan, {"-1.000", "", ""}},
      {3, kInf, {"1.000", "", ""}},
      {4, kInf, {"999.99", "", "Hz"}},
      {4, kNan, {"0.00", "", "Hz"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(power(c.x, 106, c.column), c.expected) << c.column << " " << c.x;
}

TEST_F(ZeLibValueText, PowerMeterColumnsByDataTypeAndByteD) {
  PowerParam three{};
  zl().InitStructPower(three.data(), 5);
  // Byte 127 decides what column 3 of data type 106 means. With 1 in it the column is a power and
  // scales to kW.
  three[127] = 1;
  EXPECT_EQ(power(1500, 106, 3, three.data()),
            (Texts{"1.5000", "k", "W"}));  // P2, not a power factor
  // Without a record the column counts as for byte D 0: a power factor, which holds 1500 at 1.000.
  EXPECT_EQ(power(1500, 106, 3), (Texts{"1.000", "", ""}));
  // 113: groups of nine, WP+ last.
  EXPECT_EQ(power(230, 113, 9), (Texts{"230.0", "", "V"}));
  EXPECT_EQ(power(5, 113, 12), (Texts{"5.000", "", "A"}));
  // Column 26 is the last of the third group of nine; 27 follows the groups and is the last one
  // with texts.
  EXPECT_EQ(power(50, 113, 26), (Texts{"50.00", "", "Hz"}));
  EXPECT_EQ(power(50, 113, 27), (Texts{"50.000", "", "Wh"}));
  // Past the columns, a negative column or another data type: no texts.
  EXPECT_EQ(power(50, 113, 28), kEmpty);
  EXPECT_EQ(power(50, 106, -1), kEmpty);
  EXPECT_EQ(power(50, 105, 0), kEmpty);
  EXPECT_EQ(power(50, 115, 0), kEmpty);
  // The joined form puts the prefix before the unit.
  char v[8], pu[52];
  // The value text -1.2345 has seven characters and, with its terminator, fills v exactly.
  zl().StrConvPower(-1234.5f, 106, 2, v, pu, nullptr);
  EXPECT_EQ(std::string(v) + "|" + pu, "-1.2345|kW");
}

TEST_F(ZeLibValueText, MultiCircuitColumns) {
  EXPECT_EQ(powerXch(230.04f, 116, 0), (Texts{"230.0", "", "V"}));
  EXPECT_EQ(powerXch(2.5f, 116, 6), (Texts{"2.500", "", "A"}));
  EXPECT_EQ(powerXch(-1500, 116, 7), (Texts{"-1.5000", "k", "W"}));
  EXPECT_EQ(powerXch(-1500, 116, 13), (Texts{"-1.5000", "k", "var"}));
  EXPECT_EQ(powerXch(0.9f, 116, 24), (Texts{"0.900", "", ""}));
  EXPECT_EQ(powerXch(50, 116, 25), (Texts{"50.00", "", "Hz"}));
  EXPECT_EQ(powerXch(1e6f, 116, 31), (Texts{"1.0000", "M", "Wh"}));
  EXPECT_EQ(powerXch(100, 117, 1), (Texts{"100.0", "", "V"}));
  EXPECT_EQ(powerXch(100, 117, 17), (Texts{"100.00", "", "Hz"}));
  EXPECT_EQ(powerXch(100, 117, 20), (Texts{"100.00", "", "Wh"}));
  // The first column past the end of each data type, a negative column, and a data type this
  // export has no columns for.
  for (const auto& [type, column] :
       {std::pair{116, 32}, std::pair{117, 21}, std::pair{116, -1}, std::pair{118, 0}})
    EXPECT_EQ(powerXch(1, type, column), kEmpty) << type << " " << column;
}

TEST_F(ZeLibValueText, LowpowerModulesWithoutTheirOwnUnit) {
  struct Case {
    int32_t module;
    int8_t range;
    float x;
    Texts expected;
  };
  // Values past the end of a form are held there, not rescaled: 0.1 V in range 1 is 100 mV, more
  // than the form can show, and gives 99.99 m. Module 3 cuts the fraction, 123.7 to 123, while the
  // temperature form rounds, 25.26 to 25.3. NaN gives the lower end.
  const Case cases[] = {
      {2, 2, 25.26f, {"25.3", "", "C"}},
      {2, 2, -10.0f, {"-10.0", "", "C"}},
      {2, 2, 12345.6f, {"999.9", "", "C"}},
      {0, 2, 9999.9f, {"999.9", "", "C"}},
      {2, 2, kInf, {"999.9", "", "C"}},
      {2, 2, -kInf, {"-999.9", "", "C"}},
      {3, 2, 123.7f, {"123", "", ""}},
      {3, 2, 150000.0f, {"99999", "", ""}},
      {3, 2, -5.0f, {"-5", "", ""}},
      {3, 2, kInf, {"99999", "", ""}},
      {3, 2, kNan, {"-99999", "", ""}},
      {4, 0, 0.0123f, {"12.30", "m", "A"}},
      {4, 1, 0.1f, {"99.99", "m", "V"}},
      {4, 2, 1.5f, {"999.9", "m", "V"}},
      {4, 2, 0.25f, {"250.0", "m", "V"}},
      {4, 3, 1.2345f, {"1.235", "", "V"}},
      {4, 3, 12.0f, {"9.999", "", "V"}},
      {4, 4, 123.456f, {"99.99", "", "V"}},
      {4, 4, -12.5f, {"-12.50", "", "V"}},
      {4, 4, kNan, {"-99.99", "", "V"}},
      // A range the module does not have gives no value and no unit.
      {4, 5, 1.0f, {"", "", ""}},
      {4, -1, 1.0f, {"", "", ""}},
  };
  for (const Case& c : cases) {
    LowpowerParam p = plain(c.module);
    // Module 4 picks its unit and number of decimals by the range in this byte; -1 is stored as
    // 255.
    p[226] = static_cast<uint8_t>(c.range);
    EXPECT_EQ(lowpower(c.x, 103, 0, c.module, p.data()), c.expected) << c.module << " " << c.x;
  }
  LowpowerParam h = plain(0);
  EXPECT_EQ(lowpower(45.0f, 105, 7, 0, h.data()), (Texts{"45.0", "", "%rh"}));
  // The joined form of an instrumentation channel.
  LowpowerParam r = plain(4);
  r[226] = 0;
  char v[8], pu[52];
  zl().StrConvLowPower(0.0123f, 103, 0, v, pu, 4, r.data());
  EXPECT_EQ(std::string(v) + "|" + pu, "12.30|mA");
}

TEST_F(ZeLibValueText, LowpowerChannelsWithTheirOwnUnit) {
  LowpowerParam p = plain(1);
  // Three bytes, so that the terminator is copied along with the unit text.
  std::memcpy(p.data() + 108, "Pa", 3);  // CH2
  struct Case {
    int8_t exponent;
    float x;
    Texts expected;
  };
  // The exponent fixes the prefix whatever the size of the value: 12345 with exponent 3 gives
  // 12.345 k, while 5000 with exponent 0 stays 5000.0 without a prefix. Five digits are shown, and
  // rounding does not carry into a new digit: 9.99996 gives 9.9999, not 10.000.
  const Case cases[] = {
      {3, 12345.0f, {"12.345", "k", "Pa"}},
      {0, 1.23456f, {"1.2346", "", "Pa"}},
      {0, -123.456f, {"-123.46", "", "Pa"}},
      {0, 9.99996f, {"9.9999", "", "Pa"}},
      {0, 99999.7f, {"99999", "", "Pa"}},
      {0, 5000.0f, {"5000.0", "", "Pa"}},
      {-3, 0.5f, {"500.00", "m", "Pa"}},
      {-12, 1e-12f, {"1.0000", "p", "Pa"}},
      {12, 2e12f, {"2.0000", "T", "Pa"}},
      {0, kInf, {"99999", "", "Pa"}},
      {0, -kInf, {"-99999", "", "Pa"}},
      {0, kNan, {"-99999", "", "Pa"}},
      // A prefix exponent that is no prefix gives no value and no prefix.
      {4, 1.0f, {"", "", "Pa"}},
      {15, 1.0f, {"", "", "Pa"}},
      {-15, 1.0f, {"", "", "Pa"}},
  };
  for (const Case& c : cases) {
    // Byte 81 holds the exponent of CH2, the channel that column 3 of data type 104 shows.
    p[81] = static_cast<uint8_t>(c.exponent);
    EXPECT_EQ(lowpower(c.x, 104, 3, 1, p.data()), c.expected) << int{c.exponent} << " " << c.x;
  }
  // Outside the lowpower columns or modules: no texts.
  EXPECT_EQ(lowpower(1, 103, 2, 1, p.data()), kEmpty);
  EXPECT_EQ(lowpower(1, 105, 8, 1, p.data()), kEmpty);
  EXPECT_EQ(lowpower(1, 106, 0, 1, p.data()), kEmpty);
  EXPECT_EQ(lowpower(1, 103, 0, 5, p.data()), kEmpty);
}

TEST_F(ZeLibValueText, MeasurementDispatchByModuleTypeAndTheRsLinkFlag) {
  EXPECT_EQ(meas(1, 103, 0, 10, nullptr), (std::pair<std::string, std::string>{"", ""}));
  EXPECT_EQ(meas(1, 106, 0, 6, nullptr), (std::pair<std::string, std::string>{"", ""}));
  LowpowerParam t = plain(2);
  EXPECT_EQ(meas(21.5f, 103, 1, 2, t.data()), (std::pair<std::string, std::string>{"21.5", "C"}));
  EXPECT_EQ(meas(-1500, 116, 13, 13, nullptr),
            (std::pair<std::string, std::string>{"-1.5000", "kvar"}));
  EXPECT_EQ(meas(1500, 106, 2, 5, nullptr), (std::pair<std::string, std::string>{"1.5000", "kW"}));

  // An RS link module reading a meter model takes the five-digit form for
  // currents, also in power-meter calls made before the next dispatch.
  RsLinkParam rs{};
  zl().InitStructRSLink(rs.data());
  rs[56] = 1;
  EXPECT_EQ(meas(5, 106, 1, 12, rs.data()), (std::pair<std::string, std::string>{"5.0000", "A"}));
  // This call passes no record; its five digits come from the flag that the dispatch above left in
  // the library.
  EXPECT_EQ(power(5, 106, 1), (Texts{"5.0000", "", "A"}));
  rs[56] = 2;
  EXPECT_EQ(meas(5, 106, 1, 12, rs.data()), (std::pair<std::string, std::string>{"5.000", "A"}));
  rs[56] = 0;
  meas(5, 106, 1, 12, rs.data());
  // A dispatch for another module type takes the library back to four-digit currents, which is
  // what SetUp counts on.
  meas(5, 106, 1, 5, nullptr);
  EXPECT_EQ(power(5, 106, 1), (Texts{"5.000", "", "A"}));
}

}  // namespace
