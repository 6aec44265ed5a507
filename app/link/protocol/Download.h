#pragma once
// The data download: reads one recording (one or two source channels) from a
// logger on a communication base, a memory entry of a base, a second-family
// logger through the adapter or a memory entry of the adapter; checks it
// (second pass, the instrument's sum, or the adapter's word sum), puts a ring
// recording into time order and stores it into the destination channels.
// It runs in the link window, which it shows with its progress texts.
#include <cstdint>

// The sums of the last download pass.
struct DataSumRecord {
  int32_t ComputedSum = 0;    // computed over the stream
  int32_t ReceivedSum = 0;    // reported by the instrument
  int32_t WordCount = 0;      // words read
  int32_t ReportedCount = 0;  // the count ":mem:data:count?" reports, 0 otherwise
};
extern DataSumRecord DataSumInfo;
extern DataSumRecord FirstPassSum;
// When reading started (the adapter's elapsed-time display counts from it).
extern double LoadStartTime;

// The download with the current selection: true when the selected channels
// were stored. On failure the destination slots of the selected channels are
// emptied; when the source holds no data they keep what they held. The link
// time-out in force at the start is in force again at the end.
bool LoadDataFromVesk();
// The same over USB (LoadDataFromVesk hands over to it when USB is selected).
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

// The automatic download the link window starts when a load dialog shows it:
// runs the download, keeps its result in LoadSucceeded and unloads the window.
void runAutomaticDownload();
