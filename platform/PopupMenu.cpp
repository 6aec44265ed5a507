#include "platform/PopupMenu.h"

#include <QAction>
#include <QMenu>

namespace platform {
namespace {
PopupMenuHandler& handlerStore() {
  static PopupMenuHandler handler;
  return handler;
}
}  // namespace

QAction* execPopupMenu(QMenu& menu, const QPoint& at) {
  if (!handlerStore()) return menu.exec(at);
  // As the menu's own loop does: the chosen entry fires before the menu returns.
  QAction* chosen = handlerStore()(menu);
  if (chosen) chosen->trigger();
  return chosen;
}

void setPopupMenuHandler(PopupMenuHandler handler) { handlerStore() = std::move(handler); }

}  // namespace platform
