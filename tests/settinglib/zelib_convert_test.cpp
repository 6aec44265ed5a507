// Conversion of a module's record log into its data and event CSV files,
// through the export, with logs built byte by byte from the layout.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "ZeLibClient.h"

namespace {

using namespace zelib_test;

constexpr int32_t k2005 = 162950400;  // 2005-03-01 00:00:00

void putBE16(std::string& s, uint32_t v) {
  s += static_cast<char>(v >> 8);
  s += static_cast<char>(v);
}
void putBE32(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>(v >> shift);
}
uint32_t bitsOf(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

// A record log: numbered blocks of records, each block padded with filler.
class LogBuilder {
 public:
  LogBuilder& block(uint32_t number, size_t size = 32768) {
    pad();
    size_ = size;
    start_ = log_.size();
    putBE16(log_, number);
    return *this;
  }
  // A record with its header word, kind, type or channel, time and body; a
  // long header word (0xA4..) when asked or when the length needs it.
  LogBuilder& record(int kind, int typeOrChannel, int32_t time, const std::string& body,
                     bool longHeader = false, int lengthOverride = -1) {
    const uint32_t length =
        lengthOverride >= 0 ? lengthOverride : static_cast<uint32_t>(6 + body.size());
    putBE16(log_, (longHeader || length > 255 ? 0xA400u : 0x5800u) | length);
    log_ += static_cast<char>(kind);
    log_ += static_cast<char>(typeOrChannel);
    putBE32(log_, static_cast<uint32_t>(time));
    log_ += body;
    return *this;
  }
  LogBuilder& data(int type, int32_t time, const std::vector<float>& values) {
    std::string body;
    for (float v : values) putBE32(body, bitsOf(v));
    return record(0, type, time, body);
  }
  LogBuilder& event(int channel, int32_t time, int32_t number, uint8_t status, uint8_t code,
                    uint32_t value) {
    std::string body;
    putBE32(body, static_cast<uint32_t>(number));
    body += static_cast<char>(status);
    body += static_cast<char>(code);
    putBE32(body, value);
    return record(1, channel, time, body);
  }
  // Raw bytes at the current place.
  LogBuilder& raw(const std::string& bytes) {
    log_ += bytes;
    return *this;
  }
  // Passed-over records (kind 3) up to position target of the block.
  LogBuilder& fillTo(size_t target) {
    while (target - position() > 2 * 1025) record(3, 0, 0, std::string(1017, '\0'), true);
    size_t rest = target - position();
    if (rest > 1025) {
      record(3, 0, 0, std::string(rest / 2 - 8, '\0'), true);
      rest -= rest / 2;
    }
    if (rest > 0) record(3, 0, 0, std::string(rest - 8, '\0'), true);
    return *this;
  }
  size_t position() const { return log_.size() - start_; }
  // The log; the last block is padded too unless asked to stop where it is.
  std::string build(bool padLast = true) {
    if (padLast) pad();
    return log_;
  }

 private:
  void pad() {
    if (size_ != 0 && log_.size() < start_ + size_)
      log_.append(start_ + size_ - log_.size(), '\xFF');
  }
  std::string log_;
  size_t start_ = 0, size_ = 0;
};

class ZeLibConvert : public SettingFolder {
 protected:
  int32_t convert(const std::string& log, int32_t moduleType, int32_t headers, const void* record) {
    writeBytes(file("log.bin"), log);
    return zl().ConvBin2Cvs((folder_ / "log").c_str(), moduleType, headers, record);
  }
  std::string dataFile() const { return readBytes(file("log.csv")); }
  std::string eventFile() const { return readBytes(file("log_alarm.csv")); }

  static LowpowerParam comments() {
    LowpowerParam p{};
    zl().InitStructLowpower(p.data(), 1);
    std::memcpy(p.data() + 132, "TEMP", 5);
    std::memcpy(p.data() + 176, "HUMI", 5);
    return p;
  }
};

const char kEventHeader[] =
    "No,Date,Time,Status,CH/parameter,Upper/Lower Limit,Date of Power Failure Occured,Time of "
    "Power Failure "
    "Occured";

TEST_F(ZeLibConvert, GoldenLogToBothFiles) {
  LogBuilder b;
  b.block(32767)
      .data(104, k2005, {1.5f, -2.25f, 1234.5678f, 0.0f, 1e-5f, -3e20f})
      .event(1, k2005 + 1, 1, 0xC0, 4, bitsOf(85.5f))
      .data(104, k2005 + 10, {1, 2, 3, 4, 5, 6})
      .data(105, k2005 + 86400 + 3661, {-1, -2, -3, -4, -5, -6, -7, -8})
      .event(0, k2005 + 20, 2, 0x20, 1, static_cast<uint32_t>(k2005 - 3600))
      .event(1, k2005 + 21, 3, 0x10, 12, 0x1234ABCD)
      .event(1, k2005 + 22, 4, 0x10, 14, 7)
      .event(0, k2005 + 23, -5, 0x20, 2, 0x81)
      .event(0, k2005 + 24, 6, 0x00, 0, bitsOf(-0.125f));
  // The next block is 65536 bytes long: passed-over records end exactly at
  // its middle, where a data record goes on.
  b.block(0, 65536).fillTo(32768);
  ASSERT_EQ(b.position(), 32768u);
  b.data(103, k2005 + 30, {7.25f, -0.0f});
  // Then a 32768-byte block.
  b.block(1).data(103, k2005 + 40, {1e10f, 1e-10f});

  LowpowerParam p = comments();
  ASSERT_EQ(convert(b.build(), 1, 1, p.data()), 1);
  EXPECT_EQ(
      dataFile(),
      crlf({"Date,Time,TEMP(AVE),HUMI(AVE),TEMP(MAX),HUMI(MAX),TEMP(MIN),HUMI(MIN)",
            "05/03/"
            "01,00:00:00,1.5000E+000,-2.2500E+000,1.2346E+003,0.0000E+000,1.0000E-005,-3.0000E+020",
            "05/03/"
            "01,00:00:10,1.0000E+000,2.0000E+000,3.0000E+000,4.0000E+000,5.0000E+000,6.0000E+000",
            "",
            "Date,Time,TEMP(AVE),HUMI(AVE),TEMP(MAX),HUMI(MAX),TEMP(MIN),HUMI(MIN),TEMP(INST),HUMI("
            "INST)",
            "05/03/02,01:01:01,-1.0000E+000,-2.0000E+000,-3.0000E+000,-4.0000E+000,-5.0000E+000,"
            "-6.0000E+000,-7.0000E+000,-8.0000E+000",
            "", "Date,Time,TEMP,HUMI", "05/03/01,00:00:30,7.2500E+000,-0.0000E+000",
            "05/03/01,00:00:40,1.0000E+010,1.0000E-010"}));
  EXPECT_EQ(eventFile(),
            crlf({kEventHeader, "1,05/03/01,00:00:01,Upper limit Anomaly,CH2,8.5500E+001",
                  "2,05/03/01,00:00:20,Return from power failure,,,05/02/28,23:00:00",
                  "3,05/03/01,00:00:21,Start,0x1234ABCD", "4,05/03/01,00:00:22,????,0x00000007",
                  "-5,05/03/01,00:00:23,ERROR,CH1",
                  "6,05/03/01,00:00:24,Lower limit Return,CH1,-1.2500E-001"}));
}

TEST_F(ZeLibConvert, BlockChaining) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, size_t>> blocks;  // number, size
    size_t lines;                                     // data lines converted
  };
  const Case cases[] = {
      {"32767 then 0 continues", {{32767, 32768}, {0, 32768}}, 2},
      {"32767 then 1 ends", {{32767, 32768}, {1, 32768}}, 1},
      {"a number of 32768 or more ends", {{40000, 32768}}, 0},
      {"two long blocks", {{5, 65536}, {6, 65536}}, 2},
      {"a short block then a long one", {{5, 32768}, {6, 65536}, {7, 32768}}, 3},
      {"a long block then a short one", {{9, 65536}, {10, 32768}, {11, 32768}}, 3},
      {"long and short blocks in turn over 288 KiB",
       {{1, 65536}, {2, 32768}, {3, 65536}, {4, 32768}, {5, 65536}, {6, 32768}},
       6},
  };
  for (const Case& c : cases) {
    LogBuilder b;
    int32_t t = 0;
    for (const auto& [number, size] : c.blocks) b.block(number, size).data(103, t++, {1, 2});
    EXPECT_EQ(convert(b.build(), 1, 0, nullptr), c.lines > 0 ? 1 : 0) << c.what;
    std::string expected;
    for (size_t k = 0; k < c.lines; ++k)
      expected += "00/01/01,00:00:0" + std::to_string(k) + ",1.0000E+000,2.0000E+000\r\n";
    EXPECT_EQ(dataFile(), expected) << c.what;
    EXPECT_EQ(eventFile(), "") << c.what;
  }
}

TEST_F(ZeLibConvert, FillerAtTheStartOfABlockEndsTheLog) {
  LogBuilder b;
  b.block(1).data(103, 0, {1, 2}).block(2).raw("\x10").block(3).data(103, 0, {1, 2});
  EXPECT_EQ(convert(b.build(), 1, 0, nullptr), 1);
  EXPECT_EQ(dataFile(), "00/01/01,00:00:00,1.0000E+000,2.0000E+000\r\n");
}

TEST_F(ZeLibConvert, ABlockFilledToItsEndIsFollowedByTheNextBlock) {
  // No filler between the blocks: the next block's number comes right after
  // the last record.
  LogBuilder b;
  b.block(5).data(103, 0, {1, 2}).fillTo(32768).block(6).data(103, 1, {3, 4});
  EXPECT_EQ(convert(b.build(), 1, 0, nullptr), 1);
  EXPECT_EQ(dataFile(), crlf({"00/01/01,00:00:00,1.0000E+000,2.0000E+000",
                              "00/01/01,00:00:01,3.0000E+000,4.0000E+000"}));
  // The same at the middle of a long block whose next word is not the next number.
  LogBuilder c;
  c.block(5, 65536).fillTo(32768).raw(std::string("\x00\x07", 2)).block(6).data(103, 1, {3, 4});
  EXPECT_EQ(convert(c.build(), 1, 0, nullptr), 0);
  EXPECT_EQ(dataFile(), "");
}

TEST_F(ZeLibConvert, EventTextsOfPowerModules) {
  PowerParam three{};
  zl().InitStructPower(three.data(), 5);
  three[127] = 1;
  LogBuilder b;
  b.block(0)
      .event(0, 0, 1, 0x40, 0, bitsOf(1.0f))
      .event(0, 0, 2, 0x80, 13, bitsOf(2.0f))
      .event(0, 0, 3, 0x40, 17, bitsOf(3.0f))  // past the name tables
      .event(0, 0, 4, 0x40, 255, bitsOf(4.0f))
      .event(0, 0, 5, 0x20, 9, 0x3FFu | 0xFC00u);
  const std::string log = b.build();
  ASSERT_EQ(convert(log, 5, 0, three.data()), 1);
  EXPECT_EQ(eventFile(), crlf({"1,00/01/01,00:00:00,Upper limit Return,P1,1.0000E+000",
                               "2,00/01/01,00:00:00,Lower limit Anomaly,WP+,2.0000E+000",
                               "3,00/01/01,00:00:00,Upper limit Return,????,3.0000E+000",
                               "4,00/01/01,00:00:00,Upper limit Return,????,4.0000E+000",
                               "5,00/01/01,00:00:00,ERROR,U1U2U3I1I2I3PI4I5I6"}));
  ASSERT_EQ(convert(log, 6, 0, nullptr), 1);  // byte D 0: table A
  EXPECT_EQ(splitCrlf(eventFile())[0], "1,00/01/01,00:00:00,Upper limit Return,P,1.0000E+000");

  LogBuilder x;
  x.block(0)
      .event(0, 0, 1, 0x20, 2, 0x81)
      .event(2, 0, 2, 0xC0, 14, bitsOf(230.0f))
      .event(5, 0, 3, 0xC0, 99, 0);
  ASSERT_EQ(convert(x.build(), 13, 1, nullptr), 1);
  EXPECT_EQ(eventFile(), crlf({kEventHeader, "1,00/01/01,00:00:00,ERROR,CH1U1I4",
                               "2,00/01/01,00:00:00,Upper limit Anomaly,CH3U,2.3000E+002",
                               "3,00/01/01,00:00:00,Upper limit Anomaly,CH6????,0.0000E+000"}));
  EXPECT_EQ(dataFile(), "");
}

TEST_F(ZeLibConvert, FlagAndLayoutRecords) {
  std::string layout;
  // AVE and INST, one voltage, two currents, one circuit with P and FREQ, WP+1.
  putBE32(layout,
          0x90000000u | 1u << 25 | 2u << 22 | 1u << 18 | 1u << 17 | 1u << 12 | 1u << 5 | 1u << 4);
  for (int k = 1; k <= 11; ++k) putBE32(layout, bitsOf(static_cast<float>(k)));
  std::string flags;
  putBE32(flags, 0x80000005u);
  LogBuilder b;
  b.block(0).record(0, 118, 0, layout).record(0, 119, 0, flags);
  ASSERT_EQ(convert(b.build(), 13, 1, nullptr), 1);
  EXPECT_EQ(
      dataFile(),
      crlf({"Date,Time,U1(AVE),I1(AVE),I2(AVE),P1(AVE),FREQ(AVE),U1(INST),I1(INST),I2(INST),P1("
            "INST),"
            "FREQ(INST),WP+1",
            "00/01/"
            "01,00:00:00,1.0000E+000,2.0000E+000,3.0000E+000,4.0000E+000,5.0000E+000,6.0000E+000,"
            "7.0000E+000,8.0000E+000,9.0000E+000,1.0000E+001,1.1000E+001",
            "", "Date,Time",
            "00/01/01,00:00:00,1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1"}));

  // An input module names the flag columns by its channel comments.
  std::vector<uint8_t> in(48 + 8 * 52);
  zl().InitStructSebe(in.data(), in.data() + 48);
  LogBuilder io;
  io.block(0).record(0, 119, 0, flags).event(3, 0, 1, 0x10, 11, 1);
  ASSERT_EQ(convert(io.build(), 10, 1, in.data()), 1);
  EXPECT_EQ(splitCrlf(dataFile())[0], "Date,Time,CH1,CH2,CH3,CH4,CH5,CH6,CH7,CH8");
  EXPECT_EQ(eventFile(),
            crlf({"No,Date,Time,Status,Data", "1,00/01/01,00:00:00,Data Changed,0x00000001"}));
}

TEST_F(ZeLibConvert, AFailedConversionLeavesTheTargetNamesAlone) {
  // No log: nothing is created.
  EXPECT_EQ(zl().ConvBin2Cvs((folder_ / "none").c_str(), 1, 1, nullptr), 0);
  EXPECT_EQ(folderEntries(), std::vector<std::string>{});

  // A folder where nothing can be created.
  writeBytes(file("log.bin"), LogBuilder().block(0).data(103, 0, {1, 2}).build());
  std::filesystem::remove(file("log.csv"));
  std::filesystem::remove(file("log_alarm.csv"));
  if (geteuid() != 0) {
    chmod(folder_.c_str(), 0555);
    EXPECT_EQ(zl().ConvBin2Cvs((folder_ / "log").c_str(), 1, 1, nullptr), 0);
    chmod(folder_.c_str(), 0755);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"log.bin"});
  }
  // A path too long for the name buffer.
  EXPECT_EQ(zl().ConvBin2Cvs(std::string(502, 'a').c_str(), 1, 1, nullptr), 0);
  EXPECT_EQ(zl().ConvBin2Cvs(nullptr, 1, 1, nullptr), 0);
}

TEST_F(ZeLibConvert, AnEventFileThatCannotBeMadeKeepsTheEarlierDataFile) {
  // The event file's name is a folder: the data file of an earlier
  // conversion is neither emptied nor replaced, and no data file appears
  // where there was none.
  writeBytes(file("log.bin"), LogBuilder().block(0).data(103, 0, {1, 2}).build());
  std::filesystem::create_directory(file("log_alarm.csv"));
  EXPECT_EQ(zl().ConvBin2Cvs((folder_ / "log").c_str(), 1, 1, nullptr), 0);
  EXPECT_EQ(folderEntries(), (std::vector<std::string>{"log.bin", "log_alarm.csv"}));

  writeBytes(file("log.csv"), "earlier data");
  EXPECT_EQ(zl().ConvBin2Cvs((folder_ / "log").c_str(), 1, 1, nullptr), 0);
  EXPECT_EQ(dataFile(), "earlier data");
  EXPECT_EQ(folderEntries(), (std::vector<std::string>{"log.bin", "log.csv", "log_alarm.csv"}));
}

TEST_F(ZeLibConvert, APassedOverRecordKeepsTheRecordsAfterItInItsBlock) {
  // Bodies of another kind: one that begins with a byte no record begins
  // with (read on from after its time field, it would pass for filler and
  // end the block), and one that holds what looks like a data record.
  std::string fillerLike(12, '\0');
  std::string lookAlike;
  putBE16(lookAlike, 0x580A);
  lookAlike += std::string("\x00\x67", 2);
  putBE32(lookAlike, 0);
  putBE32(lookAlike, bitsOf(99.0f));
  LogBuilder b;
  b.block(7)
      .data(103, 0, {1, 2})
      .record(2, 0, 1, fillerLike)
      .data(103, 2, {3, 4})
      .record(255, 0, 3, lookAlike)
      .event(0, 4, 9, 0x10, 13, 0)
      .block(8)
      .data(103, 5, {5, 6});
  EXPECT_EQ(convert(b.build(), 1, 0, nullptr), 1);
  EXPECT_EQ(dataFile(), crlf({"00/01/01,00:00:00,1.0000E+000,2.0000E+000",
                              "00/01/01,00:00:02,3.0000E+000,4.0000E+000",
                              "00/01/01,00:00:05,5.0000E+000,6.0000E+000"}));
  EXPECT_EQ(eventFile(), crlf({"9,00/01/01,00:00:04,Stop,0x00000000"}));
}

TEST_F(ZeLibConvert, ARecordTooShortForWhatItCarriesGivesZeroAndKeepsTheLinesBeforeIt) {
  // The modules never write one; the conversion stops there and fails, the
  // lines before it stay, and nothing after it (neither values read on from
  // the rest of the file nor fields taken from the next record's bytes)
  // becomes a line, nor do the records and blocks after it.
  const LowpowerParam p = comments();
  struct Case {
    const char* what;
    int kind, typeOrChannel, length;
  };
  const Case cases[] = {
      {"a data record shorter than its header", 0, 104, 0},
      {"a data record one byte short of its header", 0, 104, 5},
      {"a flag record without its flag word", 0, 119, 6},
      {"a flag record one byte short of its flag word", 0, 119, 9},
      {"a layout record without its layout word", 0, 118, 6},
      {"a layout record one byte short of its layout word", 0, 118, 9},
      {"an event record without its body", 1, 0, 6},
      {"an event record one byte short of its body", 1, 0, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogBuilder b;
    b.block(0)
        .data(103, 0, {1, 2})
        .event(1, 1, 5, 0x10, 12, 0x2A)
        .record(c.kind, c.typeOrChannel, 2, std::string(std::max(c.length - 6, 0), '\x01'), false,
                c.length)
        .data(103, 3, {3, 4})
        .event(1, 4, 6, 0x10, 13, 0)
        .block(1)
        .data(103, 5, {5, 6});
    EXPECT_EQ(convert(b.build(), 1, 1, p.data()), 0);
    EXPECT_EQ(dataFile(),
              crlf({"Date,Time,TEMP,HUMI", "00/01/01,00:00:00,1.0000E+000,2.0000E+000"}));
    EXPECT_EQ(eventFile(), crlf({kEventHeader, "5,00/01/01,00:00:01,Start,0x0000002A"}));
  }
}

TEST_F(ZeLibConvert, ALogCutInsideARecordGivesZeroAndKeepsTheLinesBeforeIt) {
  const LowpowerParam p = comments();
  struct Case {
    const char* what;
    size_t cutBytes;  // taken from the end of the last record
    std::string lastRecord;
  };
  const Case cases[] = {
      {"in the values of a data record of a new type", 3, "data"},
      {"in the body of an event", 1, "event"},
      {"in the time of a record", 14, "event"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(file("log.csv"), "old data");
    writeBytes(file("log_alarm.csv"), "old events");
    LogBuilder b;
    b.block(0).data(103, 0, {1, 2}).event(1, 1, 5, 0x10, 12, 0x2A);
    if (c.lastRecord == "data")
      b.data(104, 2, {1, 2, 3, 4, 5, 6});
    else
      b.event(0, 2, 6, 0x10, 13, 0);
    std::string log = b.build(false);
    log.resize(log.size() - c.cutBytes);
    EXPECT_EQ(convert(log, 1, 1, p.data()), 0);
    EXPECT_EQ(dataFile(),
              crlf({"Date,Time,TEMP,HUMI", "00/01/01,00:00:00,1.0000E+000,2.0000E+000"}));
    EXPECT_EQ(eventFile(), crlf({kEventHeader, "5,00/01/01,00:00:01,Start,0x0000002A"}));
    // No temporary file is left.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"log.bin", "log.csv", "log_alarm.csv"}));
  }
}

TEST_F(ZeLibConvert, ALogWithoutRecordsGivesZeroAndEmptyFiles) {
  for (const std::string& log :
       {std::string(), std::string("\x00", 1), LogBuilder().block(3).build()}) {
    EXPECT_EQ(convert(log, 1, 1, nullptr), 0) << log.size();
    EXPECT_EQ(dataFile(), "");
    EXPECT_EQ(eventFile(), crlf({kEventHeader}));
    EXPECT_EQ(convert(log, 11, 0, nullptr), 0);
    EXPECT_EQ(eventFile(), "");
  }
}

TEST_F(ZeLibConvert, RecordsBeyondTheirBlockEndTheLogAfterThem) {
  // A record running past the end of a long block is converted; the log ends after it.
  LogBuilder b;
  b.block(0, 65536).fillTo(65000);
  std::string values;
  for (int k = 0; k < 250; ++k) putBE32(values, bitsOf(1.0f));
  b.record(0, 107, 0, values, true);
  ASSERT_GT(b.position(), 65536u);
  b.raw(std::string("\x00\x01", 2)).data(103, 0, {1, 2});
  EXPECT_EQ(convert(b.build(false), 5, 0, nullptr), 1);
  EXPECT_EQ(splitCrlf(dataFile()).size(), 1u);
}

}  // namespace
