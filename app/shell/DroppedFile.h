#pragma once
// What a drop on a window carries, as the windows that open a dropped
// measurement file read it.
#include <QString>

class QMimeData;

// The one local file a drop carries, or an empty text when it carries none,
// several or something else.
QString singleDroppedFile(const QMimeData* data);
