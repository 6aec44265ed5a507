#pragma once
// The File menu's Open and Save commands, the opening of a file given by
// name (dropped on a window or named on the command line) and the common
// dialogs they use; and the file service through which the main window and
// the graph window reach them.
#include <QString>

#include <cstdint>

class QWidget;

// The Open command's body: the open dialog, then the load job.
void mnuFileOpenSub();
// The Save command's body: the choice dialog, the save dialog, the save job.
void mnuFileSaveSub();
// Opens the named file as a measurement file.
void OpenDropFile(const QString& fileName);

// Shows the open dialog and opens the chosen file: its number, or -1.
int16_t askOpenFile();
// Shows the save dialog and opens the chosen file: its number, or -1.
int16_t askSaveFile();

// 1 when the name ends in the second format's extension (any case), else 0.
int16_t secondFormatFlag(const QString& fileName);

// Installs what the file module provides: the file service (the commands
// above and the data tables' commands) and the job window's progress
// (installFileJobProgress). Run once at start-up.
void installFileServices();
// Lets the main window take a drop of one file as OpenDropFile.
void acceptFileDrops(QWidget* mainWindow);
