#pragma once
// Fills the main window's link entries (serial port, USB library, link
// window, port choice, stop-date window, the Communications commands) with
// this subsystem's procedures.
void installLinkHooks();
