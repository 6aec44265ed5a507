#pragma once
// What the next download reads and where it stores: the two source headers
// of the recording and the download selection that the load dialogs set and
// the information readers complete on every pass.
#include <array>
#include <cstdint>

#include "app/shell/ChData.h"

// The two source headers of the current download: record 0 for source CH1,
// record 1 for source CH2.
extern std::array<ChannelHeader, 2> LoggerChInfo;

extern int16_t LoadFromMemory;  // 1 = a memory entry of the base or adapter, 0 = the logger
extern int16_t MemoryEntryNo;   // memory entry 0..31
extern int16_t LoadSensorKind;  // LoggerType code of the source
extern uint8_t LoadChCount;     // 1 CH1 only, 2 CH1 and CH2 interleaved, 3 CH2 only
extern int16_t LoadRingMode;    // 0 one-time recording, any other value endless
extern std::array<int16_t, 2> LoadSourceCh;  // True (-1) when source CH1 / CH2 is stored
extern std::array<int16_t, 2> LoadDestCh;    // destination channel 1..16 of source CH1 / CH2
// Channel selection of a clamp-type logger: 1 CH1, 2 CH2, 3 both.
extern int16_t ClampChannel;

// True for the LoggerType codes of the loggers that answer the clamp queries.
inline bool isClampType(int code) {
  return code == 2 || code == 4 || code == 5 || code == 6 || code == 10;
}
// True for the logger kinds whose recordings hold up to 32,000 words and
// report a checksum on a Vosa or Vuri.
inline bool isFunctionCodeKind(int code) { return (code >= 2 && code <= 8) || code == 10; }
