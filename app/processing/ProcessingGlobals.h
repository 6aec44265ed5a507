#pragma once
// Every global of the processing windows: the registered settings, which live
// in memory for the whole run and are kept between runs in scale.ini. The
// entries these lists hold are declared with the procedures that read and
// write them (RegisteredSettings.h); resetProcessingState puts every global
// back to the value it has when the program starts.
#include <array>
#include <cstdint>

struct ScaleEntry;
struct Scale2Entry;
struct OFEntry;
struct PowerEntry;
struct Power3PEntry;

// Slots per list of registered entries.
inline constexpr int RegSlotCount = 11;

template <class Entry>
using RegList = std::array<Entry, RegSlotCount>;

// The named parameter sets of the scaling, two-point scaling, over-range
// correction, power and three-phase power windows.
extern RegList<ScaleEntry> ScaleList;
extern RegList<Scale2Entry> Scale2List;
extern RegList<OFEntry> OFList;
extern RegList<PowerEntry> PowerList;
extern RegList<Power3PEntry> Power3PList;
// The single values of the electricity-charge window.
extern float ChargeRate;
extern float ChargeVoltage;
extern float ChargePowerFactor;
// The single value of the operating-rate window.
extern float OperateThreshold;

// Every list and value above back to its start (empty names, zero numbers),
// and the last read of scale.ini counted clean. For tests; the program itself
// never calls it.
void resetProcessingState();
