#pragma once
// A child window of the main window with a menu bar of its own: while it is
// the active child, the main window shows these top entries in place of its
// own.
#include <QList>

class QAction;

class ChildMenuBar {
 public:
  virtual ~ChildMenuBar() = default;
  // The top entries of the child's menu bar, in their order.
  virtual QList<QAction*> menuBarActions() const = 0;
};
