#pragma once
// The standard messages that every communicating part shows.
#include <QString>

// The texts, for the boxes below and for tests.
QString noResponseText(bool usb);
QString usbNoResponseText();
QString transferErrorText();
QString processErrorText();

// The no-response warning of the selected transport.
void showNoResponse();
// The warning when the USB library finds no device.
void showUsbNoResponse();
void showTransferError();
void showProcessError();
