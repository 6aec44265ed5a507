#pragma once
// Files dropped on the graph window go to the file service, which opens a
// measurement file once the drop has finished.
#include <QString>

class QMimeData;

// The one local file a drop carries, or an empty text when it carries none,
// several or something else.
QString singleDroppedFile(const QMimeData* data);
// Passes a drop of exactly one file to the file service; true when it did.
bool openDroppedFile(const QMimeData* data);
