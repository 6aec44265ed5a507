#pragma once
// The main window's data-table commands: one table window per channel slot,
// opened, refreshed and closed from the Data Tables menu and after loads.
#include <cstdint>

#include "app/files/FilesGlobals.h"

// The table window of each slot is kept in TableForms (FilesGlobals.h).

// Opens or brings forward the table window of slot ch.
void showTableForm(int16_t ch);
// Refreshes (and scrolls to the end) the shown table window of slot ch.
void refreshTableForm(int16_t ch);
// refreshTableForm for every slot that holds a channel; the window of a slot
// that no longer holds one is closed and released.
void RedrawAllCHData();
// Every open table window re-reads its channel where it stands.
void rereadAllTableForms();
// The window of every slot that holds a channel, in ascending order.
void mnuDataAllLoadSub();
// Closes every table window and releases it.
void mnuDataAllUnloadSub();
// Items CH1 to CH16 of the Data Tables menu.
void mnuDataList_Click(int16_t index);
