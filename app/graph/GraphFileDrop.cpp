#include "app/graph/GraphFileDrop.h"

#include "app/shell/DroppedFile.h"
#include "app/shell/FileService.h"

bool openDroppedFile(const QMimeData* data) {
  const QString name = singleDroppedFile(data);
  if (name.isEmpty()) return false;
  fileService().openAfterDrop(name);
  return true;
}
