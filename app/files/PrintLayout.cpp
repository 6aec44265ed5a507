/*
 * Lays out a text listing in columns and pages, on any surface that can measure and draw text.
 * initPrintLayout measures the line height, so the font, PrintTop and PrintScaleY must be set
 * before it runs. printLine then moves the shared state from line to column to page, while
 * printAtOffset draws at the current position without moving it. The painter surface at the end
 * does the measuring and drawing with the painter's current font.
 */
#include "app/files/PrintLayout.h"

#include <cmath>
#include <stdexcept>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

// Halves round to the even neighbour in the default rounding mode, so 2.5 gives 2. The negated
// test also rejects NaN.
int16_t printerPos(double value) {
  const double r = std::nearbyint(value);
  if (!(r >= -32768.0 && r <= 32767.0)) throw std::overflow_error("Overflow");
  return static_cast<int16_t>(r);
}

ListingPrinter::ListingPrinter(ListingSurface& surface, std::function<bool()> newPage,
                               int32_t printableWidth, int32_t printableHeight, float pxPerPt)
    : surface_(surface),
      newPage_(std::move(newPage)),
      width_(printableWidth),
      height_(printableHeight),
      pxPerPt_(pxPerPt) {}

void ListingPrinter::initPrintLayout() {
  PrintLayoutState& s = state;
  s.PrintLineHeight = printerPos(surface_.textHeight(QStringLiteral("88g")) + s.PrintScaleY);
  if (s.PrintLineHeight < 1) throw std::overflow_error("Division by zero");
  const double lines =
      (static_cast<double>(height_) - s.PrintTop - 40.0 * pxPerPt_) / s.PrintLineHeight - 1.0;
  s.PrintLinesPerCol = printerPos(lines);
  s.PrintColsPerPage = 0;
  s.PrintLineNo = 0;
  s.PrintCol = 0;
  s.PrintPageCount = 0;
  s.PrintPageFull = 0;
}

int32_t ListingPrinter::lineY() const {
  return static_cast<int32_t>(state.PrintLineHeight) * state.PrintLineNo + state.PrintTop;
}

void ListingPrinter::printLine(const QString& text) {
  PrintLayoutState& s = state;
  // The break waits until a further line arrives, so a listing that exactly fills a page starts no
  // empty one.
  if (s.PrintLineNo > s.PrintLinesPerCol) {
    ++s.PrintCol;
    if (s.PrintCol > s.PrintColsPerPage) {
      if (newPage_ && !newPage_()) throw std::runtime_error("The printer refused a new page");
      ++s.PrintPageCount;
      printPageNo();
      s.PrintCol = 0;
    }
    s.PrintLineNo = 0;
  }
  const int32_t x = static_cast<int32_t>(s.PrintCol) * s.PrintColWidth + s.PrintLeft;
  surface_.text(x, lineY(), text);
  ++s.PrintLineNo;
  // -1 announces that the next printLine will change the page.
  s.PrintPageFull =
      (s.PrintLineNo > s.PrintLinesPerCol && s.PrintCol >= s.PrintColsPerPage) ? -1 : 0;
}

void ListingPrinter::printAtOffset(int16_t n, const QString& text) {
  const PrintLayoutState& s = state;
  const int32_t x = surface_.textWidth(QString(n, QLatin1Char(' '))) +
                    static_cast<int32_t>(s.PrintCol) * s.PrintColWidth + s.PrintLeft;
  surface_.text(x, lineY(), text);
}

// Checks no limit; the next printLine does the wrapping.
void ListingPrinter::nextPrintLine() { ++state.PrintLineNo; }

void ListingPrinter::printPageNo() {
  const QString text = QStringLiteral("Page  ") + QString::number(state.PrintPageCount + 1);
  const double x = width_ - surface_.textWidth(text) - 10.0 * pxPerPt_;
  const double y = static_cast<double>(state.PrintTop - state.PrintLineHeight) - 5.0 * pxPerPt_;
  surface_.text(printerPos(x), printerPos(y), text);
}

void PainterListingSurface::setFont(const QString& family, int pointSize) {
  QFont font(family);
  font.setStyleHint(QFont::TypeWriter);
  if (pointSize > 0) font.setPointSize(pointSize);
  painter_->setFont(font);
}

int PainterListingSurface::textHeight(const QString&) const {
  return painter_->fontMetrics().height();
}

int PainterListingSurface::textWidth(const QString& text) const {
  return painter_->fontMetrics().horizontalAdvance(text);
}

void PainterListingSurface::text(int32_t x, int32_t y, const QString& text) {
  painter_->setPen(Qt::black);
  // drawText expects the baseline, whereas y is the line's top.
  painter_->drawText(QPoint(x, y + painter_->fontMetrics().ascent()), text);
}
