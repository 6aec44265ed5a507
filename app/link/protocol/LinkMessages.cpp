#include "app/link/protocol/LinkMessages.h"

#include "app/link/transport/LineTransport.h"
#include "app/link/transport/SerialPort.h"
#include "app/shell/MainGlobals.h"
#include "platform/MessageBox.h"

namespace {

void warn(const QString& text, platform::Icon icon) {
  platform::messageBox(text, platform::Buttons::Ok, icon, 0, AppTitle);
}

}  // namespace

QString noResponseText(bool usb) {
  return (usb ? usbTransport() : serialTransport()).noResponseText();
}

QString usbNoResponseText() {
  return QStringLiteral(
      "No response from COMMUNICATION BASE.  Check the following.\r\n\r\n"
      "Is the USB cable properly connected?");
}

QString transferErrorText() {
  return QStringLiteral("Error occurred during data transfer.\r\nCanceling processing.");
}

QString processErrorText() { return QStringLiteral("Error occurred.\r\nCanceling processing."); }

QString cannotOpenCommPortText() {
  const QString why = commOpenFailure();
  const QString text = QStringLiteral("Cannot open COM port.");
  return why.isEmpty() ? text : text + QStringLiteral("\r\n") + why;
}

void showNoResponse() { warn(linkTransport().noResponseText(), platform::Icon::Exclamation); }

void showUsbNoResponse() { warn(usbNoResponseText(), platform::Icon::Exclamation); }

void showTransferError() { warn(transferErrorText(), platform::Icon::Critical); }

void showProcessError() { warn(processErrorText(), platform::Icon::Critical); }

void showCannotOpenCommPort() { warn(cannotOpenCommPortText(), platform::Icon::Exclamation); }

void showDestinationTwice() {
  warn(QStringLiteral(
           "Destination channel is already selected.\r\nChoose another destination channel."),
       platform::Icon::Exclamation);
}

bool destinationsAccepted(bool anyTicked, bool chosenTwice, bool overwrites,
                          const QString& noneText) {
  if (!anyTicked) {
    warn(noneText, platform::Icon::Exclamation);
    return false;
  }
  if (chosenTwice) {
    showDestinationTwice();
    return false;
  }
  return !overwrites || confirmOverwriteDestination();
}

bool confirmOverwriteDestination() {
  return platform::messageBox(QStringLiteral("Specified channel already exists in destination "
                                             "channel.\r\nIf OK to overwrite, select YES."),
                              platform::Buttons::YesNo, platform::Icon::Question, 1,
                              AppTitle) == platform::Answer::Yes;
}
