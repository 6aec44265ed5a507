/*
 * Looks the items up by object name below the given window, so a window holding none is left alone
 * and items sharing a name are ticked or cleared together.
 */
#include "app/link/ui/PortMenu.h"

#include <QAction>
#include <QWidget>

#include "app/link/transport/PortSelection.h"
#include "app/shell/MainGlobals.h"

void setCommPortChecks(QWidget* window) {
  if (window == nullptr) return;
  const QString checked = commSelectItemName(CommPortNo);
  for (int16_t port :
       {CommPortUsb, int16_t(0), int16_t(1), int16_t(2), int16_t(3), int16_t(4), int16_t(5)}) {
    const QString name = commSelectItemName(port);
    for (QAction* item : window->findChildren<QAction*>(name)) {
      item->setCheckable(true);
      item->setChecked(name == checked);
    }
  }
}
