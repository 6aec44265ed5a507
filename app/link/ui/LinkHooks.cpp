/*
 * Fills the function slots in mainHooks().link with lambdas that forward to the link's own
 * functions, so whoever calls a slot needs none of the link's headers. The entries for opening the
 * port, the USB library, the port choice and the stop date do a little more: they convert a
 * result, show a message, refresh menus or run a dialog.
 */
#include "app/link/ui/LinkHooks.h"

#include <QApplication>
#include <QWidget>

#include "app/link/protocol/CommCommands.h"
#include "app/link/transport/PortSelection.h"
#include "app/link/transport/SerialPort.h"
#include "app/link/transport/UsbLibrary.h"
#include "app/link/transport/UsbTransport.h"
#include "app/link/ui/LoadFromBase.h"
#include "app/link/ui/LoadFromLogger.h"
#include "app/link/ui/PortMenu.h"
#include "app/link/ui/StopDate.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/shell/MainHooks.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"

void installLinkHooks() {
  LinkHooks& link = mainHooks().link;
  link.loadLinkWindow = [] { linkWindow(); };
  link.unloadLinkWindow = [] { unloadLinkWindow(); };
  // Exactly 1 counts as opened; any other return value becomes false.
  link.openCommPort = [](int16_t port) { return openCommPort(port) == 1; };
  link.closeCommPort = [] { closeCommPort(); };
  link.startUsb = [] {
    if (startUsb()) return true;
    platform::messageBox(
        QStringLiteral("The USB library cannot be loaded.\r\n") + usbLibraryError(),
        platform::Buttons::Ok, platform::Icon::Critical);
    return false;
  };
  link.endUsb = [] { endUsb(); };
  link.mnuCommSelect_Click = [](int16_t port) {
    // The choice is made before the menus are refreshed, since setCommPortChecks() takes the item
    // to tick from CommPortNo.
    selectCommPort(port);
    // Every window that carries the port items shows the choice.
    for (QWidget* window : QApplication::topLevelWidgets()) setCommPortChecks(window);
  };
  link.mnuLoadVeskSub = [] { mnuLoadVeskSub(); };
  link.mnuLoadLoggerSub = [] { mnuLoadLoggerSub(); };
  link.mnuCommSetTimeSub = [] { mnuCommSetTimeSub(); };
  link.mnuCommClearSub = [] { mnuCommClearSub(); };
  link.APSOn = [] { APSOn(); };
  link.APSOff = [] { APSOff(); };
  link.mnuTestDebugSet_Click = [] { mnuTestDebugSet_Click(); };
  link.showStopDateWindow = [](QWidget* owner) {
    frmStopDate dialog(owner);
    platform::execModal(dialog);
  };
}
