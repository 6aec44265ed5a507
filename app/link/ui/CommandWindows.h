#pragma once
// The window steps that the load commands share: the menu bracket of the
// main window, handing freshly loaded channels to the data tables and the
// graph, and running a download in a fresh link window.
#include <array>

// Disables the main window's menus (with the hourglass) for its lifetime and
// enables them again on every way out; nothing when there is no main window.
class CommandMenuBracket {
 public:
  CommandMenuBracket();
  ~CommandMenuBracket();
  CommandMenuBracket(const CommandMenuBracket&) = delete;
  CommandMenuBracket& operator=(const CommandMenuBracket&) = delete;
};

// After a load: every channel whose LoadedCh is set becomes unsaved; then the
// open data tables re-read their channels, the graph window is opened (or
// brought forward) and re-reads its channels, and its axes are fitted to the
// data.
void showLoadedChannels();

// After a load that stored nothing: when a slot that held a channel before
// (heldChannels) is empty now (a failed download empties the destinations
// it was allowed to overwrite), the open data tables and a loaded graph
// window follow, the same way as after a load. A graph window that is not
// loaded stays so.
void showLostChannels(const std::array<bool, 16>& heldBefore);

// Runs one download in a fresh link window: the hidden one is unloaded, a new
// one loaded (it starts the download by itself, AutoStartLoad being set by
// the caller) and shown modally, owned by the main window. LoadSucceeded
// holds the result afterwards.
void runDownloadInLinkWindow();
// Loads the hidden link window anew once the downloads are over.
void reloadLinkWindow();
