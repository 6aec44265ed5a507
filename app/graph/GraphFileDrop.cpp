#include "app/graph/GraphFileDrop.h"

#include <QApplication>

#include "app/shell/DroppedFile.h"
#include "app/shell/FileService.h"
#include "app/shell/frmMain.h"
#include "platform/Clock.h"

bool graphCommandRunning() {
  if (const frmMain* main = frmMain::instance(); main && main->menuBracketDepth() > 0) return true;
  // A command that talks to an instrument (or waits for anything else) lets
  // events run while it waits; a drop delivered then arrives in its middle.
  if (platform::insideWait()) return true;
  return QApplication::activeModalWidget() != nullptr;
}

bool openDroppedFile(const QMimeData* data) {
  if (graphCommandRunning()) return false;
  const QString name = singleDroppedFile(data);
  if (name.isEmpty()) return false;
  fileService().openAfterDrop(name);
  return true;
}
