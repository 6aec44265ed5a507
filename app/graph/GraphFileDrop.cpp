#include "app/graph/GraphFileDrop.h"

#include <QApplication>

#include "app/shell/DroppedFile.h"
#include "app/shell/FileService.h"
#include "app/shell/frmMain.h"

bool graphCommandRunning() {
  if (const frmMain* main = frmMain::instance(); main && main->menuBracketDepth() > 0) return true;
  return QApplication::activeModalWidget() != nullptr;
}

bool openDroppedFile(const QMimeData* data) {
  if (graphCommandRunning()) return false;
  const QString name = singleDroppedFile(data);
  if (name.isEmpty()) return false;
  fileService().openAfterDrop(name);
  return true;
}
