#pragma once
// Alarm limits as texts, for the channel headers and the memory table.
#include <QString>

#include <cstdint>

// A first-family limit in counts with the decimals code of its values
// (0 three decimals .. 3 none); any other code gives the empty text.
QString codeAlarmText(int16_t value, int16_t alarmDp);
// A second-family limit: mantissa with its number of decimals (0..3); any
// other number gives the empty text.
QString moxxAlarmText(int16_t mantissa, int16_t decimals);

// The high and low texts of both LoggerChInfo records from their values.
void formatLoggerAlarmText();
// The high and low texts of both sub-channels of a memory entry (0..31).
void formatMemoryAlarmText(uint8_t entry);
