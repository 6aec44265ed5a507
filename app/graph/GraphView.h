#pragma once
// The graph's view: scales, zoom, position and their limits, the bounds of
// the last drawing, the scale-memory and undo rings, the grid settings and the
// plot's inner size. Holds the axis mapping between seconds and values on one
// side and plot pixels on the other. Plain data: the window, the drawing
// pipeline and the scroll logic share one instance.
#include <array>
#include <cstdint>

#include "app/shell/GraphRecords.h"

inline constexpr int32_t KeepMarker = -999999;

struct GraphView {
  // Public view fields.
  float TimeScale = 1.0f;  // pixels per second
  float YScale = 1.0f;     // pixels per value unit
  int32_t MaxTime = 60;    // seconds from the origin to the latest shown sample
  int32_t IndexTime = 0;   // time at the plot's left edge
  float YPosition = 0.0f;  // value at the plot's bottom edge
  float YMaxGraph = 0.0f;
  float YMinGraph = 0.0f;
  int16_t gamenLeft = 0;
  int16_t gamenRight = 0;
  int16_t gamenWidth = 0;
  int16_t gamenHeight = 0;
  int32_t scrollWidth = 0;
  int32_t StartTime = 0;
  int32_t StopTime = 0;
  float starty = 0.0f;
  float stopy = 0.0f;
  float GridSize = 1.0f;

  // The rest of the kept view.
  float BaseTimeScale = 1.0f;
  float TimeZoom = 1.0f;
  float BaseYScale = 1.0f;
  float YZoom = 1.0f;
  int16_t TimeZoomNo = 0;
  int16_t YZoomNo = 0;
  int16_t GridOn = -1;
  std::array<ScaleMemoryEntry, 5> ScaleMemory{};
  int16_t ScaleMemoryNext = 0;
  std::array<int16_t, 5> ScaleMemoryMenuSlot{};
  std::array<ScaleMemoryEntry, 5> UndoRing{};
  int16_t UndoNext = 0;

  // Index in the value ladder of the step getYGridStep chose last.
  float YGridStepNo = 0.0f;

  // The plot picture's inner (scale) size in pixels and its scale left.
  float ScaleWidth = 0.0f;
  float ScaleHeight = 0.0f;
  float ScaleLeft = 0.0f;

  // Mapping between seconds and x pixels.
  int32_t timeToX(int32_t left, int32_t t) const;  // clamped to +-32000
  int32_t fTimeAxis(int32_t t) const { return timeToX(IndexTime, t); }
  int32_t xToTime(int32_t left, int32_t x) const;
  int32_t infTimeAxis(int32_t x) const { return xToTime(IndexTime, x); }
  int32_t fTimeAxis2(int32_t t) const;  // not clamped (saturated at the Long range)
  int32_t infTimeAxis2(int32_t x) const;
  // Mapping between values and y pixels.
  int32_t valueToY(float bottom, float v) const;  // clamped to the Integer range
  int32_t fYAxis(float v) const { return valueToY(YPosition, v); }
  float yToValue(float bottom, int32_t y) const;
  float infYAxis(int32_t y) const { return yToValue(YPosition, y); }

  // The pixel offset between two times a and b (clamped to +-32000).
  int32_t pixelOffset(int32_t a, int32_t b) const { return timeToX(a, b); }

  // How far the Y range's values reach, as a step from 0 (up to 100) to 4
  // (beyond 100000): the greatest of the range's height, its top and the
  // size of its bottom. The finest Y scales offered and allowed follow it.
  int yReachStep() const;

  // setGamenSize: the plot's inner pixel bounds.
  void setGamenSize();

  // The six values of one scale-memory or undo entry, from the current view.
  ScaleMemoryEntry currentEntry() const;
  // pushUndo: the current view into slot UndoNext of the undo ring.
  void pushUndo();
};
