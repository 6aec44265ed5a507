#pragma once
// The socket protocol between ZeUsbB and a simulated USB device.
//
// When the environment variable TELVYRA_USB_SIM names a Unix stream socket,
// the library talks to the simulator behind it instead of libusb. Every
// connection starts with one request line from the library:
//
//   "LIST\n"               The simulator answers one line per device that is
//                          plugged in (its device path) and an empty line,
//                          then closes the connection.
//   "OPEN <pipe> <path>\n" Opens pipe <pipe> (decimal) of the device <path>.
//                          Answers "OUT\n" (the pipe takes writes) or "IN\n"
//                          (the pipe delivers packets), after which the
//                          connection carries that pipe; "NOPIPE\n" when the
//                          device has no such pipe and "NODEV\n" when no such
//                          device is plugged in, then closes the connection.
//
// On an open pipe every write and every packet is one frame: a 32-bit
// little-endian length followed by that many bytes. The library sends frames
// on an OUT pipe (one per write); the simulator sends frames on an IN pipe
// (one per packet, at most 64 bytes). Unplugging a device closes all its pipe
// connections.
//
// The library waits for no peer without end. The answer line to OPEN must
// come within kReplyTimeoutMs of the request, and each frame on an IN pipe
// within kReplyTimeoutMs of its first byte; otherwise the connection counts
// as broken (a frame that stops half way fails the read). The device list
// must end within kListTimeoutMs; the library takes at most kMaxListPaths
// paths and kMaxListBytes bytes of it, and a list that runs past any of these
// bounds is taken as far as its complete lines within them.
//
// TELVYRA_USB_SIM_WAIT_MS, when set together with TELVYRA_USB_SIM, replaces
// the 2,000 ms rescan period and the 2,000 ms settle time after opening a
// device, so that tests need not wait as long as a real device asks for.
#include <cstddef>
#include <cstdint>

namespace zeusbb::simproto {

inline constexpr const char* kSocketEnv = "TELVYRA_USB_SIM";
inline constexpr const char* kWaitEnv = "TELVYRA_USB_SIM_WAIT_MS";

inline constexpr const char* kList = "LIST";
inline constexpr const char* kOpen = "OPEN";
inline constexpr const char* kOut = "OUT";
inline constexpr const char* kIn = "IN";
inline constexpr const char* kNoPipe = "NOPIPE";
inline constexpr const char* kNoDevice = "NODEV";

inline constexpr size_t kFrameHeaderSize = 4;
// Larger frames are refused as a broken peer.
inline constexpr uint32_t kMaxFrame = 1u << 20;

inline constexpr int kReplyTimeoutMs = 2000;
inline constexpr int kListTimeoutMs = 2000;
inline constexpr size_t kMaxListPaths = 1024;
inline constexpr size_t kMaxListBytes = 128 * 1024;

inline void putFrameLength(uint8_t* out, uint32_t length) {
  out[0] = static_cast<uint8_t>(length);
  out[1] = static_cast<uint8_t>(length >> 8);
  out[2] = static_cast<uint8_t>(length >> 16);
  out[3] = static_cast<uint8_t>(length >> 24);
}

inline uint32_t getFrameLength(const uint8_t* in) {
  return static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) |
         (static_cast<uint32_t>(in[2]) << 16) | (static_cast<uint32_t>(in[3]) << 24);
}

}  // namespace zeusbb::simproto
