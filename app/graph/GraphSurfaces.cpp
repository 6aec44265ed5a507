#include "app/graph/GraphSurfaces.h"

#include <algorithm>

#include "app/graph/GdiSurface.h"

void GraphSurfaces::recreate(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  QImage newPlot = gdi::makeSurface(width, height);
  if (!plot.isNull()) gdi::bitBlt(newPlot, 0, 0, width, height, plot, 0, 0);
  plot = newPlot;
  gridStrip = gdi::makeSurface(100, height);
  tickStrip = gdi::makeSurface(7, height);
  snapshot = QImage(width, height, QImage::Format_RGB32);
  snapshot.fill(gdi::White);
}

void GraphSurfaces::release() {
  gridStrip = QImage();
  tickStrip = QImage();
  snapshot = QImage();
}
