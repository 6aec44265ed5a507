/*
 * Connects the shell to the link layer by filling the link table of mainHooks(), so that shell
 * code can reach the ports, USB and the link commands through that table alone. Most entries pass
 * straight on; a few adapt a result, show a message or update windows on the way.
 */
#include "app/link/LinkHooks.h"

#include <QApplication>
#include <QWidget>

#include "app/link/CommCommands.h"
#include "app/link/LoadFromBase.h"
#include "app/link/LoadFromLogger.h"
#include "app/link/PortSelection.h"
#include "app/link/SerialPort.h"
#include "app/link/StopDate.h"
#include "app/link/UsbLibrary.h"
#include "app/link/UsbTransport.h"
#include "app/link/frmConnectVesk.h"
#include "app/shell/MainHooks.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"

void installLinkHooks() {
  LinkHooks& link = mainHooks().link;
  link.loadLinkWindow = [] { linkWindow(); };
  link.unloadLinkWindow = [] { unloadLinkWindow(); };
  // The port function signals success with 1, so other return values become false here.
  link.openCommPort = [](int16_t port) { return openCommPort(port) == 1; };
  link.closeCommPort = [] { closeCommPort(); };
  link.startUsb = [] {
    // A failure is reported here, so a caller that gets false need not show a message of its own.
    if (startUsb()) return true;
    platform::messageBox(
        QStringLiteral("The USB library cannot be loaded.\r\n") + usbLibraryError(),
        platform::Buttons::Ok, platform::Icon::Critical);
    return false;
  };
  link.endUsb = [] { endUsb(); };
  link.mnuCommSelect_Click = [](int16_t port) {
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
    // The dialog lives only for this call; execModal returns before it is destroyed.
    frmStopDate dialog(owner);
    platform::execModal(dialog);
  };
}
