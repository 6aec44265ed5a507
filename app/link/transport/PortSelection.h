#pragma once
// The port choice of the Communications menu, USB or COM1 to COM6, and the
// line it puts in force: the one place where CommPortNo decides between the
// serial port and USB (linkTransport(), LineTransport.h). A choice sets
// CommPortNo, stores it at once, and closes or opens the serial port.
#include <QString>

#include <cstdint>

// Chooses a port: 0..5 for COM1..COM6, CommPortUsb (100) for USB. Any other
// number is ignored.
void selectCommPort(int16_t port);

// The name of the menu item of a port ("mnuCommSelectCom1" ... "mnuCommSelectCom6",
// "mnuCommSelectUSB"); empty for a number that is no port.
QString commSelectItemName(int16_t port);
