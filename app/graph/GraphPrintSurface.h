#pragma once
// The one surface the printed graph is drawn through: the printer's device in
// printer pixels, with a pen, a current position, points, filled boxes and
// text. A painter on a QPrinter (PDF or a real printer) implements it; tests
// use a recording surface.
#include <QFont>
#include <QString>

#include <cstdint>

#include "app/graph/GdiSurface.h"

class QPainter;

// Where and how large the plot is printed: printer pixels per point, printer
// pixels per plot pixel, the page area's origin and the colour mode (2 colour
// printing, else monochrome). Set by the print job before it draws.
struct GraphPrintLayout {
  double PrintPxPerPt = 1.0;
  float PrintScaleX = 1.0f;
  float PrintScaleY = 1.0f;
  int32_t PrintLeft = 0;
  int32_t PrintTop = 0;
  int16_t PrintColorMode = 2;

  // The printer pixel of the plot's origin: 45 points right of and 40 points
  // below the page area's origin.
  int32_t plotOriginX() const;
  int32_t plotOriginY() const;
};

class GraphPrintSurface {
 public:
  virtual ~GraphPrintSurface() = default;

  // Pen for lines and the outline of points; colour as the record's RGB long.
  virtual void setPen(int32_t color, int width, gdi::PenStyle style) = 0;
  virtual int32_t penColor() const = 0;
  virtual int penWidth() const = 0;
  virtual void moveTo(int32_t x, int32_t y) = 0;
  // A line from the current position to (x, y); the position moves there.
  virtual void lineTo(int32_t x, int32_t y) = 0;
  // A point with a pen of the given width in the given colour.
  virtual void point(int32_t x, int32_t y, int32_t color, int width) = 0;
  // A filled box between two corners, both included.
  virtual void fillBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t color) = 0;
  virtual void setFont(const QString& family, int pointSize) = 0;
  virtual int textHeight(const QString& text) const = 0;
  virtual int textWidth(const QString& text) const = 0;
  // Text with its top-left corner at (x, y).
  virtual void text(int32_t x, int32_t y, const QString& text, int32_t color) = 0;
  // Keeps what is drawn from now on inside the box between two corners, both
  // included, until clearClip.
  virtual void setClip(int32_t x0, int32_t y0, int32_t x1, int32_t y1) = 0;
  virtual void clearClip() = 0;
  // Lets pending window events run (the printer grid does so once).
  virtual void processEvents() {}
};

// The print surface of a QPainter that paints on a printer (or any device);
// the painter must stay active while the surface is used.
class PainterPrintSurface : public GraphPrintSurface {
 public:
  explicit PainterPrintSurface(QPainter* painter);

  void setPen(int32_t color, int width, gdi::PenStyle style) override;
  int32_t penColor() const override { return color_; }
  int penWidth() const override { return width_; }
  void moveTo(int32_t x, int32_t y) override;
  void lineTo(int32_t x, int32_t y) override;
  void point(int32_t x, int32_t y, int32_t color, int width) override;
  void fillBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t color) override;
  void setFont(const QString& family, int pointSize) override;
  int textHeight(const QString& text) const override;
  int textWidth(const QString& text) const override;
  void text(int32_t x, int32_t y, const QString& text, int32_t color) override;
  void setClip(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override;
  void clearClip() override;
  void processEvents() override;

 private:
  void applyPen();
  QPainter* painter_;
  int32_t color_ = 0;
  int width_ = 1;
  gdi::PenStyle style_ = gdi::PenStyle::Solid;
  int32_t x_ = 0;
  int32_t y_ = 0;
};
