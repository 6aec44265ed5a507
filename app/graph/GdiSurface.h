#pragma once
// Raster helpers of the graph's off-screen surfaces. The plot and its work
// surfaces are QImages in Format_RGB32; these helpers draw on them with the
// rules the drawing code relies on:
// - a line from A to B sets the pixels of A up to, but not including, B, and
//   leaves the current position at B (so joined segments share no pixel);
// - a dotted pen sets 3 pixels and skips 3, counted from the line's start;
// - block transfers copy (or AND) rectangles between surfaces, overlapping
//   copies within one surface included;
// - "whiteness" fills a rectangle with white.
// Coordinates may lie far outside the surface; only the visible pixels are
// touched and the pixels set are those the unclipped line would set.
#include <QImage>
#include <QRgb>

#include <cstdint>

namespace gdi {

inline constexpr QRgb White = 0xFFFFFFFFu;
inline constexpr QRgb Black = 0xFF000000u;

enum class PenStyle { Solid, Dot };

// A surface of the given size, filled white.
QImage makeSurface(int width, int height);
// A surface of the new size that keeps old's pixels where both lie and is
// white elsewhere; each pixel is written once.
QImage resizedSurface(const QImage& old, int width, int height);

inline bool isWhite(QRgb pixel) { return (pixel & 0x00FFFFFFu) == 0x00FFFFFFu; }

// Copies the w x h block at (sx, sy) of src to (dx, dy) of dst (SRCCOPY).
// src and dst may be the same surface.
void bitBlt(QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy);
// dst := src AND dst over the block (SRCAND).
void bitBltAnd(QImage& dst, int dx, int dy, int w, int h, const QImage& src, int sx, int sy);
// Fills the block with white (WHITENESS).
void whiteness(QImage& dst, int x, int y, int w, int h);
// Fills the block with one colour.
void fillRect(QImage& dst, int x, int y, int w, int h, QRgb color);

// A drawing context on one surface: a pen and a current position, as the
// drawing code uses them with MoveToEx and LineTo.
class Dc {
 public:
  explicit Dc(QImage* surface) : surface_(surface) {}

  QImage* surface() const { return surface_; }
  int width() const { return surface_ ? surface_->width() : 0; }
  int height() const { return surface_ ? surface_->height() : 0; }

  void setPen(QRgb color, PenStyle style = PenStyle::Solid) {
    color_ = color | 0xFF000000u;
    style_ = style;
  }
  QRgb penColor() const { return color_; }
  PenStyle penStyle() const { return style_; }

  void moveTo(int32_t x, int32_t y) {
    x_ = x;
    y_ = y;
  }
  // A line from the current position to (x, y), leaving out (x, y) itself.
  void lineTo(int32_t x, int32_t y);
  int32_t currentX() const { return x_; }
  int32_t currentY() const { return y_; }

  // A point drawn with a pen of the given width: a filled disc of that
  // diameter centred on (x, y); width 1 is a single pixel.
  void dot(int32_t x, int32_t y, int width, QRgb color);
  void setPixel(int32_t x, int32_t y, QRgb color);

  // The picture's pixels, for a caller that writes the pixels of its own
  // lines (by the rules above) between calls to this context: pixels is
  // null without a picture of 32 bits per pixel. Good only while nothing
  // else copies, replaces or resizes the picture, so it is taken again for
  // every drawing.
  struct Raster {
    QRgb* pixels = nullptr;
    qsizetype row = 0;  // pixels from one row to the next
    int width = 0;
    int height = 0;
  };
  Raster raster();

 private:
  void line(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
  uchar* writableBits();
  QImage* surface_;
  uchar* bits_ = nullptr;
  QRgb color_ = Black;
  PenStyle style_ = PenStyle::Solid;
  int32_t x_ = 0;
  int32_t y_ = 0;
};

}  // namespace gdi
