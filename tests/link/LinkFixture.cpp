/*
 * Puts the program's link into a known state around each serial test and runs the simulated line
 * on a fake clock. SetUp installs the link window, resets the link and then gives the
 * pseudo-terminal the COM number that the reset chose. TearDown resets the link first, while the
 * pseudo-terminal still exists.
 */
#include "tests/link/LinkFixture.h"

#include <QTimer>

#include "app/link/protocol/LinkGlobals.h"
#include "app/link/transport/SerialPort.h"
#include "app/link/transport/UsbTransport.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/shell/MainGlobals.h"
#include "tests/sim/SimTime.h"

void resetLinkForTest() {
  unloadLinkWindow();
  resetLinkState();
  CommPortNo = 0;
  setLinkTimeout(1);
}

FakeLinkClock::FakeLinkClock(platform::FakeClock::Advance mode) : clock_(mode) {
  // Nothing on its way to the program from a simulated line.
  clock_.addQuietCheck([] { return sim::allQuiet(); });
  sim::setTimeSource(
      {[this] { return clock_.nowMs(); }, [this](int64_t atMs) { clock_.addStop(atMs); }});
}

// The time source's functions hold this object's address, so they are replaced before clock_ is
// destroyed.
FakeLinkClock::~FakeLinkClock() { sim::setTimeSource({}); }

bool waitRealUntil(const std::function<bool()>& done, int realMs) {
  bool expired = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&expired] { expired = true; });
  guard.start(realMs);
  platform::waitUntil([&] { return expired || done(); });
  // Asked once more, so a condition that came true just as the guard expired still counts.
  return done();
}

void SerialLinkTest::SetUp() {
  installLinkWindow();
  resetLinkForTest();
  pty = std::make_unique<sim::PtyLink>(device);
  pty->becomeCom(1);
}

void SerialLinkTest::TearDown() {
  resetLinkForTest();
  pty.reset();
}
