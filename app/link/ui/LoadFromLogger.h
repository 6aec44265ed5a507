#pragma once
// Load from a logger: reads a recording directly from a first-family logger
// on a communication base, or from a wireless logger of the second family
// through the adapter (after its serial-number prompt), into the channels the
// user chooses in the load-from-logger window, and hands what arrived to the
// data tables and the graph window.
#include <cstdint>

// (What the load-from-logger window reports, LoadFromLoggerResult, is in
// LinkGlobals.h.)
#include "app/link/protocol/LinkGlobals.h"

// The command (without the menu handler's bracket; it brackets the menus
// itself too). The link time-out in force at its start is in force again at
// its end.
void mnuLoadLoggerSub();
