#pragma once
// The link's shared state above the transports (theirs is in
// app/link/transport/TransportGlobals.h): the last reply, the waits' flags,
// what the base and logger are, the download selection and its results,
// the base's memory table, and what the load windows report.
#include <QString>

#include <array>
#include <cstdint>

#include "app/link/protocol/BaseMemory.h"
#include "app/link/transport/ReplyFields.h"
#include "app/shell/ChData.h"

// Link layer.
extern QString ReplyStr;            // the last line read by InputStrFromVesk
extern ReplyFieldArray ReplyField;  // the fields of the last field reply
extern bool LinkTimedOut;           // the Timer1 countdown expired
extern bool LoggerBusy;             // a logger keep-alive is running
extern int16_t WaitTicks;           // Timer1 countdown
extern int16_t WaitTickLimit;

// BaseKind: 0 Vesk, 1 Vosa or Vuri, 3 the adapter Wexa, -1 none of them
// (the values are in Identification.h).
extern int16_t BaseKind;
// LoggerType: the logger on the base (0 none); also the sensor kind of the
// channels a download produces.
extern int16_t LoggerType;

// The download selection: what the next download reads and where it
// stores. The two source headers: record 0 for source CH1, record 1 for
// source CH2.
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
// -1 when the last parsed header date (element 0 for the downloads) was
// valid, 0 when the start date must come from the user's stop date.
extern std::array<int16_t, 2> HeaderDateValid;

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

extern bool AutoStartFromBase;  // the pending download comes from the base dialog
extern bool LoadSucceeded;      // the result of the last download the link window ran

// The memory entries of a base or of the adapter.
extern std::array<BaseMemoryEntry, BaseMemoryEntryCount> BaseMemoryTable;
// For list row r: the memory entry (0..31) and its sub-channel (1 or 2).
// Rows are numbered in the order they are built; row r is shown as CH r + 1.
extern std::array<uint8_t, MemoryListRows> MemoryListEntry;
extern std::array<uint8_t, MemoryListRows> MemoryListSubCh;

// What the load windows report.
inline constexpr int16_t LoadResultLoaded = 0;
inline constexpr int16_t LoadResultNothing = 1;
inline constexpr int16_t LoadResultCancelled = 2;
extern int16_t LoadFromVeskResult;
extern int16_t LoadFromLoggerResult;
// LoadedCh: per channel slot, true (-1) when the last load window stored
// data there.
extern std::array<int16_t, 16> LoadedCh;
// The stop date and time last accepted by the stop-date window (a calendar value).
extern double StopDateInput;

// Fields 0..15 of ReplyField emptied.
void clearReplyFields();

// The whole link back to its state after start-up: the link's timers
// stopped, the serial port closed, every global of the link and of its
// transports reset (the reply time-out 5 s), the clock of the clock
// commands the computer's again. The link window is not touched.
void resetLinkState();
