/*
 * Allocates the plot and its helper surfaces, at least 1 pixel each way, and on release drops the
 * helpers while the plot picture stays.
 */
#include "app/graph/GraphSurfaces.h"

#include <algorithm>

#include "app/graph/GdiSurface.h"

void GraphSurfaces::recreate(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  plot = gdi::resizedSurface(plot, width, height);
  gridStrip = gdi::makeSurface(100, height);
  tickStrip = gdi::makeSurface(7, height);
  snapshot = gdi::makeSurface(width, height);
}

void GraphSurfaces::release() {
  gridStrip = QImage();
  tickStrip = QImage();
  snapshot = QImage();
}
