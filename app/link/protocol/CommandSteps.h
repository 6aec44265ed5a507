#pragma once
// Steps that the Communications commands share: draining the link at their
// end, the wait between the steps of a command, and which channel slots
// hold a channel. (The steps that involve windows are in
// app/link/ui/CommandWindows.h.)
#include <array>

// Ends a command's use of the link: when the line is open (a serial port
// that is open, or USB), waits for the output to leave (RS_CommCloseVesk);
// the port itself stays open.
void drainLink();

// The main window's one-shot wait: milliseconds on the program's clock,
// letting window events run meanwhile.
void waitMainTimer(int milliseconds);

// Which channel slots hold a channel now.
std::array<bool, 16> heldChannels();
