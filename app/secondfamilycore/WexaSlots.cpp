/*
 * Treats a zero in LoggerSerial as a free slot: compacting closes the gaps in place, while sorting
 * copies the used entries out, orders them and writes them back from the front.
 */
#include "app/secondfamilycore/WexaSlots.h"

#include <vector>

int16_t compactWexaSlots(WexaRegistry& registry) {
  int16_t count = 0;
  for (const int32_t s : registry.LoggerSerial) {
    // The write index does not pass the read position, so no unread entry is lost: 0, 7, 0, 9
    // becomes 7, 9, 0, 9 before the tail is zeroed.
    if (s != 0) registry.LoggerSerial[static_cast<size_t>(count++)] = s;
  }
  for (size_t i = static_cast<size_t>(count); i < registry.LoggerSerial.size(); ++i)
    registry.LoggerSerial[i] = 0;
  return count;
}

void sortWexaSlots(WexaRegistry& registry) {
  std::vector<int32_t> used;
  for (const int32_t s : registry.LoggerSerial) {
    if (s != 0) used.push_back(s);
  }
  if (used.empty()) return;
  shellSortVariants(used);
  for (size_t i = 0; i < used.size(); ++i) registry.LoggerSerial[i] = used[i];
}

void shellSortVariants(std::span<int32_t> values) {
  const size_t n = values.size();
  size_t gap = 1;
  while (gap * 3 + 1 < n) gap = gap * 3 + 1;
  for (;;) {
    for (size_t i = gap; i < n; ++i) {
      const int32_t v = values[i];
      size_t j = i;
      while (j >= gap && values[j - gap] > v) {
        values[j] = values[j - gap];
        j -= gap;
      }
      values[j] = v;
    }
    if (gap == 1) break;
    // Integer division walks back down the same gaps: 20 values start at 13, then take 4 and 1.
    gap /= 3;
  }
}
