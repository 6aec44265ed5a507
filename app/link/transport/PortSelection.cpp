/*
 * Maps CommPortNo to a transport and switches ports: a choice is set and stored first, then an
 * open port that no longer fits is closed.
 */
#include "app/link/transport/PortSelection.h"

#include "app/link/transport/LineTransport.h"
#include "app/link/transport/SerialPort.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/RegistryValues.h"

namespace {

// closeCommPort does nothing while ForceCommClose is 0, so the flag is raised just for this call.
void forceClose() {
  ForceCommClose = -1;
  closeCommPort();
  ForceCommClose = 0;
}

}  // namespace

LineTransport& linkTransport() {
  return CommPortNo == CommPortUsb ? usbTransport() : serialTransport();
}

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
  // openCommPort keeps an already open device and only records the new number, so the old one must
  // be closed first.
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
