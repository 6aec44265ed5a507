// The library's dynamic symbol table holds exactly its documented exports,
// read from the built file itself.
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Reads a built ELF file straight from disk and compares the names it defines for the dynamic
// linker with a fixed list, so both a lost export and a leaked internal name fail the test. The
// reader goes from the file header to the section table, then to the dynamic symbol table and its
// linked string table. A file it cannot open or does not recognise as 64-bit ELF gives an empty
// set, not an error.
std::set<std::string> definedDynamicSymbols(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> image((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  std::set<std::string> names;
  if (image.size() < sizeof(Elf64_Ehdr)) return names;
  Elf64_Ehdr header;
  // Structures are copied out of the byte image because an offset in the file need not be aligned
  // for them.
  std::memcpy(&header, image.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
    return names;
  if (header.e_shoff + header.e_shnum * sizeof(Elf64_Shdr) > image.size()) return names;
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  std::memcpy(sections.data(), image.data() + header.e_shoff, header.e_shnum * sizeof(Elf64_Shdr));
  for (const Elf64_Shdr& section : sections) {
    // For a dynamic symbol table, sh_link is the index of the section holding its names, so it is
    // checked before it is used as an index below.
    if (section.sh_type != SHT_DYNSYM || section.sh_link >= sections.size()) continue;
    const Elf64_Shdr& strings = sections[section.sh_link];
    if (section.sh_offset + section.sh_size > image.size() ||
        strings.sh_offset + strings.sh_size > image.size())
      return names;
    // A trailing partial entry is ignored: with 24-byte entries and a size of 60, the entries at 0
    // and 24 are read, and 48 is not since 72 exceeds 60.
    for (size_t at = 0; at + sizeof(Elf64_Sym) <= section.sh_size; at += sizeof(Elf64_Sym)) {
      Elf64_Sym symbol;
      std::memcpy(&symbol, image.data() + section.sh_offset + at, sizeof symbol);
      const unsigned binding = ELF64_ST_BIND(symbol.st_info);
      // Undefined symbols are the library's own imports. Weak definitions count as exports too,
      // because other modules can bind to them just as to global ones.
      if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) continue;
      if (symbol.st_name >= strings.sh_size) continue;
      const char* name = image.data() + strings.sh_offset + symbol.st_name;
      // The length is bounded by what remains of the string table, so a name lacking its
      // terminator ends with the table.
      names.insert(std::string(name, strnlen(name, strings.sh_size - symbol.st_name)));
    }
  }
  return names;
}

TEST(ZeLibExports, TheDynamicSymbolTableHoldsExactlyTheExports) {
  const std::set<std::string> expected = {
      // Frame.
      "InitData", "ConvSJIS", "CompMemory", "InitFolderName", "SetFolderName", "CpyMemory",
      "GetZeLibDLLVersion", "GetZeLibDLLLanguage",
      // Version-1 setting files.
      "ReadSettingFileLowpower", "ReadSettingFileLowpowerTemp", "ReadSettingFilePower",
      "ReadSettingFilePowerTemp", "ReadSettingFileCom", "ReadSettingFileComTemp",
      "WriteSettingFileLowpower", "WriteSettingFileLowpowerTemp", "WriteSettingFilePower",
      "WriteSettingFilePowerTemp", "WriteSettingFileCom", "WriteSettingFileComTemp",
      "ReadSettingFileComEx", "ReadSettingFileComTempEx", "WriteSettingFileComEx",
      "WriteSettingFileComTempEx",
      // Initialisers and byte order.
      "InitStructRecord", "InitStructLowpower", "InitStructPower", "InitStructCom",
      "ConvLittleBigRecord", "ConvLittleBigLowpower", "ConvLittleBigPower", "ConvLittleBigCom",
      "InitStructLan", "ConvLittleBigLan", "InitStructPowerXCH", "ConvLittleBigPowerXCH",
      "InitStructRSLink", "ConvLittleBigRSLink", "InitStructSebe", "ConvLittleBigSebe",
      "InitStructSici", "ConvLittleBigSici",
      // Version-2 LAN and power XCH files.
      "ReadSettingFileLan", "ReadSettingFileLanTemp", "WriteSettingFileLan",
      "WriteSettingFileLanTemp", "ReadSettingFilePowerXCH", "ReadSettingFilePowerXCHTemp",
      "WriteSettingFilePowerXCH", "WriteSettingFilePowerXCHTemp",
      // Version-2 RS link and I/O files.
      "ReadSettingFileRSLink", "ReadSettingFileRSLinkTemp", "WriteSettingFileRSLink",
      "WriteSettingFileRSLinkTemp", "ReadSettingFileSebe", "ReadSettingFileSebeTemp",
      "WriteSettingFileSebe", "WriteSettingFileSebeTemp", "ReadSettingFileSici",
      "ReadSettingFileSiciTemp", "WriteSettingFileSici", "WriteSettingFileSiciTemp",
      // Record part by module type, removal.
      "RemoveSettingFile", "RemoveSettingFileTemp", "RemoveSettingFileCom",
      "RemoveSettingFileComTemp", "ReadSettingFileRecord", "WriteSettingFileRecord",
      // Calendar time, log conversion, columns, value texts.
      "ConvCalendarTime2LocalTime", "ConvLocalTime2CalendarTime", "ConvBin2Cvs", "GetHeader",
      "GetUnit", "GetAttribute", "GetFloat", "GetLong", "GetWord", "GetMeas", "StrConvLowPowerEx",
      "StrConvLowPower", "StrConvPowerEx", "StrConvPower", "StrConvPowerXCHEx", "StrConvPowerXCH",
      "StrConvMeas"};
  // The set drops duplicates, so a name listed twice above would lower the count and stop the test
  // here.
  ASSERT_EQ(expected.size(), 85u);
  // If the library could not be read, this is empty and all 85 names are reported missing.
  const std::set<std::string> found = definedDynamicSymbols(ZELIB_FILE);
  std::vector<std::string> missing, extra;
  // Both ranges must be sorted alike, which iterating a std::set provides. The two calls take the
  // difference in opposite directions.
  std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(),
                      std::back_inserter(missing));
  std::set_difference(found.begin(), found.end(), expected.begin(), expected.end(),
                      std::back_inserter(extra));
  // Non-fatal checks let one run report both lists.
  EXPECT_TRUE(missing.empty()) << "missing: " << ::testing::PrintToString(missing);
  EXPECT_TRUE(extra.empty()) << "not to be exported: " << ::testing::PrintToString(extra);
}

}  // namespace
