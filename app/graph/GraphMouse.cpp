/*
 * Turns mouse events on the plot into cursor moves or a selection rectangle. Moves with no button
 * held decide the role of the next left drag, which CursorHover keeps until the button is up. A
 * left press clears the old rectangle and sets DragStart to -1, a left drag then moves the cursor
 * or sizes the rectangle, and the release sets DragStart to 0 and has the readout refresh its
 * statistics.
 */
#include "app/graph/GraphMouse.h"

#include <cmath>

#include "app/graph/ClassSelect.h"
#include "app/graph/GraphCore.h"
#include "app/graph/PixelMath.h"

using graphmath::toInteger;

GraphMouse::GraphMouse(GraphCore& core, ClassSelect& selection)
    : core_(core), selection_(selection) {}

void GraphMouse::mouseDown(Qt::MouseButton button, float x, float y, QPoint globalPos) {
  if (button == Qt::LeftButton) {
    selection_.setVisible(0);
    selection_.setWidth(0);
    selection_.setHeight(0);
    selection_.setDragStart(-1);
    selection_.setLeft(toInteger(x));
    selection_.setTop(toInteger(y));
  } else if (button == Qt::RightButton) {
    if (showContextMenu) showContextMenu(globalPos);
  }
}

void GraphMouse::mouseMove(Qt::MouseButtons buttons, float x, float y) {
  GraphCursorLayer& cursors = *core_.layers().cursors;
  if (buttons == Qt::NoButton) {
    // The limit is strict: with the line at 100, 102.9 is near and 103 is not. Where both lines
    // are near, cursor A wins because it is tested first.
    const auto near = [&](int n) { return std::fabs(cursors.cursorX(n) - x) < 3.0f; };
    if (near(0)) {
      setPointer(Qt::SizeHorCursor);
      CursorHover = 1;
    } else if (near(1)) {
      setPointer(Qt::SizeHorCursor);
      CursorHover = 2;
    } else {
      if (pointer_ != Qt::ArrowCursor) setPointer(Qt::ArrowCursor);
      CursorHover = 0;
    }
    return;
  }
  if (buttons != Qt::LeftButton) return;
  if (CursorHover == 1 || CursorHover == 2) {
    const int32_t t = core_.view.infTimeAxis(static_cast<int32_t>(toInteger(x)));
    cursors.moveCursorTo(t, CursorHover - 1);
    return;
  }
  // Left and Top stay at the pressed point, so the size is signed: from (100, 50) to (80, 70) it
  // is -20 by 20.
  if (selection_.DragStart() == -1) {
    const int16_t dx = toInteger(static_cast<double>(x) - selection_.Left());
    const int16_t dy = toInteger(static_cast<double>(y) - selection_.Top());
    if (dx != 0 || dy != 0) {
      selection_.setVisible(-1);
      selection_.setWidth(dx);
      selection_.setHeight(dy);
    }
  }
}

void GraphMouse::mouseUp(Qt::MouseButton button, float, float) {
  if (button != Qt::LeftButton) return;
  selection_.setDragStart(0);
  core_.layers().readout->refreshStatistics();
}

void GraphMouse::mouseLeft() {
  if (pointer_ != Qt::ArrowCursor) setPointer(Qt::ArrowCursor);
}

void GraphMouse::setPointer(Qt::CursorShape shape) {
  pointer_ = shape;
  if (onPointerChanged) onPointerChanged(shape);
}
