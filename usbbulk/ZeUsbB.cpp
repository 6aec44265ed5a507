#include "ZeUsbB.h"

namespace {
constexpr int32_t kLibraryVersion = 2201;
}

ZEUSBB_API int32_t GetZeUsbBDLLVersion() { return kLibraryVersion; }
