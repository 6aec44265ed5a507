#pragma once
// Public C interface of ZeLib, the setting-file and data-conversion library.
// Texts are NUL-terminated byte strings, kept in the bytes the caller gives
// (no character conversion); records and buffers belong to the caller.
#include <cstdint>

#define ZELIB_API extern "C" __attribute__((visibility("default")))

// Sets length bytes at buffer to the low byte of fill.
ZELIB_API void InitData(void* buffer, uint32_t length, int32_t fill);

// Bounded copy of a text into a buffer of size bytes: the whole buffer is
// cleared, then at most size - 1 bytes of source are copied, so the buffer
// always holds a terminated text. A size of 0 or less writes nothing.
ZELIB_API void ConvSJIS(const char* source, char* destination, int32_t size);

// Compares length bytes as unsigned values: 0 when equal (or length <= 0),
// -1 when the first differing byte of first is the smaller, else 1.
ZELIB_API int32_t CompMemory(const void* first, const void* second, int32_t length);

// Empties the folder prefix: setting-file names become relative to the
// current folder.
ZELIB_API void InitFolderName();

// Makes path followed by "/" the prefix of every setting-file name. A path
// longer than 493 bytes (or none) is refused and the prefix stays as it was.
ZELIB_API void SetFolderName(const char* path);

// Copies length bytes from source to destination, front to back, and returns
// length. A length of 0 or less copies nothing.
ZELIB_API int32_t CpyMemory(void* destination, const void* source, int32_t length);

// The library's version number (60).
ZELIB_API int32_t GetZeLibDLLVersion();

// The library's language number (1).
ZELIB_API int32_t GetZeLibDLLLanguage();
