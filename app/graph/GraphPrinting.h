#pragma once
// The printed graph: one page with the plot as the window shows it, scaled
// to the paper, and two tables at the top (channel information and the
// values at the cursors); and the graph window's choice of the samples
// between its cursors for the data listing.
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

#include "app/graph/GraphPrintSurface.h"
#include "app/shell/GraphService.h"

class FormGraph;

// Where the plot stands on the page, in printer pixels.
struct GraphPageGeometry {
  int16_t rightReserve = 0;
  int16_t bottomReserve = 0;
  int16_t PrintLeft = 0;
  int16_t PrintTop = 0;
  float PrintScaleX = 1.0f;
  float PrintScaleY = 1.0f;
  int16_t plotLeft = 0;
  int16_t plotTop = 0;
  int16_t plotRight = 0;
  int16_t plotBottom = 0;
};

// The plot's place on a page of W x H printer pixels for a plot picture of
// w x h pixels; portrait or landscape reserves. Positions beyond the 16-bit
// range raise std::overflow_error.
GraphPageGeometry graphPageGeometry(bool portrait, int32_t W, int32_t H, int32_t w, int32_t h,
                                    float pxPerPt);

// The whole page onto surface (a page of W x H printer pixels): the plot,
// the masks, the labels, the frame and the two tables.
void printGraphPage(FormGraph& form, GraphPrintSurface& surface, bool portrait, int32_t W,
                    int32_t H, float pxPerPt, int32_t colorMode);
// The two tables, with layout.PrintLeft at the channel table's left.
void printGraphTables(FormGraph& form, GraphPrintSurface& surface, GraphPrintLayout& layout,
                      bool portrait);
// One line of cell texts of a table at rowOffset points below its top.
void printTableRow(FormGraph& form, GraphPrintSurface& surface, const GraphPrintLayout& layout,
                   const std::vector<int16_t>& widths, int16_t rowOffset,
                   const std::vector<QString>& texts);
// The outline, column and row lines of a table block.
void printTableGrid(GraphPrintSurface& surface, const GraphPrintLayout& layout,
                    const std::vector<int16_t>& widths, int16_t rowCount, int16_t rowHeight);
// The text as it fits a cell whose room is `room` printer pixels: whole, or
// its first characters and "...".
QString fitCellText(const GraphPrintSurface& surface, const QString& text, double room);

// The print-graph command: the printer set-up, then printGraph.
void printGraphJob(FormGraph& form);
// Checks the paper, prints the page on the printer of the run and ends the
// document; a failure aborts the document and is reported.
void printGraph(FormGraph& form);

// Each shown channel with its samples from the first at or after the earlier
// cursor to the last at or before the later one; a channel without a sample
// in that span, and every hidden channel, is not chosen. False (spans
// unchanged) when the window is not visible.
bool setPrintRange(FormGraph& form, std::array<PrintSpan, 16>& spans);
