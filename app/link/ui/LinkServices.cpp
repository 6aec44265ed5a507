/*
 * Wraps the link's free functions in two service objects and registers them, so other modules
 * reach the link through the LinkService and StopDateWindowService interfaces. Neither object
 * holds state of its own; what they change lives in the link's globals and windows.
 * installLinkServices() also makes the link window the engine's view.
 */
#include "app/link/ui/LinkServices.h"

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
#include "app/shell/LinkService.h"
#include "app/shell/StopDateWindowService.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"

namespace {

class LinkCommands final : public LinkService {
 public:
  // linkWindow() builds the window when there is none; the reference it returns isn't needed here.
  void loadLinkWindow() override { linkWindow(); }
  // The leading :: picks the free function; without it the name would find this member, which
  // would call itself without end.
  void unloadLinkWindow() override { ::unloadLinkWindow(); }
  bool openCommPort(int16_t port) override { return ::openCommPort(port) == 1; }
  void closeCommPort() override { ::closeCommPort(); }
  bool startUsb() override {
    if (::startUsb()) return true;
    platform::messageBox(
        QStringLiteral("The USB library cannot be loaded.\r\n") + usbLibraryError(),
        platform::Buttons::Ok, platform::Icon::Critical);
    return false;
  }
  void endUsb() override { ::endUsb(); }
  void mnuCommSelect_Click(int16_t port) override {
    selectCommPort(port);
    // Every window that carries the port items shows the choice.
    for (QWidget* window : QApplication::topLevelWidgets()) setCommPortChecks(window);
  }
  void mnuLoadVeskSub() override { ::mnuLoadVeskSub(); }
  void mnuLoadLoggerSub() override { ::mnuLoadLoggerSub(); }
  void mnuCommSetTimeSub() override { ::mnuCommSetTimeSub(); }
  void mnuCommClearSub() override { ::mnuCommClearSub(); }
  void APSOn() override { ::APSOn(); }
  void APSOff() override { ::APSOff(); }
  void mnuTestDebugSet_Click() override { ::mnuTestDebugSet_Click(); }
};

class StopDateWindow final : public StopDateWindowService {
 public:
  void showStopDateWindow(QWidget* owner) override {
    frmStopDate dialog(owner);
    // The dialog's own result isn't passed on; an accepted date is left in StopDateInput.
    platform::execModal(dialog);
  }
};

}  // namespace

void installLinkServices() {
  // Function-local statics, because the services are installed by address and have to outlive this
  // call.
  static LinkCommands link;
  static StopDateWindow stopDateWindow;
  installLinkService(&link);
  installStopDateWindowService(&stopDateWindow);
  // The link engine shows its progress and asks for stop dates in the link
  // window.
  installLinkWindow();
}
