#pragma once
// Globals that the main window's start-up sets and other subsystems read.
#include <cstdint>

// The selected port: 0..5 = COM1..COM6, 100 = USB.
extern int16_t CommPortNo;
inline constexpr int16_t CommPortUsb = 100;

// Flags of the link window and the serial transport (true = -1).
extern int16_t AutoStartLoad;
extern int16_t ForceCommClose;

// How the data tables colour the maximum and minimum: 0 none, 1 text colour,
// 2 cell colour.
extern int16_t TableColorMode;

// True (-1) after a file load that read a graph view.
extern int16_t GraphSettingsLoaded;

// The graph's time origin: whole seconds on the time axis count from it. The
// graph window sets it; until then it holds the zero date.
extern double GraphStartDate;
