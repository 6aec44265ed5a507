#pragma once
// The graph's off-screen surfaces: the plot picture itself (what the plot
// widget shows), the grid strip and the tick strip whose ready-made pixels the
// drawing copies instead of redrawing them, and the snapshot of the finished
// plot that a repaint copies back.
#include <QImage>

struct GraphSurfaces {
  QImage plot;       // the plot's inner area
  QImage gridStrip;  // GridStripSurface: 100 x plot height, horizontal grid lines only
  QImage tickStrip;  // TickStripSurface: 7 x plot height, leftmost columns without value ticks
  QImage snapshot;   // SnapshotSurface: plot width x plot height

  // Re-creates every surface at the plot's new inner size. The plot keeps
  // what it showed where the sizes overlap; strips start white; the snapshot
  // is not cleared.
  void recreate(int width, int height);
  void release();
  bool exists() const { return !plot.isNull(); }
};
