#pragma once
// The second logger family's records: a logger's measurement condition
// (MoxxCondition, shared with the downloads of the link), the adapter's
// registration list, their defaults, the decimal tables of the family's
// mantissa values and the equality tests behind the questions whether to
// save changes. The family's globals are in SecondFamilyGlobals.h.
#include <QString>

#include <array>
#include <cstdint>

#include "app/secondfamilycore/MoxxRecords.h"

inline constexpr int WexaLoggerSlots = 32;

// The adapter's registration record.
struct WexaRegistry {
  int32_t Serial = 0;
  std::array<int32_t, WexaLoggerSlots> LoggerSerial{};  // 0 = empty
  int16_t Channel = 0;                                  // wireless channel 1..40
};

// Every field of the defaults; Serial is left as it was.
void defaultMoxxCondition(MoxxCondition& record);
void defaultWexaRegistry(WexaRegistry& record);
// Fills MoxxDecimalFactor and MoxxNumberFormat (SecondFamilyGlobals.h).
void initMoxxTables();

// True when the two records agree in every field the editor compares
// (ReserveSecond and the channels' units are not compared; comments compare
// by their text before the carriage return; the display comment as a whole).
bool compareMoxxCondition(const MoxxCondition& a, const MoxxCondition& b);
bool compareWexaRegistry(const WexaRegistry& a, const WexaRegistry& b);
