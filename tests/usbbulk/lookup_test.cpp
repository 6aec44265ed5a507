// Device lookup through the exports: the device list and the matching that
// every device-finding export uses.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/usbbulk/UsbTestSupport.h"

namespace usbtest {
namespace {

// One decoded record of the device list that MakeUSBList fills: the path starts at byte 0, valid
// at 260, the vendor id at 264, the product id at 266 and the serial at 268.
struct Entry {
  std::string path;
  uint32_t valid;
  uint16_t vendorId;
  uint16_t productId;
  uint32_t serial;
};

// Reads four bytes, lowest first: 6F 00 00 00 gives 111. The top byte is cast before its shift
// because a promoted int could not hold values from 0x80 up in that place.
uint32_t le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

Entry entryAt(const std::vector<uint8_t>& list, int index) {
  const uint8_t* e = list.data() + static_cast<size_t>(index) * ZeUsbBDeviceEntrySize;
  Entry entry;
  // The path field is 260 bytes wide. The bound keeps a path without a closing zero from running
  // on into the valid field.
  entry.path.assign(reinterpret_cast<const char*>(e),
                    strnlen(reinterpret_cast<const char*>(e), 260));
  entry.valid = le32(e + 260);
  entry.vendorId = static_cast<uint16_t>(e[264] | (e[265] << 8));
  entry.productId = static_cast<uint16_t>(e[266] | (e[267] << 8));
  entry.serial = le32(e + 268);
  return entry;
}

// True when no byte from offset `from` to the end is set; also true when `from` lies at or past
// the end.
bool allZero(const std::vector<uint8_t>& list, size_t from) {
  for (size_t i = from; i < list.size(); ++i) {
    if (list[i] != 0) return false;
  }
  return true;
}

std::string reply(const std::string&) { return "OK\r\n"; }

TEST_F(UsbFixture, VersionsAreFixed) {
  EXPECT_EQ(lib_->GetZeUsbBDLLVersion(), 2201);
  EXPECT_EQ(lib_->GetWinVersion(), 0x0A00);
}

TEST_F(UsbFixture, DeviceListHoldsTheMatchingDevicesInOrder) {
  const uint16_t otherVendor = ZEUSBB_TEST_VENDOR_ID == 0x1234 ? 0x4321 : 0x1234;
  // This device comes first and has product id 1, so a lookup that ignored the vendor would list
  // it ahead of the three expected ones.
  server_->addDevice(devicePath(1, 5, otherVendor), reply);
  const std::string a = devicePath(1, 111);
  const std::string b = devicePath(2, 222);
  const std::string c = devicePath(1, 333);
  server_->addDevice(a, reply);
  server_->addDevice(b, reply);
  server_->addDevice(c, reply);
  // Filled with 0xAA so that the zeros expected later can only come from the call itself.
  std::vector<uint8_t> list(ZeUsbBDeviceListSize, 0xAA);

  ASSERT_EQ(lib_->MakeUSBList(0, 0, list.data()), 3);
  const Entry first = entryAt(list, 0);
  EXPECT_EQ(first.path, a);
  EXPECT_EQ(first.valid, 1u);
  EXPECT_EQ(first.vendorId, ZEUSBB_TEST_VENDOR_ID);
  EXPECT_EQ(first.productId, 1);
  EXPECT_EQ(first.serial, 111u);
  EXPECT_EQ(entryAt(list, 1).path, b);
  EXPECT_EQ(entryAt(list, 1).productId, 2);
  EXPECT_EQ(entryAt(list, 2).path, c);
  EXPECT_EQ(entryAt(list, 2).serial, 333u);
  EXPECT_TRUE(allZero(list, 3 * ZeUsbBDeviceEntrySize));

  // Zero in either filter means any. Product id 1 therefore keeps a and c, still in the order they
  // were added, and leaves out b.
  ASSERT_EQ(lib_->MakeUSBList(1, 0, list.data()), 2);
  EXPECT_EQ(entryAt(list, 0).path, a);
  EXPECT_EQ(entryAt(list, 1).path, c);

  ASSERT_EQ(lib_->MakeUSBList(0, 222, list.data()), 1);
  EXPECT_EQ(entryAt(list, 0).path, b);

  std::fill(list.begin(), list.end(), 0xAA);
  EXPECT_EQ(lib_->MakeUSBList(0, 999, list.data()), 0);
  EXPECT_TRUE(allZero(list, 0));
}

TEST_F(UsbFixture, DeviceListCountsBeyond128) {
  // The return value counts every match, 130 here, even though only the entries up to index 127
  // are looked at. Serials start at 1, so index 127 holds serial 128.
  for (uint32_t serial = 1; serial <= 130; ++serial)
    server_->addDevice(devicePath(7, serial), reply);
  std::vector<uint8_t> list(ZeUsbBDeviceListSize);
  EXPECT_EQ(lib_->MakeUSBList(0, 0, list.data()), 130);
  EXPECT_EQ(entryAt(list, 127).valid, 1u);
  EXPECT_EQ(entryAt(list, 127).serial, 128u);
}

TEST_F(UsbFixture, DeviceListWithoutDevicesIsEmpty) {
  server_.reset();  // nobody listens on the socket
  std::vector<uint8_t> list(ZeUsbBDeviceListSize, 0xAA);
  EXPECT_EQ(lib_->MakeUSBList(0, 0, list.data()), 0);
  EXPECT_TRUE(allZero(list, 0));
}

TEST_F(UsbFixture, LookupTakesTheFirstMatchAndSkipsOtherVendors) {
  const uint16_t otherVendor = ZEUSBB_TEST_VENDOR_ID == 0x1234 ? 0x4321 : 0x1234;
  // Same product id and serial as a, so only the vendor id tells the two apart.
  const std::string wrong = devicePath(1, 111, otherVendor);
  const std::string a = devicePath(1, 111);
  const std::string b = devicePath(2, 222);
  server_->addDevice(wrong, reply);
  auto deviceA = server_->addDevice(a, reply);
  server_->addDevice(b, reply);

  // The arguments are pipe, product id and serial. The open counts on the server show which device
  // a returned handle belongs to.
  const int32_t any = lib_->OpenUSBBulkFile(0, 0, 0);
  EXPECT_NE(any, -1);
  EXPECT_EQ(server_->openCount(wrong, 0), 0);
  EXPECT_EQ(server_->openCount(a, 0), 1);
  const int32_t bySerial = lib_->OpenUSBBulkFile(0, 0, 222);
  EXPECT_NE(bySerial, -1);
  EXPECT_EQ(server_->openCount(b, 0), 1);
  const int32_t byProduct = lib_->OpenUSBBulkFile(0, 2, 0);
  EXPECT_NE(byProduct, -1);
  EXPECT_EQ(server_->openCount(b, 0), 2);
  EXPECT_EQ(lib_->OpenUSBBulkFile(0, 3, 0), -1);
  // Product id 1 and serial 222 both exist, but on different devices; one device has to satisfy
  // both filters.
  EXPECT_EQ(lib_->OpenUSBBulkFile(0, 1, 222), -1);
  for (int32_t h : {any, bySerial, byProduct}) EXPECT_EQ(lib_->CloseHandleAsync(h), 1);

  // The worker's single port is the first device that matches.
  ASSERT_EQ(lib_->InitUSBDll(0), 1);
  EXPECT_EQ(packet("ID?\r\n").state, 1);
  EXPECT_EQ(deviceA->commands(), std::vector<std::string>{"ID?\r\n"});
}

TEST_F(UsbFixture, ProductIdDigitsAreReadAsDecimal) {
  // A product id whose hexadecimal digits are all decimal digits round-trips;
  // the lookup asks for "pid_%04d".
  const std::string path = "\\\\?\\usb#vid_" + [] {
    char v[8];
    std::snprintf(v, sizeof v, "%04x", ZEUSBB_TEST_VENDOR_ID);
    return std::string(v);
  }() + "&pid_0120#000000042#if00";
  server_->addDevice(path, reply);
  std::vector<uint8_t> list(ZeUsbBDeviceListSize);
  ASSERT_EQ(lib_->MakeUSBList(120, 42, list.data()), 1);
  EXPECT_EQ(entryAt(list, 0).productId, 120);
  // 0x120 is 288, which the lookup formats as "pid_0288", so the path with "pid_0120" does not
  // match.
  EXPECT_EQ(lib_->MakeUSBList(0x120, 0, list.data()), 0);
}

}  // namespace
}  // namespace usbtest
