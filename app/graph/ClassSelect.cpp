#include "app/graph/ClassSelect.h"

#include <algorithm>
#include <cstdlib>

#include "app/graph/GdiSurface.h"
#include "app/graph/GraphCore.h"
#include "app/graph/PixelMath.h"

using graphmath::toInteger;

namespace {

int sign(int v) { return v >= 0 ? 1 : -1; }

// The edges of a rectangle given by anchor and signed extent: its leftmost
// and rightmost columns, its topmost and bottom rows, and its size.
struct Edges {
  int left, right, top, bottom, width, height;
};

Edges edgesOf(int l, int t, int w, int h) {
  Edges e{};
  const int x2 = l + w - sign(w);
  const int y2 = t + h - sign(h);
  e.left = std::min(l, x2);
  e.right = std::max(l, x2);
  e.top = std::min(t, y2);
  e.bottom = std::max(t, y2);
  e.width = std::abs(w);
  e.height = std::abs(h);
  return e;
}

// An extent clamped to 1..limit in magnitude (1 at least, also for a plot
// without area), keeping its sign; -1 and 0 become 1.
int16_t clampExtent(int v, float limit) {
  if (std::abs(v) <= 1) return 1;
  const int16_t most = std::max<int16_t>(1, toInteger(limit));
  if (std::abs(v) > limit) return static_cast<int16_t>(v < 0 ? -most : most);
  return static_cast<int16_t>(v);
}

}  // namespace

ClassSelect::ClassSelect(GraphCore& core) : core_(core) {}

ClassSelect::~ClassSelect() { freeStrips(); }

QRect ClassSelect::area() const {
  const Edges e = edgesOf(left_, top_, width_, height_);
  return QRect(e.left, e.top, e.width, e.height);
}

void ClassSelect::setVisible(int16_t v) {
  if (v != visible_) {
    visible_ = v;
    if (v == -1) {
      const int w = std::abs(width_);
      const int h = std::abs(height_);
      if ((w > 3 && h > 0) || (h > 3 && w > 0)) {
        freeStrips();
        saveEdges();
        drawOutline();
        plotChanged();
      } else {
        visible_ = 0;
      }
    } else {
      restoreEdges();
      freeStrips();
      plotChanged();
    }
  }
  if (onVisibleChanged) onVisibleChanged();
}

void ClassSelect::setDragStart(int16_t d) {
  dragStart_ = d;
  if (d != 0) return;
  // The same pixels, seen from the top-left corner.
  if (width_ < 0) {
    left_ = toInteger(static_cast<double>(left_) + width_ + 1);
    width_ = static_cast<int16_t>(std::abs(width_));
  }
  if (height_ < 0) {
    top_ = toInteger(static_cast<double>(top_) + height_ + 1);
    height_ = static_cast<int16_t>(std::abs(height_));
  }
}

void ClassSelect::setLeft(int16_t v) {
  left_ = v;
  redraw();
}

void ClassSelect::setTop(int16_t v) {
  top_ = v;
  redraw();
}

void ClassSelect::setWidth(int16_t w) {
  width_ = clampExtent(w, core_.view.ScaleWidth);
  redraw();
}

void ClassSelect::setHeight(int16_t h) {
  height_ = clampExtent(h, core_.view.ScaleHeight);
  redraw();
}

void ClassSelect::Repaint() {
  if (visible_ != -1) return;
  // What the strips hold was under the rectangle before the plot was drawn
  // anew; putting it back would paint the old picture over the new one.
  saved_ = false;
  saveEdges();
  drawOutline();
  plotChanged();
}

void ClassSelect::redraw() {
  if (visible_ == 0) return;
  restoreEdges();
  saveEdges();
  drawOutline();
  plotChanged();
}

void ClassSelect::saveEdges() {
  const QImage& plot = core_.surfaces.plot;
  const Edges e = edgesOf(left_, top_, width_, height_);
  // The strips hold at least the plot's size and always the whole rectangle.
  const int rowWidth = std::max({e.width, plot.width(), 1});
  const int columnHeight = std::max({e.height, plot.height(), 1});
  if (rowStrip_.width() < rowWidth) rowStrip_ = gdi::makeSurface(rowWidth, 2);
  if (columnStrip_.height() < columnHeight) columnStrip_ = gdi::makeSurface(2, columnHeight);
  gdi::bitBlt(rowStrip_, 0, 0, e.width, 1, plot, e.left, e.top);
  gdi::bitBlt(rowStrip_, 0, 1, e.width, 1, plot, e.left, e.bottom);
  gdi::bitBlt(columnStrip_, 0, 0, 1, e.height, plot, e.left, e.top);
  gdi::bitBlt(columnStrip_, 1, 0, 1, e.height, plot, e.right, e.top);
  saved_ = true;
  savedLeft_ = left_;
  savedTop_ = top_;
  savedWidth_ = width_;
  savedHeight_ = height_;
}

void ClassSelect::restoreEdges() {
  if (!saved_ || rowStrip_.isNull() || columnStrip_.isNull()) return;
  QImage& plot = core_.surfaces.plot;
  const Edges e = edgesOf(savedLeft_, savedTop_, savedWidth_, savedHeight_);
  gdi::bitBlt(plot, e.left, e.top, e.width, 1, rowStrip_, 0, 0);
  gdi::bitBlt(plot, e.left, e.bottom, e.width, 1, rowStrip_, 0, 1);
  gdi::bitBlt(plot, e.left, e.top, 1, e.height, columnStrip_, 0, 0);
  gdi::bitBlt(plot, e.right, e.top, 1, e.height, columnStrip_, 1, 0);
}

void ClassSelect::drawOutline() {
  gdi::Dc dc(&core_.surfaces.plot);
  const Edges e = edgesOf(left_, top_, width_, height_);
  if (e.left == e.right && e.top == e.bottom) {
    dc.setPixel(e.left, e.top, gdi::Black);
    return;
  }
  // Around the box from the anchor's corner; each line leaves out its end
  // point, which the next one starts with.
  dc.setPen(gdi::Black, gdi::PenStyle::Dot);
  dc.moveTo(e.left, e.top);
  dc.lineTo(e.right, e.top);
  dc.lineTo(e.right, e.bottom);
  dc.lineTo(e.left, e.bottom);
  dc.lineTo(e.left, e.top);
}

void ClassSelect::freeStrips() {
  rowStrip_ = QImage();
  columnStrip_ = QImage();
  saved_ = false;
}

void ClassSelect::plotChanged() {
  // A snapshot taken before this change would bring back an outline that is
  // gone, or lose one that is shown.
  core_.markSnapshotStale();
  if (core_.onPlotChanged) core_.onPlotChanged();
}
