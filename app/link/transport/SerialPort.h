#pragma once
// The serial port transport: one port, COM1 to COM6, opened with fixed line
// settings, written a line at a time and read by polling loops that let
// window events run and stop on the abort flag. The readers and the
// character-wise writer hand the call to the USB transport when USB is the
// selected port, so that callers use one routine for both.
//
// COMn is /dev/ttyS(n-1) unless the environment variable TELVYRA_COMn names
// another device (a USB serial adapter, or a pseudo-terminal in tests).
#include <QString>

#include <array>
#include <cstdint>

// The line settings handed to the port.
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

inline constexpr int ReplyFieldCount = 71;
using ReplyFieldArray = std::array<QString, ReplyFieldCount>;

// Module state.
extern int CommHandle;  // file descriptor of the open port, -1 when closed
extern bool CommPortOpen;
extern int16_t CommOpenedPortNo;
extern CommSettingsRecord CommSettings;

// The abort flag of the read loops: every reader clears it when it starts,
// abortCommRead sets it. (ForceCommClose, which lets closeCommPort close, is
// one of the main window's globals.)
extern bool CommAbort;

// The device that stands for COM(port + 1).
QString commDeviceName(int16_t port);

void initCommState();
// 1 = open, -1 = failure. An open port only records the new number.
int16_t openCommPort(int16_t port);
void closeCommPort();
bool isCommPortOpen();
int16_t getCommPortNo();

// Text, CR and LF in one write of code-page bytes. Control characters in the
// text are left out. True on success; a failure purges the output queue.
bool writeCommLine(const QString& text);
// USB: one command transaction. Serial: one write per character, then CR LF
// in one write. Control characters in the text are left out.
bool writeCommLineByChar(const QString& text);
void purgeComm();

// Readers. USB selected: they read the reply of the last transaction.
bool readCommLine(QString& text);
bool readCommFields(ReplyFieldArray& fields);
bool readCommByte(uint8_t& byte);
// One line of code-page text up to CR LF, at most TextLineMaxBytes bytes. On
// a serial port the read runs under the link's line time-out.
bool readCommTextLine(QString& text);
inline constexpr int TextLineMaxBytes = 200;

void abortCommRead();
// Bytes waiting in the input or output queue, -1 when the port cannot be queried.
int32_t getCommInQueue();
int32_t getCommOutQueue();

// Why the last openCommPort failed, as one line for the user: the device it
// tried and the system's reason; empty after an open that succeeded.
QString commOpenFailure();
// That line for a device and the errno of its failure. A refused permission
// adds what a user of a serial port needs on this system.
QString commOpenFailureText(const QString& device, int error);
