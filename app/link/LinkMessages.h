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

// The load windows' checks of their destination channels: the warning that a
// destination is chosen twice, and the question whether to overwrite channels
// that hold data (true when the answer is Yes).
void showDestinationTwice();
bool confirmOverwriteDestination();
