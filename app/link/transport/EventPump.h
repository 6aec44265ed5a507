#pragma once
// Waiting the way the program's link waits: let window events run, then
// sleep about a millisecond, so that a wait costs almost no processor time
// while timers and the window keep working.

// Runs the pending window events once.
void pumpEvents();
// Runs the pending window events once, then sleeps about one millisecond.
void pumpEventsAndSleep();
