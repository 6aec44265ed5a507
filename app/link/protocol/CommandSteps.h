#pragma once
// Steps that the Communications commands share: draining the link at their
// end, the menu bracket of the main window, the main window's wait timer,
// and handing freshly loaded channels to the data tables and the graph.
#include <array>
#include <cstdint>

// LoadedCh: per channel slot, true (-1) when the last load dialog stored
// data there.
extern std::array<int16_t, 16> LoadedCh;

// Ends a command's use of the link: when the serial port is open or USB is
// selected, waits for the output to leave (RS_CommCloseVesk); the port
// itself stays open.
void drainLink();

// Disables the main window's menus (with the hourglass) for its lifetime and
// enables them again on every way out; nothing when there is no main window.
class CommandMenuBracket {
 public:
  CommandMenuBracket();
  ~CommandMenuBracket();
  CommandMenuBracket(const CommandMenuBracket&) = delete;
  CommandMenuBracket& operator=(const CommandMenuBracket&) = delete;
};

// Waits milliseconds with the main window's one-shot timer (Timer1 and
// Timer1Elapsed), letting window events run meanwhile.
void waitMainTimer(int milliseconds);

// After a load: every channel whose LoadedCh is set becomes unsaved; then the
// open data tables re-read their channels, the graph window is opened (or
// brought forward) and re-reads its channels, and its axes are fitted to the
// data.
void showLoadedChannels();

// Which channel slots hold a channel now.
std::array<bool, 16> heldChannels();
// After a load that stored nothing: when a slot that held a channel before
// is empty now (a failed download empties the destinations it was allowed
// to overwrite), the open data tables and a loaded graph window follow, the
// same way as after a load. A graph window that is not loaded stays so.
void showLostChannels(const std::array<bool, 16>& heldBefore);

// Runs one download in a fresh link window: the hidden one is unloaded, a new
// one loaded (it starts the download by itself, AutoStartLoad being set by
// the caller) and shown modally, owned by the main window. LoadSucceeded
// holds the result afterwards.
void runDownloadInLinkWindow();
// Loads the hidden link window anew once the downloads are over.
void reloadLinkWindow();
