#include "app/link/transport/UsbTransport.h"

#include <QByteArray>
#include <QTimer>

#include <algorithm>
#include <exception>

#include "app/link/transport/ReplyFields.h"
#include "app/link/transport/UsbLibrary.h"
#include "app/link/transport/UsbWatchdog.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"

namespace {

// The library asks about every millisecond of its own waits; the polls of
// a transaction come this often at first, then at the slower pace.
constexpr int kFirstPollMs = 1;
constexpr int kFirstPolls = 10;
constexpr int kPollMs = 10;

// The valid bytes of the reply buffer, never more than the buffer holds.
int32_t replyCount() { return std::clamp<int32_t>(UsbReplyCount, 0, UsbReplyBufSize); }

void libraryPump() { platform::letEventsRun(); }

// The command line as the library takes it: code-page bytes, CR LF, zero-ended.
QByteArray commandLine(const QString& text) {
  return platform::toCodePage(platform::withoutControlChars(text)) + QByteArrayLiteral("\r\n");
}

// Waits in the event loop for the started transaction under the watchdog
// until it has ended. The library signals no completion: it is asked after
// each poll interval, and at once when the watchdog or an abort has marked
// the transaction aborted (the library then aborts the transfer).
bool pollTransaction(const UsbLibraryApi& lib) {
  StartTimeOutTimer();
  try {
    QTimer poll;
    poll.setSingleShot(true);
    bool polled = false;
    QObject::connect(&poll, &QTimer::timeout, [&polled] { polled = true; });
    // An abort is handed to the library once without waiting for the poll.
    bool abortHanded = false;
    for (int round = 0;; ++round) {
      polled = false;
      poll.start(round < kFirstPolls ? kFirstPollMs : kPollMs);
      platform::waitUntil([&] { return polled || (!abortHanded && UsbStatus != UsbStatePending); });
      abortHanded = abortHanded || UsbStatus != UsbStatePending;
      const int32_t ended = lib.CheckUSBPacket(UsbReplyBuf.data(), &UsbReplyCount, &UsbStatus);
      if (ended != 0 && UsbStatus != UsbStatePending) break;
    }
  } catch (const std::exception&) {
  }
  StopTimeOutTimer();
  platform::noteClockActivity();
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

class UsbLine final : public LineTransport {
 public:
  bool open() override { return isUsbReady(); }
  bool isOpen() const override { return isUsbReady(); }
  void close() override {}
  void waitFree(const std::function<bool()>&) override {}
  bool needsWakeUp() const override { return false; }
  bool wholeReplies() const override { return true; }
  bool deviceMissing() const override { return UsbStatus == UsbStateNoDevice; }
  QString noResponseText() const override {
    return QStringLiteral(
        " No response from Vuri or Wexa.  Check the following.\r\n\r\n"
        "Is the cable properly connected?\r\n");
  }

  bool writeLine(const QString& text) override {
    QString line = text;
    return usbPrint(line);
  }
  bool writeLineByChar(const QString& text) override {
    QString line = platform::withoutControlChars(text);
    return usbPrint(line);
  }
  // The stream is then read byte by byte from the start of the reply.
  bool requestData(const QString& command, const DataRequest& request) override {
    const bool ok =
        usbRequestData(command, request.byLength, request.expectedLength, request.adapter);
    rewindUsbReply();
    return ok;
  }

  bool readLine(QString& text, int32_t) override { return usbReadLine(text); }
  bool readFields(ReplyFieldArray& fields, int32_t) override { return usbReadFields(fields); }
  bool readByte(uint8_t& byte, int32_t) override { return usbReadByte(byte); }
  bool readTextLine(QString& text, int32_t) override { return usbReadTextLine(text); }

  // The reply buffer is no queue.
  int32_t bytesWaitingIn() const override { return -1; }
  int32_t bytesWaitingOut() const override { return -1; }
  void purge() override {}
};

}  // namespace

LineTransport& usbTransport() {
  static UsbLine line;
  return line;
}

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
  platform::noteClockActivity();
  lib->USBPacket(0, 0, line.constData(), 0);
  return pollTransaction(*lib);
}

bool usbPrint(QString& text) { return usbTransact(text); }

bool usbRequestData(const QString& command, bool byLength, int32_t expectedLength, bool adapter) {
  const QByteArray line = commandLine(command);
  UsbStatus = UsbStatePending;
  const UsbLibraryApi* lib = boundLibrary();
  if (lib == nullptr) return false;
  platform::noteClockActivity();
  if (adapter) {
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
    platform::letEventsRun();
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

void rewindUsbReply() { UsbReadPos = 0; }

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
