#pragma once
// The serial port transport: one port, COM1 to COM6, opened with fixed line
// settings and written a line at a time; its reads wait in the event loop
// for the port's input (serialTransport() in LineTransport.h is this line).
//
// COMn is /dev/ttyS(n-1) unless the environment variable TELVYRA_COMn names
// another device (a USB serial adapter, or a pseudo-terminal in tests).
#include <QString>

#include <cstdint>

#include "app/link/transport/LineTransport.h"
#include "app/link/transport/TransportGlobals.h"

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
void purgeComm();

// Bytes waiting in the input or output queue, -1 when the port cannot be queried.
int32_t getCommInQueue();
int32_t getCommOutQueue();

// The read calls made on the port since the program started and the bytes
// they brought: how many bytes each system call of the reader carries.
struct SerialReadTally {
  int64_t reads = 0;
  int64_t bytes = 0;
};
SerialReadTally serialReadTally();

// Why the last openCommPort failed, as one line for the user: the device it
// tried and the system's reason; empty after an open that succeeded.
QString commOpenFailure();
// That line for a device and the errno of its failure. A refused permission
// adds what a user of a serial port needs on this system.
QString commOpenFailureText(const QString& device, int error);
