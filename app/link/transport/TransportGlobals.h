#pragma once
// The state of the lines to an instrument that the link shares: the serial
// port's (SerialPort.h) and USB's (UsbTransport.h, UsbWatchdog.h), with the
// reply time-out and the abort flag of the reads.
#include <array>
#include <cstdint>

// The line settings handed to the serial port.
struct CommSettingsRecord {
  int32_t RecordLength = 0;
  int32_t BaudRate = 0;
  bool Binary = false;
  bool ParityCheck = false;
  bool OutxCtsFlow = false;
  bool OutxDsrFlow = false;
  bool DtrEnabled = false;
  bool DsrSensitivity = false;
  bool TxContinueOnXoff = false;
  bool OutX = false;
  bool InX = false;
  bool ErrorChar = false;
  bool Null = false;
  bool RtsEnabled = false;
  bool AbortOnError = false;
  int16_t XonLim = 0;
  int16_t XoffLim = 0;
  uint8_t ByteSize = 0;
  uint8_t Parity = 0;    // 0 = none
  uint8_t StopBits = 0;  // 0 = one stop bit
  char XonChar = 0;
  char XoffChar = 0;
  char ErrorCharValue = 0;
  char EofChar = 0;
  char EvtChar = 0;
};

// USB transaction states as the library reports them.
inline constexpr int16_t UsbStatePending = -1;
inline constexpr int16_t UsbStateFailed = 0;
inline constexpr int16_t UsbStateComplete = 1;
inline constexpr int16_t UsbStateAborted = 2;
inline constexpr int16_t UsbStateAborted2 = 3;
inline constexpr int16_t UsbStateNoDevice = 4;
inline constexpr int16_t UsbStateError2 = 10;
inline constexpr int16_t UsbStateError4 = 13;

inline constexpr int32_t UsbReplyBufSize = 65536;

// Serial port.
extern int CommHandle;  // file descriptor of the open port, -1 when closed
extern bool CommPortOpen;
extern int16_t CommOpenedPortNo;
extern CommSettingsRecord CommSettings;
// The abort flag of the read loops: every reader clears it when it starts,
// abortCommRead sets it. (ForceCommClose, which lets closeCommPort close, is
// one of the main window's globals.)
extern bool CommAbort;

// USB.
extern std::array<uint8_t, UsbReplyBufSize> UsbReplyBuf;
extern int32_t UsbReplyCount;
extern int16_t UsbStatus;
extern int32_t UsbReadPos;
extern bool UsbStarted;
// The reply time-out of both transports, a whole number of seconds in ms.
extern int32_t LinkTimeoutMs;
// The USB watchdog's ticks in the running transaction.
extern int32_t TimeOutTicks;

// Every transport global back to its state after start-up, the watchdog
// stopped. The serial port is not closed here, and whether the USB library
// runs is the library's own state (UsbStarted is kept).
void resetTransportState();
