#include "tests/link/LinkFixture.h"

#include "app/link/protocol/Identification.h"
#include "app/link/transport/SerialPort.h"
#include "app/link/transport/UsbTransport.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/shell/MainGlobals.h"

void resetLinkState() {
  unloadLinkWindow();
  ForceCommClose = -1;
  closeCommPort();
  ForceCommClose = 0;
  CommPortNo = 0;
  CommAbort = false;
  LinkTimedOut = false;
  LoggerBusy = false;
  ReplyStr.clear();
  for (QString& f : ReplyField) f.clear();
  BaseKind = BaseKindUnknown;
  LoggerType = 0;
  UsbStatus = UsbStatePending;
  UsbReplyCount = 0;
  UsbReadPos = 0;
  setLinkTimeout(1);
  setLinkClock({});
  initCommState();
}

void SerialLinkTest::SetUp() {
  resetLinkState();
  pty = std::make_unique<sim::PtyLink>(device);
  pty->becomeCom(1);
}

void SerialLinkTest::TearDown() {
  resetLinkState();
  pty.reset();
}
