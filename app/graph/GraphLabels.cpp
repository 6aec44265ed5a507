/*
 * Turns the view's time and value grids into placed label texts and puts them on the window or the
 * printer. labelTimes and labelValues find the grid places inside the plot, the text functions
 * write them, and the place functions position them around a frame. On the window, GraphLabels
 * keeps the placed sets, asks for a repaint of a band when its set has changed, and paint later
 * draws what was kept. printAxisLabels takes the same times and values but measures and positions
 * the texts with the printer's fonts.
 */
#include "app/graph/GraphLabels.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <charconv>
#include <cmath>
#include <string>

#include "app/graph/GraphCore.h"
#include "app/graph/GraphGlobals.h"
#include "app/graph/GraphPrintSurface.h"
#include "app/graph/GridSteps.h"
#include "app/graph/PixelMath.h"
#include "app/shell/Format.h"
#include "app/shell/MainGlobals.h"

using graphmath::toInt64;
using graphmath::toInteger;
using graphmath::toLong;

namespace {

// The value written with at most `decimals` decimals, rounded half away from
// zero on the decimal digits the Single stands for (its shortest exact
// text), trailing zeros and a bare point left out.
QString fixedLabel(float v, int decimals) {
  if (!std::isfinite(v)) return QString();
  char buf[64];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  DecimalDigits d = scientificDigits(buf, res.ptr);
  roundToDecimals(d, decimals);
  std::string out;
  if (d.exp10 < 0) {
    out.push_back('0');
  } else {
    // d.at(w) gives the digit of weight 10^w: 1234.5 has exp10 3, so w runs from 3 to 0 and writes
    // 1234 before the decimals follow.
    for (int w = d.exp10; w >= 0; --w) out.push_back(d.at(w));
  }
  std::string fraction;
  for (int w = -1; w >= -decimals; --w) fraction.push_back(d.at(w));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) out += "." + fraction;
  // A value that rounds to zero is written without a sign.
  if (v < 0 && out.find_first_not_of("0.") != std::string::npos) out.insert(out.begin(), '-');
  return QString::fromStdString(out);
}

// A label set larger than this has lost its meaning (a scale at which the
// grid packs more divisions than the plot has pixels): none is shown then.
bool tooManyLabels(int64_t first, int64_t last, float pixels) {
  if (isSaturatedGridIndex(first) || isSaturatedGridIndex(last)) return true;
  // Subtracted as doubles, since the difference of two int64 indices can overflow. A plot 600
  // pixels wide still gets its labels at a difference of 602.
  return static_cast<double>(last) - static_cast<double>(first) > static_cast<double>(pixels) + 2.0;
}

// The width of a date or time text that its centring uses: the text without
// its last two characters.
int centringWidth(const QFontMetrics& metrics, const QString& text) {
  return metrics.horizontalAdvance(text.left(std::max<qsizetype>(0, text.size() - 2)));
}

}  // namespace

QString formatYLabel(float v) {
  const float a = std::fabs(v);
  int decimals = 5;
  // The limits are exclusive and tested from the largest down: 250.125 gets 3 decimals, while 0.5
  // falls through to 5. A whole number such as 250 gets none.
  if (v == std::trunc(v) || a > 100000.0f)
    decimals = 0;
  else if (a > 10000.0f)
    decimals = 1;
  else if (a > 1000.0f)
    decimals = 2;
  else if (a > 100.0f)
    decimals = 3;
  else if (a > 1.0f)
    decimals = 4;
  return fixedLabel(v, decimals);
}

QString graphDateText(int32_t t) {
  return formatDate(GraphStartDate + static_cast<double>(t) / 86400.0);
}

QString graphTimeText(int32_t t) {
  return formatTime(GraphStartDate + static_cast<double>(t) / 86400.0);
}

// Grid indices count from off, the shift that puts the grid on clock times, so off is subtracted
// before the index search and added back to each time. With step 60, off 20, left edge 100 and a
// plot 300 seconds wide, the range is 80 to 380, the indices are 2 to 6 and the times 140 to 380.
// The list is empty when no grid time lies inside or when there would be too many.
std::vector<int32_t> labelTimes(GraphView& view, int32_t leftEdge) {
  std::vector<int32_t> times;
  const float s = getTimeGridStep(view);
  const int32_t off = getClockGridOffset(GraphStartDate, s);
  double a = static_cast<double>(leftEdge) - off;
  double b = static_cast<double>(static_cast<float>(view.gamenRight) / view.TimeScale) +
             static_cast<double>(leftEdge) - off;
  const int64_t first = gridIndexUp(a, s);
  const int64_t last = gridIndexDown(b, s);
  if (last < first || tooManyLabels(first, last, view.ScaleWidth)) return times;
  for (int64_t i = first; i <= last; ++i)
    times.push_back(toLong(static_cast<double>(s) * static_cast<double>(i) + off));
  return times;
}

std::vector<float> labelValues(GraphView& view) {
  std::vector<float> values;
  const float s = getYGridStep(view);
  // YPosition is the value at the plot's bottom; the height divided by YScale, in pixels per value
  // unit, is the span above it.
  const float top = static_cast<float>(toInteger(view.ScaleHeight)) / view.YScale + view.YPosition;
  const int64_t first = toInt64(firstYGridIndex(view.YPosition, s));
  const int64_t last = toInt64(lastYGridIndex(top, s));
  if (last < first || tooManyLabels(first, last, view.ScaleHeight)) return values;
  for (int64_t i = first; i <= last; ++i)
    values.push_back(static_cast<float>(static_cast<double>(s) * static_cast<double>(i)));
  return values;
}

// Needs no limit on the number of grid lines: take adds at most ten values and runs at most twelve
// times, so no more than 120 values come out, however long the scroll range is.
std::vector<float> widestLabelCandidates(GraphView& view) {
  std::vector<float> values;
  const float s = getYGridStep(view);
  // The bottom value runs between the value limits; the top lies a plot's
  // height of values above it.
  const float bottom = std::min(view.YMinGraph, view.YPosition);
  const float top = std::max(view.YMaxGraph, view.YPosition) +
                    static_cast<float>(toInteger(view.ScaleHeight)) / view.YScale;
  const int64_t first = toInt64(firstYGridIndex(bottom, s));
  const int64_t last = toInt64(lastYGridIndex(top, s));
  if (last < first || isSaturatedGridIndex(first) || isSaturatedGridIndex(last)) return values;
  // Within the magnitudes that share a number of decimals, a label is
  // widest nearest the top of those magnitudes or the end of the range; the
  // few grid values next to each such place show every ending of the
  // decimals that the step gives.
  constexpr int64_t kNear = 10;
  const auto take = [&](int64_t from, int64_t towards) {
    const int64_t step = towards >= from ? 1 : -1;
    for (int64_t n = 0, i = from; n < kNear; ++n, i += step) {
      if (i < first || i > last) break;
      values.push_back(static_cast<float>(static_cast<double>(s) * static_cast<double>(i)));
    }
  };
  take(first, last);
  take(last, first);
  for (const double magnitude : {1.0, 100.0, 1000.0, 10000.0, 100000.0}) {
    // q is the magnitude in grid steps: step 0.5 and magnitude 100 give 200, so the walk takes
    // 100, 99.5 and so on down to 95.5, and its mirror goes from -100 up to -95.5, as far as the
    // range reaches.
    const double q = magnitude / static_cast<double>(s);
    // Keeps the casts to int64 in range. The magnitudes rise through the list, so the later ones
    // would exceed the bound too.
    if (q > 1e15) break;
    take(std::min(last, static_cast<int64_t>(std::floor(q))), first);
    take(std::max(first, static_cast<int64_t>(std::ceil(-q))), last);
  }
  return values;
}

int valueLabelReach(const std::vector<float>& values, const QFontMetrics& metrics) {
  int widest = 0;
  for (float v : values) widest = std::max(widest, metrics.horizontalAdvance(formatYLabel(v)));
  return widest + 3;
}

QFont graphLabelFont(int extraPoints) {
  QFont font(GraphFontName);
  // QFont().pointSize() is -1 when the default font is sized in pixels, and setPointSize needs a
  // value above 0, hence the lower bound of 1 below.
  const int size = GraphFontSize > 0 ? GraphFontSize : QFont().pointSize() - 1;
  font.setPointSize(std::max(1, size + extraPoints));
  return font;
}

std::vector<AxisLabel> placeTimeLabels(GraphView& view, int32_t leftEdge, const QRect& frame,
                                       const QFontMetrics& metrics) {
  std::vector<AxisLabel> labels;
  const double bottom = static_cast<double>(frame.top()) + frame.height();
  for (int32_t t : labelTimes(view, leftEdge)) {
    const double x = view.fTimeAxis(t);
    const QString date = graphDateText(t);
    const QString time = graphTimeText(t);
    labels.push_back({date, toLong(frame.left() + x - centringWidth(metrics, date) / 2.0),
                      toLong(bottom + 3.0)});
    labels.push_back({time, toLong(frame.left() + x - centringWidth(metrics, time) / 2.0),
                      toLong(bottom + metrics.height() + 3.0)});
  }
  return labels;
}

std::vector<AxisLabel> placeValueLabels(GraphView& view, const QRect& frame,
                                        const QFontMetrics& metrics) {
  std::vector<AxisLabel> labels;
  const double lowest = static_cast<double>(frame.top()) + frame.height() - 15.0;
  for (float v : labelValues(view)) {
    const QString text = formatYLabel(v);
    double top = static_cast<double>(frame.top()) + view.fYAxis(v) - 3.0;
    // For a frame at 20 with height 300, lowest is 305; a grid line at 295 would put its label at
    // 312, so it is held at 305.
    if (top > lowest) top = lowest;
    labels.push_back(
        {text, toLong(static_cast<double>(frame.left()) - metrics.horizontalAdvance(text) - 3.0),
         toLong(top)});
  }
  return labels;
}

GraphLabels::GraphLabels(GraphCore& core, QWidget& window, const QWidget& plot)
    : core_(core), window_(window), plot_(plot) {}

// The reach is kept with the view values and the font it was measured from, and measured again
// when one of them changes. A view value that newly affects the labels therefore belongs in
// ReachKey too. The font has to be the one that drawYLabels and paint use.
int GraphLabels::plotLeft() {
  const GraphView& v = core_.view;
  const QFont font = graphLabelFont(1);
  const ReachKey key{v.YMinGraph,   v.YMaxGraph, v.YPosition, v.YScale,
                     v.ScaleHeight, v.GridSize,  font};
  if (!reach_ || reach_->first != key) {
    std::vector<float> values = widestLabelCandidates(core_.view);
    const std::vector<float> shown = labelValues(core_.view);
    values.insert(values.end(), shown.begin(), shown.end());
    reach_.emplace(key, valueLabelReach(values, QFontMetrics(font)));
  }
  return std::max(PlotLeftLeast, reach_->second);
}

// Wider than the plot, because labels at its ends are centred on their grid lines and reach past
// it. Both corner points belong to the rectangle, so it is 29 rows high.
QRect GraphLabels::timeBand() const {
  const QRect g = plot_.geometry();
  return QRect(QPoint(g.left() - 30, g.top() + g.height() + 2),
               QPoint(g.left() + g.width() + 60, g.top() + g.height() + 30));
}

QRect GraphLabels::valueBand() const {
  const QRect g = plot_.geometry();
  return QRect(QPoint(0, g.top() - 15), QPoint(g.left() - 1, g.top() + g.height()));
}

// Paints nothing itself: QWidget::update schedules a paint event, and the kept set appears when
// paint runs. An unchanged set causes no repaint, and the mode is ignored.
void GraphLabels::drawTimeLabels(int32_t leftEdgeTime, int16_t) {
  std::vector<AxisLabel> labels =
      placeTimeLabels(core_.view, leftEdgeTime, plot_.geometry(), QFontMetrics(graphLabelFont()));
  if (labels == timeLabels_) return;
  timeLabels_ = std::move(labels);
  window_.update(timeBand());
}

void GraphLabels::drawYLabels() {
  std::vector<AxisLabel> labels =
      placeValueLabels(core_.view, plot_.geometry(), QFontMetrics(graphLabelFont(1)));
  // Labels that need the plot elsewhere are placed again by the layout
  // that this asks for.
  if (onPlotLeftChanged && plotLeft() != plot_.x()) onPlotLeftChanged();
  if (labels == valueLabels_) return;
  valueLabels_ = std::move(labels);
  window_.update(valueBand());
}

void GraphLabels::paint(QPainter& painter) const {
  const auto paintSet = [&](const std::vector<AxisLabel>& labels, const QFont& font,
                            const QRect& band) {
    painter.save();
    painter.setClipRect(band);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // drawText at a point takes the baseline, while AxisLabel holds the top edge, so the ascent is
    // added.
    const int ascent = QFontMetrics(font).ascent();
    for (const AxisLabel& l : labels) painter.drawText(l.left, l.top + ascent, l.text);
    painter.restore();
  };
  // These must be the fonts the labels were placed with, or the widths used for centring and right
  // alignment no longer fit.
  paintSet(timeLabels_, graphLabelFont(), timeBand());
  paintSet(valueLabels_, graphLabelFont(1), valueBand());
}

void printAxisLabels(GraphCore& core, GraphPrintSurface& printer, const GraphPrintLayout& layout) {
  GraphView& v = core.view;
  printer.setPen(0, 1, gdi::PenStyle::Solid);
  const double x1 = toLong(43.0 * layout.PrintPxPerPt + layout.PrintLeft);
  const double y1 = toLong(38.0 * layout.PrintPxPerPt + layout.PrintTop);
  printer.setFont(GraphFontName, GraphFontSize);

  // Value labels, centred on their grid lines.
  for (float value : labelValues(v)) {
    const QString text = formatYLabel(value);
    const int32_t left = toLong(-2.0 * layout.PrintScaleX - printer.textWidth(text) + x1);
    const int32_t top = toLong(static_cast<double>(layout.PrintScaleY) * v.fYAxis(value) +
                               layout.PrintScaleY - printer.textHeight(text) / 2.0 + y1);
    printer.text(left, top, text, 0);
  }

  // Time labels: the sizes that fit one grid division.
  const std::vector<int32_t> times = labelTimes(v, v.IndexTime);
  if (times.empty()) return;
  const auto px = [&](int32_t t) {
    return toLong(static_cast<double>(layout.PrintScaleX) * v.fTimeAxis(t) + x1);
  };
  // The grid times are whole seconds a whole step apart.
  const int32_t next = toLong(static_cast<double>(times[0]) + getTimeGridStep(v));
  const int32_t division = px(next) - px(times[0]);
  // Tries UiFontSize, then one point less, with a leading space as the gap to the neighbour. When
  // neither fits it returns UiFontSize - 2. The printer keeps the last size tried, which the
  // dateTooWide test relies on.
  const auto fittingSize = [&](const QString& text) {
    int size = UiFontSize;
    while (size >= UiFontSize - 1) {
      printer.setFont(GraphFontName, size);
      if (printer.textWidth(QStringLiteral(" ") + text) < division) break;
      --size;
    }
    return size;
  };
  const QString firstDate = graphDateText(times[0]);
  int dateSize = fittingSize(firstDate);
  const bool dateTooWide = printer.textWidth(QStringLiteral(" ") + firstDate) > division;
  int timeSize = fittingSize(graphTimeText(times[0]));
  // With UiFontSize 9 and a date too wide even at 8, fittingSize returned 7; both lines go back to
  // 8 and gain their room from the times left out.
  if (dateTooWide) dateSize = timeSize = UiFontSize - 1;

  const double bottom = static_cast<double>(v.ScaleHeight) * layout.PrintScaleY;
  // Starts even, so that the first time is printed; when the date is too wide, the third and the
  // fifth follow.
  int n = 2;
  for (int32_t t : times) {
    if (n % 2 == 0 || !dateTooWide) {
      const double x = static_cast<double>(layout.PrintScaleX) * v.fTimeAxis(t);
      const QString date = graphDateText(t);
      printer.setFont(GraphFontName, dateSize);
      const QString dateCentre = date.left(std::max<qsizetype>(0, date.size() - 2));
      // The date starts half a line below the plot and the time one and a half: with a text height
      // of 20, at 10 and 30.
      printer.text(toLong(x - printer.textWidth(dateCentre) / 2.0 + x1),
                   toLong(bottom + printer.textHeight(date) / 2.0 + y1), date, 0);
      const QString time = graphTimeText(t);
      printer.setFont(GraphFontName, timeSize);
      const QString timeCentre = time.left(std::max<qsizetype>(0, time.size() - 2));
      printer.text(toLong(x - printer.textWidth(timeCentre) / 2.0 + x1),
                   toLong(bottom + printer.textHeight(time) * 3.0 / 2.0 + y1), time, 0);
    }
    ++n;
  }
}
