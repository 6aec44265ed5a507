#pragma once
// What the download benchmarks share: the choice of a two-channel recording
// downloaded into slots 1 and 2, with the source headers a download reads.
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
