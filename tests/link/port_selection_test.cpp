// The port choice: the stored value, and which serial port is closed or
// opened; each port a pseudo-terminal with its own simulated base.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/link/transport/PortSelection.h"
#include "app/link/transport/SerialPort.h"
#include "app/link/transport/UsbTransport.h"
#include "app/link/ui/PortMenu.h"
#include "app/shell/MainGlobals.h"
#include "platform/Settings.h"
#include "tests/link/LinkFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// Checks a port choice end to end: the number that is stored, which serial port ends up open, and
// which menu item is ticked. The fixture gives COM1 to COM3 a pseudo-terminal each, with a
// different simulated base behind it. A test picks a port by its zero-based number and then
// compares the global port number, the stored setting and the base that a written line really
// reaches. Link state is global, so it is reset before and after each test.
class PortSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetLinkForTest();
    for (int i = 0; i < 3; ++i) {
      links[i] = std::make_unique<sim::PtyLink>(devices[i]);
      // The menu name counts from one and the port number from zero: selectCommPort(0) opens COM1,
      // which leads to devices[0].
      links[i]->becomeCom(i + 1);
    }
  }
  void TearDown() override {
    resetLinkForTest();
    for (auto& l : links) l.reset();
  }

  static QString storedPort() {
    return platform::getSetting(AppTitle, QStringLiteral("Settings"), QStringLiteral("com"));
  }
  // Which of the three bases a line written now reaches (-1: none).
  int reached() {
    // Lines kept from an earlier probe would count as hits: after a probe of COM1, devices[0]
    // would still be found first.
    for (auto& d : devices) d.clearTranscript();
    if (!writeCommLine(QStringLiteral("*IDN?"))) return -1;
    QString reply;
    setLinkTimeout(1);
    // The result is ignored, since the transcripts decide. Reading takes the reply out of the
    // queue before the next probe and gives the base time to receive the line.
    readCommTextLine(reply);
    for (int i = 0; i < 3; ++i)
      if (!devices[i].lines().empty()) return i;
    return -1;
  }

  FakeLinkClock time;
  sim::Instrument devices[3] = {sim::Instrument(sim::DeviceKind::Vesk),
                                sim::Instrument(sim::DeviceKind::Vosa),
                                sim::Instrument(sim::DeviceKind::Wexa)};
  std::unique_ptr<sim::PtyLink> links[3];
};

TEST_F(PortSelectionTest, ChoosingAnotherPortClosesTheOpenOneAndOpensTheNew) {
  selectCommPort(0);
  EXPECT_EQ(CommPortNo, 0);
  EXPECT_EQ(storedPort(), "0");
  ASSERT_TRUE(isCommPortOpen());
  EXPECT_EQ(reached(), 0);

  selectCommPort(1);
  EXPECT_EQ(CommPortNo, 1);
  EXPECT_EQ(storedPort(), "1");
  ASSERT_TRUE(isCommPortOpen());
  EXPECT_EQ(getCommPortNo(), 1);
  EXPECT_EQ(reached(), 1);
  // COM1 was really let go: it can be opened again once COM2 is closed.
  ForceCommClose = -1;
  // An open port closes here only while ForceCommClose is set, so the flag goes up just for this
  // call.
  closeCommPort();
  ForceCommClose = 0;
  EXPECT_EQ(openCommPort(0), 1);
  // A return of 1 is not enough, because openCommPort also gives 1 for a port that is already
  // open; the probe shows that COM1 answers.
  EXPECT_EQ(reached(), 0);
}

TEST_F(PortSelectionTest, ChoosingTheOpenPortKeepsIt) {
  selectCommPort(2);
  ASSERT_TRUE(isCommPortOpen());
  const int handle = CommHandle;
  selectCommPort(2);
  EXPECT_TRUE(isCommPortOpen());
  EXPECT_EQ(CommHandle, handle);  // no close and reopen
  EXPECT_EQ(reached(), 2);
}

TEST_F(PortSelectionTest, UsbClosesTheSerialPortAndAComPortOpensAtOnce) {
  selectCommPort(2);
  ASSERT_TRUE(isCommPortOpen());
  selectCommPort(CommPortUsb);
  EXPECT_EQ(CommPortNo, CommPortUsb);
  EXPECT_EQ(storedPort(), "100");
  EXPECT_FALSE(isCommPortOpen());

  selectCommPort(0);
  EXPECT_TRUE(isCommPortOpen());
  EXPECT_EQ(getCommPortNo(), 0);
  EXPECT_EQ(storedPort(), "0");
}

TEST_F(PortSelectionTest, APortThatCannotOpenIsStillChosen) {
  // Port number 4 is COM5. The variable must be set before the choice, as it names the device to
  // open.
  qputenv("TELVYRA_COM5", "/nonexistent/tty");
  selectCommPort(4);
  qunsetenv("TELVYRA_COM5");
  EXPECT_EQ(CommPortNo, 4);
  EXPECT_EQ(storedPort(), "4");
  EXPECT_FALSE(isCommPortOpen());
  // The failed open must stay silent, without a message box.
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
}

TEST_F(PortSelectionTest, CheckMarksFollowThePort) {
  QMainWindow window;
  QMenu* menu = window.menuBar()->addMenu(QStringLiteral("Select Communication Port"));
  for (int16_t port :
       {CommPortUsb, int16_t(0), int16_t(1), int16_t(2), int16_t(3), int16_t(4), int16_t(5)}) {
    QAction* a = menu->addAction(commSelectItemName(port));
    a->setObjectName(commSelectItemName(port));
  }
  selectCommPort(1);
  setCommPortChecks(&window);
  auto checked = [&] {
    QStringList names;
    for (QAction* a : menu->actions())
      if (a->isChecked()) names << a->objectName();
    return names;
  };
  EXPECT_EQ(checked(), QStringList{"mnuCommSelectCom2"});
  selectCommPort(CommPortUsb);
  setCommPortChecks(&window);
  EXPECT_EQ(checked(), QStringList{"mnuCommSelectUSB"});
}

}  // namespace
