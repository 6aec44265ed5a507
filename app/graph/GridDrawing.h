#pragma once
// Grid lines and tick marks of one time stripe, on the plot (or the clipboard
// work picture) and on the printer.
#include <cstdint>

#include "app/graph/GdiSurface.h"
#include "app/graph/GraphPrintSurface.h"
#include "app/graph/GraphSurfaces.h"
#include "app/graph/GraphView.h"

inline constexpr QRgb GridColor = 0xFFA0A0A0u;

struct GridContext {
  GraphView& view;
  GraphSurfaces& surfaces;
  double originDate;  // GraphStartDate: graph times count from it
};

// Dotted grid lines of the stripe t0..t1 with the left edge at tRef. With
// full set the grid strip is refreshed from the freshly drawn horizontal
// lines. targetIsPlot: the target is the plot picture itself (not the
// clipboard work picture).
void drawGrid(GridContext& g, gdi::Dc& target, bool targetIsPlot, int32_t t0, int32_t t1,
              int32_t tRef, bool full);
// Tick marks of the stripe; saves the target's columns 0..6 into the tick
// strip before drawing the value ticks.
void drawGrid2(GridContext& g, gdi::Dc& target, int32_t t0, int32_t t1, int32_t tRef);
// The plot's first 100 columns into the grid strip.
void saveGridStrip(GridContext& g);

// Grid lines and tick marks on the printer.
void drawGridPrinter(GridContext& g, GraphPrintSurface& printer, const GraphPrintLayout& layout,
                     int32_t t0, int32_t t1, int32_t tRef);
void drawGrid2Printer(GridContext& g, GraphPrintSurface& printer, const GraphPrintLayout& layout,
                      int32_t t0, int32_t t1, int32_t tRef);
