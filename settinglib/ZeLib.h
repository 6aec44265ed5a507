#pragma once
// Public C interface of ZeLib, the setting-file and data-conversion library.
#include <cstdint>

#define ZELIB_API extern "C" __attribute__((visibility("default")))

// The library's version number.
ZELIB_API int32_t GetZeLibDLLVersion();
