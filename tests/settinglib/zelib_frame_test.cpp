#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The library as a client sees it: bound by path, each export by name.
struct ZeLibApi {
  void* handle = nullptr;
  void (*InitData)(void*, uint32_t, int32_t) = nullptr;
  void (*ConvSJIS)(const char*, char*, int32_t) = nullptr;
  int32_t (*CompMemory)(const void*, const void*, int32_t) = nullptr;
  void (*InitFolderName)() = nullptr;
  void (*SetFolderName)(const char*) = nullptr;
  int32_t (*CpyMemory)(void*, const void*, int32_t) = nullptr;
  int32_t (*GetZeLibDLLVersion)() = nullptr;
  int32_t (*GetZeLibDLLLanguage)() = nullptr;
};

template <typename F>
void bind(void* handle, F& function, const char* name) {
  function = reinterpret_cast<F>(dlsym(handle, name));
}

const ZeLibApi& api() {
  static const ZeLibApi loaded = [] {
    ZeLibApi a;
    a.handle = dlopen(ZELIB_FILE, RTLD_NOW | RTLD_LOCAL);
    if (a.handle == nullptr) return a;
    bind(a.handle, a.InitData, "InitData");
    bind(a.handle, a.ConvSJIS, "ConvSJIS");
    bind(a.handle, a.CompMemory, "CompMemory");
    bind(a.handle, a.InitFolderName, "InitFolderName");
    bind(a.handle, a.SetFolderName, "SetFolderName");
    bind(a.handle, a.CpyMemory, "CpyMemory");
    bind(a.handle, a.GetZeLibDLLVersion, "GetZeLibDLLVersion");
    bind(a.handle, a.GetZeLibDLLLanguage, "GetZeLibDLLLanguage");
    return a;
  }();
  return loaded;
}

class ZeLibFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(api().handle, nullptr) << dlerror();
    ASSERT_NE(api().InitData, nullptr);
    ASSERT_NE(api().ConvSJIS, nullptr);
    ASSERT_NE(api().CompMemory, nullptr);
    ASSERT_NE(api().InitFolderName, nullptr);
    ASSERT_NE(api().SetFolderName, nullptr);
    ASSERT_NE(api().CpyMemory, nullptr);
    ASSERT_NE(api().GetZeLibDLLVersion, nullptr);
    ASSERT_NE(api().GetZeLibDLLLanguage, nullptr);
  }
};

constexpr unsigned char kGuard = 0xAA;

TEST_F(ZeLibFrame, VersionAndLanguageNumbers) {
  EXPECT_EQ(api().GetZeLibDLLVersion(), 60);
  EXPECT_EQ(api().GetZeLibDLLLanguage(), 1);
}

TEST_F(ZeLibFrame, InternalNamesAreNotVisible) {
  // Internal helpers must not leak into the export table (their names as
  // the compiler emits them).
  for (const char* internal : {"_ZN5zelib12FolderPrefixE", "_ZN5zelib15ModuleNameTableE",
                               "_ZN5zelib15setFolderPrefixEPKc", "_ZN5zelib17clearFolderPrefixEv"})
    EXPECT_EQ(dlsym(api().handle, internal), nullptr) << internal;
}

TEST_F(ZeLibFrame, ConvSJISCopiesUpToTheBufferLimit) {
  struct Case {
    const char* what;
    std::string source;
    int32_t size;
    std::string expectedText;  // what the buffer holds before its first 0
  };
  const std::string longText(300, 'x');
  const std::string exact259(259, 'y');
  const std::string exact260(260, 'z');
  // A two-byte Shift_JIS character (0x83 0x82) straddling the cut is cut too.
  const std::string straddling = std::string(3, 'a') + "\x83\x82";
  const Case cases[] = {
      {"300 bytes into 260", longText, 260, std::string(259, 'x')},
      {"259 bytes fit with their terminator", exact259, 260, exact259},
      {"260 bytes lose the last", exact260, 260, std::string(259, 'z')},
      {"three letters", "abc", 260, "abc"},
      {"empty text", "", 260, ""},
      {"cut inside a two-byte character", straddling, 5, std::string(3, 'a') + "\x83"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<char, 300> buffer;
    buffer.fill(static_cast<char>(kGuard));
    api().ConvSJIS(c.source.c_str(), buffer.data(), c.size);
    EXPECT_EQ(std::string(buffer.data()), c.expectedText);
    // Everything after the text up to the size is 0, nothing beyond is touched.
    for (int32_t i = static_cast<int32_t>(c.expectedText.size()); i < c.size; ++i)
      ASSERT_EQ(buffer[i], '\0') << "byte " << i;
    for (size_t i = static_cast<size_t>(c.size); i < buffer.size(); ++i)
      ASSERT_EQ(static_cast<unsigned char>(buffer[i]), kGuard) << "byte " << i;
  }
}

TEST_F(ZeLibFrame, ConvSJISWithATinySizeWritesNoMoreThanTheTerminator) {
  for (int32_t size : {1, 0, -1, INT32_MIN}) {
    SCOPED_TRACE(size);
    std::array<char, 8> buffer;
    buffer.fill(static_cast<char>(kGuard));
    api().ConvSJIS("abc", buffer.data(), size);
    const size_t cleared = size == 1 ? 1 : 0;
    for (size_t i = 0; i < buffer.size(); ++i) {
      if (i < cleared)
        EXPECT_EQ(buffer[i], '\0');
      else
        EXPECT_EQ(static_cast<unsigned char>(buffer[i]), kGuard) << "byte " << i;
    }
  }
}

TEST_F(ZeLibFrame, CompMemoryComparesUnsignedBytesInOrder) {
  const unsigned char high[] = {0x80};
  const unsigned char low[] = {0x01};
  EXPECT_EQ(api().CompMemory("abc", "abd", 3), -1);
  EXPECT_EQ(api().CompMemory("abd", "abc", 3), 1);
  EXPECT_EQ(api().CompMemory("abc", "abd", 2), 0);
  EXPECT_EQ(api().CompMemory(high, low, 1), 1);
  EXPECT_EQ(api().CompMemory(low, high, 1), -1);
  EXPECT_EQ(api().CompMemory("a", "b", 0), 0);
  EXPECT_EQ(api().CompMemory("a", "b", -1), 0);
  // The first difference decides, not the sum of the rest.
  EXPECT_EQ(api().CompMemory("azz", "baa", 3), -1);
}

TEST_F(ZeLibFrame, CpyMemoryCopiesFrontToBackAndReturnsTheLength) {
  char destination[6] = "-----";
  EXPECT_EQ(api().CpyMemory(destination, "abc", 3), 3);
  EXPECT_STREQ(destination, "abc--");
  EXPECT_EQ(api().CpyMemory(destination, "xyz", 0), 0);
  EXPECT_STREQ(destination, "abc--");

  // Overlap with the destination before the source moves the block down.
  char overlap[] = "012345";
  EXPECT_EQ(api().CpyMemory(overlap, overlap + 2, 4), 4);
  EXPECT_STREQ(overlap, "234545");
  // With the destination inside the source the leading bytes repeat.
  char inside[] = "ab----";
  api().CpyMemory(inside + 2, inside, 4);
  EXPECT_STREQ(inside, "ababab");
}

TEST_F(ZeLibFrame, InitDataFillsWithTheLowByteOfFill) {
  std::array<unsigned char, 6> buffer;
  buffer.fill(kGuard);
  api().InitData(buffer.data(), 4, 0x1FF);
  EXPECT_EQ(buffer, (std::array<unsigned char, 6>{0xFF, 0xFF, 0xFF, 0xFF, kGuard, kGuard}));
  api().InitData(buffer.data(), 2, -256);  // low byte 0
  EXPECT_EQ(buffer, (std::array<unsigned char, 6>{0, 0, 0xFF, 0xFF, kGuard, kGuard}));
  api().InitData(buffer.data(), 0, 7);
  EXPECT_EQ(buffer[0], 0);
}

TEST_F(ZeLibFrame, FolderCallsAcceptAnyPathWithoutOverrun) {
  // The prefix shows where a setting file lands: the longest accepted path
  // must be kept whole, and a refused one (however long) must leave the
  // prefix before it in force, unharmed.
  using InitStructLan = int32_t (*)(void*);
  using WriteSettingFileLan = int32_t (*)(int32_t, const void*);
  const auto initLan = reinterpret_cast<InitStructLan>(dlsym(api().handle, "InitStructLan"));
  const auto writeLan =
      reinterpret_cast<WriteSettingFileLan>(dlsym(api().handle, "WriteSettingFileLan"));
  ASSERT_NE(initLan, nullptr);
  ASSERT_NE(writeLan, nullptr);
  std::array<uint8_t, 108> lan{};
  ASSERT_EQ(initLan(lan.data()), 1);

  char pattern[] = "/tmp/zelib-frame-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path base = pattern;
  // A folder whose path has exactly the longest accepted length.
  constexpr size_t kLongest = 493;
  std::string longest = base.string();
  while (longest.size() < kLongest) {
    const size_t left = kLongest - longest.size();
    longest += "/" + std::string(left > 101 ? 99 : left - 1, 'd');
  }
  ASSERT_EQ(longest.size(), kLongest);
  std::filesystem::create_directories(longest);

  // Writes the LAN file of unit 1 and tells whether it landed in folder.
  const auto landsIn = [&](const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "H0001_lan.txt";
    std::filesystem::remove(file);
    return writeLan(1, lan.data()) == 1 && std::filesystem::exists(file);
  };

  api().SetFolderName(longest.c_str());
  EXPECT_TRUE(landsIn(longest));
  const std::string huge(5000, 'p');
  const std::string oneTooLong = longest + "x";
  for (const char* refused : {huge.c_str(), oneTooLong.c_str(), (const char*)nullptr}) {
    SCOPED_TRACE(refused == nullptr ? 0 : std::strlen(refused));
    api().SetFolderName(refused);
    EXPECT_TRUE(landsIn(longest));
  }
  api().SetFolderName(base.c_str());
  EXPECT_TRUE(landsIn(base));

  // Emptied, the prefix leaves the names relative to the current folder.
  api().SetFolderName("");
  api().InitFolderName();
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(longest);
  EXPECT_TRUE(landsIn(longest));
  std::filesystem::current_path(before);

  std::filesystem::remove_all(base);
}

}  // namespace
