// Version-1 setting files (lowpower, power, com) through the exports: the
// files byte for byte, round trips and the readers' strictness.
#include <cfloat>
#include <cmath>

#include "ZeLibClient.h"

namespace {

using namespace zelib_test;

// The 16-byte record becomes ten value lines: two 32-bit times, then one line for each of the
// eight bytes. Version 1 has no keys, so a value is known only by its position.
std::vector<std::string> recordPartV1() {
  return {"[record class]", "-1", "-1", "0", "7", "0", "0", "0", "0", "0", "0"};
}

// The lines follow the record's offsets: name, four limits, four bytes, four scaling values, four
// bytes, two units, two channel names and twelve bytes. The limits carry nine significant digits,
// enough to restore any float exactly, while the scaling values carry only six decimals. The
// exponent has three digits, where C's own %E needs only two, so the writer must produce that
// width.
std::string goldenLowpower() {
  std::vector<std::string> lines = recordPartV1();
  const std::vector<std::string> rest = {"[lowpower parameter class]",
                                         "Rabu (HUMIDITY MODULE)",
                                         "-3.40282347E+038",
                                         "3.40282347E+038",
                                         "-3.40282347E+038",
                                         "3.40282347E+038",
                                         "0",
                                         "0",
                                         "0",
                                         "0",
                                         "0.000000",
                                         "1.000000",
                                         "0.000000",
                                         "1.000000",
                                         "0",
                                         "0",
                                         "0",
                                         "0",
                                         "",
                                         "",
                                         "CH1",
                                         "CH2",
                                         "0",
                                         "0",
                                         "0",
                                         "0",
                                         "0",
                                         "0",
                                         "2",
                                         "2",
                                         "0",
                                         "0",
                                         "0",
                                         "0",
                                         "[end of setting file]"};
  lines.insert(lines.end(), rest.begin(), rest.end());
  return crlf(lines);
}

std::string goldenPower() {
  std::vector<std::string> lines = recordPartV1();
  lines.push_back("[power parameter class]");
  lines.push_back("Sopi-01 (POWER METER MODULE)");
  for (int i = 0; i < 10; ++i) {
    lines.push_back("-3.40282347E+038");
    lines.push_back("3.40282347E+038");
  }
  // These 14 lines stand for the last 16 bytes, because the two lines holding 1 are the 16-bit
  // words at offsets 132 and 134.
  for (const char* v : {"0", "0", "0", "0", "2", "0", "2", "0", "1", "1", "0", "0", "0", "0"})
    lines.push_back(v);
  lines.push_back("[end of setting file]");
  return crlf(lines);
}

// A com file starts at once with its class header, as it has no record part.
std::string goldenCom() {
  std::vector<std::string> lines = {
      "[com parameter class]", "Tihi (LAN MODULE)", "0", "0", "0", "0", "0"};
  // The same 0xFF fill prints in two ways: the 63 bytes are signed and give -1, while the 40 words
  // further down are unsigned and give 65535.
  lines.insert(lines.end(), 63, "-1");
  for (int i = 0; i < 7; ++i) lines.push_back("0");  // F, G, word A, H to K
  lines.push_back("0");                              // word B
  lines.push_back("0");                              // word C
  lines.insert(lines.end(), 40, "65535");
  lines.insert(lines.end(), 4, "0");
  lines.push_back("[end of setting file]");
  return crlf(lines);
}

// Each test starts from a default record and a default lowpower block, writes files through the
// exports and compares them with the golden texts, or edits a golden text and reads it back. The
// golden texts are built by hand above and not by the library, so an error made alike in writer
// and reader still shows.
class Version1Files : public SettingFolder {
 protected:
  void SetUp() override {
    // The override replaces the base set-up, so it has to call it before any test uses the folder.
    SettingFolder::SetUp();
    zl().InitStructRecord(record.data());
    zl().InitStructLowpower(lowpower.data(), 0);
  }
  RecordParam record{};
  LowpowerParam lowpower{};
};

TEST_F(Version1Files, DefaultFilesByteForByte) {
  // The two numbers give the file name, each padded to four digits: 12 and 3 become H0012_0003.
  // The Temp exports differ in the ending, .tmp for .txt.
  ASSERT_EQ(zl().WriteSettingFileLowpower(12, 3, record.data(), lowpower.data()), 1);
  EXPECT_EQ(readBytes(file("H0012_0003.txt")), goldenLowpower());
  // The later tests edit golden lines by index, so the line count is checked here: 11 for the
  // record and 35 for the lowpower part.
  EXPECT_EQ(splitCrlf(goldenLowpower()).size(), 46u);

  PowerParam power;
  zl().InitStructPower(power.data(), 6);
  ASSERT_EQ(zl().WriteSettingFilePowerTemp(12, 4, record.data(), power.data()), 1);
  EXPECT_EQ(readBytes(file("H0012_0004.tmp")), goldenPower());
  EXPECT_EQ(splitCrlf(goldenPower()).size(), 48u);

  ComParam com;
  zl().InitStructCom(com.data(), 9);
  // A com file takes only the first number; the second part of its name is 0000.
  ASSERT_EQ(zl().WriteSettingFileCom(12, com.data()), 1);
  EXPECT_EQ(readBytes(file("H0012_0000.txt")), goldenCom());
  EXPECT_EQ(splitCrlf(goldenCom()).size(), 124u);
  // Nothing else is left in the folder (no temporary files).
  EXPECT_EQ(folderEntries(),
            (std::vector<std::string>{"H0012_0000.txt", "H0012_0003.txt", "H0012_0004.tmp"}));
}

TEST_F(Version1Files, RoundTripsKeepEveryFieldButTheReservedBytesAndFixedDecimals) {
  // Lowpower: every field set to something other than its default.
  putI32At(record.data(), 0, 123456789);
  putI32At(record.data(), 4, -5);
  // Values from 0x88 to 0x8F have the top bit set, so they come back right only if writer and
  // reader agree on the low 8 bits, whatever sign the text shows.
  for (size_t i = 8; i < 16; ++i) record[i] = static_cast<uint8_t>(0x80 + i);
  for (size_t i = 0; i < 4; ++i)
    putF32At(lowpower.data(), 44 + 4 * i, 1.5f * static_cast<float>(i) - 2.0f);
  putF32At(lowpower.data(), 64, 1.0000005f);
  putF32At(lowpower.data(), 68, -250.125f);
  // Four bytes copy the terminator too. The bytes behind it are already zero, which the comparison
  // of whole records relies on.
  std::memcpy(lowpower.data() + 84, "kPa", 4);
  std::memcpy(lowpower.data() + 132, "Room 7", 7);
  for (size_t at : {60, 61, 62, 63, 80, 81, 82, 83, 220, 227, 231})
    lowpower[at] = static_cast<uint8_t>(at);
  ASSERT_EQ(zl().WriteSettingFileLowpower(1, 2, record.data(), lowpower.data()), 1);

  // The 0x55 fill makes sure that a matching byte came from the file and not from the buffer's
  // earlier content.
  RecordParam readRecord = filled<16>(0x55);
  LowpowerParam readLowpower = filled<232>(0x55);
  ASSERT_EQ(zl().ReadSettingFileLowpower(1, 2, readRecord.data(), readLowpower.data()), 1);
  RecordParam expectedRecord = record;
  std::fill(expectedRecord.begin() + 12, expectedRecord.end(), 0);  // reserved bytes read back as 0
  EXPECT_EQ(readRecord, expectedRecord);
  LowpowerParam expected = lowpower;
  putF32At(expected.data(), 64, 1.0f);  // "%f" keeps six decimals
  EXPECT_EQ(readLowpower, expected);

  // Power: the largest float and signed words.
  PowerParam power;
  zl().InitStructPower(power.data(), 5);
  // This is the smallest normal float, at the last limit. Nine significant digits bring it back
  // bit for bit.
  putF32At(power.data(), 120, 1.17549435e-38f);
  power[132] = 0x00;
  power[133] = 0x80;  // word A -32768
  ASSERT_EQ(zl().WriteSettingFilePower(1, 3, record.data(), power.data()), 1);
  const std::string text = readBytes(file("H0001_0003.txt"));
  // The line ends on both sides make this a match for a whole line, not for part of a longer
  // number.
  EXPECT_NE(text.find("\r\n-32768\r\n"), std::string::npos);
  PowerParam readPower = filled<140>(0x55);
  ASSERT_EQ(zl().ReadSettingFilePower(1, 3, readRecord.data(), readPower.data()), 1);
  EXPECT_EQ(readPower, power);

  // Com: unsigned words up to 65535, unsigned bytes up to 255.
  ComParam com;
  zl().InitStructCom(com.data(), 7);
  com[44] = 255;
  com[49] = 0x80;  // -128 in the signed table
  com[114] = 0xFF;
  com[115] = 0xFF;
  ASSERT_EQ(zl().WriteSettingFileComTemp(1, com.data()), 1);
  const std::vector<std::string> lines = splitCrlf(readBytes(file("H0001_0000.tmp")));
  EXPECT_EQ(lines[2], "255");
  EXPECT_EQ(lines[7], "-128");
  EXPECT_EQ(lines[72], "65535");
  ComParam readCom = filled<208>(0x55);
  ASSERT_EQ(zl().ReadSettingFileComTemp(1, readCom.data()), 1);
  EXPECT_EQ(readCom, com);
}

// One valid file changed one way each; what the reader makes of it.
TEST_F(Version1Files, ReaderStrictness) {
  const std::string valid = goldenLowpower();
  const FileLines lines{splitCrlf(valid)};
  // Headers must match exactly, blanks and case included, and a missing line moves all later ones
  // out of place. Numbers are read loosely, so a word in place of one is accepted. The closing
  // line needs its line end here, unlike in version 2.
  const ReaderCase cases[] = {
      {"valid", valid, 1},
      {"bare line feeds",
       [&] {
         // Every CRLF becomes a lone line feed, which the reader must take as an equal line end.
         std::string t;
         for (const std::string& l : lines.all) t += l + "\n";
         return t;
       }(),
       1},
      {"text after the last line is ignored", valid + "anything\r\n", 1},
      {"header in other case", lines.with(0, "[Record class]"), 0},
      {"header with a leading blank", lines.with(0, " [record class]"), 0},
      {"header with a trailing blank", lines.with(0, "[record class] "), 0},
      {"class header of the power file", lines.with(11, "[power parameter class]"), 0},
      {"a record line missing", lines.without(3), 0},
      {"a parameter line missing", lines.without(20), 0},
      {"last line missing", lines.without(45), 0},
      {"last line without its line end", valid.substr(0, valid.size() - 2), 0},
      {"last line different", lines.with(45, "[end of setting file"), 0},
      {"file ends inside a text line",
       crlf(std::vector<std::string>(lines.all.begin(), lines.all.begin() + 12)) + "Rabu", 0},
      {"a word where a number belongs", lines.with(1, "start"), 1},
      {"a value line longer than 127 characters", lines.with(1, std::string(130, '1')), 0},
      {"empty file", "", 0},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(file("H0001_0001.txt"), c.text);
    RecordParam r;
    LowpowerParam p;
    EXPECT_EQ(zl().ReadSettingFileLowpower(1, 1, r.data(), p.data()), c.result);
  }
  // The power reader refuses a lowpower file and the other way round.
  PowerParam power;
  writeBytes(file("H0001_0001.txt"), valid);
  EXPECT_EQ(zl().ReadSettingFilePower(1, 1, record.data(), power.data()), 0);
  writeBytes(file("H0001_0002.txt"), goldenPower());
  EXPECT_EQ(zl().ReadSettingFileLowpower(1, 2, record.data(), lowpower.data()), 0);
  EXPECT_EQ(zl().ReadSettingFileLowpower(1, 99, record.data(), lowpower.data()),
            0);  // missing file
}

TEST_F(Version1Files, ValuesAreReadAsTheirLowBitsAndTextsAreCut) {
  std::vector<std::string> lines = splitCrlf(goldenLowpower());
  lines[1] = "  +42xyz";             // Start Time: blanks, sign, digits up to the letters
  // A time beyond 32 bits stops at the largest value. Plain wrapping would have given 1215752191
  // instead.
  lines[2] = "99999999999";          // Stop Time beyond 32 bits
  // Bytes wrap where times saturate: 300 is 256 + 44 and leaves 44, and -129 ends in the byte
  // 0x7F, which is 127.
  lines[3] = "300";                  // State: low 8 bits, 44
  lines[4] = "-129";                 // Interval: 127
  // The 44-byte field keeps 43 characters and a terminator. The unit text below is cut to 23 in
  // the same way, for a field of 24.
  lines[12] = std::string(50, 'n');  // module name of 50 characters
  lines[13] = "1.25";                // any decimal form reads
  lines[14] = "abc";                 // no number: 0
  lines[15] = "1e39";                // beyond the float range
  lines[29] = std::string(30, 'u');  // unit text of 30 characters
  // Reading stops at the x, so the value is the leading 0 and not 16.
  lines[33] = "0x10";                // decimal only: 0
  writeBytes(file("H0002_0001.txt"), crlf(lines));
  LowpowerParam p = filled<232>(0x55);
  RecordParam r = filled<16>(0x55);
  ASSERT_EQ(zl().ReadSettingFileLowpower(2, 1, r.data(), p.data()), 1);
  EXPECT_EQ(i32At(r.data(), 0), 42);
  EXPECT_EQ(i32At(r.data(), 4), INT32_MAX);
  EXPECT_EQ(r[8], 44);
  EXPECT_EQ(r[9], 127);
  EXPECT_EQ(textAt(p.data(), 0), std::string(43, 'n'));
  EXPECT_EQ(p[43], 0);
  EXPECT_EQ(f32At(p.data(), 44), 1.25f);
  EXPECT_EQ(f32At(p.data(), 48), 0.0f);
  EXPECT_TRUE(std::isinf(f32At(p.data(), 52)));
  EXPECT_EQ(textAt(p.data(), 84), std::string(23, 'u'));
  EXPECT_EQ(p[107], 0);
  EXPECT_EQ(p[220], 0);
}

TEST_F(Version1Files, ComBlockFiles) {
  ComParam com;
  zl().InitStructCom(com.data(), 7);
  std::array<uint8_t, 40> block;
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i + 1);
  ASSERT_EQ(zl().WriteSettingFileComEx(5, com.data(), block.data(), 40), 1);
  EXPECT_EQ(readBytes(file("H0005_0000.bin")), std::string(block.begin(), block.end()));

  // A 100-byte buffer: 40 bytes from the file, the rest zero.
  std::array<uint8_t, 100> buffer = filled<100>(0xAA);
  // This record is left unset on purpose of the check below: after the read it can equal com only
  // through the text file.
  ComParam readCom;
  ASSERT_EQ(zl().ReadSettingFileComEx(5, readCom.data(), buffer.data(), 100), 1);
  EXPECT_EQ(readCom, com);
  EXPECT_TRUE(std::equal(block.begin(), block.end(), buffer.begin()));
  for (size_t i = 40; i < 100; ++i) ASSERT_EQ(buffer[i], 0) << i;

  // A 200-byte block file: the first 100 bytes.
  std::string big(200, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i);
  writeBytes(file("H0005_0000.bin"), big);
  ASSERT_EQ(zl().ReadSettingFileComEx(5, readCom.data(), buffer.data(), 100), 1);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), big.substr(0, 100));

  // The text file missing: the block is still read, the result is 0.
  std::filesystem::remove(file("H0005_0000.txt"));
  buffer.fill(0xAA);
  // The result speaks for both files together, so a caller that gets 0 may still have a filled
  // buffer.
  EXPECT_EQ(zl().ReadSettingFileComEx(5, readCom.data(), buffer.data(), 100), 0);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), big.substr(0, 100));

  // An empty block file fails and leaves the buffer zeroed; a missing one
  // leaves the buffer alone.
  ASSERT_EQ(zl().WriteSettingFileComTempEx(5, com.data(), block.data(), 0), 1);
  EXPECT_EQ(readBytes(file("H0005_0000.tmpbin")), "");
  buffer.fill(0xAA);
  EXPECT_EQ(zl().ReadSettingFileComTempEx(5, readCom.data(), buffer.data(), 100), 0);
  EXPECT_EQ(buffer, filled<100>(0));
  buffer.fill(0xAA);
  // Number 6 was never written. Together with the case before, this shows that the buffer is
  // cleared only when the block file exists.
  EXPECT_EQ(zl().ReadSettingFileComEx(6, readCom.data(), buffer.data(), 100), 0);
  EXPECT_EQ(buffer, filled<100>(0xAA));
  EXPECT_EQ(zl().ReadSettingFileComEx(5, readCom.data(), buffer.data(), -1), 0);
}

}  // namespace
