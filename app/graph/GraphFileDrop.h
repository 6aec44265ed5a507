#pragma once
// Files dropped on the graph window go to the file service, which opens a
// measurement file once the drop has finished.
class QMimeData;

// True while a command runs: the main window's menus are disabled around it
// (downloads, file jobs, the communication commands), it waits for the line
// or a timer letting events run, or a modal window of it is open. A file
// opened then would be loaded in the middle of the command.
bool graphCommandRunning();

// Passes a drop of exactly one file to the file service; true when it did.
// Nothing is opened while a command runs.
bool openDroppedFile(const QMimeData* data);
