#pragma once
// File > Print Data: the chosen channels (all their data, or the shown ones
// between the graph cursors) as a paged listing of channel information and
// value rows merged by time, in one or two listings by paper and
// orientation, each a print job of the file job window. Also the hidden
// file-menu items of printing.
#include <array>
#include <cstdint>

class ListingPrinter;

// Channel columns per listing on the paper (codes of PrinterSetup.h); 0 for
// a paper the listing is not laid out for.
int channelsPerListing(int16_t orientation, int16_t paper);

// The first listing: keeps the first c chosen channels chosen and clears the
// rest; returns the choice before, and whether a chosen channel was dropped.
std::array<int16_t, 16> keepFirstListing(int c, bool& dropped);
// The second listing: clears the choice up to and including the (c + 1)-th
// chosen slot of saved and restores saved from there; true when some
// channel is chosen again.
bool chooseSecondListing(const std::array<int16_t, 16>& saved, int c);

// The listing of the chosen channels on out (page set-up included): true
// when every listed sample was printed, false when cancelled.
bool PrintToTextFile2(ListingPrinter& out);
// The print job of the file job window on the printer of the run: opens the
// printer document when none is open, then the listing. A failure drops
// the document (abort) and is shown in the job window.
bool PrintToTextFile2();
// Ends the open printer document (the pages come out); nothing when none is
// open.
void endPrinterDocument();
// True while a printer document of the print jobs is open.
bool printerDocumentOpen();

// The commands.
void mnuFilePrintDataSub();
void mnuFilePrintSub();
void mnuFilePageSetupSub();
void mnuFilePrintPreview_Click();
