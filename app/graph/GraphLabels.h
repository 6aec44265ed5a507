#pragma once
// The axis labels around the plot: a value label left of the plot at every
// value grid line, and a date over a time under the plot at every time grid
// line. On the window they are drawn in the bands around the plot picture;
// the same texts go, with other offsets and fonts, onto the printout and the
// clipboard image.
#include <QFont>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/graph/GraphLayers.h"

class GraphCore;
class GraphPrintSurface;
class QFontMetrics;
class QPainter;
class QWidget;
struct GraphPrintLayout;
struct GraphView;

// A value label's text: no decimals for a whole number or beyond 100000,
// else 1 to 5 decimals by the value's magnitude, trailing zeros left out.
QString formatYLabel(float v);
// The date ("yy/mm/dd") and the time ("hh:nn:ss") of graph time t.
QString graphDateText(int32_t t);
QString graphTimeText(int32_t t);

// The graph times that carry a date/time pair with the plot's left edge at
// leftEdge: the clock-aligned time grid inside the plot.
std::vector<int32_t> labelTimes(GraphView& view, int32_t leftEdge);
// The values that carry a value label: the value grid inside the plot.
std::vector<float> labelValues(GraphView& view);

// Values among whose labels is the widest one that the view shows anywhere
// while its value axis scrolls between its limits (YMinGraph and YMaxGraph).
std::vector<float> widestLabelCandidates(GraphView& view);
// How far left of the plot's frame the widest label of the values reaches:
// its width and the 3-pixel gap.
int valueLabelReach(const std::vector<float>& values, const QFontMetrics& metrics);

// The label fonts: GraphFontName in GraphFontSize + extraPoints points.
QFont graphLabelFont(int extraPoints = 0);

// One label: its text with its top-left corner at (left, top).
struct AxisLabel {
  QString text;
  int left = 0;
  int top = 0;
  bool operator==(const AxisLabel&) const = default;
};

// Where the labels stand around a plot whose outer frame is the rectangle
// frame (on the window: the plot picture's place; on the clipboard image: the
// framed plot). A date or time text is centred on the width of the text
// without its last two characters, so it stands one character right of
// centre. The value labels stand 3 pixels left of the frame, 3 pixels above
// their grid line, and no lower than 15 pixels above the frame's bottom.
std::vector<AxisLabel> placeTimeLabels(GraphView& view, int32_t leftEdge, const QRect& frame,
                                       const QFontMetrics& metrics);
std::vector<AxisLabel> placeValueLabels(GraphView& view, const QRect& frame,
                                        const QFontMetrics& metrics);

// The labels on the graph window. The core asks for them after each drawing;
// they are kept and painted by the window's paint handler in their bands.
class GraphLabels : public GraphLabelLayer {
 public:
  GraphLabels(GraphCore& core, QWidget& window, const QWidget& plot);

  void drawTimeLabels(int32_t leftEdgeTime, int16_t mode) override;
  void drawYLabels() override;

  // The plot's least distance from the window's left edge.
  static constexpr int PlotLeftLeast = 50;
  // Where the plot's left edge stands on the window: PlotLeftLeast, or
  // further right as far as the widest value label needs to stand whole in
  // the window, of those shown now and those that scrolling between the
  // value limits shows (so that the plot stays put while it scrolls).
  int plotLeft();
  // Called by drawYLabels when the plot stands elsewhere than plotLeft.
  std::function<void()> onPlotLeftChanged;

  // Paints the kept labels, each set inside its band.
  void paint(QPainter& painter) const;

  const std::vector<AxisLabel>& timeLabels() const { return timeLabels_; }
  const std::vector<AxisLabel>& valueLabels() const { return valueLabels_; }
  // The bands that the two sets are painted in (window pixels).
  QRect timeBand() const;
  QRect valueBand() const;

 private:
  GraphCore& core_;
  QWidget& window_;
  const QWidget& plot_;
  std::vector<AxisLabel> timeLabels_;
  std::vector<AxisLabel> valueLabels_;
  // What plotLeft's reach depends on, and the reach.
  struct ReachKey {
    float yMin, yMax, yPosition, yScale, scaleHeight, gridSize;
    QFont font;
    bool operator==(const ReachKey&) const = default;
  };
  std::optional<std::pair<ReachKey, int>> reach_;
};

// The value and time labels on the printed graph, after the plot; the date
// and time lines shrink (and every second grid time is left out) when the
// printed date does not fit one grid division.
void printAxisLabels(GraphCore& core, GraphPrintSurface& printer, const GraphPrintLayout& layout);
