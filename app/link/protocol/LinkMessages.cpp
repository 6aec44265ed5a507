/*
 * Builds the texts of the link's standard warnings and shows them in message boxes. Texts that
 * depend on the situation are put together at the moment of showing: the no-response text comes
 * from the transport in force, and the port text from the last open failure. The destination
 * checks return whether a load may go on, so their callers need no message code of their own.
 */
#include "app/link/protocol/LinkMessages.h"

#include "app/link/transport/LineTransport.h"
#include "app/link/transport/SerialPort.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "platform/MessageBox.h"

// Picks the transport by the argument, so either text can be had whichever line is in force.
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
  // Without a known reason the text stays a single line, with no trailing line break.
  return why.isEmpty() ? text : text + QStringLiteral("\r\n") + why;
}

void showNoResponse() { warnBox(linkTransport().noResponseText(), platform::Icon::Exclamation); }

void showUsbNoResponse() { warnBox(usbNoResponseText(), platform::Icon::Exclamation); }

void showTransferError() { warnBox(transferErrorText(), platform::Icon::Critical); }

void showProcessError() { warnBox(processErrorText(), platform::Icon::Critical); }

void showCannotOpenCommPort() { warnBox(cannotOpenCommPortText(), platform::Icon::Exclamation); }

void showDestinationTwice() {
  warnBox(QStringLiteral(
              "Destination channel is already selected.\r\nChoose another destination channel."),
          platform::Icon::Exclamation);
}

// The first check that fails ends the chain. If two ticked rows both name CH 3 and CH 3 holds
// data, the user sees the chosen-twice warning and not the overwrite question.
bool destinationsAccepted(bool anyTicked, bool chosenTwice, bool overwrites,
                          const QString& noneText) {
  if (!anyTicked) {
    warnBox(noneText, platform::Icon::Exclamation);
    return false;
  }
  if (chosenTwice) {
    showDestinationTwice();
    return false;
  }
  // With nothing to overwrite this is true without a question.
  return !overwrites || confirmOverwriteDestination();
}

bool confirmOverwriteDestination() {
  // Any answer other than Yes counts as a refusal.
  return platform::messageBox(QStringLiteral("Specified channel already exists in destination "
                                             "channel.\r\nIf OK to overwrite, select YES."),
                              platform::Buttons::YesNo, platform::Icon::Question, 1,
                              AppTitle) == platform::Answer::Yes;
}
