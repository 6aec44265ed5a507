#pragma once
// Load from the communication base: lists the memory entries of a base
// (Vesk, Vosa, Vuri) or of the adapter that hold recordings, reads their
// headers, sets the unit's clock, lets the user map channels onto CH1 to
// CH16 in the load-from-base dialog (which downloads them) and hands what
// arrived to the data tables and the graph window. The list and what the
// dialog reports are in LinkGlobals.h; the memory steps in BaseMemory.h.
#include "app/link/protocol/BaseMemory.h"
#include "app/link/protocol/LinkGlobals.h"

// The command (without the menu handler's bracket; it brackets the menus
// itself too). The link time-out in force at its start is in force again at
// its end, whatever way it ends.
void mnuLoadVeskSub();
