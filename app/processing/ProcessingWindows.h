#pragma once
// The service that opens the processing windows the Process Data menus name.

// Installs what the processing module provides: the processing service,
// through which the main window's Process Data entries show these windows
// and read and write the registered settings. Run once at start-up.
void installProcessingWindows();
