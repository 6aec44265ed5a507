/*
 * Holds the link's shared state and the routine that puts it back to its start values. The
 * engine's reads fill ReplyStr and ReplyField, and the information readers take their values from
 * there; the next query overwrites them, so a value has to be taken before asking again. A
 * variable added here also needs its line in resetLinkState, or it survives a reset.
 */
#include "app/link/protocol/LinkGlobals.h"

#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkEngine.h"
#include "app/link/transport/SerialPort.h"
#include "app/link/transport/TransportGlobals.h"
#include "app/shell/MainGlobals.h"

QString ReplyStr;
ReplyFieldArray ReplyField;
bool LinkTimedOut = false;
bool LoggerBusy = false;
int16_t WaitTicks = 0;
int16_t WaitTickLimit = 0;

// Starts at -1 because 0 already means a Vesk base.
int16_t BaseKind = BaseKindUnknown;
int16_t LoggerType = 0;

std::array<ChannelHeader, 2> LoggerChInfo;
int16_t LoadFromMemory = 0;
int16_t MemoryEntryNo = 0;
int16_t LoadSensorKind = 0;
uint8_t LoadChCount = 1;
int16_t LoadRingMode = 0;
std::array<int16_t, 2> LoadSourceCh{};
std::array<int16_t, 2> LoadDestCh{};
int16_t ClampChannel = 1;
std::array<int16_t, 2> HeaderDateValid{-1, -1};

DataSumRecord DataSumInfo;
DataSumRecord FirstPassSum;
double LoadStartTime = 0;

bool AutoStartFromBase = false;
bool LoadSucceeded = false;

std::array<BaseMemoryEntry, BaseMemoryEntryCount> BaseMemoryTable;
std::array<uint8_t, MemoryListRows> MemoryListEntry{};
std::array<uint8_t, MemoryListRows> MemoryListSubCh{};

// The load results start at 1 for the same kind of reason: 0 would report a load that never ran.
int16_t LoadFromVeskResult = LoadResultNothing;
int16_t LoadFromLoggerResult = LoadResultNothing;
std::array<int16_t, 16> LoadedCh{};
double StopDateInput = 0.0;

void clearReplyFields() {
  // Covers the first 16 fields, while resetLinkState goes over the whole array.
  for (int i = 0; i <= 15; ++i) ReplyField[static_cast<size_t>(i)].clear();
}

void resetLinkState() {
  // Timers stop first, so that no tick counts or aborts a read while the state is being reset.
  linkEngine().stopTimers();
  const int16_t force = ForceCommClose;
  // Set for this one call of closeCommPort and then put back, so that the forced setting does not
  // carry over by itself.
  ForceCommClose = -1;
  closeCommPort();
  ForceCommClose = force;
  resetTransportState();

  ReplyStr.clear();
  for (QString& f : ReplyField) f.clear();
  LinkTimedOut = false;
  LoggerBusy = false;
  WaitTicks = 0;
  WaitTickLimit = 0;
  BaseKind = BaseKindUnknown;
  LoggerType = 0;
  setLinkClock({});

  for (ChannelHeader& h : LoggerChInfo) h = ChannelHeader{};
  LoadFromMemory = 0;
  MemoryEntryNo = 0;
  LoadSensorKind = 0;
  LoadChCount = 1;
  LoadRingMode = 0;
  LoadSourceCh = {};
  LoadDestCh = {};
  ClampChannel = 1;
  HeaderDateValid = {-1, -1};
  DataSumInfo = {};
  FirstPassSum = {};
  LoadStartTime = 0;
  AutoStartFromBase = false;
  LoadSucceeded = false;

  clearBaseMemoryTable();
  MemoryListEntry.fill(0);
  MemoryListSubCh.fill(0);
  LoadFromVeskResult = LoadResultNothing;
  LoadFromLoggerResult = LoadResultNothing;
  LoadedCh.fill(0);
  StopDateInput = 0.0;
}
