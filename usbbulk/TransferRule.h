#pragma once
// When a transfer is complete, judged on the reply bytes received so far.
#include <cstddef>
#include <cstdint>

namespace zeusbb {

struct TransferMode {
  bool binary = false;
  bool keepTail = false;
  bool byLength = false;
  uint32_t expectedLength = 0;
  bool expectBlock = false;
  bool memDataCommand = false;
};

// The final state the reply has reached (1 complete, 0 error reply, 10 and
// 13 the device's error replies 2 and 4), or -1 while it is not complete.
int16_t completionState(const uint8_t* reply, size_t count, const TransferMode& mode);

// The rule looks at no more than the last kRuleTailSize bytes of a reply.
inline constexpr size_t kRuleTailSize = 6;

// As completionState, for a reply of `count` bytes of which only the last
// `tailLength` are at hand in `tail` (at least kRuleTailSize of them, or all
// when the reply is shorter).
int16_t completionStateOfTail(const uint8_t* tail, size_t tailLength, size_t count,
                              const TransferMode& mode);

// True for a command whose start reads ":mem:data" in any letter case (a
// shorter command counts when it matches the start of that text).
bool isMemDataCommand(const char* command, size_t length);

}  // namespace zeusbb
