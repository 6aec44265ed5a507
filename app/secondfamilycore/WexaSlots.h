#pragma once
// The logger entries of an adapter record: kept at the front, in the order
// they were added or sorted ascending.
#include <cstdint>
#include <span>

#include "app/secondfamilycore/SecondFamilyRecords.h"

// Moves the non-zero LoggerSerial entries to the front in their order and
// zeroes the rest; returns their number.
int16_t compactWexaSlots(WexaRegistry& registry);
// Sorts the non-zero entries ascending into the front entries; the entries
// behind them are left as they were (callers compact first).
void sortWexaSlots(WexaRegistry& registry);
// Sorts ascending in place (Shell sort, gaps 1, 4, 13, 40, ...).
void shellSortVariants(std::span<int32_t> values);
