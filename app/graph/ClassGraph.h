#pragma once
// One channel's trace: draws the part of the channel that falls into a time
// stripe of the plot, as a line or a bar graph, on the plot, on the clipboard
// work picture or on the printer. Samples that fall on one pixel column are
// merged into one vertical line; every coordinate is clamped to +-3000.
#include <cstdint>
#include <vector>

#include "app/graph/GdiSurface.h"
#include "app/graph/GraphPrintSurface.h"
#include "app/graph/GraphView.h"

class ClassData;

// One drawing call of a trace on the plot: a move, a line from the current
// position (its end left out) or a sample's dot.
struct TraceOp {
  enum Kind : int32_t { Move, Line, Dot };
  Kind kind;
  int32_t x;
  int32_t y;
};

class ClassGraph {
 public:
  ClassGraph() = default;

  int16_t BouNo = 0;    // bar slot among the bar channels that hold data
  int16_t Enabled = 0;  // -1 shown, 0 hidden
  int32_t Color = 0;    // 0x00BBGGRR
  int16_t GraphMode = 0;

  int16_t ChNo() const { return chNo_; }
  // A slot outside 0..15 is ignored.
  void setChNo(int ch);
  int16_t LastDataNo() const { return lastDataNo_; }
  // An index outside 0..31999 is ignored.
  void setLastDataNo(int n);

  // Draws the stripe StartTime..StopTime with the left edge at index on the
  // plot picture. barChannelCount: the number of bar channels (at least 1).
  void drawData(gdi::Dc& dc, const GraphView& view, int16_t barChannelCount, int32_t StartTime,
                int32_t StopTime, int32_t index);
  // The same on the clipboard work picture (no step back before the stripe).
  void drawDataClip(gdi::Dc& dc, const GraphView& view, int16_t barChannelCount, int32_t StartTime,
                    int32_t StopTime, int32_t index);
  // The same on the printer, mapped by the print layout.
  void drawDataPrinter(GraphPrintSurface& printer, const GraphPrintLayout& layout,
                       const GraphView& view, int16_t barChannelCount, int32_t StartTime,
                       int32_t StopTime, int32_t index);

  // Forgets the kept drawing, so the next one goes through the samples.
  void forgetDrawing() { kept_.valid = false; }

  // Index of the first sample later than t; -1 when the last sample is earlier
  // than t; LastDataNo when no sample is later (the last one equals t).
  int16_t findDataNo(int32_t t);
  // The printer's pen for this trace.
  void setPrinterPen(GraphPrintSurface& printer, const GraphPrintLayout& layout) const;

 private:
  ClassData* channel() const;
  // False when it returned before looking at the samples (nothing of the
  // channel's or this object's state changed).
  template <class Sink>
  bool drawTrace(Sink& sink, const GraphView& view, int16_t barChannelCount, int32_t StartTime,
                 int32_t StopTime, int32_t index, bool stepBack);

  // Everything a screen drawing depends on besides the colour: the same key
  // draws the same pixels.
  struct DrawKey {
    const ClassData* data = nullptr;
    uint64_t dataVersion = 0;
    uint64_t originBits = 0;                                             // GraphStartDate
    uint32_t yPosition = 0, timeScale = 0, yScale = 0, scaleHeight = 0;  // float bits
    uint32_t measureMax = 0, measureMin = 0;
    int32_t gamenLeft = 0, gamenRight = 0, gamenHeight = 0;
    int32_t startTime = 0, stopTime = 0, index = 0;
    int16_t barChannelCount = 0, graphMode = 0, bouNo = 0, chNo = 0, lastDataNo = 0;
    bool operator==(const DrawKey&) const = default;
  };
  DrawKey drawKey(const ClassData& d, const GraphView& view, int16_t barChannelCount,
                  int32_t StartTime, int32_t StopTime, int32_t index) const;
  // The last screen drawing: its key, its calls, and what it left behind in
  // the channel (TimeRangeErrFlg) and here (LastDataNo).
  struct KeptDrawing {
    bool valid = false;
    DrawKey key;
    std::vector<TraceOp> ops;
    bool lookedAtSamples = false;
    int16_t timeRangeErrFlg = 0;
    int16_t lastDataNo = 0;
  };
  KeptDrawing kept_;

  int16_t chNo_ = 0;
  int16_t lastDataNo_ = 31999;
};
