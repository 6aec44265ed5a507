/*
 * Runs the menu commands that change settings or memory on the connected unit. Each one opens the
 * line, identifies the unit and branches on BaseKind, because the adapter takes other commands
 * than a base or leaves the setting to another window. Replies are judged in the shared ReplyStr
 * straight after each exchange. Standard exceptions from the link end in a message within the
 * command instead of reaching the menu handler.
 */
#include "app/link/protocol/CommCommands.h"

#include <exception>
#include <stdexcept>

#include "app/link/protocol/CommandSteps.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/protocol/LoggerStop.h"
#include "app/link/transport/UsbTransport.h"
#include "app/shell/InputHelpers.h"
#include "app/shell/MainGlobals.h"
#include "platform/MessageBox.h"

namespace {

void tell(const QString& text, platform::Icon icon, const QString& title = AppTitle) {
  platform::messageBox(text, platform::Buttons::Ok, icon, 0, title);
}

const QString PlaceLoggerText =
    QStringLiteral("Open LOGGER interval setting window and place LOGGER on COMMUNICATION BASE.");

// Both the link's wake-up and the identification (which wakes the link
// again itself).
bool openAndIdentify() { return linkEngine().OpenCommAndWakeUpVesk() && identifyBase(); }

// For a base: confirm, wake the link, make sure a logger is present and stopped, then send the
// sequence. The adapter only gets a hint to use its measurement conditions window. Answering No
// ends the command without a further message.
void setPowerSave(bool on) {
  try {
    LinkEngine& link = linkEngine();
    if (openAndIdentify()) {
      if (BaseKind == BaseKindWexa) {
        tell(QStringLiteral("Mazo,Mebuの省電力の設定は\r\n測定条件の設定画面で行ってください。"),
             platform::Icon::None);
      } else if (platform::messageBox(
                     QStringLiteral("Changing power save settings initializes Lapz-Lufa,Lype "
                                    "measurement conditions.\r\nIf OK, select YES."),
                     platform::Buttons::YesNo, platform::Icon::Exclamation, 1,
                     AppTitle) == platform::Answer::Yes &&
                 link.OpenCommAndWakeUpVesk()) {
        // The question may have stood open for long, which is why the link was opened and woken
        // anew before this first query.
        if (!link.PrintAndInputVesk(QStringLiteral(":sensor?"))) {
          showNoResponse();
        } else if (ReplyStr == QLatin1String("0")) {
          tell(PlaceLoggerText, platform::Icon::Exclamation);
        } else {
          const int16_t state = stopLoggerIfRunning();
          // A logger that the user keeps running, or that could not be stopped, must not receive
          // the command, since it initializes the measurement conditions.
          if (state != LoggerKeptRunning && state != LoggerStopError &&
              SendAPSCommand(on ? QStringLiteral(":lcdoff 1") : QStringLiteral(":lcdoff 0"))) {
            tell(on ? QStringLiteral("Power save function turned ON")
                    : QStringLiteral("Power save function turned OFF."),
                 platform::Icon::None);
            // Leaves without the drain below because SendAPSCommand has already drained the link.
            return;
          }
        }
      }
    }
    drainLink();
  } catch (const std::exception& e) {
    tell(QStringLiteral("Error occurred during data transfer.\r\n") +
             QString::fromLocal8Bit(e.what()) +
             QStringLiteral("\r\nCancelling power save function settings."),
         platform::Icon::Exclamation);
  }
}

// The clear of the adapter's entries, from the highest down; true when every
// entry answered "OK".
bool clearAdapterEntries() {
  LinkEngine& link = linkEngine();
  // Stays in force after the return; mnuCommClearSub puts the earlier time-out back.
  setLinkTimeout(5);
  if (!link.PrintAndInputVesk(QStringLiteral(":mem?"))) return false;
  bool ok = false;
  const int count = ReplyStr.trimmed().toInt(&ok);
  if (!ok) throw std::runtime_error("The entry count is no number.");
  // With a count of 3 the entries 2, 1, 0 are cleared in turn. A count of 0 sends nothing and is a
  // success. A failure stops at once, leaving the lower entries uncleared.
  for (int k = count - 1; k >= 0; --k) {
    if (!link.PrintAndInputVesk(QStringLiteral(":mem:clear ") + QString::number(k)) ||
        ReplyStr != QLatin1String("OK"))
      return false;
  }
  return true;
}

}  // namespace

// The steps form one chain, so the first failure skips the rest and still reaches the drain and
// the end of the busy display. After the first command, silence and a wrong reply get different
// messages; for the first command both are shown as no response.
bool SendAPSCommand(const QString& command) {
  LinkEngine& link = linkEngine();
  setScreenBusy(0);
  bool ok = false;
  if (!link.PrintAndInputVesk(command) || ReplyStr != QLatin1String("OK")) {
    showNoResponse();
  } else if (!link.RS_PrintVesk(QStringLiteral(":adjust_end"))) {
    // Only sends; the reply is fetched by InputStrFromVesk after the wait, so nothing else may be
    // exchanged in between.
    showNoResponse();
  } else {
    waitMainTimer(ApsAdjustWaitMs);
    if (!link.InputStrFromVesk()) {
      showNoResponse();
    } else if (ReplyStr != QLatin1String("OK")) {
      showTransferError();
    } else if (!link.PrintAndInputVesk(QStringLiteral(":reset"))) {
      showNoResponse();
    } else if (ReplyStr != QLatin1String("OK")) {
      showTransferError();
    } else {
      waitMainTimer(ApsResetWaitMs);
      // Both clocks are set after the reset, and their success decides the result of the whole
      // sequence.
      ok = setClocks(true);
    }
  }
  drainLink();
  setScreenBusy(-1);
  return ok;
}

void mnuCommSetTimeSub() {
  try {
    if (openAndIdentify()) {
      bool withLogger = false;
      bool go = true;
      if (BaseKind != BaseKindWexa) {
        // Decides how far the setting goes: a ready logger gets its clock set too, while a missing
        // logger or one kept running leaves the base alone to be set. Any other state cancels the
        // command.
        const int16_t state = checkLoggerState();
        if (state == LoggerStateReady)
          withLogger = true;
        else if (state != LoggerStateNone && state != LoggerStateKept)
          go = false;
      }
      if (go && setClocks(withLogger)) {
        tell(withLogger ? QStringLiteral("Sent settings to COMMUNICATION BASE and LOGGER.")
                        : QStringLiteral("Sent settings to COMMUNICATION BASE."),
             platform::Icon::Information);
      }
    }
    drainLink();
  } catch (const std::exception&) {
    // Drained before the box opens, so the line is not left waiting while the user reads.
    drainLink();
    showProcessError();
  }
}

void APSOn() { setPowerSave(true); }
void APSOff() { setPowerSave(false); }

void mnuCommClearSub() {
  // Read before anything can change it and restored at the end, which is reached after a refusal,
  // a failure and a caught exception alike.
  const int16_t saved = getLinkTimeout();
  try {
    if (platform::messageBox(
            QStringLiteral("Delete all data saved in COMMUNICATION BASE. \r\nIf OK, select YES."),
            platform::Buttons::YesNo, platform::Icon::Exclamation, 0,
            QStringLiteral("Clear COMMUNICATION BASE memory.")) == platform::Answer::Yes) {
      LinkEngine& link = linkEngine();
      bool cleared = false;
      if (openAndIdentify()) {
        if (BaseKind == BaseKindWexa)
          cleared = clearAdapterEntries();
        else
          cleared = link.PrintAndInputVesk(QStringLiteral("*rst"));
      }
      if (cleared) {
        tell(QStringLiteral("All COMMUNICATION BASE memory cleared."), platform::Icon::Information);
      } else {
        drainLink();
        tell(QStringLiteral("Failed to clear COMMUNICATION BASE memory."),
             platform::Icon::Exclamation);
      }
    }
  } catch (const std::exception&) {
    drainLink();
    showProcessError();
  }
  setLinkTimeout(saved);
}

void mnuTestDebugSet_Click() {
  LinkEngine& link = linkEngine();
  if (link.OpenCommAndWakeUpVesk() && link.PrintAndInputVesk(QStringLiteral(":debug:set")))
    platform::messageBox(QString());
  drainLink();
}
