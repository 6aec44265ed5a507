#pragma once
// Files dropped on the graph window go to the file opener: the main window's
// procedure that opens a measurement file. The file subsystem installs it;
// until then a drop does nothing.
#include <QString>

#include <functional>

class QMimeData;

using GraphFileOpener = std::function<void(const QString& fileName)>;

// The opener in force (empty until one is installed).
GraphFileOpener& graphFileOpener();

// The one local file a drop carries, or an empty text when it carries none,
// several or something else.
QString singleDroppedFile(const QMimeData* data);
// Passes a drop of exactly one file to the opener; true when it did.
bool openDroppedFile(const QMimeData* data);
