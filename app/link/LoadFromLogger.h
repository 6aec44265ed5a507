#pragma once
// Load from a logger: reads a recording directly from a first-family logger
// on a communication base, or from a wireless logger of the second family
// through the adapter (after its serial-number prompt), into the channels the
// user chooses in the load-from-logger window, and hands what arrived to the
// data tables and the graph window.
#include <cstdint>

// What the load-from-logger window reports: 0 loaded, 1 failed, 2 cancelled
// (the values of LoadResultLoaded and its neighbours).
extern int16_t LoadFromLoggerResult;

// The command (without the menu handler's bracket; it brackets the menus
// itself too). The link time-out in force at its start is in force again at
// its end.
void mnuLoadLoggerSub();
