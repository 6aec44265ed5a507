#include "app/graph/GraphFileDrop.h"

#include <QMimeData>
#include <QUrl>

#include "app/shell/FileService.h"

QString singleDroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
  return urls.front().toLocalFile();
}

bool openDroppedFile(const QMimeData* data) {
  const QString name = singleDroppedFile(data);
  if (name.isEmpty()) return false;
  fileService().openAfterDrop(name);
  return true;
}
