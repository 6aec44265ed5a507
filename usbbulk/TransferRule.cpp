#include "TransferRule.h"

#include <cctype>

namespace zeusbb {

namespace {
constexpr uint8_t kDataEnd = 0x88;
constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;
}  // namespace

int16_t completionState(const uint8_t* reply, size_t count, const TransferMode& mode) {
  if (mode.binary) {
    if (mode.byLength) return count >= mode.expectedLength ? 1 : -1;
    if (count >= 2 && reply[count - 1] == kDataEnd && reply[count - 2] == kDataEnd) return 1;
    return -1;
  }
  if (count < 2 || reply[count - 2] != kCr || reply[count - 1] != kLf) return -1;
  if (count >= 6 && reply[count - 6] == 'E' && reply[count - 5] == 'R' && reply[count - 4] == 'R') {
    const uint8_t code = reply[count - 3];
    if (code == '2') return 10;
    if (code == '4') return 13;
    return 0;
  }
  if (!mode.expectBlock) return 1;
  const size_t least = mode.memDataCommand ? 6 : 12;
  if (count >= least && reply[count - 6] == kDataEnd && reply[count - 5] == kDataEnd) return 1;
  return -1;
}

bool isMemDataCommand(const char* command, size_t length) {
  static constexpr char kText[] = ":mem:data";
  for (size_t i = 0; i < 9 && i < length; ++i) {
    if (std::tolower(static_cast<unsigned char>(command[i])) != kText[i]) return false;
  }
  return true;
}

}  // namespace zeusbb
