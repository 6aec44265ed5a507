#include "app/link/transport/LineTransport.h"

#include "app/link/transport/TransportGlobals.h"
#include "app/link/transport/UsbTransport.h"

bool writeCommLineByChar(const QString& text) { return linkTransport().writeLineByChar(text); }

bool readCommLine(QString& text) { return linkTransport().readLine(text, -1); }

bool readCommFields(ReplyFieldArray& fields) { return linkTransport().readFields(fields, -1); }

bool readCommByte(uint8_t& byte) { return linkTransport().readByte(byte, -1); }

bool readCommTextLine(QString& text) {
  // A silent device must not hold the read for ever: it runs under the
  // reply time-out like every other reply read.
  return linkTransport().readTextLine(text, getLinkTimeoutMs());
}

void LineTransport::abort() { abortCommRead(); }

void abortCommRead() {
  CommAbort = true;
  UsbStatus = UsbStateAborted;
}
