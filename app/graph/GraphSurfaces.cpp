#include "app/graph/GraphSurfaces.h"

#include <algorithm>

#include "app/graph/GdiSurface.h"

void GraphSurfaces::recreate(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // The new plot keeps the old one's pixels where both lie and is white
  // elsewhere; each pixel is written once.
  QImage newPlot(width, height, QImage::Format_RGB32);
  const int keepW = plot.isNull() ? 0 : std::min(width, plot.width());
  const int keepH = plot.isNull() ? 0 : std::min(height, plot.height());
  if (keepW > 0 && keepH > 0) gdi::bitBlt(newPlot, 0, 0, keepW, keepH, plot, 0, 0);
  gdi::fillRect(newPlot, keepW, 0, width - keepW, keepH, gdi::White);
  gdi::fillRect(newPlot, 0, keepH, width, height - keepH, gdi::White);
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
