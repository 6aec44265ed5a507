#include "app/link/LoadFromLogger.h"

#include <QCoreApplication>
#include <QString>

#include <exception>

#include "app/link/CommandSteps.h"
#include "app/link/Identification.h"
#include "app/link/LinkMessages.h"
#include "app/link/LoadFromBase.h"
#include "app/link/LoggerStop.h"
#include "app/link/UsbTransport.h"
#include "app/link/frmConnectVesk.h"
#include "app/link/frmLoadLogger.h"
#include "app/secondfamily/core/SecondFamilyGlobals.h"
#include "app/shell/AskSerialWindowService.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/frmMain.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"

int16_t LoadFromLoggerResult = LoadResultNothing;

namespace {

void warn(const QString& text) {
  platform::messageBox(text, platform::Buttons::Ok, platform::Icon::Exclamation, 0, AppTitle);
}

const QString PlaceLoggerText =
    QStringLiteral("Open LOGGER interval setting window and place LOGGER on COMMUNICATION BASE.");
const QString TransferFailedText =
    QStringLiteral("Error occurred during data transfer.\r\nCanceling data loading from LOGGER.");

// A first-family logger on the base: present, stopped (with the user's
// agreement) and of a type this base can read. False after its messages.
bool prepareBaseLogger() {
  if (!linkWindow().PrintAndInputVesk(QStringLiteral(":sensor?"))) {
    showNoResponse();
    return false;
  }
  if (ReplyStr == QLatin1String("0")) {
    warn(PlaceLoggerText);
    return false;
  }
  const int16_t state = stopLoggerIfRunning();
  if (state == LoggerKeptRunning || state == LoggerStopError) return false;
  if (!detectLoggerType()) return false;
  if (LoggerType == 0) {
    warn(PlaceLoggerText);
    return false;
  }
  const bool functionKind = (LoggerType >= 2 && LoggerType <= 8) || LoggerType == 10;
  if (functionKind && BaseKind == BaseKindVesk) {
    warn(QStringLiteral("Use Vosa or Vuri to load Lagi, Lezo, Liku, Lomi measurement value."));
    return false;
  }
  return true;
}

// The command inside its bracket: identifies the base or adapter and the
// logger, sets the clocks, runs the load window, and shows in the graph what
// was loaded or emptied; false when the command cancels (with "Canceling
// loading data."), true when it went its way to the end.
bool loadFromLogger() {
  if (!linkWindow().OpenCommAndWakeUpVesk() || !identifyBase()) return false;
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
    warn(TransferFailedText);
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
    if (!loadFromLogger()) warn(QStringLiteral("Canceling loading data."));
  } catch (const std::exception&) {
    warn(TransferFailedText);
  }
  drainLink();
  setLinkTimeout(saved);
}
