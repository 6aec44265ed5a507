#pragma once
// Files dropped on the graph window go to the file opener: the main window's
// procedure that opens a measurement file (its OpenDropFile hook). A test or
// another owner may install an opener of its own in its place.
#include <QString>

#include <functional>

class QMimeData;

using GraphFileOpener = std::function<void(const QString& fileName)>;

// An opener in place of the main window's (empty: the main window's).
GraphFileOpener& graphFileOpener();

// The one local file a drop carries, or an empty text when it carries none,
// several or something else.
QString singleDroppedFile(const QMimeData* data);
// Passes a drop of exactly one file to the opener; true when it did.
bool openDroppedFile(const QMimeData* data);
