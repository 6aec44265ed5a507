/*
 * Lays out and draws one printed page of a graph window, and picks the samples between its cursors
 * for a listing. printGraphJob asks for the set-up, printGraph opens a painter on the current
 * printer, and printGraphPage draws through a GraphPrintSurface: the plot, white masks over its
 * overhang, then labels, frame and tables. The order matters because later steps paint over
 * earlier ones. One GraphPrintLayout travels through these steps, and its origin and scale are
 * rewritten between them, so each table call depends on the values left by the one before.
 * setPrintRange stands apart and draws nothing.
 */
#include "app/graph/GraphPrinting.h"

#include <QPainter>
#include <QPrinter>
#include <QTableWidget>

#include <cmath>
#include <stdexcept>

#include "app/graph/ClassCursor.h"
#include "app/graph/FormGraph.h"
#include "app/graph/GraphLabels.h"
#include "app/shell/ChData.h"
#include "app/shell/ClassData.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/PrinterSetup.h"
#include "platform/MessageBox.h"

namespace {

// A printer position, rounded halves to even; beyond 16 bits is an error.
int16_t pos16(double value) {
  const double r = std::nearbyint(value);
  // The range test is negated so that NaN, for which both comparisons are false, is refused too;
  // casting it would be undefined. The limits apply after rounding: 32767.4 passes as 32767, while
  // 32767.5 rounds to 32768 and throws.
  if (!(r >= -32768.0 && r <= 32767.0)) throw std::overflow_error("Overflow");
  return static_cast<int16_t>(r);
}

void line(GraphPrintSurface& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  s.moveTo(x0, y0);
  s.lineTo(x1, y1);
}

// Widths are in points, because printGraphTables sets both print scales to pixels per point before
// using them. The first list adds up to 342, which leaves a gap of 6 before the second table,
// placed 348 points further right in landscape.
const std::vector<int16_t> kInfoWidths{16, 115, 42, 67, 67, 35};
const std::vector<int16_t> kCursorWidths{16, 42, 42, 104, 104, 42, 52};

QString channelNumberText(int slot) { return padRight(QString::number(slot + 1), 3); }

// The text of a readout grid cell (row 1.. as the grid counts).
QString gridCell(FormGraph& form, int row, int col) {
  // QTableWidget counts rows from 0, hence the shift below. A missing grid, row or item gives an
  // empty text, which printTableRow then leaves out.
  QTableWidget* grid = form.CurDataTable;
  if (!grid || row < 1 || row > grid->rowCount()) return {};
  const QTableWidgetItem* item = grid->item(row - 1, col);
  return item ? item->text() : QString();
}

QString cursorCell(const ClassCursor& cursor, const ClassData& d, int slot) {
  const int16_t k = cursor.getCursorData(slot);
  // A sample number outside 0..LastDataNo means there is no value at the cursor. The placeholder
  // is 10 characters long, the same width that padRight is given for a value.
  if (k < 0 || k > d.LastDataNo) return QStringLiteral("      *   ");
  return padRight(cursor.getCursorDataStr(slot), 10);
}

}  // namespace

// The fixed margins are given in points and turned into pixels; the plot is stretched separately
// in x and y to fill what remains. Portrait with 2 pixels per point, W = 1200 and w = 485:
// rightReserve is 140, PrintLeft 60, PrintScaleX (1200 - 140 - 90) / 485 = 2, plotLeft 60 + 90 =
// 150 and plotRight 150 + 484 * 2 = 1118.
GraphPageGeometry graphPageGeometry(bool portrait, int32_t W, int32_t H, int32_t w, int32_t h,
                                    float pxPerPt) {
  GraphPageGeometry g;
  const double pt = pxPerPt;
  g.rightReserve = pos16((portrait ? 70 : 100) * pt);
  g.bottomReserve = pos16((portrait ? 470 : 240) * pt);
  g.PrintLeft = pos16((portrait ? 30 : 40) * pt);
  g.PrintTop = pos16((portrait ? 390 : 190) * pt);
  // Both sizes are divisors below. An empty plot area raises the same exception type as a position
  // out of range, so printGraph reports both in one way.
  if (w < 1 || h < 1) throw std::overflow_error("Division by zero");
  g.PrintScaleX = static_cast<float>((W - g.rightReserve - 45.0 * pt) / w);
  g.PrintScaleY = static_cast<float>((H - g.bottomReserve - 40.0 * pt) / h);
  g.plotLeft = pos16(g.PrintLeft + 45.0 * pt);
  g.plotTop = pos16(g.PrintTop + 40.0 * pt);
  // The last plot pixel has index w - 1, so the frame's right and bottom lines lie on the last
  // pixel and not one step past it.
  g.plotRight = pos16(g.plotLeft + (w - 1.0) * g.PrintScaleX);
  g.plotBottom = pos16(g.plotTop + (h - 1.0) * g.PrintScaleY);
  return g;
}

// Adds one character at a time until the text with its dots reaches the limit, and keeps that
// first text which is at least as wide. With characters 5 pixels wide, ten of them and a room of
// 33, the limit is 28: two characters and dots take 25, three take 30, so three are kept. A room
// no wider than one dot gives an empty text.
QString fitCellText(const GraphPrintSurface& surface, const QString& text, double room) {
  if (room >= surface.textWidth(text)) return text;
  const double limit = room - surface.textWidth(QStringLiteral("."));
  if (limit <= 0) return {};
  QString printed;
  for (qsizetype k = 0; k <= text.size(); ++k) {
    printed = text.left(k) + QStringLiteral("...");
    if (surface.textWidth(printed) >= limit) break;
  }
  return printed;
}

void printTableRow(FormGraph& form, GraphPrintSurface& surface, const GraphPrintLayout& layout,
                   const std::vector<int16_t>& widths, int16_t rowOffset,
                   const std::vector<QString>& texts) {
  GraphCore& core = form.core();
  double s = 0;
  // Widths and texts are paired by index, and the shorter list ends the row.
  for (size_t i = 0; i < widths.size() && i < texts.size(); ++i) {
    // s holds the widths of the columns to the left, so it may grow only after x is taken. In the
    // cursor table at 2 pixels per point, the third column's text starts (16 + 42 + 2) * 2 = 120
    // pixels right of PrintLeft.
    const double x = (s + 2.0) * layout.PrintScaleX + layout.PrintLeft;
    const double y = (rowOffset + 2.0) * layout.PrintScaleY + layout.PrintTop;
    s += widths[i];
    const QString text = fitCellText(surface, texts[i], (widths[i] - 2.0) * layout.PrintScaleX);
    int32_t color = 0;
    // The channel number is parsed back from the first cell to find its trace. The heading "CH"
    // and an empty cell fail to parse and stay black, as do the other columns, hidden traces and
    // everything in monochrome.
    if (i == 0) {
      bool ok = false;
      const int n = texts[i].trimmed().toInt(&ok);
      if (ok && n >= 1 && n <= ChannelCount) {
        const ClassGraph& trace = core.traces[static_cast<size_t>(n - 1)];
        if (trace.Enabled == -1 && layout.PrintColorMode == 2) color = trace.Color;
      }
    }
    if (!text.isEmpty()) surface.text(pos16(x), pos16(y), text, color);
  }
}

void printTableGrid(GraphPrintSurface& surface, const GraphPrintLayout& layout,
                    const std::vector<int16_t>& widths, int16_t rowCount, int16_t rowHeight) {
  surface.setPen(0, 1, gdi::PenStyle::Solid);
  double S = 0;
  for (int16_t w : widths) S += w;
  const double T = static_cast<double>(rowCount) * rowHeight;
  const int32_t left = layout.PrintLeft;
  const int32_t top = layout.PrintTop;
  const int32_t right = pos16(left + S * layout.PrintScaleX);
  const int32_t bottom = pos16(top + T * layout.PrintScaleY);
  line(surface, left, top, right, top);
  line(surface, right, top, right, bottom);
  line(surface, right, bottom, left, bottom);
  line(surface, left, bottom, left, top);
  // The running sum stays unrounded and each line is rounded on its own, so rounding errors do not
  // build up from column to column. The last column and row lines fall on the outline again.
  double x = 0;
  for (int16_t w : widths) {
    x += w;
    const int32_t px = pos16(left + x * layout.PrintScaleX);
    line(surface, px, top, px, bottom);
  }
  for (int r = 1; r <= rowCount; ++r) {
    const int32_t py = pos16(top + static_cast<double>(r) * rowHeight * layout.PrintScaleY);
    line(surface, left, py, right, py);
  }
}

// Changes the caller's layout: both scales become pixels per point, and the origin moves from
// block to block because each grid and row is placed relative to it. In landscape PrintLeft ends
// 348 points further right, so a second call needs it set again.
void printGraphTables(FormGraph& form, GraphPrintSurface& surface, GraphPrintLayout& layout,
                      bool portrait) {
  // The font must be set before the first row, since fitCellText measures with it; the normal size
  // is put back at the end.
  surface.setFont(FixedFontName, UiFontSize - 2);
  surface.setPen(0, 1, gdi::PenStyle::Solid);
  layout.PrintScaleX = static_cast<float>(layout.PrintPxPerPt);
  layout.PrintScaleY = static_cast<float>(layout.PrintPxPerPt);
  const double pt = layout.PrintPxPerPt;
  layout.PrintTop = pos16(40.0 * pt);

  // The shown channels in slot order, with their readout grid rows.
  struct Row {
    int slot;
    int gridRow;
    const ClassData* data;
  };
  std::vector<Row> rows;
  int occupied = 0;
  for (int slot = 0; slot < ChannelCount; ++slot) {
    const ClassData* d = ChData[static_cast<size_t>(slot)].get();
    if (d == nullptr) continue;
    // Hidden channels are counted too, because they keep their row in the readout grid. With slots
    // 0, 2 and 5 filled and 2 hidden, slot 5 must read grid row 3; counting only shown channels
    // would fetch the cells of slot 2.
    ++occupied;
    if (form.core().traces[static_cast<size_t>(slot)].Enabled != -1) continue;
    // The table bodies are drawn with 16 rows of 10 points, so no more rows may be collected.
    if (rows.size() < 16) rows.push_back({slot, occupied, d});
  }

  // Channel information.
  printTableGrid(surface, layout, kInfoWidths, 1, 20);
  printTableRow(
      form, surface, layout, kInfoWidths, 10,
      {QStringLiteral("CH"), QStringLiteral("Comment"), QStringLiteral("Serial"),
       QStringLiteral("StartTime"), QStringLiteral("StopTime"), QStringLiteral("DataNum.")});
  layout.PrintTop = pos16(layout.PrintTop + 20.0 * pt);
  const int32_t bodyTop = layout.PrintTop;
  printTableGrid(surface, layout, kInfoWidths, 16, 10);
  int16_t offset = 0;
  for (const Row& r : rows) {
    printTableRow(form, surface, layout, kInfoWidths, offset,
                  {channelNumberText(r.slot), r.data->getCHInfo(1), r.data->getCHInfo(2),
                   r.data->getCHInfo(3), r.data->getCHInfo(4), r.data->getCHInfo(5)});
    offset = static_cast<int16_t>(offset + 10);
  }

  // The values at the cursors: below in portrait, beside in landscape.
  if (portrait) {
    // The body above is 16 * 10 = 160 points high, so 170 leaves a gap of 10. With the body
    // starting at 60 points, this table starts at 230.
    layout.PrintTop = pos16(bodyTop + 170.0 * pt);
  } else {
    layout.PrintLeft = pos16(layout.PrintLeft + 348.0 * pt);
    layout.PrintTop = pos16(40.0 * pt);
  }
  const ClassCursor& a = form.cursors().cursor(0);
  const ClassCursor& b = form.cursors().cursor(1);
  printTableGrid(surface, layout, kCursorWidths, 1, 20);
  // The date at offset 0 and the time at offset 10 share the single heading row, 20 points high.
  printTableRow(
      form, surface, layout, kCursorWidths, 0,
      {QString(), QStringLiteral("  ") + graphDateText(a.Time()),
       QStringLiteral("  ") + graphDateText(b.Time()), QString(), QString(), QString(), QString()});
  printTableRow(form, surface, layout, kCursorWidths, 10,
                {QStringLiteral("CH"), QStringLiteral("A ") + graphTimeText(a.Time()),
                 QStringLiteral("B ") + graphTimeText(b.Time()), QStringLiteral("Max"),
                 QStringLiteral("Min"), QStringLiteral("Ave"), QStringLiteral("Unit")});
  layout.PrintTop = pos16(layout.PrintTop + 20.0 * pt);
  printTableGrid(surface, layout, kCursorWidths, 16, 10);
  offset = 0;
  // The cursor values are read from the cursors, but Max, Min and Ave are copied as text from the
  // readout grid. They therefore cover whichever range the grid was last filled for.
  for (const Row& r : rows) {
    printTableRow(
        form, surface, layout, kCursorWidths, offset,
        {channelNumberText(r.slot), cursorCell(a, *r.data, r.slot), cursorCell(b, *r.data, r.slot),
         gridCell(form, r.gridRow, 5), gridCell(form, r.gridRow, 6),
         padRight(gridCell(form, r.gridRow, 7), 10), r.data->getSUnitStr()});
    offset = static_cast<int16_t>(offset + 10);
  }
  surface.setFont(FixedFontName, UiFontSize);
}

void printGraphPage(FormGraph& form, GraphPrintSurface& surface, bool portrait, int32_t W,
                    int32_t H, float pxPerPt, int32_t colorMode) {
  GraphCore& core = form.core();
  const int32_t w = static_cast<int32_t>(core.view.ScaleWidth);
  const int32_t h = static_cast<int32_t>(core.view.ScaleHeight);
  const GraphPageGeometry g = graphPageGeometry(portrait, W, H, w, h, pxPerPt);
  GraphPrintLayout layout;
  layout.PrintPxPerPt = pxPerPt;
  layout.PrintScaleX = g.PrintScaleX;
  layout.PrintScaleY = g.PrintScaleY;
  layout.PrintLeft = g.PrintLeft;
  layout.PrintTop = g.PrintTop;
  layout.PrintColorMode = static_cast<int16_t>(colorMode);

  surface.setPen(0, 1, gdi::PenStyle::Solid);
  line(surface, g.plotLeft, g.plotTop, g.plotRight, g.plotTop);
  core.drawDataPrinter(surface, layout);

  constexpr int32_t white = 0xFFFFFF;
  // Each mask runs to the page edge and includes the frame position itself, as fillBox fills both
  // corners. The frame therefore has to be drawn after the masks, and so do labels and tables,
  // which lie in the masked margins.
  surface.fillBox(0, 0, W, g.plotTop, white);
  surface.fillBox(0, 0, g.plotLeft, H, white);
  surface.fillBox(0, g.plotBottom, W, H, white);
  surface.fillBox(g.plotRight, 0, W, H, white);

  printAxisLabels(core, surface, layout);

  surface.setPen(0, 1, gdi::PenStyle::Solid);
  line(surface, g.plotLeft, g.plotTop, g.plotRight, g.plotTop);
  line(surface, g.plotLeft, g.plotTop, g.plotLeft, g.plotBottom);
  line(surface, g.plotLeft, g.plotBottom, g.plotRight, g.plotBottom);
  line(surface, g.plotRight, g.plotTop, g.plotRight, g.plotBottom);

  // The labels still needed the plot's origin; from here on the layout serves the tables, which
  // start 40 points from the left in both orientations.
  layout.PrintLeft = pos16(40.0 * pxPerPt);
  printGraphTables(form, surface, layout, portrait);
}

void printGraph(FormGraph& form) {
  QPrinter& printer = currentPrinter();
  if (!paperAccepted(paperSizeCode(printer))) {
    platform::messageBox(QStringLiteral("Use Letter, A4, A3 or B4 paper."), platform::Buttons::Ok,
                         platform::Icon::Exclamation, 0, AppTitle);
    return;
  }
  // Declared outside the try block so that the handler can still abort the document when a step
  // throws, including an overflow from pos16 in the middle of the page.
  QPainter painter;
  try {
    calcPrinterScale();
    if (!painter.begin(&printer)) throw std::runtime_error("The printer could not be opened");
    PainterPrintSurface surface(&painter);
    printGraphPage(form, surface, orientationCode(printer) == OrientPortrait,
                   printableWidth(printer), printableHeight(printer), PrintPxPerPt, PrintColorMode);
    // Ended explicitly because the destructor could not report a failure.
    if (!painter.end()) throw std::runtime_error("The printer could not finish the page");
  } catch (const std::exception& error) {
    // The document begun so far is dropped, not left open.
    abortPrinterDocument(painter);
    platform::messageBox(
        QStringLiteral("エラーが発生しました\r\n\r\n") + QString::fromUtf8(error.what()),
        platform::Buttons::Ok, platform::Icon::Exclamation);
  }
}

void printGraphJob(FormGraph& form) {
  if (askPrinterSetup(&form)) printGraph(form);
}

bool setPrintRange(FormGraph& form, std::array<PrintSpan, 16>& spans) {
  if (!form.isVisible()) return false;
  const ClassCursor& a = form.cursors().cursor(0);
  const ClassCursor& b = form.cursors().cursor(1);
  // Equal times count as A first, so the two references below still name different cursors.
  const bool aFirst = a.Time() <= b.Time();
  const ClassCursor& earlier = aFirst ? a : b;
  const ClassCursor& later = aFirst ? b : a;
  for (int slot = 0; slot < ChannelCount; ++slot) {
    PrintSpan& span = spans[static_cast<size_t>(slot)];
    // Cleared before the checks, so a channel skipped below does not keep a span from an earlier
    // call.
    span = PrintSpan{};
    ClassData* d = ChData[static_cast<size_t>(slot)].get();
    if (d == nullptr || d->DataNum < 1) continue;
    if (form.core().traces[static_cast<size_t>(slot)].Enabled != -1) continue;
    // With cursors at 100 and 200 and a channel whose samples end at 90, both lookups clamp to the
    // last sample. last < first is then false, and only the comparison of sample times with the
    // cursor times drops the channel.
    const int16_t first = earlier.getTimeNo(slot, earlier.Time());
    const int16_t last = later.getTimeNo2(slot, later.Time());
    // getTimeNo and getTimeNo2 clamp to the record: a span that misses the
    // channel's samples leaves it out instead of printing a sample outside.
    if (last < first || d->getDataXGraph(first) < earlier.Time() ||
        d->getDataXGraph(first) > later.Time() || d->getDataXGraph(last) > later.Time())
      continue;
    span.Selected = -1;
    span.FirstNo = first;
    span.LastNo = last;
  }
  return true;
}
