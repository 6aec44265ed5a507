#pragma once
// What the graph's core (drawing, scrolling, channel settings, view) needs of
// the rest of the graph window: cursors, readout grid, selection rectangle,
// axis labels, menu check marks and the printed cursor marks. Each is a
// narrow interface whose base class does nothing, so the core works (and is
// tested) before and without them; the window installs the real ones.
#include <QString>

#include <cstdint>

class GraphPrintSurface;
struct GraphPrintLayout;

// Cursors A and B.
class GraphCursorLayer {
 public:
  virtual ~GraphCursorLayer() = default;
  // Number of cursors (0 while there are none) and the time of cursor n
  // (0 A, 1 B), whole seconds from the graph's origin.
  virtual int cursorCount() const { return 0; }
  virtual int32_t cursorTime(int /*n*/) const { return 0; }
  // Redraws both cursors inside the time range and puts their scroll bars at
  // their pixels; called by a drawing after the traces.
  virtual void redrawCursorsInRange(int32_t& /*start*/, int32_t& /*stop*/) {}
  // The pixel column of cursor n's line on the plot; far off the plot while
  // there are no cursors, so no mouse position is ever near one.
  virtual float cursorX(int /*n*/) const { return -100000.0f; }
  // Moves cursor n to time t (graph seconds) as the user moves it: hides the
  // selection, snaps to a sample, moves its scroll bar, refreshes the readout.
  virtual void moveCursorTo(int32_t /*t*/, int /*n*/) {}
  // Recomputes the cursors' geometry after a layout.
  virtual void recomputeGeometry() {}
  // Recomputes each cursor's per-channel sample indices.
  virtual void refreshCursorData() {}
  // The printed cursor lines and their letters (called last on the printer).
  virtual void printCursorMarks(GraphPrintSurface& /*printer*/,
                                const GraphPrintLayout& /*layout*/) {}
};

// The readout grid under the plot.
class GraphReadout {
 public:
  virtual ~GraphReadout() = default;
  // Columns 0 (CH), 1 (comment), 2 (serial) and 8 (unit) of channel row 1..16.
  virtual void setChannelRow(int /*row*/, const QString& /*ch*/, const QString& /*title*/,
                             const QString& /*serial*/, const QString& /*unit*/) {}
  // The colour swatches beside the visible rows.
  virtual void placeColorSwatches() {}
  // The cursor values and the Max, Min and Ave columns.
  virtual void refreshCursorValues() {}
  virtual void refreshStatistics() {}
};

// The selection rectangle on the plot.
class GraphSelectionLayer {
 public:
  virtual ~GraphSelectionLayer() = default;
  // Hides the rectangle, restoring the pixels under it.
  virtual void hide() {}
  // Draws it again after a full drawing when it is visible.
  virtual void repaint() {}
};

// Axis labels, drawn on the window around the plot.
class GraphLabelLayer {
 public:
  virtual ~GraphLabelLayer() = default;
  virtual void drawTimeLabels(int32_t /*leftEdgeTime*/, int16_t /*mode*/) {}
  virtual void drawYLabels() {}
};

// Check marks of the graph window's menus that follow the view.
class GraphMenuChecks {
 public:
  virtual ~GraphMenuChecks() = default;
  virtual void setGridChecked(bool /*checked*/) {}
  // The value-per-division items: the item of the current value-grid step.
  virtual void refreshYItemChecks() {}
  // Every time-span item unchecked.
  virtual void clearTimeItemChecks() {}
  // The context menu's zoom items: only item n (0..3) checked.
  virtual void setTimeZoomChecks(int16_t /*n*/) {}
  virtual void setYZoomChecks(int16_t /*n*/) {}
};

// The installed layers; every pointer is valid (the do-nothing bases when
// nothing else is installed).
struct GraphLayers {
  GraphCursorLayer* cursors = nullptr;
  GraphReadout* readout = nullptr;
  GraphSelectionLayer* selection = nullptr;
  GraphLabelLayer* labels = nullptr;
  GraphMenuChecks* menus = nullptr;
};
