#pragma once
// The mouse on the plot: the left button drags cursor A or B when pressed on
// or near a cursor's line and otherwise draws the selection rectangle; the
// right button opens the plot's context menu. Positions are plot pixels.
#include <QPoint>

#include <Qt>
#include <cstdint>
#include <functional>

class ClassSelect;
class GraphCore;

class GraphMouse {
 public:
  GraphMouse(GraphCore& core, ClassSelect& selection);

  // gamen's MouseDown, MouseMove and MouseUp. button: the button that went
  // down or up; buttons: those held during a move.
  void mouseDown(Qt::MouseButton button, float x, float y, QPoint globalPos = QPoint());
  void mouseMove(Qt::MouseButtons buttons, float x, float y);
  void mouseUp(Qt::MouseButton button, float x, float y);
  // The mouse left the plot: the plot's pointer back to the default.
  void mouseLeft();

  // 0 none, 1 the mouse is less than 3 pixels from cursor A's line, 2 from
  // cursor B's. Chosen only while no button is held, so a drag keeps the role
  // it started with.
  int16_t CursorHover = 0;
  // The plot's mouse pointer: the sizing arrow near a cursor line.
  Qt::CursorShape pointer() const { return pointer_; }

  // Shows the pointer on the plot.
  std::function<void(Qt::CursorShape)> onPointerChanged;
  // Shows the plot's context menu at the mouse (global position).
  std::function<void(QPoint)> showContextMenu;

 private:
  void setPointer(Qt::CursorShape shape);

  GraphCore& core_;
  ClassSelect& selection_;
  Qt::CursorShape pointer_ = Qt::ArrowCursor;
};
