// The link layer: the public methods of the link window that send command
// lines, read replies, open the port, wake the base and keep a logger awake.
#include <exception>

#include "app/link/EventPump.h"
#include "app/link/Identification.h"
#include "app/link/LinkMessages.h"
#include "app/link/StopDate.h"
#include "app/link/UsbTransport.h"
#include "app/link/frmConnectVesk.h"
#include "app/shell/MainGlobals.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"

namespace {

bool usbSelected() { return CommPortNo == CommPortUsb; }

}  // namespace

// USB has no port to open, so the answer is whether the device is ready, and a false one comes
// without a message. Only the serial branch reports its failure here.
bool frmConnectVesk::OpenComm() {
  if (usbSelected()) return isUsbReady();
  waitCommFree();
  if (openCommPort(CommPortNo) == 1) return true;
  showCannotOpenCommPort();
  return false;
}

void frmConnectVesk::RS_CommCloseVesk() {
  // The countdown does not advance while the abort flag stands, and no read
  // runs here: clear it so that the drain is bounded.
  CommAbort = false;
  StartDrainWait();
  // Lets queued output leave before the port closes, which could otherwise cut off the last
  // command. The loop ends when the queue is empty, cannot be read (-1) or WaitTicks passes 10, so
  // a device that takes nothing cannot hold the close up for good.
  for (;;) {
    pumpEvents();
    if (WaitTicks > 10) break;
    const int32_t waiting = getCommOutQueue();
    if (waiting == 0 || waiting == -1) break;
    pumpEventsAndSleep();
  }
  StopWait();
  closeCommPort();
}

bool frmConnectVesk::RS_PrintVesk(const QString& moji) {
  try {
    if (usbSelected()) {
      QString line = moji;
      return usbPrint(line);
    }
    // Throws away what a previous command left in the buffers, so that a late reply is not read as
    // the answer to this line.
    purgeComm();
    return writeCommLine(moji);
  } catch (const std::exception&) {
    return false;
  }
}

bool frmConnectVesk::InputStrFromVesk() {
  if (usbSelected()) {
    // The USB branch returns true whatever was read, so callers have to judge ReplyStr itself.
    usbReadLine(ReplyStr);
    return true;
  }
  LinkTimedOut = false;
  ArmLineTimeout(getLinkTimeoutMs());
  // The time-out flag is tested as well, since a read that returned text after the limit still
  // counts as failed.
  const bool ok = readCommLine(ReplyStr) && !LinkTimedOut;
  DisarmLineTimeout();
  return ok;
}

bool frmConnectVesk::InputFieldsFromVesk() {
  LinkTimedOut = false;
  // Emptied first, so a reply with fewer fields cannot leave values of the previous one behind.
  clearReplyFields();
  if (usbSelected()) {
    usbReadFields(ReplyField);
    return true;
  }
  ArmLineTimeout(getLinkTimeoutMs());
  const bool ok = readCommFields(ReplyField) && !LinkTimedOut;
  DisarmLineTimeout();
  return ok;
}

bool frmConnectVesk::PrintAndInputVesk(const QString& command) {
  return RS_PrintVesk(command) && InputStrFromVesk();
}

bool frmConnectVesk::PrintAndLineInputVesk(const QString& command) {
  return RS_PrintVesk(command) && InputFieldsFromVesk();
}

bool frmConnectVesk::OpenCommAndWakeUpVesk() {
  if (usbSelected()) {
    if (isUsbReady()) return true;
    showUsbNoResponse();
    return false;
  }
  waitCommFree();
  if (!isCommPortOpen() && !OpenComm()) return false;
  return WakeUpBase();
}

bool frmConnectVesk::SendWakeUp() {
  if (!RS_PrintVesk(QStringLiteral("*WAKEUP"))) return false;
  LinkTimedOut = false;
  // The wake-up has a wait of its own instead of the line time-out used for ordinary replies.
  StartWakeUpWait();
  const bool got = readCommLine(ReplyStr);
  StopWait();
  return got && !LinkTimedOut;
}

// "OK" and "CMD ERROR" both prove that the base is awake and reading commands. Other text, such as
// the rest of an earlier reply, earns one more try, and for that one it is enough that a reply
// comes at all.
bool frmConnectVesk::WakeUpBase() {
  if (!SendWakeUp()) {
    showNoResponse();
    return false;
  }
  if (ReplyStr == QLatin1String("OK") || ReplyStr == QLatin1String("CMD ERROR")) return true;
  if (SendWakeUp()) return true;
  showNoResponse();
  return false;
}

void frmConnectVesk::WakeupLoggerUSB() {
  LoggerBusy = true;
  try {
    // The replies are read to keep them out of the next command's way; their content and a missing
    // reply are ignored.
    if (RS_PrintVesk(QStringLiteral(":WAKEUP"))) InputStrFromVesk();
    if (RS_PrintVesk(QStringLiteral(":sensor?"))) InputStrFromVesk();
  } catch (const std::exception&) {
  }
  LoggerBusy = false;
}

void frmConnectVesk::WakeupLogger() {
  if (usbSelected()) {
    WakeupLoggerUSB();
    return;
  }
  LoggerBusy = true;
  if (isCommPortOpen()) {
    try {
      if (RS_PrintVesk(QStringLiteral(":WAKEUP"))) InputStrFromVesk();
      if (RS_PrintVesk(QStringLiteral(":sensor?"))) InputStrFromVesk();
      purgeComm();
    } catch (const std::exception&) {
    }
    // Outside the try block, so the port is purged and closed even when a command threw.
    purgeComm();
    closeCommPort();
  }
  LoggerBusy = false;
}

double frmConnectVesk::AskStopDate() {
  frmStopDate dialog(this);
  platform::execModal(dialog);
  // The answer comes through the global StopDateInput, so it is read after the modal dialog has
  // closed.
  return StopDateInput;
}
