#pragma once
// Alarm limits as texts. The link fills its channel headers and memory table
// with them (app/link/DownloadAlarmTexts.h).
#include <QString>

#include <cstdint>

// A first-family limit in counts with the decimals code of its values
// (0 three decimals .. 3 none); any other code gives the empty text.
QString codeAlarmText(int16_t value, int16_t alarmDp);
// A second-family limit: mantissa with its number of decimals (0..3); any
// other number gives the empty text.
QString moxxAlarmText(int16_t mantissa, int16_t decimals);
