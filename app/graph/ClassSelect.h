#pragma once
// The selection rectangle on the plot: a rubber band that the left mouse
// button draws and that "Zoom Selected Area" enlarges to the whole plot. It
// keeps its rectangle in plot pixels as an anchor (where the drag started)
// and a signed extent, and is drawn as a dotted black outline. Before it draws
// it saves the pixels under its four edges; to erase it puts them back.
#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>

#include "app/graph/GraphLayers.h"

class GraphCore;

class ClassSelect : public GraphSelectionLayer {
 public:
  explicit ClassSelect(GraphCore& core);
  ~ClassSelect() override;
  ClassSelect(const ClassSelect&) = delete;
  ClassSelect& operator=(const ClassSelect&) = delete;

  // -1 while the rectangle is shown, 0 otherwise. Showing is refused
  // (Visible stays 0) unless the rectangle is more than 3 pixels in one
  // direction and at least 1 in the other; hiding puts the saved pixels back.
  int16_t Visible() const { return visible_; }
  void setVisible(int16_t v);
  // -1 from a left-button press on the plot until its release; setting 0
  // normalises the rectangle to a non-negative extent covering the same
  // pixels.
  int16_t DragStart() const { return dragStart_; }
  void setDragStart(int16_t d);
  // The anchor pixel and the signed extent (negative when dragged to the
  // left or upward; magnitude at least 1, at most the plot's size).
  int16_t Left() const { return left_; }
  int16_t Top() const { return top_; }
  int16_t Width() const { return width_; }
  int16_t Height() const { return height_; }
  void setLeft(int16_t v);
  void setTop(int16_t v);
  void setWidth(int16_t w);
  void setHeight(int16_t h);
  // After the plot was drawn anew: the pixels saved before belong to the old
  // picture, so they are dropped; fresh ones are saved and the outline drawn
  // again.
  void Repaint();

  // The pixels the rectangle covers, edges included.
  QRect area() const;

  // Called after every request to show or hide the rectangle (the window
  // enables its zoom-to-selection menu items from Visible).
  std::function<void()> onVisibleChanged;

  // GraphSelectionLayer.
  void hide() override { setVisible(0); }
  void repaint() override { Repaint(); }

 private:
  void redraw();
  void saveEdges();
  void restoreEdges();
  void drawOutline();
  void freeStrips();
  void plotChanged();

  GraphCore& core_;
  int16_t visible_ = 0;
  int16_t dragStart_ = 0;
  int16_t left_ = 0;
  int16_t top_ = 0;
  int16_t width_ = 1;
  int16_t height_ = 1;
  // Row 0: the pixels under the top edge, row 1 under the bottom edge; column
  // 0 under the left edge, column 1 under the right edge. Null while hidden.
  QImage rowStrip_;
  QImage columnStrip_;
  // The rectangle whose edges the strips hold; none while nothing is saved.
  bool saved_ = false;
  int16_t savedLeft_ = 0;
  int16_t savedTop_ = 0;
  int16_t savedWidth_ = 1;
  int16_t savedHeight_ = 1;
};
