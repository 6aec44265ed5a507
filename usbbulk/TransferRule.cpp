/*
 * Decides from the end of a reply whether a transfer is finished and with which state. The
 * full-reply form cuts out the tail and passes it to the tail form, so both follow one rule.
 * Binary replies end by length or end marker, text replies by CR LF.
 */
#include "TransferRule.h"

#include <algorithm>
#include <cctype>

namespace zeusbb {

namespace {
constexpr uint8_t kDataEnd = 0x88;
constexpr uint8_t kCr = 13;
constexpr uint8_t kLf = 10;
}  // namespace

int16_t completionState(const uint8_t* reply, size_t count, const TransferMode& mode) {
  const size_t kept = std::min(count, kRuleTailSize);
  return completionStateOfTail(reply + (count - kept), kept, count, mode);
}

int16_t completionStateOfTail(const uint8_t* tail, size_t tailLength, size_t count,
                              const TransferMode& mode) {
  // at(k) is the k-th byte from the end of the reply (k = 1 is the last).
  const size_t have = std::min(tailLength, count);
  const auto at = [&](size_t k) { return tail[tailLength - k]; };
  if (mode.binary) {
    if (mode.byLength) return count >= mode.expectedLength ? 1 : -1;
    if (have >= 2 && at(1) == kDataEnd && at(2) == kDataEnd) return 1;
    return -1;
  }
  if (have < 2 || at(2) != kCr || at(1) != kLf) return -1;
  if (have >= 6 && at(6) == 'E' && at(5) == 'R' && at(4) == 'R') {
    const uint8_t code = at(3);
    // "ERR2" CR LF gives 10 and "ERR4" CR LF gives 13; any other character in that place gives 0.
    if (code == '2') return 10;
    if (code == '4') return 13;
    return 0;
  }
  if (!mode.expectBlock) return 1;
  const size_t least = mode.memDataCommand ? 6 : 12;
  // The two bytes between marker and CR LF may have any value.
  if (count >= least && have >= 6 && at(6) == kDataEnd && at(5) == kDataEnd) return 1;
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
