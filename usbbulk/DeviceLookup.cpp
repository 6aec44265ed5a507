/*
 * Builds and reads the text paths that stand for USB devices, and picks devices by them.
 * Everything rests on one fixed layout: makeDevicePath writes it, pathMatches searches its text
 * and the number readers take digits from set positions, so a change to one needs the others
 * changed too. Both findDevice and MakeUSBList take the backend's list through interfacePaths and
 * filter it with pathMatches before reading numbers from a path; the first stops at one match, the
 * second counts them all.
 */
#include "DeviceLookup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "UsbSettings.h"
#include "ZeUsbB.h"

namespace zeusbb {

namespace {

// Offsets of the digits: 8 characters of prefix and 4 of vid_ give 12, then 12 + 4 + 1 + 4 = 21
// and 21 + 4 + 1 = 26.
constexpr size_t kVendorPos = 12;
constexpr size_t kProductPos = 21;
constexpr size_t kSerialPos = 26;
constexpr size_t kEntryPathSize = 260;

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The number in up to `width` characters from `pos`, in `base`, up to the
// first character that is not a digit of it.
uint32_t readNumber(const std::string& path, size_t pos, size_t width, int base) {
  uint32_t value = 0;
  for (size_t i = pos; i < path.size() && i < pos + width; ++i) {
    const int c = std::tolower(static_cast<unsigned char>(path[i]));
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) break;
    // Cannot overflow at the widths used here: nine decimal digits reach at most 999999999, four
    // hexadecimal ones 65535.
    value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
  }
  return value;
}

void putLe16(uint8_t* out, uint16_t v) {
  out[0] = static_cast<uint8_t>(v);
  out[1] = static_cast<uint8_t>(v >> 8);
}

void putLe32(uint8_t* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

std::string makeDevicePath(uint16_t vendorId, uint16_t productId, const std::string& serial,
                           uint8_t interfaceNumber) {
  char head[64];
  std::snprintf(head, sizeof head, "\\\\?\\usb#vid_%04x&pid_%04x#", vendorId, productId);
  char tail[16];
  std::snprintf(tail, sizeof tail, "#if%02u", static_cast<unsigned>(interfaceNumber));
  return head + serial + tail;
}

std::vector<std::string> interfacePaths(Backend& backend) {
  std::vector<std::string> paths = backend.listPaths();
  std::erase_if(paths, [](const std::string& p) {
    return p.size() >= kPathBufferSize || p.find('\0') != std::string::npos;
  });
  return paths;
}

bool pathMatches(const std::string& path, uint16_t productId, uint32_t serial) {
  const std::string lower = lowerCase(path);
  char pattern[32];
  std::snprintf(pattern, sizeof pattern, "vid_%04x", UsbVendorId);
  if (lower.find(pattern) == std::string::npos) return false;
  if (productId != 0) {
    std::snprintf(pattern, sizeof pattern, "pid_%04d", static_cast<int>(productId));
    if (lower.find(pattern) == std::string::npos) return false;
  }
  if (serial != 0) {
    // The # on both sides makes the whole field count: 42 becomes #000000042#, so a longer serial
    // that merely ends in these digits does not pass.
    std::snprintf(pattern, sizeof pattern, "#%09u#", serial);
    if (lower.find(pattern) == std::string::npos) return false;
  }
  return true;
}

uint16_t pathVendorId(const std::string& path) {
  return static_cast<uint16_t>(readNumber(path, kVendorPos, 4, 16));
}

uint16_t pathProductId(const std::string& path) {
  return static_cast<uint16_t>(readNumber(path, kProductPos, 4, 10));
}

uint32_t pathSerial(const std::string& path) { return readNumber(path, kSerialPos, 9, 10); }

bool findDevice(Backend& backend, uint16_t& productId, uint32_t& serial, std::string& path) {
  for (const std::string& candidate : interfacePaths(backend)) {
    if (!pathMatches(candidate, productId, serial)) continue;
    if (productId == 0) productId = pathProductId(candidate);
    // Stays 0 when the serial field does not start with a digit, as with a location text like
    // loc1-2.
    if (serial == 0) serial = pathSerial(candidate);
    path = candidate;
    return true;
  }
  return false;
}

}  // namespace zeusbb

ZEUSBB_API int32_t MakeUSBList(uint16_t productId, uint32_t serial, uint8_t* list) {
  using namespace zeusbb;
  // Starts as zeros, so each path copied in keeps an ending zero and unused entries stay empty.
  std::array<uint8_t, ZeUsbBDeviceListSize> deviceList{};
  int32_t count = 0;
  const auto backend = backendFromEnvironment();
  for (const std::string& path : interfacePaths(*backend)) {
    if (!pathMatches(path, productId, serial)) continue;
    if (count < ZeUsbBDeviceListCount) {
      uint8_t* entry = deviceList.data() + static_cast<size_t>(count) * ZeUsbBDeviceEntrySize;
      std::memcpy(entry, path.data(), std::min(path.size(), kEntryPathSize - 1));
      putLe32(entry + 260, 1);
      putLe16(entry + 264, pathVendorId(path));
      putLe16(entry + 266, pathProductId(path));
      putLe32(entry + 268, pathSerial(path));
    }
    ++count;
  }
  // The full ZeUsbBDeviceListSize bytes are copied however few devices match; with a null list the
  // caller gets the count alone.
  if (list != nullptr) std::memcpy(list, deviceList.data(), deviceList.size());
  return count;
}
