/*
 * Shared steps of the link commands: locking the main menu while a command runs, waiting while
 * events are still handled, bringing loaded or emptied channels to the graph, and running the link
 * window for a download. The menu lock is a scoped object, so an early return or an exception also
 * unlocks the menu. A load command takes heldChannels before its dialog and afterwards calls
 * showLoadedChannels, or showLostChannels with that snapshot.
 */
#include "app/link/CommandSteps.h"

#include <QCoreApplication>
#include <QTimer>

#include "app/link/EventPump.h"
#include "app/link/SerialPort.h"
#include "app/link/frmConnectVesk.h"
#include "app/shell/ChData.h"
#include "app/shell/GraphService.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/frmMain.h"
#include "platform/Modal.h"

std::array<int16_t, 16> LoadedCh{};

void drainLink() {
  if (isCommPortOpen() || CommPortNo == CommPortUsb) linkWindow().RS_CommCloseVesk();
}

CommandMenuBracket::CommandMenuBracket() {
  if (frmMain* main = frmMain::instance()) main->SetAllMenuEnabled(false);
}

CommandMenuBracket::~CommandMenuBracket() {
  if (frmMain* main = frmMain::instance()) main->SetAllMenuEnabled(true);
}

void waitMainTimer(int milliseconds) {
  frmMain* main = frmMain::instance();
  if (!main) {
    // Without a main window a timer of its own stands in for Timer1.
    bool elapsed = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&elapsed] { elapsed = true; });
    timer.start(milliseconds);
    while (!elapsed) pumpEventsAndSleep();
    return;
  }
  // Cleared before the start, as a value left true by an earlier wait would end the loop at once.
  main->Timer1Elapsed = false;
  main->Timer1->setTimerType(Qt::PreciseTimer);
  main->Timer1->setInterval(milliseconds);
  main->Timer1->start();
  while (!main->Timer1Elapsed) pumpEventsAndSleep();
  main->Timer1->stop();
}

void showLoadedChannels() {
  for (int k = 0; k < ChannelCount; ++k) {
    if (LoadedCh[static_cast<size_t>(k)] != 0 && ChData[static_cast<size_t>(k)])
      ChData[static_cast<size_t>(k)]->SaveStatus = 0;
  }
  frmMain* main = frmMain::instance();
  if (!main) return;
  main->RedrawAllCHData();
  main->ShowGraphWindow(false);
  graphService().autosetTYAxis();
}

std::array<bool, 16> heldChannels() {
  std::array<bool, 16> held{};
  for (size_t k = 0; k < held.size(); ++k) held[k] = ChData[k] != nullptr;
  return held;
}

void showLostChannels(const std::array<bool, 16>& heldBefore) {
  bool lost = false;
  // Lost means held before and empty now; a channel whose data were merely replaced does not
  // count.
  for (size_t k = 0; k < heldBefore.size(); ++k) lost = lost || (heldBefore[k] && !ChData[k]);
  if (!lost) return;
  frmMain* main = frmMain::instance();
  if (!main) return;
  main->RedrawAllCHData();
  if (!graphService().isGraphLoaded()) return;
  main->ShowGraphWindow(false);
  graphService().autosetTYAxis();
}

void runDownloadInLinkWindow() {
  // Cleared first, so a window that closes without having downloaded reads as a failure.
  LoadSucceeded = false;
  unloadLinkWindow();
  frmConnectVesk& window = linkWindow();
  // Setting a parent without flags would turn the window into an embedded child; passing its own
  // flags keeps it a window.
  if (frmMain* main = frmMain::instance()) window.setParent(main, window.windowFlags());
  platform::execModal(window);
}

void reloadLinkWindow() {
  unloadLinkWindow();
  linkWindow();
}
