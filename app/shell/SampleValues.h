#pragma once
// Sample values with a meaning of their own. A sample is special only when it
// equals one of these exactly.
#include <bit>
#include <cstdint>

inline constexpr float OverValue = std::bit_cast<float>(uint32_t{0x72FC6F6C});       // +9.99999E30
inline constexpr float MinusOverValue = std::bit_cast<float>(uint32_t{0xF2FC6F6C});  // -9.99999E30
inline constexpr float ErrorValue = std::bit_cast<float>(uint32_t{0x72FC6F5B});      // 9.99998E30
inline constexpr float NoValue = std::bit_cast<float>(uint32_t{0x72FC6F4B});         // 9.99997E30

// ValueClass of a sample: 0 normal, 1 OverValue, 2 MinusOverValue,
// 3 ErrorValue, 4 NoValue.
inline int16_t getValueClass(float value) {
  if (value == OverValue) return 1;
  if (value == MinusOverValue) return 2;
  if (value == ErrorValue) return 3;
  if (value == NoValue) return 4;
  return 0;
}
inline bool isSpecialValue(float value) { return getValueClass(value) != 0; }
