#pragma once
// The alarm texts of the link's download records (the two source headers,
// the memory table) from their stored limits.
#include <cstdint>

// The high and low texts of both LoggerChInfo records from their values.
void formatLoggerAlarmText();
// The high and low texts of both sub-channels of a memory entry (0..31).
void formatMemoryAlarmText(uint8_t entry);
