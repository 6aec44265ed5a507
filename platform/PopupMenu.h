#pragma once
// The seam through which the program shows a popup (context) menu and waits
// for the user's choice. Production runs the menu's own loop (exec); tests
// install a handler that picks an entry or none.
#include <functional>

class QAction;
class QMenu;
class QPoint;

namespace platform {

// Shows the menu at a screen point and waits; the chosen entry is triggered
// and returned, nullptr when the menu closed without a choice.
QAction* execPopupMenu(QMenu& menu, const QPoint& at);

using PopupMenuHandler = std::function<QAction*(QMenu&)>;
// Replaces exec for every popup menu; an empty handler restores exec.
void setPopupMenuHandler(PopupMenuHandler handler);

}  // namespace platform
