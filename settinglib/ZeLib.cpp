#include "ZeLib.h"

namespace {
constexpr int32_t kLibraryVersion = 60;
}

ZELIB_API int32_t GetZeLibDLLVersion() { return kLibraryVersion; }
