#pragma once
// Public C interface of ZeUsbB, the USB bulk transport library.
#include <cstdint>

#define ZEUSBB_API extern "C" __attribute__((visibility("default")))

// The library's version number.
ZEUSBB_API int32_t GetZeUsbBDLLVersion();
