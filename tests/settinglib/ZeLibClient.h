/*
 * Opens the library once, resolves the listed exports into a single table of function pointers,
 * and hands that table to the tests through zl(). Around it stand byte-level helpers for record
 * images and for setting files made of CR LF lines. SettingFolder ties them together: it checks
 * the handle and then the table before calling through it, and points the library at a temporary
 * folder that is removed after the test. Handle and table last as long as the process, while the
 * folder prefix is library state that each test sets and resets.
 */
#pragma once
// ZeLib as a client program sees it: the library loaded with dlopen from the
// file the build made, each export bound by name. The public header is used
// for the exports' types only; nothing here links against the library.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "settinglib/ZeLib.h"

namespace zelib_test {

// Loaded on the first call and never closed here, so pointers taken from it stay valid. RTLD_NOW
// makes unresolved symbols fail at this point instead of at some later call. After a failed load
// the null handle is kept, as dlopen is not tried again.
inline void* libraryHandle() {
  static void* handle = dlopen(ZELIB_FILE, RTLD_NOW | RTLD_LOCAL);
  return handle;
}

// Gives null both when the library did not load and when it lacks the name. dlsym carries no type,
// so F has to be the export's true signature.
template <typename F>
F bindExport(const char* name) {
  void* handle = libraryHandle();
  return handle == nullptr ? nullptr : reinterpret_cast<F>(dlsym(handle, name));
}

// One list feeds both the pointers and the presence check, so an export added here cannot miss
// either. The header must declare it.
#define ZELIB_TEST_EXPORTS(X)     \
  X(InitFolderName)               \
  X(SetFolderName)                \
  X(InitStructRecord)             \
  X(InitStructLowpower)           \
  X(InitStructPower)              \
  X(InitStructCom)                \
  X(InitStructLan)                \
  X(InitStructPowerXCH)           \
  X(InitStructRSLink)             \
  X(InitStructSebe)               \
  X(InitStructSici)               \
  X(ConvLittleBigRecord)          \
  X(ConvLittleBigLowpower)        \
  X(ConvLittleBigPower)           \
  X(ConvLittleBigCom)             \
  X(ConvLittleBigLan)             \
  X(ConvLittleBigPowerXCH)        \
  X(ConvLittleBigRSLink)          \
  X(ConvLittleBigSebe)            \
  X(ConvLittleBigSici)            \
  X(ReadSettingFileLowpower)      \
  X(ReadSettingFileLowpowerTemp)  \
  X(WriteSettingFileLowpower)     \
  X(WriteSettingFileLowpowerTemp) \
  X(ReadSettingFilePower)         \
  X(ReadSettingFilePowerTemp)     \
  X(WriteSettingFilePower)        \
  X(WriteSettingFilePowerTemp)    \
  X(ReadSettingFileCom)           \
  X(ReadSettingFileComTemp)       \
  X(WriteSettingFileCom)          \
  X(WriteSettingFileComTemp)      \
  X(ReadSettingFileComEx)         \
  X(ReadSettingFileComTempEx)     \
  X(WriteSettingFileComEx)        \
  X(WriteSettingFileComTempEx)    \
  X(ReadSettingFileLan)           \
  X(ReadSettingFileLanTemp)       \
  X(WriteSettingFileLan)          \
  X(WriteSettingFileLanTemp)      \
  X(ReadSettingFilePowerXCH)      \
  X(ReadSettingFilePowerXCHTemp)  \
  X(WriteSettingFilePowerXCH)     \
  X(WriteSettingFilePowerXCHTemp) \
  X(ReadSettingFileRSLink)        \
  X(ReadSettingFileRSLinkTemp)    \
  X(WriteSettingFileRSLink)       \
  X(WriteSettingFileRSLinkTemp)   \
  X(ReadSettingFileSebe)          \
  X(ReadSettingFileSebeTemp)      \
  X(WriteSettingFileSebe)         \
  X(WriteSettingFileSebeTemp)     \
  X(ReadSettingFileSici)          \
  X(ReadSettingFileSiciTemp)      \
  X(WriteSettingFileSici)         \
  X(WriteSettingFileSiciTemp)     \
  X(ReadSettingFileRecord)        \
  X(WriteSettingFileRecord)       \
  X(RemoveSettingFile)            \
  X(RemoveSettingFileTemp)        \
  X(RemoveSettingFileCom)         \
  X(RemoveSettingFileComTemp)     \
  X(ConvCalendarTime2LocalTime)   \
  X(ConvLocalTime2CalendarTime)   \
  X(ConvBin2Cvs)                  \
  X(GetHeader)                    \
  X(GetUnit)                      \
  X(GetAttribute)                 \
  X(GetFloat)                     \
  X(GetLong)                      \
  X(GetWord)                      \
  X(GetMeas)                      \
  X(StrConvLowPowerEx)            \
  X(StrConvLowPower)              \
  X(StrConvPowerEx)               \
  X(StrConvPower)                 \
  X(StrConvPowerXCHEx)            \
  X(StrConvPowerXCH)              \
  X(StrConvMeas)

// For GetUnit this yields a member GetUnit of the type the header declares, bound to the string
// "GetUnit". The leading :: picks the header's function rather than the member of the same name,
// and decltype does not evaluate it, so no link-time reference arises.
#define ZELIB_TEST_BIND(name) decltype(&::name) name = bindExport<decltype(&::name)>(#name);
#define ZELIB_TEST_PRESENT(name) &&name != nullptr

// Binding happens in the member initialisers, during construction. A missing export is left null,
// so complete() must hold before a pointer is called.
struct Api {
  ZELIB_TEST_EXPORTS(ZELIB_TEST_BIND)
  bool complete() const { return true ZELIB_TEST_EXPORTS(ZELIB_TEST_PRESENT); }
};

#undef ZELIB_TEST_PRESENT
#undef ZELIB_TEST_BIND
#undef ZELIB_TEST_EXPORTS

inline const Api& zl() {
  static const Api api;
  return api;
}

// Record images as the caller keeps them.
using RecordParam = std::array<uint8_t, 16>;
using LowpowerParam = std::array<uint8_t, 232>;
using PowerParam = std::array<uint8_t, 140>;
using ComParam = std::array<uint8_t, 208>;
using LanParam = std::array<uint8_t, 108>;
using PowerXchParam = std::array<uint8_t, 440>;
using RsLinkParam = std::array<uint8_t, 240>;
using IoParam = std::array<uint8_t, 48>;
using InChannels = std::array<uint8_t, 8 * 52>;
using OutChannels = std::array<uint8_t, 8 * 80>;

template <size_t N>
std::array<uint8_t, N> filled(uint8_t value) {
  std::array<uint8_t, N> a;
  a.fill(value);
  return a;
}

// Assembles little-endian bytes whatever the host's order: FE FF FF FF gives -2. The top byte is
// widened to unsigned first, since shifting 0x80 or more by 24 would overflow an int. at + 3 must
// lie inside the image.
inline int32_t i32At(const uint8_t* p, size_t at) {
  return static_cast<int32_t>(p[at] | (p[at + 1] << 8) | (p[at + 2] << 16) |
                              (static_cast<uint32_t>(p[at + 3]) << 24));
}
inline uint16_t u16At(const uint8_t* p, size_t at) {
  return static_cast<uint16_t>(p[at] | (p[at + 1] << 8));
}
inline float f32At(const uint8_t* p, size_t at) {
  float f;
  const uint32_t bits = static_cast<uint32_t>(i32At(p, at));
  std::memcpy(&f, &bits, 4);
  return f;
}
inline void putF32At(uint8_t* p, size_t at, float f) { std::memcpy(p + at, &f, 4); }
inline void putI32At(uint8_t* p, size_t at, int32_t v) { std::memcpy(p + at, &v, 4); }
inline std::string textAt(const uint8_t* p, size_t at) {
  return reinterpret_cast<const char*>(p + at);
}

// A file that cannot be opened reads as empty text, the same as an empty file. Binary mode passes
// CR LF and bytes above 0x7F through unchanged.
inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
inline void writeBytes(const std::filesystem::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

// Joins lines, each ended by CR LF.
inline std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}
// Undoes crlf(): two ended lines give two entries, with no empty one for the end of the text. A
// last line without CR LF is still returned, and a lone LF stays inside its line.
inline std::vector<std::string> splitCrlf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}
// A valid file's lines, and the file again with one of them changed or left
// out: what the readers' strictness cases are made of.
struct FileLines {
  std::vector<std::string> all;
  // index must be below all.size(). The change is made on a copy, so one FileLines serves many
  // cases.
  std::string with(size_t index, const std::string& line) const {
    std::vector<std::string> changed = all;
    changed[index] = line;
    return crlf(changed);
  }
  std::string without(size_t index) const {
    std::vector<std::string> changed = all;
    changed.erase(changed.begin() + static_cast<long>(index));
    return crlf(changed);
  }
};
// A file's text and what a reader returns for it.
struct ReaderCase {
  const char* what;
  std::string text;
  int32_t result;
};
// Replaces the line that begins with prefix (the first one) by replacement.
inline std::string replaceLine(const std::string& text, const std::string& prefix,
                               const std::string& replacement) {
  // The text is rebuilt through crlf(), so a last line without CR LF gains one. With no match the
  // lines come back unchanged.
  std::vector<std::string> lines = splitCrlf(text);
  for (std::string& line : lines)
    if (line.compare(0, prefix.size(), prefix) == 0) {
      line = replacement;
      break;
    }
  return crlf(lines);
}

// Every test works in a fresh folder set as the library's folder prefix.
class SettingFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(libraryHandle(), nullptr) << dlerror();
    ASSERT_TRUE(zl().complete());
    // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/zelib-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    zl().SetFolderName(folder_.c_str());
  }
  void TearDown() override {
    zl().InitFolderName();
    std::error_code ignored;
    // Gives the owner access again in case a test took it away; without it remove_all could not
    // empty the folder.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(folder_, ignored);
  }
  std::filesystem::path file(const std::string& name) const { return folder_ / name; }
  std::vector<std::string> folderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    // directory_iterator promises no order; sorting makes the names comparable with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path folder_;
};

}  // namespace zelib_test
