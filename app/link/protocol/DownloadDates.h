#pragma once
// The dates of a download: the start date of a logger header or of a memory
// entry (with its fallback when the instrument's date is no date), the time
// base of the samples, and the time stamp of the first stored sample.
#include <QString>

#include <array>
#include <cstdint>
#include <span>

#include "app/link/protocol/LinkGlobals.h"

// Whether a header date was valid is kept in HeaderDateValid (LinkGlobals.h).

// Samples lie `step` units apart; a unit is one second, or one minute for
// intervals of 60 s and more (one day, marked 10000, is 1440 minutes).
struct SampleTimeBase {
  int32_t step = 0;
  int32_t unitSeconds = 1;
};
SampleTimeBase sampleTimeBase(int16_t interval);

// The date of ":header?" reply fields 1..6 (two-digit year, "99" = 1999).
// An invalid date puts "1999", "1", "1", "0", "0", "0" into the fields and
// clears the flag. Always true.
bool ParseLoggerDate(double& date, std::span<QString, 6> fields, int index);
// The date of a memory entry's six date texts (or the adapter header's):
// a year "99" is 1999, another two-character year 20xx, a longer one stays.
// An invalid date puts "2000", "1", "1", "0", "0", "0" into the texts, clears
// the flag and gives false.
bool ParseMemoryDate(double& date, std::span<QString, 6> fields, int index);

// The time stamp of the first stored sample of a recording whose header date
// is `date` (valid) or whose last sample fell on the stop date `date`
// (invalid date); markerPos is the word position of the end marker, chCount
// the words per sample, limit the word limit.
double startDateFrom(double date, bool dateValid, int16_t interval, int32_t markerPos,
                     int32_t chCount, int16_t ringMode, int32_t limit);
// The same, asking the user for the stop date (the stop-date window, through
// the link's view) when element index of HeaderDateValid marks the date invalid.
double CalcStartDate(double date, int16_t interval, int32_t markerPos, int32_t chCount,
                     int16_t ringMode, int index, int32_t limit);
