// The record part by module type, and removal of setting files.
#include "ZeLibClient.h"

namespace {

using namespace zelib_test;

class RecordByModuleType : public SettingFolder {
 protected:
  void SetUp() override {
    SettingFolder::SetUp();
    zl().InitStructRecord(defaults.data());
    record = defaults;
    putI32At(record.data(), 0, 1000);
    putI32At(record.data(), 4, 2000);
    for (size_t i = 8; i < 16; ++i) record[i] = static_cast<uint8_t>(i);
  }

  // Writes the default file of a class as module 1 of unit 1.
  void writeClass(int32_t moduleType) {
    LowpowerParam low;
    PowerParam power;
    PowerXchParam xch;
    RsLinkParam rs;
    IoParam head;
    InChannels in;
    OutChannels out;
    switch (moduleType) {
      case 5:
      case 6:
        zl().InitStructPower(power.data(), moduleType);
        ASSERT_EQ(zl().WriteSettingFilePower(1, 1, defaults.data(), power.data()), 1);
        break;
      case 10:
        zl().InitStructSebe(head.data(), in.data());
        ASSERT_EQ(zl().WriteSettingFileSebe(1, 1, defaults.data(), head.data(), in.data()), 1);
        break;
      case 11:
        zl().InitStructSici(head.data(), out.data());
        ASSERT_EQ(zl().WriteSettingFileSici(1, 1, defaults.data(), head.data(), out.data()), 1);
        break;
      case 12:
        zl().InitStructRSLink(rs.data());
        ASSERT_EQ(zl().WriteSettingFileRSLink(1, 1, defaults.data(), rs.data()), 1);
        break;
      case 13:
        zl().InitStructPowerXCH(xch.data());
        ASSERT_EQ(zl().WriteSettingFilePowerXCH(1, 1, defaults.data(), xch.data()), 1);
        break;
      default:
        zl().InitStructLowpower(low.data(), 0);
        ASSERT_EQ(zl().WriteSettingFileLowpower(1, 1, defaults.data(), low.data()), 1);
        break;
    }
  }

  RecordParam defaults{};
  RecordParam record{};
};

TEST_F(RecordByModuleType, EachTypeReadsAndReplacesTheRecordPartOfItsClass) {
  struct Case {
    int32_t type;
    bool version2;
  };
  const Case cases[] = {{0, false},  {4, false},   {5, false},  {6, false},       {7, false},
                        {9, false},  {10, true},   {11, true},  {12, true},       {13, true},
                        {14, false}, {100, false}, {-1, false}, {256 + 13, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    writeClass(c.type);
    const std::string before = readBytes(file("H0001_0001.txt"));
    RecordParam r = filled<16>(0x55);
    ASSERT_EQ(zl().ReadSettingFileRecord(1, 1, c.type, r.data()), 1);
    EXPECT_EQ(r, defaults);

    ASSERT_EQ(zl().WriteSettingFileRecord(1, 1, c.type, record.data()), 1);
    const std::vector<std::string> oldLines = splitCrlf(before);
    const std::vector<std::string> newLines = splitCrlf(readBytes(file("H0001_0001.txt")));
    ASSERT_EQ(newLines.size(), oldLines.size());
    // Only lines 2 to 11 change.
    for (size_t i = 0; i < oldLines.size(); ++i) {
      if (i < 1 || i > 10) {
        ASSERT_EQ(newLines[i], oldLines[i]) << "line " << i + 1;
      }
    }
    const std::vector<std::string> expected =
        c.version2
            ? std::vector<std::string>{"Start Time = 1000", "Stop Time = 2000", "State = 8",
                                       "Interval = 9",      "Record Mode = 10", "Memory Full = 11",
                                       "Reserved1 = 12",    "Reserved2 = 13",   "Reserved3 = 14",
                                       "Reserved4 = 15"}
            : std::vector<std::string>{"1000", "2000", "8", "9", "10", "11", "0", "0", "0", "0"};
    EXPECT_EQ(std::vector<std::string>(newLines.begin() + 1, newLines.begin() + 11), expected);
  }
}

TEST_F(RecordByModuleType, TypesFiveAndSixShareThePowerFile) {
  // A power file written for type 5 reads as type 6 and the other way round;
  // neither reads a lowpower file.
  writeClass(5);
  RecordParam r;
  EXPECT_EQ(zl().ReadSettingFileRecord(1, 1, 6, r.data()), 1);
  EXPECT_EQ(zl().WriteSettingFileRecord(1, 1, 6, record.data()), 1);
  EXPECT_EQ(zl().ReadSettingFileRecord(1, 1, 5, r.data()), 1);
  EXPECT_EQ(r, (RecordParam{0xE8, 0x03, 0, 0, 0xD0, 0x07, 0, 0, 8, 9, 10, 11, 0, 0, 0, 0}));
  writeClass(0);
  EXPECT_EQ(zl().ReadSettingFileRecord(1, 1, 6, r.data()), 0);
  EXPECT_EQ(zl().ReadSettingFileRecord(1, 1, 5, r.data()), 0);
}

TEST_F(RecordByModuleType, TheWholeFileComesBackInTheWritersForm) {
  // A lowpower file in forms the writer would not produce: a scaling value
  // with more decimals, a name longer than its field, reserved record lines
  // holding 5, bare line feeds after the record part and text after the last
  // line. The file is written anew as the lowpower writer writes what the
  // reader took from it.
  writeClass(0);
  std::string text = readBytes(file("H0001_0001.txt"));
  text = replaceLine(text, "0.000000", "1.23456789");
  text = replaceLine(text, "Rabu", std::string(50, 'R'));
  std::vector<std::string> lines = splitCrlf(text);
  for (size_t i = 7; i <= 10; ++i) lines[i] = "5";
  std::string tail;
  for (size_t i = 11; i < lines.size(); ++i) tail += lines[i] + "\n";
  writeBytes(
      file("H0001_0001.txt"),
      crlf(std::vector<std::string>(lines.begin(), lines.begin() + 11)) + tail + "notes\r\n");

  ASSERT_EQ(zl().WriteSettingFileRecord(1, 1, 0, record.data()), 1);
  const std::string written = readBytes(file("H0001_0001.txt"));
  const std::vector<std::string> out = splitCrlf(written);
  ASSERT_EQ(out.size(), 46u);
  EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + 11),
            (std::vector<std::string>{"[record class]", "1000", "2000", "8", "9", "10", "11", "0",
                                      "0", "0", "0"}));
  EXPECT_EQ(out[12], std::string(43, 'R'));
  EXPECT_EQ(out[21], "1.234568");
  EXPECT_EQ(out.back(), "[end of setting file]");
  LowpowerParam low;
  zl().InitStructLowpower(low.data(), 0);
  std::memcpy(low.data(), std::string(43, 'R').c_str(), 44);
  putF32At(low.data(), 64, 1.23456789f);
  ASSERT_EQ(zl().WriteSettingFileLowpowerTemp(1, 1, record.data(), low.data()), 1);
  EXPECT_EQ(written, readBytes(file("H0001_0001.tmp")));

  // A version-2 file: floats come back with five decimals, the comment cut
  // to its field; the caller's reserved values are written.
  writeClass(13);
  text = replaceLine(readBytes(file("H0001_0001.txt")), "Alarm1-1 = ", "Alarm1-1 = 1.2345678E+000");
  text = replaceLine(text, "Comment = ", "Comment = " + std::string(50, 'c'));
  writeBytes(file("H0001_0001.txt"), text);
  ASSERT_EQ(zl().WriteSettingFileRecord(1, 1, 13, record.data()), 1);
  const std::vector<std::string> xch = splitCrlf(readBytes(file("H0001_0001.txt")));
  ASSERT_EQ(xch.size(), 83u);
  EXPECT_EQ(xch[10], "Reserved4 = 15");
  EXPECT_EQ(xch[13], "Comment = " + std::string(43, 'c'));
  EXPECT_EQ(xch[14], "Alarm1-1 = 1.23457E+000");
}

TEST_F(RecordByModuleType, NothingIsWrittenWhenTheFileDoesNotRead) {
  EXPECT_EQ(zl().ReadSettingFileRecord(1, 1, 0, record.data()), 0);
  EXPECT_EQ(zl().WriteSettingFileRecord(1, 1, 0, record.data()), 0);
  EXPECT_TRUE(folderEntries().empty());

  // A file of another class, and a file cut short, stay as they are.
  writeClass(13);
  const std::string xch = readBytes(file("H0001_0001.txt"));
  EXPECT_EQ(zl().WriteSettingFileRecord(1, 1, 12, record.data()), 0);
  EXPECT_EQ(readBytes(file("H0001_0001.txt")), xch);
  const std::string cut = xch.substr(0, xch.size() - 40);
  writeBytes(file("H0001_0001.txt"), cut);
  EXPECT_EQ(zl().WriteSettingFileRecord(1, 1, 13, record.data()), 0);
  EXPECT_EQ(readBytes(file("H0001_0001.txt")), cut);

  // A com unit's file has no record part.
  ComParam com;
  zl().InitStructCom(com.data(), 7);
  ASSERT_EQ(zl().WriteSettingFileCom(2, com.data()), 1);
  EXPECT_EQ(zl().ReadSettingFileRecord(2, 0, 7, record.data()), 0);
  EXPECT_EQ(folderEntries(), (std::vector<std::string>{"H0001_0001.txt", "H0002_0000.txt"}));
}

class Removal : public SettingFolder {};

TEST_F(Removal, ModuleAndComFiles) {
  writeBytes(file("H0001_0002.txt"), "x");
  writeBytes(file("H0001_0002.tmp"), "x");
  EXPECT_EQ(zl().RemoveSettingFileTemp(1, 2), 1);
  EXPECT_EQ(folderEntries(), (std::vector<std::string>{"H0001_0002.txt"}));
  EXPECT_EQ(zl().RemoveSettingFile(1, 2), 1);
  EXPECT_EQ(zl().RemoveSettingFile(1, 2), 0);
  EXPECT_EQ(zl().RemoveSettingFileTemp(1, 2), 0);
  EXPECT_TRUE(folderEntries().empty());

  // A com file without its block: the text and LAN files go, the result is 0.
  for (const char* name : {"H0003_0000.txt", "H0003_lan.txt", "H0003_0000.tmp", "H0003_0000.tmpbin",
                           "H0003_lan.tmp", "H0003_0001.txt"})
    writeBytes(file(name), "x");
  EXPECT_EQ(zl().RemoveSettingFileCom(3), 0);
  EXPECT_EQ(folderEntries(), (std::vector<std::string>{"H0003_0000.tmp", "H0003_0000.tmpbin",
                                                       "H0003_0001.txt", "H0003_lan.tmp"}));
  // Both com files there; the LAN file does not count.
  EXPECT_EQ(zl().RemoveSettingFileComTemp(3), 1);
  EXPECT_EQ(folderEntries(), (std::vector<std::string>{"H0003_0001.txt"}));
  writeBytes(file("H0003_0000.txt"), "x");
  writeBytes(file("H0003_0000.bin"), "x");
  EXPECT_EQ(zl().RemoveSettingFileCom(3), 1);
  EXPECT_EQ(zl().RemoveSettingFileCom(3), 0);
  EXPECT_EQ(folderEntries(), (std::vector<std::string>{"H0003_0001.txt"}));
}

}  // namespace
