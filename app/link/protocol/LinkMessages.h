#pragma once
// The standard messages that every communicating part shows.
#include <QString>

// The texts, for the boxes below and for tests: the no-response warning of
// the serial line or of USB.
QString noResponseText(bool usb);
QString usbNoResponseText();
QString transferErrorText();
QString processErrorText();
// "Cannot open COM port." and, on a second line, the device that was tried
// and the system's reason (commOpenFailure).
QString cannotOpenCommPortText();

// The no-response warning of the line in force.
void showNoResponse();
// The warning when the USB library finds no device.
void showUsbNoResponse();
void showTransferError();
void showProcessError();
// The warning that the serial port cannot be opened.
void showCannotOpenCommPort();

// The load windows' checks of their destination channels: the warning that a
// destination is chosen twice, and the question whether to overwrite channels
// that hold data (true when the answer is Yes).
void showDestinationTwice();
bool confirmOverwriteDestination();
// The three in their order on the rows a load window's user ticked: none
// ticked (noneText shown as a warning), a destination chosen twice, then the
// overwrite question when a destination holds data. True when the load may
// go on.
bool destinationsAccepted(bool anyTicked, bool chosenTwice, bool overwrites,
                          const QString& noneText);
