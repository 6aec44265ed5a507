#pragma once
// Files dropped on the graph window go to the file service, which opens a
// measurement file once the drop has finished.
class QMimeData;

// Passes a drop of exactly one file to the file service; true when it did.
bool openDroppedFile(const QMimeData* data);
