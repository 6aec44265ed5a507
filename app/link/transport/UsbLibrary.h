#pragma once
// ZeUsbB bound by name at its first call: loaded from the program's own
// library folder by absolute path, each function looked up once and kept.
#include <QString>

#include "usbbulk/ZeUsbB.h"

// The types of the exports, taken from the library's own declarations.
namespace zeusbb {
using InitUSBDllFn = decltype(&::InitUSBDll);
using EndUSBDllFn = decltype(&::EndUSBDll);
using InitUSBPortFn = decltype(&::InitUSBPort);
using USBPacketFn = decltype(&::USBPacket);
using USBPacketVormelloFn = decltype(&::USBPacketVormello);
using CheckUSBPacketFn = decltype(&::CheckUSBPacket);
using GetZeUsbBDLLVersionFn = decltype(&::GetZeUsbBDLLVersion);
using SetUSBMessagePumpFn = decltype(&::SetUSBMessagePump);
}  // namespace zeusbb

struct UsbLibraryApi {
  zeusbb::InitUSBDllFn InitUSBDll = nullptr;
  zeusbb::EndUSBDllFn EndUSBDll = nullptr;
  zeusbb::InitUSBPortFn InitUSBPort = nullptr;
  zeusbb::USBPacketFn USBPacket = nullptr;
  zeusbb::USBPacketVormelloFn USBPacketVormello = nullptr;
  zeusbb::CheckUSBPacketFn CheckUSBPacket = nullptr;
  zeusbb::GetZeUsbBDLLVersionFn GetZeUsbBDLLVersion = nullptr;
  zeusbb::SetUSBMessagePumpFn SetUSBMessagePump = nullptr;
};

// The bound library, or nullptr when it cannot be loaded or lacks one of
// the functions the program calls (usbLibraryError tells why). Loading is
// tried once; the answer is kept.
const UsbLibraryApi* usbLibrary();
QString usbLibraryError();
