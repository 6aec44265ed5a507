#include "app/graph/GraphFileDrop.h"

#include <QMimeData>
#include <QUrl>

#include "app/shell/MainHooks.h"

GraphFileOpener& graphFileOpener() {
  static GraphFileOpener opener;
  return opener;
}

QString singleDroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
  return urls.front().toLocalFile();
}

bool openDroppedFile(const QMimeData* data) {
  const QString name = singleDroppedFile(data);
  if (name.isEmpty()) return false;
  if (GraphFileOpener& opener = graphFileOpener())
    opener(name);
  else
    callHook(mainHooks().files.OpenDropFile, name);
  return true;
}
