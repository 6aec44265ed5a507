#include "app/link/ui/LoadFromBase.h"

#include <QCoreApplication>
#include <QString>

#include <exception>

#include "app/link/protocol/CommandSteps.h"
#include "app/link/protocol/DownloadSelection.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/InfoReaders.h"
#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/transport/UsbTransport.h"
#include "app/link/ui/CommandWindows.h"
#include "app/link/ui/frmLoadBase.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "app/shell/frmMain.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"

namespace {

// The command inside its bracket: identifies the base, reads its memory
// directory and each entry's information, sets the clocks, runs the load
// dialog, and shows in the graph what was loaded or emptied; returns when the
// command has gone its way, to the end or to a refusal.
void listAndLoad() {
  clearBaseMemoryTable();
  LinkEngine& link = linkEngine();
  if (!link.OpenCommAndWakeUpVesk() || !identifyBase()) return;
  if (!link.PrintAndLineInputVesk(QStringLiteral(":mem?"))) {
    showNoResponse();
    return;
  }
  if (!checkMemoryReply()) return;
  if (!readMemoryKinds()) {
    warnBox(QStringLiteral("No data found in COMMUNICATION BASE."));
    return;
  }
  const int rows = buildMemoryList();
  if (rows < 0) return;
  LoadFromMemory = 1;
  for (int r = 0; r < rows; ++r) {
    const uint8_t entry = MemoryListEntry[static_cast<size_t>(r)];
    if (!(BaseKind == BaseKindWexa ? ReadInfoWexa(entry) : ReadInfoVesk(entry))) return;
  }
  if (!setClocks(false)) return;
  drainLink();

  const std::array<bool, 16> heldBefore = heldChannels();
  {
    frmLoadFromVesk dialog(frmMain::instance());
    platform::execModal(dialog);
  }
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  if (LoadFromVeskResult != LoadResultLoaded) {
    showLostChannels(heldBefore);
    return;
  }
  showLoadedChannels();
}

}  // namespace

void mnuLoadVeskSub() {
  CommandMenuBracket bracket;
  const int16_t saved = getLinkTimeout();
  try {
    listAndLoad();
  } catch (const std::exception&) {
    warnBox(QStringLiteral(
        "Error occurred during data transfer.\r\nCanceling data loading from LOGGER."));
  }
  drainLink();
  setLinkTimeout(saved);
}
