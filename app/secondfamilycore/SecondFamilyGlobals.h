#pragma once
// The second family's shared state: the records that its windows, its
// commands and the link's downloads hand to each other. Everything else of
// the family stays local to the routine or window that uses it.
#include <QString>

#include <array>
#include <cstdint>

#include "app/secondfamilycore/MoxxRecords.h"
#include "app/secondfamilycore/SecondFamilyRecords.h"

// The logger in work and the header of the current direct download.
extern MoxxCondition MoxxCond;
extern MoxxDownloadInfo MoxxDlInfo;
// The adapter in work.
extern WexaRegistry WexaReg;
// The adapter's firmware version as a number; 0 until a registration read it.
extern int16_t WexaFirmVer;
// Factors 1, 0.1, 0.01, 0.001 and display formats "0000", "000.0", "00.00",
// "0.000" of the decimals codes 0..3; empty until initMoxxTables.
extern std::array<float, 4> MoxxDecimalFactor;
extern std::array<QString, 4> MoxxNumberFormat;
// True while the adapter window is open: the condition editor then works as
// the adapter window's dialog for adding or configuring a logger.
extern bool frmWexa_status;
// The model code (20..24) the condition editor last built its channel panels
// for; 0 until its first model change. It outlives the window, so that showing
// the editor again for the model shown last keeps the panels as they were.
extern int16_t LastModel;

// Every global above back to its value at program start.
void resetSecondFamilyState();
