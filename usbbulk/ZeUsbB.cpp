// The library's information exports.
#include "ZeUsbB.h"

namespace {
constexpr int32_t kLibraryVersion = 2201;
// There is no Windows version on this platform. The lookup works as on
// Windows 10.0, by matching device paths as text.
constexpr int32_t kSystemVersion = (10 << 8) | 0;
}  // namespace

ZEUSBB_API int32_t GetWinVersion() { return kSystemVersion; }

ZEUSBB_API int32_t GetZeUsbBDLLVersion() { return kLibraryVersion; }
