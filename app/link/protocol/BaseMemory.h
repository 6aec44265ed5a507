#pragma once
// The table of the memory entries of a communication base or of the adapter
// (BaseMemoryTable, LinkGlobals.h), as the load from the base reads them
// before the user chooses what to download, and the list of rows the load
// window shows for them.
#include <QString>

#include <array>
#include <cstdint>

// One memory entry; the arrays hold sub-channel 1 and sub-channel 2.
struct BaseMemoryEntry {
  uint8_t Kind = 0;  // 0 empty; 1 or 2 holds data (2: logger with a function code)
  int16_t ChannelCount = 0;
  uint8_t FirstRow = 0;
  uint8_t SecondRow = 0;
  QString SerialNoStr;
  QString Title;
  int16_t RecMethod = 0;             // 0 one-time, other values endless
  std::array<QString, 6> DateField;  // start year, month, day, hour, minute, second
  uint8_t IntervalNo = 0;
  std::array<uint8_t, 2> MeasureUnit{};
  std::array<uint8_t, 2> MeasureDot{};
  std::array<float, 2> ValueStep{};
  int16_t Interval = 0;
  std::array<QString, 2> MeasureUnitStr;
  int16_t SensorKind = 0;
  std::array<int16_t, 2> AlarmHiInt{};
  std::array<int16_t, 2> AlarmLoInt{};
  std::array<int16_t, 2> AlarmDp{};  // decimals code of the alarm values, -1 none
  std::array<QString, 2> AlarmHiStr;
  std::array<QString, 2> AlarmLoStr;
  std::array<int16_t, 2> AlarmJudge{};
  int16_t ChannelUsage = 0;  // 1 sub-channel 1 only, 2 the logger's CH2 only, 3 both
  int16_t FunctionCode = 0;
};

inline constexpr int BaseMemoryEntryCount = 32;
inline bool isMemoryEntryNo(int entry) { return entry >= 0 && entry < BaseMemoryEntryCount; }

inline constexpr int MemoryListRows = 32;

// Every entry back to zero and empty texts, its serial-number text "0".
void clearBaseMemoryTable();

// Checks the ":mem?" reply in ReplyField for the current BaseKind, with its
// own messages; true when it may be used.
bool checkMemoryReply();
// Sets the kinds of the 32 entries from the ":mem?" reply; true when any
// entry holds a recording.
bool readMemoryKinds();
// Gives every listed channel its rows (MemoryListEntry, MemoryListSubCh),
// asking a base how many channels each entry holds; the number of rows, or
// -1 after a reported failure.
int buildMemoryList();
