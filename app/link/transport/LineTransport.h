#pragma once
// One line to an instrument, whatever carries it: the serial port
// (SerialPort.h) or USB through ZeUsbB (UsbTransport.h). The link above
// speaks through linkTransport(), the line that CommPortNo selects; which
// line that is gets decided in one place (PortSelection.cpp).
//
// Reads block in the event loop, so window events and timers keep running
// while a reply is awaited. A read ends when its reply is complete, when
// abortCommRead is called (the link's timers and a cancel do that), or when
// its own time-out (timeoutMs >= 0, on the program's clock) has passed.
#include <QString>

#include <cstdint>
#include <functional>

#include "app/link/transport/ReplyFields.h"

// How a data download's reply ends (USB completes the transfer on it; a
// serial stream is read until its decoder ends it).
struct DataRequest {
  bool byLength = false;       // complete on expectedLength bytes (a ring recording)
  int32_t expectedLength = 0;  // the stream's length in bytes
  bool adapter = false;        // the adapter's stream: text transfer ending in its sum
};

class LineTransport {
 public:
  virtual ~LineTransport() = default;

  // Opens the line for the port in CommPortNo; true when it is open.
  virtual bool open() = 0;
  virtual bool isOpen() const = 0;
  // Lets the line go at the end of a command sequence (the serial port
  // closes only when ForceCommClose allows it).
  virtual void close() = 0;
  // Waits before a command takes the line, while busy() holds: on a line
  // where another exchange (a keep-alive) holds the line from its command to
  // its reply. A USB transaction carries its reply: nothing to wait for.
  virtual void waitFree(const std::function<bool()>& busy) = 0;
  // A base on this line sleeps and must be woken by the wake-up handshake.
  virtual bool needsWakeUp() const = 0;
  // Replies arrive whole, in one transaction that the transport times as a
  // whole, and are read from its buffer; otherwise they stream in.
  virtual bool wholeReplies() const = 0;
  // The line's device is missing (the USB library found none).
  virtual bool deviceMissing() const = 0;
  // The warning when the instrument on this line does not answer.
  virtual QString noResponseText() const = 0;

  // One command line: text, CR, LF. A serial port's input is emptied first;
  // over USB this runs the whole transaction, its reply included.
  virtual bool writeLine(const QString& text) = 0;
  // The same, one write per character (serial).
  virtual bool writeLineByChar(const QString& text) = 0;
  // A data download's command; the stream is then read with readByte.
  virtual bool requestData(const QString& command, const DataRequest& request) = 0;

  // A reply line up to LF, bytes below 32 left out.
  virtual bool readLine(QString& text, int32_t timeoutMs) = 0;
  // A reply split into fields (ReplyFieldSplitter).
  virtual bool readFields(ReplyFieldArray& fields, int32_t timeoutMs) = 0;
  virtual bool readByte(uint8_t& byte, int32_t timeoutMs) = 0;
  // One line of code-page text up to CR LF (double-byte text kept).
  virtual bool readTextLine(QString& text, int32_t timeoutMs) = 0;

  // Bytes waiting in the input or output queue, -1 when it cannot be asked.
  virtual int32_t bytesWaitingIn() const = 0;
  virtual int32_t bytesWaitingOut() const = 0;
  // Empties both queues.
  virtual void purge() = 0;
  // Ends the running read (abortCommRead: the abort reaches a read on either
  // line).
  void abort();
};

// The line that CommPortNo selects: USB for CommPortUsb, else the serial port.
LineTransport& linkTransport();
LineTransport& serialTransport();
LineTransport& usbTransport();

// The readers and the character-wise writer on the selected line, as the
// link names them. readCommTextLine runs under the reply time-out
// (LinkTimeoutMs) on a serial port.
bool writeCommLineByChar(const QString& text);
bool readCommLine(QString& text);
bool readCommFields(ReplyFieldArray& fields);
bool readCommByte(uint8_t& byte);
bool readCommTextLine(QString& text);
inline constexpr int TextLineMaxBytes = 200;

// Ends the running read on either line: sets CommAbort and the USB state
// aborted.
void abortCommRead();
