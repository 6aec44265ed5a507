#pragma once
// What the download benchmarks share: the choice of a two-channel recording
// downloaded into slots 1 and 2, with the source headers a download reads.
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/InfoReaders.h"
#include "app/link/protocol/LinkGlobals.h"
#include "app/shell/DateTime.h"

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
