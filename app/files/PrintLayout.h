#pragma once
// The line layout engine of a printed listing: lines of fixed-pitch text
// placed down a column of the page, a new page with its number when the
// column is full. All positions are printer pixels from the printable area's
// top-left corner.
#include <QString>

#include <cstdint>
#include <functional>

class QPainter;

// What a listing prints through: fixed-pitch text on a printer page, in
// printer pixels. A painter on the printer in the program; tests record.
class ListingSurface {
 public:
  virtual ~ListingSurface() = default;
  virtual void setFont(const QString& family, int pointSize) = 0;
  virtual int textHeight(const QString& text) const = 0;
  virtual int textWidth(const QString& text) const = 0;
  // Text with its top-left corner at (x, y), in black.
  virtual void text(int32_t x, int32_t y, const QString& text) = 0;
};

// The listing surface of a painter on a printer; the painter must stay
// active while the surface is used.
class PainterListingSurface : public ListingSurface {
 public:
  explicit PainterListingSurface(QPainter* painter) : painter_(painter) {}
  void setFont(const QString& family, int pointSize) override;
  int textHeight(const QString& text) const override;
  int textWidth(const QString& text) const override;
  void text(int32_t x, int32_t y, const QString& text) override;

 private:
  QPainter* painter_;
};

struct PrintLayoutState {
  float PrintScaleX = 1.0f;
  float PrintScaleY = 1.0f;
  int16_t PrintLeft = 0;
  int16_t PrintTop = 0;
  int16_t PrintColWidth = 0;
  int16_t PrintLineHeight = 0;
  int16_t PrintLinesPerCol = 0;
  int16_t PrintColsPerPage = 0;
  int16_t PrintCol = 0;
  int16_t PrintLineNo = 0;
  int16_t PrintPageCount = 0;
  int16_t PrintPageFull = 0;
};

class ListingPrinter {
 public:
  // newPage starts the next page of the document (false: it could not).
  ListingPrinter(ListingSurface& surface, std::function<bool()> newPage, int32_t printableWidth,
                 int32_t printableHeight, float pxPerPt);

  PrintLayoutState state;
  ListingSurface& surface() { return surface_; }
  float pxPerPt() const { return pxPerPt_; }
  int32_t printableWidth() const { return width_; }
  int32_t printableHeight() const { return height_; }

  // Line height from the current font, lines per column, counters to 0.
  void initPrintLayout();
  // One line; starts a new page first when the last line filled the column.
  void printLine(const QString& text);
  // Text on the current line after n blanks' width; the line stays.
  void printAtOffset(int16_t n, const QString& text);
  void nextPrintLine();
  // "Page" and the page number, right-aligned in the top margin.
  void printPageNo();

 private:
  int32_t lineY() const;
  ListingSurface& surface_;
  std::function<bool()> newPage_;
  int32_t width_;
  int32_t height_;
  float pxPerPt_;
};

// A 16-bit printer position; beyond the 16-bit range is an error.
int16_t printerPos(double value);
