/*
 * Keeps a pen and a current position between calls, so that each lineTo stores a complete segment
 * with the pen in force at that moment. Lines and texts are listed in call order, points and boxes
 * are only counted, and font and clip calls have no effect. A test passes the surface to drawing
 * code and then reads the public members.
 */
#pragma once
// A print surface that records what is drawn on it.
#include <QString>

#include <vector>

#include "app/graph/GraphPrintSurface.h"

namespace graphtest {

struct PrintedLine {
  int32_t x0, y0, x1, y1;
  int32_t color;
  int width;
  gdi::PenStyle style;
};
struct PrintedText {
  int32_t x, y;
  QString text;
  int32_t color;
};

class RecordingPrintSurface : public GraphPrintSurface {
 public:
  void setPen(int32_t color, int width, gdi::PenStyle style) override {
    color_ = color;
    width_ = width;
    style_ = style;
  }
  int32_t penColor() const override { return color_; }
  int penWidth() const override { return width_; }
  void moveTo(int32_t x, int32_t y) override {
    x_ = x;
    y_ = y;
  }
  void lineTo(int32_t x, int32_t y) override {
    lines.push_back({x_, y_, x, y, color_, width_, style_});
    x_ = x;
    y_ = y;
  }
  void point(int32_t, int32_t, int32_t, int) override { ++points; }
  void fillBox(int32_t, int32_t, int32_t, int32_t, int32_t) override { ++boxes; }
  void setFont(const QString&, int) override {}
  // Fixed measures whatever the font: 10 high and 6 per character, so "CH 1" is 24 wide and
  // positions do not depend on installed fonts.
  int textHeight(const QString&) const override { return 10; }
  int textWidth(const QString& t) const override { return 6 * static_cast<int>(t.size()); }
  void text(int32_t x, int32_t y, const QString& t, int32_t color) override {
    texts.push_back({x, y, t, color});
  }
  void setClip(int32_t, int32_t, int32_t, int32_t) override {}
  void clearClip() override {}

  std::vector<PrintedLine> lines;
  std::vector<PrintedText> texts;
  int points = 0;
  int boxes = 0;

 private:
  int32_t color_ = 0;
  int width_ = 1;
  gdi::PenStyle style_ = gdi::PenStyle::Solid;
  int32_t x_ = 0;
  int32_t y_ = 0;
};

}  // namespace graphtest
