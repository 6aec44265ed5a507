// Version-2 setting files (LAN, power XCH, RS link, input and output I/O)
// through the exports: the files byte for byte, round trips and the readers'
// strictness, hexadecimal byte lists included.
#include <cfloat>

#include "ZeLibClient.h"

namespace {

using namespace zelib_test;

// The names are spelled as byte escapes, so the encoding of the source file cannot change them. A
// hexadecimal escape takes in every hex digit that follows, so take care when adding plain letters
// behind one.
const std::string kXchName =
    "Sarvo \x91\xbd\x89\xf1\x98\x48\x93\x64\x97\xcd\x83\x82\x83\x57\x83\x85\x81\x5b\x83\x8b";
const std::string kRsName =
    "Sodo RS\x83\x8a\x83\x93\x83\x4e\x83\x82\x83\x57\x83\x85\x81\x5b\x83\x8b";
const std::string kInName = "Sebe \x93\xfc\x97\xcd\x83\x82\x83\x57\x83\x85\x81\x5b\x83\x8b";
const std::string kOutName = "Sici \x8f\x6f\x97\xcd\x83\x82\x83\x57\x83\x85\x81\x5b\x83\x8b";

// Version 2 puts a key before each value and ends the record part with a line of exactly one
// blank. That makes 12 lines, so the class header stands at index 12 and not 11.
std::vector<std::string> recordPartV2() {
  return {"[Record Class: Version 2]",
          "Start Time = -1",
          "Stop Time = -1",
          "State = 0",
          "Interval = 7",
          "Record Mode = 0",
          "Memory Full = 0",
          "Reserved1 = 0",
          "Reserved2 = 0",
          "Reserved3 = 0",
          "Reserved4 = 0",
          " "};
}

// The lines follow the record from the name at offset 0 to the six channel comments at 176. Floats
// have six significant digits here, against nine in version 1, so the outermost limits do not
// survive a round trip exactly. The tests use these indexes: 13 for the comment, 14 to 33 for the
// alarms, 38 for Voltage, 48 for CT-1, 76 to 81 for the channels.
std::string goldenPowerXch() {
  std::vector<std::string> l = recordPartV2();
  l.push_back("[Power XCH Parameter Class: Version 2]");
  l.push_back("Comment = " + kXchName);
  for (int n = 1; n <= 10; ++n) {
    l.push_back("Alarm" + std::to_string(n) + "-1 = -3.40282E+038");
    l.push_back("Alarm" + std::to_string(n) + "-2 = 3.40282E+038");
  }
  for (const char* line : {"Alarm Mode = 0",
                           "Alarm Parameter = 10",
                           "Alarm Out = 0",
                           "Reserved1 = 0",
                           "Voltage = 0",
                           "Clamp-1 = 0",
                           "Clamp-2 = 0",
                           "Clamp-3 = 0",
                           "Zero Suppress = 0",
                           "Moni Mode = 0",
                           "I Mode = 0",
                           "Reserved2 = 0",
                           "Wiring Type = 0",
                           "Wiring Circuit = 6",
                           "CT-1 = 1",
                           "CT-2 = 1",
                           "CT-3 = 1",
                           "VT = 1",
                           "Reserved3 = 0",
                           "Reserved4 = 0",
                           "Save Ave = 0",
                           "Save Max = 0",
                           "Save Min = 0",
                           "Save Inst = 1",
                           "Save U = 1",
                           "Save I = 6",
                           "Save POW = 6",
                           "Save P = 1",
                           "Save Q = 1",
                           "Save PF = 1",
                           "Save Freq = 1",
                           "Save Integ = 6",
                           "Save Wh+ = 1",
                           "Save Wh- = 0",
                           "Reserved5 = 0",
                           "Reserved6 = 0",
                           "Fixed U = 0.00000E+000",
                           "Fixed PF = 0.00000E+000",
                           "Reserved7 = 0",
                           "Reserved8 = 0",
                           "Reserved9 = 0",
                           "Reserved10 = 0"})
    l.push_back(line);
  for (int ch = 1; ch <= 6; ++ch)
    l.push_back("CH" + std::to_string(ch) + " Comment = CH" + std::to_string(ch));
  l.push_back("[end of setting file]");
  return crlf(l);
}

// Like the com file, the LAN file has no record part. An empty text still keeps the blank after
// its equals sign.
std::string goldenLan() {
  std::vector<std::string> l = {"[Lan Parameter Class: Version 2]",
                                "MAC Address = 00-00-00-00-00-00",
                                "Rotary SW = 0",
                                "Reserved2 = 0",
                                "IP Address = 192.168.1.200",
                                "Subnet Mask = 255.255.255.0",
                                "DNS Address = 0.0.0.0",
                                "Gateway Address = 0.0.0.0",
                                "Host Name = Tihi",
                                "Gateway Name = ",
                                "Use DHCP = 0",
                                "Use DNS = 0",
                                "Use Gateway = 0",
                                "Reserved3 = 0"};
  // These lines take indexes 14 to 53 and stand for the bytes from offset 68 to 107.
  for (int i = 1; i <= 40; ++i) l.push_back("Reserved4-" + std::to_string(i) + " = 0");
  l.push_back("[end of setting file]");
  return crlf(l);
}

// Each byte takes three characters, and the last one also ends in a blank, which the reader
// insists on. A list of 96 bytes is therefore 288 characters long.
std::string hexBytes(const std::vector<int>& bytes) {
  std::string text;
  // Two digits, the blank and the terminator fill this buffer, so the values must stay within 0 to
  // 255.
  char two[4];
  for (int b : bytes) {
    std::snprintf(two, sizeof two, "%02X ", b);
    text += two;
  }
  return text;
}

// The three byte lists at indexes 27 to 29 hold 96, 24 and 60 bytes, in the order of the record
// from offset 60 on. The other values are plain numbers, such as 300 for the word at offset 50.
std::string goldenRsLink() {
  std::vector<std::string> l = recordPartV2();
  std::vector<int> meas(96, 0);
  const int measBytes[] = {0x4D, 0x45, 0x41, 0x53, 0x3F};
  std::copy(std::begin(measBytes), std::end(measBytes), meas.begin());
  meas[23] = 5;
  std::vector<int> setting = {
      0x01, 0x00, 0x00, 0xFF, 0x3F, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80,
      0x3F, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F, 0x01, 0x00, 0x10, 0x27, 0x00, 0x00,
      0x00, 0x00, 0x03, 0x03, 0x00, 0xA4, 0x04, 0x00, 0xA7, 0x01, 0x00, 0x00, 0x00, 0x00, 0x18};
  // The list above gives the first 45 bytes and the resize adds 15 zeros. Bytes 26 and 27, 0x10
  // and 0x27, are the word 0x2710, that is 10000.
  setting.resize(60, 0);
  // All elements of a braced list in a range-for must have one type, so the plain literals are
  // wrapped in std::string to match the joined ones.
  for (const std::string& line :
       {std::string("[Rs Link Parameter Class: Version 2]"), "Comment = " + kRsName,
        std::string("Baud Rate = 1"), std::string("Parity = 0"), std::string("Data Length = 0"),
        std::string("Stop Bit = 0"), std::string("Send Delimiter = 1"),
        std::string("Receive Delimiter = 1"), std::string("Command End Time = 300"),
        std::string("Interval Byte = 50"), std::string("Reserved1 = 0"),
        std::string("Reserved2 = 0"), std::string("Model Type = 0"), std::string("Save Mode = 0"),
        std::string("Tag = 0"), "Meas Command = " + hexBytes(meas),
        "Ping Command = " + hexBytes(std::vector<int>(24, 0)),
        "Setting Data = " + hexBytes(setting), std::string("[end of setting file]")})
    l.push_back(line);
  return crlf(l);
}

// Both kinds share the record part and the layout of the head, 19 lines together. Each input
// section then takes 11 lines and each output section 28, which gives 19 + 88 + 1 = 108 and 19 +
// 224 + 1 = 244 with the closing line.
std::string goldenIo(bool output) {
  std::vector<std::string> l = recordPartV2();
  for (const std::string& line :
       {std::string("[I/O Parameter Class: Version 2]"),
        "Comment = " + (output ? kOutName : kInName), std::string("CH Number = 8"),
        std::string(output ? "CH ClassID = 149" : "CH ClassID = 148"), std::string("Reserved1 = 0"),
        std::string("Reserved2 = 0"), std::string(" ")})
    l.push_back(line);
  for (int n = 1; n <= 8; ++n) {
    const std::string ch = std::to_string(n);
    l.push_back(output ? "[OUT CH Parameter Class: Version 2: CH" + ch + "]"
                       : "[IN CH Parameter Class: Version 2: CH" + ch + "]");
    l.push_back("Comment = CH" + ch);
    l.push_back("Use = 0");
    l.push_back("Logic = 0");
    if (!output) {
      for (int r = 1; r <= 6; ++r) l.push_back("Reserved" + std::to_string(r) + " = 0");
    } else {
      // The two alarm limits stand as eight raw bytes in memory order, not as decimal numbers, so
      // any float in them survives a round trip unchanged.
      for (const char* line :
           {"Reserved1 = 0",   "Reserved2 = 0",   "Alarm = FF FF 7F FF FF FF 7F 7F ",
            "Alarm Out = 2",   "Alarm Watch = 0", "Watch ModuleID = 1",
            "Data Offset = 0", "Data Type = 0",   "Reserved3 = 0",
            "Reserved4 = 0",   "And Or = 0",      "Comp Bit = 0",
            "Delay Time = 0",  "Filter Time = 1", "Relate CH = 0",
            "Reset Lock = 0",  "Reserved5 = 103", "Reserved6 = 0",
            "Reserved7 = 0",   "Reserved8 = 0",   "Reserved9 = 0",
            "Reserved10 = 0",  "Reserved11 = 0"})
        l.push_back(line);
    }
    // The last section has its blank line as well, so the closing line follows a separator and not
    // a value.
    l.push_back(" ");
  }
  l.push_back("[end of setting file]");
  return crlf(l);
}

// The fixture holds default records that the tests write out or read into. The two helpers store a
// text as a setting file and read it into these same members, so a field the reader skips keeps
// the value it had before the call. Tests that look at kept values set them first.
class Version2Files : public SettingFolder {
 protected:
  void SetUp() override {
    SettingFolder::SetUp();
    zl().InitStructRecord(record.data());
    zl().InitStructPowerXCH(xch.data());
    zl().InitStructRSLink(rs.data());
  }
  // Every call overwrites the same file and the same members, and only the export's result is
  // returned.
  int32_t readXch(const std::string& text) {
    writeBytes(file("H0001_0001.txt"), text);
    return zl().ReadSettingFilePowerXCH(1, 1, record.data(), xch.data());
  }
  int32_t readRs(const std::string& text) {
    writeBytes(file("H0001_0002.txt"), text);
    return zl().ReadSettingFileRSLink(1, 2, record.data(), rs.data());
  }
  RecordParam record{};
  PowerXchParam xch{};
  RsLinkParam rs{};
};

TEST_F(Version2Files, DefaultFilesByteForByte) {
  ASSERT_EQ(zl().WriteSettingFilePowerXCH(3, 13, record.data(), xch.data()), 1);
  EXPECT_EQ(readBytes(file("H0003_0013.txt")), goldenPowerXch());
  EXPECT_EQ(splitCrlf(goldenPowerXch()).size(), 83u);

  // The LAN record goes into a file named by the first number alone, with lan in place of the
  // second.
  LanParam lan;
  zl().InitStructLan(lan.data());
  ASSERT_EQ(zl().WriteSettingFileLanTemp(3, lan.data()), 1);
  EXPECT_EQ(readBytes(file("H0003_lan.tmp")), goldenLan());
  EXPECT_EQ(splitCrlf(goldenLan()).size(), 55u);

  ASSERT_EQ(zl().WriteSettingFileRSLink(3, 12, record.data(), rs.data()), 1);
  EXPECT_EQ(readBytes(file("H0003_0012.txt")), goldenRsLink());
  ASSERT_EQ(splitCrlf(goldenRsLink()).size(), 31u);
  // The key takes 15 characters and the 96 bytes take 288, 303 in all. That is far over the 127
  // allowed for ordinary lines, so byte lists need a longer limit of their own.
  EXPECT_EQ(splitCrlf(goldenRsLink())[27].size(), 303u);

  IoParam head;
  InChannels in;
  OutChannels out;
  zl().InitStructSebe(head.data(), in.data());
  ASSERT_EQ(zl().WriteSettingFileSebe(3, 10, record.data(), head.data(), in.data()), 1);
  EXPECT_EQ(readBytes(file("H0003_0010.txt")), goldenIo(false));
  EXPECT_EQ(splitCrlf(goldenIo(false)).size(), 108u);
  zl().InitStructSici(head.data(), out.data());
  ASSERT_EQ(zl().WriteSettingFileSiciTemp(3, 11, record.data(), head.data(), out.data()), 1);
  EXPECT_EQ(readBytes(file("H0003_0011.tmp")), goldenIo(true));
  EXPECT_EQ(splitCrlf(goldenIo(true)).size(), 244u);
}

TEST_F(Version2Files, RoundTrips) {
  // The bytes 0xF0 to 0xFF also fill the reserved fields. Version 2 restores those, while version
  // 1 reads them back as 0.
  for (size_t i = 0; i < 16; ++i) record[i] = static_cast<uint8_t>(0xF0 + i);
  // Power XCH: "%.5E" keeps six significant digits; the extremes read back
  // slightly inside the float range.
  putF32At(xch.data(), 44 + 4 * 5, 123.456f);
  putF32At(xch.data(), 164, -0.5f);
  xch[128] = 0x80;                   // Voltage -128
  xch[144] = 0x00, xch[145] = 0x80;  // VT -32768
  // Seven bytes include the terminator. The sixth comment starts at 176 + 220 = 396.
  std::memcpy(xch.data() + 176 + 44 * 5, "Line 6", 7);
  ASSERT_EQ(zl().WriteSettingFilePowerXCH(1, 1, record.data(), xch.data()), 1);
  RecordParam r = filled<16>(0);
  PowerXchParam x = filled<440>(0);
  ASSERT_EQ(zl().ReadSettingFilePowerXCH(1, 1, r.data(), x.data()), 1);
  EXPECT_EQ(r, record);  // the reserved values too
  EXPECT_EQ(f32At(x.data(), 44), -3.40282e38f);
  EXPECT_EQ(f32At(x.data(), 48), 3.40282e38f);
  EXPECT_EQ(f32At(x.data(), 64), 123.456f);
  PowerXchParam expected = xch;
  // This loop sets all ten pairs, offset 64 among them (48 + 8 * 2), so the 123.456 has to be put
  // back after it.
  for (int n = 0; n < 10; ++n) {
    putF32At(expected.data(), 44 + 8 * n, -3.40282e38f);
    putF32At(expected.data(), 48 + 8 * n, 3.40282e38f);
  }
  putF32At(expected.data(), 64, 123.456f);
  // Comparing byte by byte names the offset that differs, which a comparison of the whole 440
  // bytes would not.
  for (size_t i = 0; i < x.size(); ++i) EXPECT_EQ(x[i], expected[i]) << "byte " << i;

  // LAN: every byte of the addresses, both texts.
  LanParam lan;
  zl().InitStructLan(lan.data());
  const uint8_t mac[6] = {0x00, 0x01, 0x0A, 0xAB, 0xFF, 0x10};
  std::memcpy(lan.data(), mac, 6);
  lan[6] = 200;                // Rotary SW, unsigned
  lan[16] = 255, lan[19] = 1;  // DNS 255.0.0.1
  // The 19 letters and the terminator fill the 20-byte field exactly, which makes this the longest
  // text that is not cut.
  std::memcpy(lan.data() + 44, "gw-name-19-letters!", 20);
  lan[107] = 0x9C;  // Reserved4-40 = -100
  ASSERT_EQ(zl().WriteSettingFileLan(2, lan.data()), 1);
  // Address bytes always have two digits in the MAC line, while the dotted addresses are decimal
  // and not padded.
  const std::vector<std::string> lines = splitCrlf(readBytes(file("H0002_lan.txt")));
  EXPECT_EQ(lines[1], "MAC Address = 00-01-0A-AB-FF-10");
  EXPECT_EQ(lines[2], "Rotary SW = 200");
  EXPECT_EQ(lines[6], "DNS Address = 255.0.0.1");
  EXPECT_EQ(lines[53], "Reserved4-40 = -100");
  LanParam l = filled<108>(0);
  ASSERT_EQ(zl().ReadSettingFileLan(2, l.data()), 1);
  EXPECT_EQ(l, lan);

  // RS link: every byte of the byte lists.
  for (size_t i = 60; i < 240; ++i) rs[i] = static_cast<uint8_t>(i * 13);
  rs[56] = 0;  // Model Type stays a plain value
  ASSERT_EQ(zl().WriteSettingFileRSLinkTemp(1, 2, record.data(), rs.data()), 1);
  RsLinkParam rr = filled<240>(0);
  ASSERT_EQ(zl().ReadSettingFileRSLinkTemp(1, 2, r.data(), rr.data()), 1);
  EXPECT_EQ(rr, rs);

  // Output I/O: alarm bytes, a 32-bit Comp Bit of -1, Delay Time 65535.
  IoParam head;
  OutChannels out;
  zl().InitStructSici(head.data(), out.data());
  // Offset 64 in the eighth channel is a signed 32-bit field, printed as -1, while the word at 68
  // is unsigned and gives 65535.
  putI32At(out.data() + 80 * 7, 64, -1);
  out[80 * 7 + 68] = 0xFF, out[80 * 7 + 69] = 0xFF;
  // The third channel's first limit passes through the hexadecimal list, so it comes back exactly.
  putF32At(out.data() + 80 * 2, 48, 12.5f);
  ASSERT_EQ(zl().WriteSettingFileSici(1, 3, record.data(), head.data(), out.data()), 1);
  const std::string text = readBytes(file("H0001_0003.txt"));
  EXPECT_NE(text.find("Comp Bit = -1\r\n"), std::string::npos);
  EXPECT_NE(text.find("Delay Time = 65535\r\n"), std::string::npos);
  IoParam h = filled<48>(0);
  OutChannels o = filled<8 * 80>(0);
  ASSERT_EQ(zl().ReadSettingFileSici(1, 3, r.data(), h.data(), o.data()), 1);
  EXPECT_EQ(h, head);
  EXPECT_EQ(o, out);

  InChannels in;
  zl().InitStructSebe(head.data(), in.data());
  // The fifth channel gets its first and last byte behind the name changed, which shows that both
  // ends of a section reach their own offsets.
  in[52 * 4 + 44] = 1;
  in[52 * 4 + 51] = 0xFE;
  ASSERT_EQ(zl().WriteSettingFileSebeTemp(1, 4, record.data(), head.data(), in.data()), 1);
  InChannels i2 = filled<8 * 52>(0);
  ASSERT_EQ(zl().ReadSettingFileSebeTemp(1, 4, r.data(), h.data(), i2.data()), 1);
  EXPECT_EQ(i2, in);
}

// One valid power XCH file changed one way each.
TEST_F(Version2Files, ReaderStrictness) {
  const std::string valid = goldenPowerXch();
  const FileLines lines{splitCrlf(valid)};
  // Headers, separators and the closing line must match exactly, but keys need not. A value line
  // is refused when it runs out before its number, as Voltag does, and accepted when it differs
  // from the key or holds no number, in the way sscanf tells the end of input from a mismatch. The
  // closing line may lack its line end here, which version 1 refuses.
  const ReaderCase cases[] = {
      {"valid", valid, 1},
      {"last line without its line end", valid.substr(0, valid.size() - 2), 1},
      {"text after the last line", valid + "more\r\n", 1},
      {"another key in place of Voltage", lines.with(38, "Volts = 5"), 1},
      {"a word in place of a number", lines.with(38, "Voltage = many"), 1},
      {"a key's dash number differs", lines.with(39, "Clamp-9 = 0"), 1},
      {"a dash key with nothing after its number", lines.with(39, "Clamp-9"), 0},
      {"a line that ends at a key's dash", lines.with(39, "Clamp-"), 0},
      {"separator line empty", lines.with(11, ""), 0},
      {"separator line two blanks", lines.with(11, "  "), 0},
      {"record header differs", lines.with(0, "[Record Class: Version 1]"), 0},
      {"class header with a trailing blank",
       lines.with(12, "[Power XCH Parameter Class: Version 2] "), 0},
      {"last line differs", lines.with(82, "[end of setting file] "), 0},
      {"last line missing", lines.without(82), 0},
      {"a value line missing", lines.without(40), 0},
      {"empty value line", lines.with(38, ""), 0},
      {"a line that ends inside its key", lines.with(38, "Voltag"), 0},
      {"a key with nothing after it", lines.with(38, "Voltage = "), 0},
      {"a line longer than 127 characters", lines.with(13, "Comment = " + std::string(200, 'c')),
       0},
      {"a text line shorter than its key", lines.with(13, "Comm"), 1},
  };
  for (const ReaderCase& c : cases) {
    // Accepted cases leave their values in the shared record, so only the result is compared.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(readXch(c.text), c.result);
  }
  EXPECT_EQ(zl().ReadSettingFilePowerXCH(1, 77, record.data(), xch.data()), 0);  // missing file
}

// A file is read line by line into fixed places, and a line that does not fit its key is no error.
// Callers should therefore pass a record that already holds sensible values, as those stay where
// the file gives none.
TEST_F(Version2Files, FieldsTakeLowBitsKeepWhatALineDoesNotHoldAndCutTexts) {
  std::vector<std::string> lines = splitCrlf(goldenPowerXch());
  lines[1] = "Start Time=  +77 and more";  // blanks around '=' are optional
  lines[13] = "Comment = " + std::string(50, 'k');
  lines[14] = "Alarm1-1 = 1.5e3";
  // 300 is 256 + 44, so the byte field receives 44. For the word field, 70000 leaves 4464.
  lines[38] = "Voltage = 300";
  lines[40] = "Clamp = 3";  // the key does not match: Clamp-2 keeps its value
  lines[48] = "CT-1 = 70000";
  lines[77] = "CH2 Comment";  // shorter than its key: the text is empty
  // The number after a key's dash is not compared: each line fills the
  // field of its place in the file.
  lines[39] = "Clamp-7 = 5";
  lines[19] = "Alarm3-9 = 2.5";
  lines[50] = "CT-1 = 400";
  // The default is 0, so a 9 is set here to tell a kept value from one that was cleared.
  xch[130] = 9;
  ASSERT_EQ(readXch(crlf(lines)), 1);
  EXPECT_EQ(i32At(record.data(), 0), 77);
  EXPECT_EQ(textAt(xch.data(), 0), std::string(43, 'k'));
  EXPECT_EQ(f32At(xch.data(), 44), 1500.0f);
  EXPECT_EQ(xch[128], 44);
  EXPECT_EQ(xch[129], 5);                  // Clamp-1
  EXPECT_EQ(xch[130], 9);                  // Clamp-2
  EXPECT_EQ(f32At(xch.data(), 64), 2.5f);  // Alarm3-2
  EXPECT_EQ(u16At(xch.data(), 142), 400);  // CT-3
  EXPECT_EQ(u16At(xch.data(), 138), 70000 & 0xFFFF);
  // A text behaves differently from a number: when its line is too short it becomes empty and does
  // not keep CH2. The neighbour at 176 is untouched.
  EXPECT_EQ(textAt(xch.data(), 176 + 44), "");
  EXPECT_EQ(textAt(xch.data(), 176), "CH1");

  // The LAN file's addresses: hexadecimal digits in either case, one or two
  // of them; fewer values than the format leave the rest as they were.
  LanParam lan;
  zl().InitStructLan(lan.data());
  std::vector<std::string> lanLines = splitCrlf(goldenLan());
  lanLines[1] = "MAC Address = 0-1-A-b-FF-10";
  // Two of the four numbers are given, so the result joins them with the last two of the default
  // 255.255.255.0.
  lanLines[5] = "Subnet Mask = 10.20";
  lanLines[20] = "Reserved4-1 = -7";  // on the line of Reserved4-7
  writeBytes(file("H0004_lan.txt"), crlf(lanLines));
  ASSERT_EQ(zl().ReadSettingFileLan(4, lan.data()), 1);
  EXPECT_EQ(std::vector<uint8_t>(lan.begin(), lan.begin() + 6),
            (std::vector<uint8_t>{0x00, 0x01, 0x0A, 0x0B, 0xFF, 0x10}));
  EXPECT_EQ(std::vector<uint8_t>(lan.begin() + 12, lan.begin() + 16),
            (std::vector<uint8_t>{10, 20, 255, 0}));
  EXPECT_EQ(static_cast<int8_t>(lan[68 + 6]), -7);
  EXPECT_EQ(lan[68], 0);
  // Writing the record again brings the loosely typed address into the standard form of two
  // capital digits.
  ASSERT_EQ(zl().WriteSettingFileLan(4, lan.data()), 1);
  EXPECT_EQ(splitCrlf(readBytes(file("H0004_lan.txt")))[1], "MAC Address = 00-01-0A-0B-FF-10");
}

TEST_F(Version2Files, HexadecimalByteLists) {
  const FileLines lines{splitCrlf(goldenRsLink())};
  const std::string ping = "Ping Command = ";
  std::vector<int> zeros(24, 0);
  // A refused line has no first byte to compare, so those rows carry -1, which is never looked at.
  struct Case {
    const char* what;
    std::string pingLine;
    int32_t result;
    int firstByte;  // when read
  };
  // The key is skipped by its length and then exactly 24 tokens are expected, each closed by one
  // blank, with nothing behind the last. A token may have up to 11 characters and gives its low
  // byte, so 1FF reads as 0xFF. Two blanks in a row enclose an empty token that counts as a byte
  // of 0.
  const Case cases[] = {
      {"24 bytes", ping + hexBytes(zeros), 1, 0},
      {"lower case", ping + "ab " + hexBytes(std::vector<int>(23, 0)), 1, 0xAB},
      {"three digits keep the low byte", ping + "1FF " + hexBytes(std::vector<int>(23, 0)), 1,
       0xFF},
      {"sign and prefix as the conversion takes them",
       ping + "0x7f " + hexBytes(std::vector<int>(23, 0)), 1, 0x7F},
      {"eleven characters", ping + "0000000002A " + hexBytes(std::vector<int>(23, 0)), 1, 0x2A},
      {"twelve characters are refused", ping + "00000000002A " + hexBytes(std::vector<int>(23, 0)),
       0, -1},
      {"an empty token reads 0", ping + " " + hexBytes(std::vector<int>(23, 0)), 1, 0},
      {"23 bytes", ping + hexBytes(std::vector<int>(23, 0)), 0, -1},
      {"25 bytes", ping + hexBytes(std::vector<int>(25, 0)), 0, -1},
      {"no blank after the last byte", (ping + hexBytes(zeros)).substr(0, ping.size() + 71), 0, -1},
      {"a blank too many at the end", ping + hexBytes(zeros) + " ", 0, -1},
      {"a line shorter than its key", "Ping", 0, -1},
      {"the key itself is not compared", "Pong Command = " + hexBytes(zeros), 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The 0x55 makes an expected 0 meaningful, since the byte can only become 0 by being read.
    rs[156] = 0x55;
    EXPECT_EQ(readRs(lines.with(28, c.pingLine)), c.result);
    if (c.result == 1) {
      EXPECT_EQ(rs[156], c.firstByte);
    }
  }
  // Setting Data with 59 or 61 bytes fails; Meas Command in lower case reads
  // the same bytes; a byte-list line over 337 characters fails.
  std::string meas = lines.all[27];
  // The loop also turns the C of the key to lower case, so the 15 characters of the key are put
  // back afterwards and only the digits differ.
  for (char& ch : meas)
    if (ch >= 'A' && ch <= 'F') ch = static_cast<char>(ch - 'A' + 'a');
  meas.replace(0, 15, "Meas Command = ");
  ASSERT_EQ(readRs(lines.with(27, meas)), 1);
  EXPECT_EQ(std::memcmp(rs.data() + 60, "MEAS?", 5), 0);
  // Three characters are one byte, so this line holds 59 bytes and the next one 61.
  EXPECT_EQ(readRs(lines.with(29, lines.all[29].substr(0, lines.all[29].size() - 3))), 0);
  EXPECT_EQ(readRs(lines.with(29, lines.all[29] + "00 ")), 0);
  // Longer tokens: 96 bytes fit the line buffer up to 337 characters.
  const auto measWithLongTokens = [&](int count) {
    // The plain line has 15 + 96 * 3 = 303 characters and each long token adds 8. Four give 335,
    // which fits, and five give 343, which exceeds 337. The tokens themselves are 10 characters
    // long, so only the line length can decide.
    std::string line = "Meas Command = ";
    for (int i = 0; i < 96; ++i) line += i < count ? "0000000000 " : "00 ";
    return line;
  };
  EXPECT_EQ(measWithLongTokens(4).size(), 335u);
  EXPECT_EQ(readRs(lines.with(27, measWithLongTokens(4))), 1);
  EXPECT_EQ(readRs(lines.with(27, measWithLongTokens(5))), 0);
}

TEST_F(Version2Files, IoChannelSectionsStandInOrder) {
  const std::vector<std::string> lines = splitCrlf(goldenIo(false));
  IoParam head;
  InChannels in;
  // The first two sections swapped: CH2 before CH1.
  std::vector<std::string> swapped(lines.begin(), lines.begin() + 19);
  swapped.insert(swapped.end(), lines.begin() + 30, lines.begin() + 41);
  swapped.insert(swapped.end(), lines.begin() + 19, lines.begin() + 30);
  swapped.insert(swapped.end(), lines.begin() + 41, lines.end());
  ASSERT_EQ(swapped.size(), lines.size());
  writeBytes(file("H0001_0010.txt"), crlf(swapped));
  EXPECT_EQ(zl().ReadSettingFileSebe(1, 10, record.data(), head.data(), in.data()), 0);
  // The last section missing.
  writeBytes(file("H0001_0010.txt"),
             crlf(std::vector<std::string>(lines.begin(), lines.end() - 12)) +
                 "[end of setting file]\r\n");
  EXPECT_EQ(zl().ReadSettingFileSebe(1, 10, record.data(), head.data(), in.data()), 0);
  // The unchanged file is read last, to show that the two refusals before came from the edits.
  writeBytes(file("H0001_0010.txt"), crlf(lines));
  EXPECT_EQ(zl().ReadSettingFileSebe(1, 10, record.data(), head.data(), in.data()), 1);
  // An input file is not an output file.
  OutChannels out;
  // Record part and I/O class header are the same in both kinds of file, so the refusal must come
  // from what follows them.
  EXPECT_EQ(zl().ReadSettingFileSici(1, 10, record.data(), head.data(), out.data()), 0);
}

}  // namespace
