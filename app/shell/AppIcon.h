#pragma once
// The program's one icon: a small chart with a logger's trace, kept as a
// resource of the shell. Set once on the application, it is the icon of the
// main window, of every child window and of every dialog.
#include <QIcon>

// The icon itself (null only when the resource is missing from the build).
QIcon programIcon();
// Makes it the application's window icon.
void setProgramIcon();
