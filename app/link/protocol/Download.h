#pragma once
// The data download: reads one recording (one or two source channels) from a
// logger on a communication base, a memory entry of a base, a second-family
// logger through the adapter or a memory entry of the adapter; checks it
// (second pass, the instrument's sum, or the adapter's word sum), puts a ring
// recording into time order and stores it into the destination channels.
// It shows its progress in the link window (the link's view), when there is
// one. (Its sums and start time are in LinkGlobals.h.)
#include <cstdint>

#include "app/link/protocol/LinkGlobals.h"

// The download with the current selection: true when the selected channels
// were stored. On failure the destination slots of the selected channels are
// emptied; when the source holds no data they keep what they held. The link
// time-out in force at the start is in force again at the end.
bool LoadDataFromVesk();
// The same; its name for a download over USB.
bool LoadDataFromVesk_USB();
// Asks a base for the sum of the stream just read (and, for a memory entry,
// its word count); false when a query fails or is refused.
bool ReadDataChecksum();

// Progress texts of the link window: while connecting and reading (every
// 1000th word), and while storing (every stepSize-th sample).
void ShowConnectProgress(int32_t n);
void ShowProcessProgress(int32_t n, int32_t stepSize);
// The link window's pointer: the hourglass while not done.
void SetBusyPointer(bool done);
