#pragma once
// Settings of the library, fixed at build time (CMake cache variables
// ZEUSBB_VENDOR_ID, ZEUSBB_PRODUCT_ID and ZEUSBB_INTERFACE, see
// usbbulk/CMakeLists.txt).
#include <cstdint>

#ifndef ZEUSBB_VENDOR_ID
#error "ZEUSBB_VENDOR_ID must be set by the build"
#endif
#ifndef ZEUSBB_PRODUCT_ID
#error "ZEUSBB_PRODUCT_ID must be set by the build"
#endif
#ifndef ZEUSBB_INTERFACE
#error "ZEUSBB_INTERFACE must be set by the build"
#endif

namespace zeusbb {

// The vendor id that a device path must carry. It is never 0: a vendor check
// switched off would let the library claim any device's interface.
inline constexpr uint16_t UsbVendorId = ZEUSBB_VENDOR_ID;
static_assert(UsbVendorId != 0, "a vendor id of 0 would claim any USB device");

// The product id that enumeration looks for; 0 takes every product of the
// vendor.
inline constexpr uint16_t UsbProductFilter = ZEUSBB_PRODUCT_ID;

// The interface whose endpoints are the pipes of a device; devices without it
// are not listed.
inline constexpr uint8_t UsbInterfaceNumber = ZEUSBB_INTERFACE;

}  // namespace zeusbb
