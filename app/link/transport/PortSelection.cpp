#include "app/link/transport/PortSelection.h"

#include <QAction>
#include <QWidget>

#include "app/link/transport/SerialPort.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/RegistryValues.h"

namespace {

void forceClose() {
  ForceCommClose = -1;
  closeCommPort();
  ForceCommClose = 0;
}

}  // namespace

void selectCommPort(int16_t port) {
  if (port == CommPortUsb) {
    CommPortNo = CommPortUsb;
    writeCommPortValue(CommPortUsb);
    if (isCommPortOpen()) forceClose();
    return;
  }
  if (port < 0 || port > 5) return;
  CommPortNo = port;
  writeCommPortValue(port);
  if (isCommPortOpen() && getCommPortNo() != port) forceClose();
  // A port that cannot be opened now is opened, and its failure reported,
  // by the next command.
  openCommPort(port);
}

QString commSelectItemName(int16_t port) {
  if (port == CommPortUsb) return QStringLiteral("mnuCommSelectUSB");
  if (port >= 0 && port <= 5) return QStringLiteral("mnuCommSelectCom%1").arg(port + 1);
  return QString();
}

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
