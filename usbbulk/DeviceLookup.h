#pragma once
// Finding the instrument's devices by their device paths.
//
// A device path reads, after lower-casing, with character positions counted
// from 0:
//   0 to 7    the prefix  \\?\usb#
//   8 to 11   vid_
//   12 to 15  vendor id, four hexadecimal digits
//   16        &
//   17 to 20  pid_
//   21 to 24  product id, four digits (read as a decimal number)
//   25        #
//   26 to 34  serial number, nine decimal digits
//   35        #, followed by the interface
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "UsbBackend.h"

namespace zeusbb {

// Path buffers (port records, lookup results) hold 256 bytes with the ending
// zero, so longer paths are left out of the lookup.
inline constexpr size_t kPathBufferSize = 256;

// The path of a device in the layout above. The product id is written in
// hexadecimal, as the device reports it.
std::string makeDevicePath(uint16_t vendorId, uint16_t productId, const std::string& serial,
                           uint8_t interfaceNumber);

// The paths of the present devices, in enumeration order (getInterfacePath
// for k = 0, 1, ...), without paths too long for a path buffer.
std::vector<std::string> interfacePaths(Backend& backend);

// The text match of one path: vendor id, and the product id and serial where
// they are nonzero.
bool pathMatches(const std::string& path, uint16_t productId, uint32_t serial);

// Readings of a matching path (positions above); 0 where the digits are
// missing.
uint16_t pathVendorId(const std::string& path);
uint16_t pathProductId(const std::string& path);
uint32_t pathSerial(const std::string& path);

// The first present device that matches (0 = any). Fills in the product id
// and serial where they were 0 and gives the path; false when none matches,
// leaving both unchanged.
bool findDevice(Backend& backend, uint16_t& productId, uint32_t& serial, std::string& path);

}  // namespace zeusbb
