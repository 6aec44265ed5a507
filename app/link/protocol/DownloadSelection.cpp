/*
 * Holds the one selection the download code shares; source 0 means not selected, the initial
 * state.
 */
#include "app/link/protocol/DownloadSelection.h"

std::array<ChannelHeader, 2> LoggerChInfo;
int16_t LoadFromMemory = 0;
int16_t MemoryEntryNo = 0;
int16_t LoadSensorKind = 0;
uint8_t LoadChCount = 1;
int16_t LoadRingMode = 0;
std::array<int16_t, 2> LoadSourceCh{};
std::array<int16_t, 2> LoadDestCh{};
int16_t ClampChannel = 1;
