#pragma once
// The program's side of USB: starts and ends the USB library, runs one
// library transaction per command line (and per data download), waits for
// it in the event loop, and keeps the reply bytes from which the reply
// readers take a line, the fields, a code-page text line or single bytes
// (usbTransport() in LineTransport.h is this line). It also owns the reply
// time-out that the serial line reads use as well.
#include <QString>

#include <cstdint>

#include "app/link/transport/LineTransport.h"
#include "app/link/transport/TransportGlobals.h"

// Starts the library once, in single-port mode, and sets the time-out to 5 s.
// False when the library cannot be loaded or bound (the start-up stops then).
bool startUsb();
void endUsb();
bool isUsbReady();

bool usbTransact(const QString& text);
bool usbPrint(QString& text);
// A data download's transaction: the adapter's text transfer that ends with
// its sum, or a binary transfer complete on the expected length (byLength)
// or on the end marker.
bool usbRequestData(const QString& command, bool byLength, int32_t expectedLength, bool adapter);

bool usbReadLine(QString& text);
bool usbReadFields(ReplyFieldArray& fields);
bool usbReadTextLine(QString& text);
bool usbReadByte(uint8_t& byte);
// The readers start again at the first byte of the reply (UsbReadPos 0).
void rewindUsbReply();

// The reply time-out in whole seconds, 1 s to 30,000 s; returns the value set.
int16_t setLinkTimeout(int32_t seconds);
int16_t getLinkTimeout();
int32_t getLinkTimeoutMs();

// Sets a reply time-out for its own lifetime and sets back the one that was
// in force before, on every way out of the caller's block.
class ScopedLinkTimeout {
 public:
  explicit ScopedLinkTimeout(int32_t seconds);
  ~ScopedLinkTimeout();
  ScopedLinkTimeout(const ScopedLinkTimeout&) = delete;
  ScopedLinkTimeout& operator=(const ScopedLinkTimeout&) = delete;

 private:
  int16_t saved_;
};
