#pragma once
// Commands of the Communications menu that act on the unit without
// downloading: set the clocks, switch the logger's power save on or off, and
// clear the memory of the communication base or the adapter. The main
// window's menu handlers bracket them with its menus.
#include <QString>

void mnuCommSetTimeSub();
void APSOn();
void APSOff();
void mnuCommClearSub();
// The hidden test menu's item: ":debug:set", and an empty box when a reply came.
void mnuTestDebugSet_Click();

// The power-save sequence for command (":lcdoff 1" or ":lcdoff 0"): the
// command, ":adjust_end" with its reply read a second later, ":reset", a
// wait of 4.5 s and both clocks. True when every step succeeded; the link is
// drained on every way out.
bool SendAPSCommand(const QString& command);

// The waits of the power-save sequence, in milliseconds.
inline constexpr int ApsAdjustWaitMs = 1000;
inline constexpr int ApsResetWaitMs = 4500;
