// The setting-file name builder and the folder prefix, linked in from the
// library's source (they have no export of their own).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "settinglib/ZeLibFrame.h"

namespace {

std::string settingName(int32_t unit, int32_t module, const char* extension) {
  zelib::FileName name;
  // The filler shows up in a result if the builder leaves bytes unwritten or omits the terminator.
  // On refusal the name must be an empty string, not part of a path.
  std::memset(name, 'X', sizeof name);
  if (!zelib::buildSettingFileName(name, unit, module, extension)) {
    EXPECT_EQ(name[0], '\0');
    return "<refused>";
  }
  return name;
}

std::string lanName(int32_t unit, const char* extension) {
  zelib::FileName name;
  if (!zelib::buildLanFileName(name, unit, extension)) return "<refused>";
  return name;
}

// The prefix is a global of the library and outlives a test, so it is cleared on both sides.
class SettingFileName : public ::testing::Test {
 protected:
  void SetUp() override { zelib::clearFolderPrefix(); }
  void TearDown() override { zelib::clearFolderPrefix(); }
};

TEST_F(SettingFileName, PrefixUnitModuleAndExtension) {
  ASSERT_TRUE(zelib::setFolderPrefix("/data/S"));
  EXPECT_EQ(settingName(12, 3, zelib::kExtText), "/data/S/H0012_0003.txt");
  EXPECT_EQ(settingName(12, 3, zelib::kExtTextTemp), "/data/S/H0012_0003.tmp");
  EXPECT_EQ(settingName(12, 0, zelib::kExtText), "/data/S/H0012_0000.txt");
  EXPECT_EQ(settingName(12, 0, zelib::kExtBlock), "/data/S/H0012_0000.bin");
  EXPECT_EQ(settingName(12, 0, zelib::kExtBlockTemp), "/data/S/H0012_0000.tmpbin");
  EXPECT_EQ(lanName(12, zelib::kExtText), "/data/S/H0012_lan.txt");
  EXPECT_EQ(lanName(12, zelib::kExtTextTemp), "/data/S/H0012_lan.tmp");

  zelib::clearFolderPrefix();
  EXPECT_EQ(settingName(12, 3, zelib::kExtText), "H0012_0003.txt");
}

TEST_F(SettingFileName, NumbersWiderThanFourDigitsOrNegative) {
  // Four digits are a minimum width, not a limit: 12345 is kept whole. A minus sign counts towards
  // the width, so -3 becomes -003.
  EXPECT_EQ(settingName(5, 12345, zelib::kExtText), "H0005_12345.txt");
  EXPECT_EQ(settingName(-3, 1, zelib::kExtText), "H-003_0001.txt");
  EXPECT_EQ(settingName(INT_MIN, INT_MIN, zelib::kExtText), "H-2147483648_-2147483648.txt");
  EXPECT_EQ(lanName(-3, zelib::kExtText), "H-003_lan.txt");
}

TEST_F(SettingFileName, PrefixEdgeCases) {
  // An empty prefix is not the same as a cleared one: a slash is appended even to it, which puts
  // the name in the root folder. A prefix that already ends in a slash gets a second.
  ASSERT_TRUE(zelib::setFolderPrefix(""));
  EXPECT_EQ(settingName(1, 2, zelib::kExtText), "/H0001_0002.txt");
  ASSERT_TRUE(zelib::setFolderPrefix("/data/S/"));
  EXPECT_EQ(settingName(1, 2, zelib::kExtText), "/data/S//H0001_0002.txt");
}

TEST_F(SettingFileName, APathThatDoesNotFitIsRefusedAndThePrefixKept) {
  ASSERT_TRUE(zelib::setFolderPrefix("/kept"));
  EXPECT_FALSE(zelib::setFolderPrefix(std::string(494, 'p').c_str()));
  EXPECT_FALSE(zelib::setFolderPrefix(nullptr));
  EXPECT_STREQ(zelib::FolderPrefix, "/kept/");

  // The longest accepted path with four-digit numbers fills the name buffer
  // exactly, terminator included.
  const std::string longest(zelib::kMaxFolderPath, 'p');
  ASSERT_TRUE(zelib::setFolderPrefix(longest.c_str()));
  // The tail "/H9999_9999.tmpbin" has 18 characters, so with the terminator kNameSize equals
  // kMaxFolderPath + 19. The folder limit allows for four-digit numbers, and the builder has to
  // check the length itself for wider ones.
  const std::string name = settingName(9999, 9999, zelib::kExtBlockTemp);
  EXPECT_EQ(name.size(), zelib::kNameSize - 1);
  EXPECT_EQ(name, longest + "/H9999_9999.tmpbin");
  // Wider numbers would overrun it: the name is refused instead.
  EXPECT_EQ(settingName(99999, 9999, zelib::kExtBlockTemp), "<refused>");
  EXPECT_EQ(settingName(INT_MIN, INT_MIN, zelib::kExtBlockTemp), "<refused>");
}

TEST(ModuleNames, EveryTypeHasANameThatFitsTheRecordsNameField) {
  constexpr size_t kRecordNameField = 44;
  for (int type = 0; type < zelib::kModuleTypeCount; ++type) {
    SCOPED_TRACE(type);
    const char* name = zelib::moduleName(static_cast<uint8_t>(type));
    ASSERT_NE(name, nullptr);
    EXPECT_GT(std::strlen(name), 0u);
    // Strictly less, leaving one of the 44 bytes for the terminator. strlen counts bytes, so a
    // two-byte character uses two.
    EXPECT_LT(std::strlen(name), kRecordNameField);
  }
  EXPECT_STREQ(zelib::moduleName(zelib::MODULE_INSTRUMENTATION), "Rufe (INSTRUMENTATION MODULE)");
  EXPECT_STREQ(zelib::moduleName(zelib::MODULE_IO_INPUT),
               "Sebe \x93\xfc\x97\xcd\x83\x82\x83\x57\x83\x85\x81\x5b\x83\x8b");
  // A type outside the table gives null rather than a placeholder name; 255 is the largest value a
  // uint8_t can carry.
  EXPECT_EQ(zelib::moduleName(14), nullptr);
  EXPECT_EQ(zelib::moduleName(255), nullptr);
}

}  // namespace
