/*
 * Reduces a drop's URL list to one path.
 */
#include "app/shell/DroppedFile.h"

#include <QMimeData>
#include <QUrl>

QString singleDroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  // The size test keeps front() off an empty list.
  if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
  return urls.front().toLocalFile();
}
