// The send of the condition window: read and check the conditions,
// identify the base, check that the base and the logger on it fit the tab,
// set the clocks, send, and report the outcome. The window stays open.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

#include <exception>

#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkGlobals.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/protocol/LoggerStop.h"
#include "app/link/transport/SerialPort.h"
#include "app/setup/frmStart.h"
#include "app/shell/InputHelpers.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "platform/MessageBox.h"

namespace {

// A refusal of the device check: the reason and what to do.
bool refuse(const QString& text) {
  // Returns false so that checkConnectedDevice can warn and stop in one statement.
  warnBox(text + QStringLiteral("\r\nAnd press send button again."));
  return false;
}

const QString PlaceLoggerText =
    QStringLiteral("Open LOGGER interval setting window and place LOGGER on COMMUNICATION BASE.");
const QString CancelText = QStringLiteral("Canceling setting measurement conditions.");

// The logger types a tab sends to.
bool loggerFitsTab(int16_t mode, int16_t type) {
  // Tabs that accept two types need LoggerType again later, because the leak and preheat sequences
  // send different commands for each type. The two base tabs end in the default, but
  // checkConnectedDevice returns before asking for them.
  switch (mode) {
    case ModeLapzLype:
      return type == 1;
    case ModeClamp:
      return type == 2;
    case ModeAcVoltage:
      return type == 3;
    case ModeLeak:
      return type == 4 || type == 6;
    case ModePulse:
      return type == 5;
    case ModeLux:
      return type == 7;
    case ModePreheat:
      return type == 8 || type == 90;
    default:
      return false;
  }
}

QString wrongLoggerText(int16_t mode) {
  switch (mode) {
    case ModeLapzLype:
      return QStringLiteral("Palce appropriate LOGGER on Vosa or Vuri.");
    case ModeClamp:
      return QStringLiteral("Place Lagi on Vosa or Vuri.");
    case ModeAcVoltage:
      return QStringLiteral("Place Lezo on Vosa or Vuri.");
    case ModeLeak:
      return QStringLiteral("Place Liku on Vosa or Vuri.");
    case ModePulse:
      return QStringLiteral("Place Lomi on Vosa or Vuri.");
    case ModeLux:
      return QStringLiteral("Place Luno on Vosa or Vuri.");
    // At the call in checkConnectedDevice the one mode left for this default is the preheat tab.
    default:
      return QStringLiteral("Place Lyro on Vosa or Vuri.");
  }
}

}  // namespace

void frmStart::setSendControlsEnabled(bool enabled) {
  // The element type is spelled out because the pointers are of different widget classes, from
  // which a plain braced list could not deduce a common type.
  for (QWidget* w : std::initializer_list<QWidget*>{cmdSend, cmdCancel, TabStrip1, fraCommon,
                                                    fraComment, fraLagi, fraLezo})
    w->setEnabled(enabled);
}

void frmStart::cmdSend_Click() {
  // A click that arrives while a send is still running is dropped, so two sequences cannot mix on
  // the link.
  if (sending_) return;
  sending_ = true;
  try {
    setSendControlsEnabled(false);
    setScreenBusy(0);
    readConditionControls();
    // The chain stops at the first step that fails, and its order matters: the device check
    // compares the base found by identifyBase with the tab. setClocks gets true for modes 1 to 7,
    // which address a logger, and false for the two base modes.
    if (validateCondition() && identifyBase() && checkConnectedDevice() &&
        setClocks(LoxxCondition_.Mode <= ModePreheat))
      sendCondition();
  } catch (const std::exception&) {
    warnBox(QStringLiteral("Error occurred during data transfer.\r\nCanceling processing."));
  }
  // The clean-up stands behind the try block so that it also runs after a failed check or a caught
  // exception.
  setSendControlsEnabled(true);
  setScreenBusy(-1);
  if (isCommPortOpen() || CommPortNo == CommPortUsb) linkEngine().RS_CommCloseVesk();
  // Cleared last, so a click during the clean-up is still ignored.
  sending_ = false;
}

// Works in two stages: first the kind of base against the tab, then the logger on it. The failing
// paths show their own message, so the caller adds none.
bool frmStart::checkConnectedDevice() {
  const int16_t mode = LoxxCondition_.Mode;
  LinkEngine& link = linkEngine();
  if ((mode == ModeClamp || mode == ModeAcVoltage || mode == ModeLeak || mode == ModePulse ||
       mode == ModeVosaVuri) &&
      BaseKind != BaseKindVosaVuri)
    return refuse(QStringLiteral("Connect Vosa, Vuri to port."));
  if (mode == ModeVesk && BaseKind != BaseKindVesk)
    return refuse(QStringLiteral("Connect Vesk to serial port."));
  // These two modes send to the base itself, so no logger has to be present.
  if (mode == ModeVesk || mode == ModeVosaVuri) return true;

  if (!isCommPortOpen()) link.OpenComm();
  if (!link.PrintAndInputVesk(QStringLiteral(":sensor?"))) {
    showNoResponse();
    return false;
  }
  // The answer "0" is treated as no logger on the base.
  if (ReplyStr == QLatin1String("0")) return refuse(PlaceLoggerText);
  switch (checkLoggerState()) {
    case LoggerStateNone:
      return refuse(PlaceLoggerText);
    // The text differs from a refusal: the send is cancelled without asking for another press of
    // the button.
    case LoggerStateKept:
      warnBox(CancelText);
      return false;
    case LoggerStateReady:
      break;
    default:
      showNoResponse();
      return false;
  }
  // The type is detected after the placement check has passed, and LoggerType is compared with the
  // tab only once detection has succeeded.
  if (!checkLoggerPlaced() || !detectLoggerType()) {
    warnBox(CancelText);
    return false;
  }
  if (!loggerFitsTab(mode, LoggerType)) return refuse(wrongLoggerText(mode));
  return true;
}

// cmdSend_Click ignores the result, so success and failure are both reported here.
bool frmStart::sendCondition() {
  bool ok = false;
  try {
    // Modes 8 and 9 go to the base as a single command; lower modes run the whole logger sequence.
    ok = LoxxCondition_.Mode >= ModeVesk ? sendBaseCondition() : sendLoggerCondition();
  } catch (const std::exception&) {
    // Caught here so that an exception in the sequence gives the same failure message as a refused
    // command, not the general one of cmdSend_Click.
    ok = false;
  }
  if (ok) {
    platform::messageBox(QStringLiteral("Completing setting measurement conditions."),
                         platform::Buttons::Ok, platform::Icon::None, 0, AppTitle);
    return true;
  }
  warnBox(
      QStringLiteral("Failed to send measurement conditions.\r\nPlease press send button again."));
  return false;
}

bool frmStart::sendBaseCondition() {
  const QString line = memSetLine(LoxxCondition_);
  return sendStep(line);
}
