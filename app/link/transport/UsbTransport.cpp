#include "app/link/transport/UsbTransport.h"

#include <QByteArray>

#include <algorithm>
#include <exception>

#include "app/link/protocol/Identification.h"
#include "app/link/transport/EventPump.h"
#include "app/link/transport/ReplyFields.h"
#include "app/link/transport/UsbLibrary.h"
#include "app/link/transport/UsbWatchdog.h"
#include "platform/CodePage.h"

std::array<uint8_t, UsbReplyBufSize> UsbReplyBuf{};
int32_t UsbReplyCount = 0;
int16_t UsbStatus = UsbStatePending;
int32_t UsbReadPos = 0;
bool UsbStarted = false;
int32_t LinkTimeoutMs = 5000;

namespace {

// The valid bytes of the reply buffer, never more than the buffer holds.
int32_t replyCount() { return std::clamp<int32_t>(UsbReplyCount, 0, UsbReplyBufSize); }

void libraryPump() { pumpEvents(); }

// The command line as the library takes it: code-page bytes, CR LF, zero-ended.
QByteArray commandLine(const QString& text) {
  return platform::toCodePage(platform::withoutControlChars(text)) + QByteArrayLiteral("\r\n");
}

// Polls the started transaction under the watchdog until it has ended.
bool pollTransaction(const UsbLibraryApi& lib) {
  StartTimeOutTimer();
  try {
    for (;;) {
      pumpEventsAndSleep();
      const int32_t ended = lib.CheckUSBPacket(UsbReplyBuf.data(), &UsbReplyCount, &UsbStatus);
      if (ended != 0 && UsbStatus != UsbStatePending) break;
    }
  } catch (const std::exception&) {
  }
  StopTimeOutTimer();
  return UsbStatus == UsbStateComplete;
}

// The library, with the no-device state when it is not there.
const UsbLibraryApi* boundLibrary() {
  const UsbLibraryApi* lib = usbLibrary();
  if (lib == nullptr) {
    UsbStatus = UsbStateNoDevice;
    UsbReplyCount = 0;
  }
  return lib;
}

}  // namespace

bool startUsb() {
  if (UsbStarted) return true;
  const UsbLibraryApi* lib = usbLibrary();
  if (lib == nullptr) return false;
  lib->SetUSBMessagePump(&libraryPump);
  lib->InitUSBDll(0);
  UsbStarted = true;
  setLinkTimeout(5);
  return true;
}

void endUsb() {
  if (!UsbStarted) return;
  if (const UsbLibraryApi* lib = usbLibrary()) {
    lib->EndUSBDll();
    lib->SetUSBMessagePump(nullptr);
  }
  UsbStarted = false;
}

bool isUsbReady() { return true; }

bool usbTransact(const QString& text) {
  const QByteArray line = commandLine(text);
  UsbStatus = UsbStatePending;
  const UsbLibraryApi* lib = boundLibrary();
  if (lib == nullptr) return false;
  lib->USBPacket(0, 0, line.constData(), 0);
  return pollTransaction(*lib);
}

bool usbPrint(QString& text) { return usbTransact(text); }

bool usbRequestData(const QString& command, bool byLength, int32_t expectedLength) {
  const QByteArray line = commandLine(command);
  UsbStatus = UsbStatePending;
  const UsbLibraryApi* lib = boundLibrary();
  if (lib == nullptr) return false;
  if (BaseKind == BaseKindWexa) {
    lib->USBPacket(0, 0, line.constData(), -1);
  } else {
    lib->USBPacketVormello(line.constData(), 0, -1,
                           static_cast<uint32_t>(std::max<int32_t>(expectedLength, 0)), -1,
                           byLength ? -1 : 0);
  }
  return pollTransaction(*lib);
}

bool usbReadLine(QString& text) {
  text.clear();
  const int32_t n = replyCount();
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t b = UsbReplyBuf[static_cast<size_t>(i)];
    if (b == 13) break;
    if (b >= 32) text.append(platform::codePageByteChar(b));
    pumpEvents();
  }
  return true;
}

bool usbReadFields(ReplyFieldArray& fields) {
  ReplyFieldSplitter splitter(fields);
  const int32_t n = replyCount();
  for (int32_t i = 0; i < n; ++i) {
    if (splitter.feed(UsbReplyBuf[static_cast<size_t>(i)])) break;
  }
  return true;
}

bool usbReadTextLine(QString& text) {
  // Up to the first CR, or the whole reply when it holds none; nothing is
  // written into or read from beyond the reply.
  const int32_t n = replyCount();
  const auto* begin = reinterpret_cast<const char*>(UsbReplyBuf.data());
  const auto* end = std::find(begin, begin + n, '\r');
  text = platform::fromCodePage(QByteArray(begin, static_cast<qsizetype>(end - begin)));
  return true;
}

bool usbReadByte(uint8_t& byte) {
  const int32_t n = replyCount();
  if (n == 0 || UsbReadPos < 0 || UsbReadPos >= n) return false;
  byte = UsbReplyBuf[static_cast<size_t>(UsbReadPos)];
  ++UsbReadPos;
  return true;
}

void resetUsbReadPos() { UsbReadPos = 0; }

int16_t setLinkTimeout(int32_t seconds) {
  if (seconds > 30000)
    LinkTimeoutMs = 30000000;
  else if (seconds < 1)
    LinkTimeoutMs = 1000;
  else
    LinkTimeoutMs = seconds * 1000;
  return getLinkTimeout();
}

int16_t getLinkTimeout() { return static_cast<int16_t>(LinkTimeoutMs / 1000); }

int32_t getLinkTimeoutMs() { return LinkTimeoutMs; }

ScopedLinkTimeout::ScopedLinkTimeout(int32_t seconds) : saved_(getLinkTimeout()) {
  setLinkTimeout(seconds);
}

ScopedLinkTimeout::~ScopedLinkTimeout() { setLinkTimeout(saved_); }
