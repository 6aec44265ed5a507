/*
 * Carries out the print drawing calls on a QPainter. Pen values and the current point are kept
 * here, so a line is a moveTo followed by a chain of lineTo calls. Text is measured with the
 * painter's present font, so setFont has to come before textHeight and textWidth. With a null
 * painter nothing is drawn and text measures 0.
 */
#include "app/graph/GraphPrintSurface.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include "app/graph/PixelMath.h"
#include "app/shell/GraphRecordIO.h"

// With 2 pixels per point and PrintLeft 100 this gives 190.
int32_t GraphPrintLayout::plotOriginX() const {
  return graphmath::toLong(45.0 * PrintPxPerPt + PrintLeft);
}
int32_t GraphPrintLayout::plotOriginY() const {
  return graphmath::toLong(40.0 * PrintPxPerPt + PrintTop);
}

PainterPrintSurface::PainterPrintSurface(QPainter* painter) : painter_(painter) { applyPen(); }

// Widths below 1 become 1, because Qt takes 0 as a hairline one device pixel wide whatever the
// scaling. The flat cap keeps thick lines from reaching past their end points.
void PainterPrintSurface::applyPen() {
  if (!painter_) return;
  QPen pen{QColor(rgbFromLong(color_))};
  pen.setWidth(width_ < 1 ? 1 : width_);
  pen.setStyle(style_ == gdi::PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
  pen.setCapStyle(Qt::FlatCap);
  painter_->setPen(pen);
  painter_->setBrush(Qt::NoBrush);
}

void PainterPrintSurface::setPen(int32_t color, int width, gdi::PenStyle style) {
  color_ = color;
  width_ = width;
  style_ = style;
  applyPen();
}

void PainterPrintSurface::moveTo(int32_t x, int32_t y) {
  x_ = x;
  y_ = y;
}

// A line of no length is skipped, but the current point is stored in every case so that the next
// call continues from here.
void PainterPrintSurface::lineTo(int32_t x, int32_t y) {
  if (painter_ && (x != x_ || y != y_)) painter_->drawLine(QPoint(x_, y_), QPoint(x, y));
  x_ = x;
  y_ = y;
}

// The width is the dot's diameter: 3 gives a radius of 1.5. Saving and restoring keeps the line
// pen for the next lineTo.
void PainterPrintSurface::point(int32_t x, int32_t y, int32_t color, int width) {
  if (!painter_) return;
  painter_->save();
  painter_->setPen(Qt::NoPen);
  painter_->setBrush(QColor(rgbFromLong(color)));
  const double r = (width < 1 ? 1 : width) / 2.0;
  painter_->drawEllipse(QPointF(x, y), r, r);
  painter_->restore();
}

// Both corners belong to the box, so x from 10 to 20 fills 11 columns.
void PainterPrintSurface::fillBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t color) {
  if (!painter_) return;
  const QRect box = QRect(QPoint(x0, y0), QPoint(x1, y1)).normalized();
  painter_->fillRect(box, QColor(rgbFromLong(color)));
}

void PainterPrintSurface::setFont(const QString& family, int pointSize) {
  if (!painter_) return;
  QFont font(family);
  if (pointSize > 0) font.setPointSize(pointSize);
  painter_->setFont(font);
}

int PainterPrintSurface::textHeight(const QString&) const {
  return painter_ ? painter_->fontMetrics().height() : 0;
}

int PainterPrintSurface::textWidth(const QString& text) const {
  return painter_ ? painter_->fontMetrics().horizontalAdvance(text) : 0;
}

// Here y is the top of the text, while QPainter expects the baseline: y 100 with an ascent of 12
// draws at 112.
void PainterPrintSurface::text(int32_t x, int32_t y, const QString& text, int32_t color) {
  if (!painter_) return;
  painter_->save();
  painter_->setPen(QColor(rgbFromLong(color)));
  painter_->drawText(QPoint(x, y + painter_->fontMetrics().ascent()), text);
  painter_->restore();
}

void PainterPrintSurface::setClip(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (painter_) painter_->setClipRect(QRect(QPoint(x0, y0), QPoint(x1, y1)).normalized());
}

void PainterPrintSurface::clearClip() {
  if (painter_) painter_->setClipping(false);
}

// Pending events are handled before this returns, so other program code can run in the middle of
// printing.
void PainterPrintSurface::processEvents() { QCoreApplication::processEvents(); }
