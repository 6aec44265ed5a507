#pragma once
// What the download benchmarks share: a clamp logger's two-channel recording
// in the simulated base's memory, and the choice of such a recording
// downloaded into slots 1 and 2, with the source headers a download reads.
#include <cstdint>
#include <vector>

#include "app/link/protocol/Identification.h"
#include "app/link/protocol/InfoReaders.h"
#include "app/link/protocol/LinkGlobals.h"
#include "app/shell/DateTime.h"
#include "tests/sim/SimMemory.h"

// `count` words of a clamp logger's two-channel recording: the channels
// alternate, each word with a value of its own.
inline std::vector<uint16_t> twoChannelWords(int count) {
  std::vector<uint16_t> data;
  for (int i = 0; i < count; ++i)
    data.push_back(static_cast<uint16_t>(i % 2 == 0 ? 2000 + i % 500 : 0xFF00 + i % 200));
  return data;
}

// Memory entry 0 of the simulated base holds a clamp logger's two-channel
// one-time recording of `count` words.
inline void putTwoChannelRecording(sim::Memory& memory, int count) {
  memory.entries[0].kind = 2;
  memory.entries[0].channel = "2,0,1,0,0,1,0";
  memory.entries[0].stream = sim::oneTimeStream(twoChannelWords(count));
}

inline void selectTwoChannels() {
  LoadChCount = 2;
  LoadRingMode = 1;
  LoadSourceCh = {-1, -1};
  LoadDestCh = {1, 2};
  for (ChannelHeader& h : LoggerChInfo) {
    h.ValueStep = 0.01f;
    h.Interval = 1;
    h.IntervalNo = 14;
    h.MeasureDot = 1;
    h.MeasureStartDate = makeDateTime({2024, 1, 1, 0, 0, 0});
  }
}

// Identifies the base on the program's line and chooses its first memory
// entry, a two-channel recording, for the next download.
inline void chooseFirstMemoryEntry() {
  identifyBase();
  BaseMemoryTable[0].Kind = 2;
  ReadInfoVesk(0);
  selectTwoChannels();
  LoadFromMemory = 1;
  MemoryEntryNo = 0;
}
