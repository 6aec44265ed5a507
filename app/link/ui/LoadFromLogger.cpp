#include "app/link/ui/LoadFromLogger.h"

#include <QCoreApplication>
#include <QString>

#include <exception>

#include "app/link/protocol/CommandSteps.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/protocol/LoggerStop.h"
#include "app/link/transport/UsbTransport.h"
#include "app/link/ui/CommandWindows.h"
#include "app/link/ui/frmLoadLogger.h"
#include "app/secondfamilycore/MoxxRecords.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/shell/AskSerialWindowService.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "app/shell/frmMain.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"

namespace {

const QString TransferFailedText =
    QStringLiteral("Error occurred during data transfer.\r\nCanceling data loading from LOGGER.");

// The command inside its bracket: identifies the base or adapter and the
// logger, sets the clocks, runs the load window, and shows in the graph what
// was loaded or emptied; false when the command cancels (with "Canceling
// loading data."), true when it went its way to the end.
bool loadFromLogger() {
  if (!linkEngine().OpenCommAndWakeUpVesk() || !identifyBase()) return false;
  const bool adapter = BaseKind == BaseKindWexa;
  if (adapter) {
    MoxxCond.Serial = 0;
    askSerialWindowService().showAskSerialWindow(frmMain::instance());
    QCoreApplication::processEvents();
    if (MoxxCond.Serial == 0) return false;
  } else if (!prepareBaseLogger()) {
    return false;
  }
  if (!setClocks(!adapter)) return false;
  drainLink();

  const std::array<bool, 16> heldBefore = heldChannels();
  bool opened = false;
  {
    frmLoadFromLogger window(frmMain::instance());
    opened = window.opened();
    if (opened) platform::execModal(window);
  }
  if (!opened) {
    // The window closed itself while it opened.
    warnBox(TransferFailedText);
    return true;
  }
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  if (LoadFromLoggerResult == LoadResultLoaded)
    showLoadedChannels();
  else
    showLostChannels(heldBefore);
  return true;
}

}  // namespace

void mnuLoadLoggerSub() {
  CommandMenuBracket bracket;
  const int16_t saved = getLinkTimeout();
  try {
    if (!loadFromLogger()) warnBox(QStringLiteral("Canceling loading data."));
  } catch (const std::exception&) {
    warnBox(TransferFailedText);
  }
  drainLink();
  setLinkTimeout(saved);
}
