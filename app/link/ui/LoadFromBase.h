#pragma once
// Load from the communication base: lists the memory entries of a base
// (Vesk, Vosa, Vuri) or of the adapter that hold recordings, reads their
// headers, sets the unit's clock, lets the user map channels onto CH1 to
// CH16 in the load-from-base dialog (which downloads them) and hands what
// arrived to the data tables and the graph window.
#include <array>
#include <cstdint>

inline constexpr int MemoryListRows = 32;

// For list row r: the memory entry (0..31) and its sub-channel (1 or 2).
// Rows are numbered in the order they are built; row r is shown as CH r + 1.
extern std::array<uint8_t, MemoryListRows> MemoryListEntry;
extern std::array<uint8_t, MemoryListRows> MemoryListSubCh;

// What the load-from-base dialog reports.
inline constexpr int16_t LoadResultLoaded = 0;
inline constexpr int16_t LoadResultNothing = 1;
inline constexpr int16_t LoadResultCancelled = 2;
extern int16_t LoadFromVeskResult;

// The command (without the menu handler's bracket; it brackets the menus
// itself too). The link time-out in force at its start is in force again at
// its end, whatever way it ends.
void mnuLoadVeskSub();

// Checks the ":mem?" reply in ReplyField for the current BaseKind, with its
// own messages; true when it may be used.
bool checkMemoryReply();
