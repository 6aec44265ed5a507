#include "ZeLib.h"

#include <cstring>

#include "ZeLibFrame.h"

namespace {
constexpr int32_t kLibraryVersion = 60;
constexpr int32_t kLibraryLanguage = 1;
}  // namespace

ZELIB_API void InitData(void* buffer, uint32_t length, int32_t fill) {
  if (buffer == nullptr || length == 0) return;
  std::memset(buffer, static_cast<unsigned char>(fill & 0xFF), length);
}

ZELIB_API void ConvSJIS(const char* source, char* destination, int32_t size) {
  // A size of 0 or less leaves the caller's memory alone (as an unsigned count
  // a negative size would clear far beyond the buffer).
  if (destination == nullptr || size <= 0) return;
  std::memset(destination, 0, static_cast<size_t>(size));
  if (size <= 1 || source == nullptr) return;
  // Bytes are copied as they are, also when the cut falls inside a two-byte
  // character; the last byte stays 0.
  for (int32_t i = 0; i < size - 1; ++i) {
    destination[i] = source[i];
    if (source[i] == '\0') break;
  }
}

ZELIB_API int32_t CompMemory(const void* first, const void* second, int32_t length) {
  if (first == nullptr || second == nullptr) return 0;
  const auto* a = static_cast<const unsigned char*>(first);
  const auto* b = static_cast<const unsigned char*>(second);
  for (int32_t i = 0; i < length; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

ZELIB_API void InitFolderName() { zelib::clearFolderPrefix(); }

ZELIB_API void SetFolderName(const char* path) { zelib::setFolderPrefix(path); }

ZELIB_API int32_t CpyMemory(void* destination, const void* source, int32_t length) {
  if (destination == nullptr || source == nullptr) return length;
  // Front to back, one byte at a time: a destination inside the source
  // repeats the source's leading bytes.
  auto* to = static_cast<unsigned char*>(destination);
  const auto* from = static_cast<const unsigned char*>(source);
  for (int32_t i = 0; i < length; ++i) to[i] = from[i];
  return length;
}

ZELIB_API int32_t GetZeLibDLLVersion() { return kLibraryVersion; }

ZELIB_API int32_t GetZeLibDLLLanguage() { return kLibraryLanguage; }
