#pragma once
// The program's side of USB: starts and ends the USB library, runs one
// library transaction per command line (and per data download), waits for
// it by polling, and keeps the reply bytes from which the reply readers take
// a line, the fields, a code-page text line or single bytes. It also owns the
// reply time-out that the serial line reads use as well.
#include <QString>

#include <array>
#include <cstdint>

#include "app/link/transport/SerialPort.h"

// Transaction states as the library reports them.
inline constexpr int16_t UsbStatePending = -1;
inline constexpr int16_t UsbStateFailed = 0;
inline constexpr int16_t UsbStateComplete = 1;
inline constexpr int16_t UsbStateAborted = 2;
inline constexpr int16_t UsbStateAborted2 = 3;
inline constexpr int16_t UsbStateNoDevice = 4;
inline constexpr int16_t UsbStateError2 = 10;
inline constexpr int16_t UsbStateError4 = 13;

inline constexpr int32_t UsbReplyBufSize = 65536;

extern std::array<uint8_t, UsbReplyBufSize> UsbReplyBuf;
extern int32_t UsbReplyCount;
extern int16_t UsbStatus;
extern int32_t UsbReadPos;
extern bool UsbStarted;
extern int32_t LinkTimeoutMs;

// Starts the library once, in single-port mode, and sets the time-out to 5 s.
// False when the library cannot be loaded or bound (the start-up stops then).
bool startUsb();
void endUsb();
bool isUsbReady();

bool usbTransact(const QString& text);
bool usbPrint(QString& text);
bool usbRequestData(const QString& command, bool byLength, int32_t expectedLength);

bool usbReadLine(QString& text);
bool usbReadFields(ReplyFieldArray& fields);
bool usbReadTextLine(QString& text);
bool usbReadByte(uint8_t& byte);
void resetUsbReadPos();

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
