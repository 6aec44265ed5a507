/*
 * Keeps data and windows in step around a load: LoadedCh and ChData tell which channels are fresh
 * or lost, and the link window is rebuilt for a download because it decides while loading whether
 * to start one.
 */
#include "app/link/ui/CommandWindows.h"

#include "app/link/protocol/LinkGlobals.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/shell/ChData.h"
#include "app/shell/GraphService.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/frmMain.h"
#include "platform/Modal.h"

CommandMenuBracket::CommandMenuBracket() {
  if (frmMain* main = frmMain::instance()) main->SetAllMenuEnabled(false);
}

CommandMenuBracket::~CommandMenuBracket() {
  if (frmMain* main = frmMain::instance()) main->SetAllMenuEnabled(true);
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

void showLostChannels(const std::array<bool, 16>& heldBefore) {
  bool lost = false;
  // Lost means held before and empty now; a slot that was empty all along doesn't count.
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
  // Cleared first, so a window that closes without running its download reads as a failure.
  LoadSucceeded = false;
  unloadLinkWindow();
  frmConnectVesk& window = linkWindow();
  // Passing the window's own flags keeps it a separate dialog; setParent() with the parent alone
  // would reset them.
  if (frmMain* main = frmMain::instance()) window.setParent(main, window.windowFlags());
  platform::execModal(window);
}

void reloadLinkWindow() {
  unloadLinkWindow();
  linkWindow();
}
