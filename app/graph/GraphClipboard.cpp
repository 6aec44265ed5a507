#include "app/graph/GraphClipboard.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "app/graph/GdiSurface.h"
#include "app/graph/GraphCore.h"
#include "app/graph/GraphLabels.h"
#include "app/graph/PixelMath.h"
#include "app/shell/FormLayout.h"
#include "app/shell/GraphRecordIO.h"

using graphmath::toLong;

namespace {

// Text drawn in whole pixels: the pictures are combined by AND, where grey
// fringes would show as smudges over the plot.
QFont crisp(QFont font) {
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

void drawTexts(QImage& picture, const QFont& font, const std::vector<AxisLabel>& labels) {
  QPainter painter(&picture);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const int ascent = QFontMetrics(font, &picture).ascent();
  for (const AxisLabel& l : labels) painter.drawText(l.left, l.top + ascent, l.text);
}

// The value and time labels in the coordinates of the finished image, in
// which the plot's outer frame is taken to start 2 pixels left of and above
// the framed plot.
void drawClipLabels(GraphCore& core, QImage& picture, QPoint plot) {
  const QFont font = crisp(graphLabelFont());
  const QFontMetrics metrics(font, &picture);
  const QRect frame(plot.x() - 2, plot.y() - 2, std::max(1, core.plotOuterWidth()),
                    std::max(1, core.plotOuterHeight()));
  std::vector<AxisLabel> labels = placeValueLabels(core.view, frame, metrics);
  const std::vector<AxisLabel> times =
      placeTimeLabels(core.view, core.view.IndexTime, frame, metrics);
  labels.insert(labels.end(), times.begin(), times.end());
  drawTexts(picture, font, labels);
}

// Where the framed plot starts on the image of the current view: as far
// right as its widest value label needs, 45 pixels at least.
int clipPlotLeft(GraphCore& core) {
  const QImage probe = gdi::makeSurface(1, 1);
  const QFontMetrics metrics(crisp(graphLabelFont()), &probe);
  // The labels' frame stands 2 pixels left of the plot.
  return std::max(ClipPlotLeft, valueLabelReach(labelValues(core.view), metrics) + 2);
}

}  // namespace

void drawClipLegend(GraphCore& core, QImage& picture) {
  const int perRow = std::max(
      1, static_cast<int>(std::floor((static_cast<double>(core.view.ScaleWidth) - 10.0) / 50.0)));
  const QFont font = crisp(uiFont());
  QPainter painter(&picture);
  painter.setFont(font);
  const int ascent = QFontMetrics(font, &picture).ascent();
  int n = 0;
  for (int ch = 0; ch < 16; ++ch) {
    const ClassGraph& trace = core.traces[static_cast<size_t>(ch)];
    if (trace.Enabled != -1) continue;
    const int row = n / perRow;
    const int col = n - perRow * row;
    const int cx = col * 50;
    const int cy = row * 18;
    // The square's corners are both part of it.
    painter.fillRect(QRect(QPoint(cx + 5, cy + 5), QPoint(cx + 11, cy + 11)),
                     QColor(rgbFromLong(trace.Color)));
    painter.setPen(Qt::black);
    painter.drawText(cx + 14, cy + 3 + ascent, QStringLiteral("CH ") + QString::number(ch + 1));
    ++n;
  }
}

QImage makeClipboardImage(GraphCore& core) {
  GraphView& v = core.view;
  const int sw = std::max(1, toLong(v.ScaleWidth));
  const int sh = std::max(1, toLong(v.ScaleHeight));
  // A plot moved right for its value labels makes the image as much wider.
  const int plotLeft = clipPlotLeft(core);
  const int width = toLong(static_cast<double>(v.ScaleWidth) + 80.0) + (plotLeft - ClipPlotLeft);
  const int height = toLong(static_cast<double>(v.ScaleHeight) + 60.0);
  QImage picture1 = gdi::makeSurface(width, height);
  QImage picture2 = gdi::makeSurface(width, height);

  // The plot framed in black.
  core.drawDataClip(picture1);
  gdi::Dc dc(&picture1);
  dc.setPen(gdi::Black);
  dc.moveTo(0, 0);
  dc.lineTo(sw - 1, 0);
  dc.lineTo(sw - 1, sh - 1);
  dc.lineTo(0, sh - 1);
  dc.lineTo(0, 0);
  gdi::bitBlt(picture2, plotLeft, ClipPlotTop, sw, sh, picture1, 0, 0);

  // The legend over the plot: white leaves the plot as it is.
  picture1.fill(gdi::White);
  drawClipLegend(core, picture1);
  gdi::bitBltAnd(picture2, plotLeft, ClipPlotTop, sw, sh, picture1, 0, 0);

  // The labels around it.
  picture1.fill(gdi::White);
  drawClipLabels(core, picture1, QPoint(plotLeft, ClipPlotTop));
  gdi::bitBltAnd(picture2, 0, 0, width, height, picture1, 0, 0);
  return picture2;
}

void copyGraphToClipboard(GraphCore& core) {
  const QImage image = makeClipboardImage(core);
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    clipboard->clear();
    clipboard->setImage(image);
  }
}
