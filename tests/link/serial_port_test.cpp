// The serial transport against a simulated instrument on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QTimer>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "app/link/protocol/LinkEngine.h"
#include "app/link/transport/SerialPort.h"
#include "app/link/transport/UsbTransport.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/shell/MainGlobals.h"
#include "tests/link/LinkFixture.h"

namespace {

using SerialPortTest = SerialLinkTest;

// Aborts the running read after a while, as the link's timers do.
void abortAfter(int ms) {
  platform::ClockTimer::singleShot(ms, nullptr, [] { abortCommRead(); });
}

// Sends bytes to the program after a while on the clock.
void sendAfter(int ms, sim::PtyLink& pty, std::string bytes) {
  platform::ClockTimer::singleShot(ms, nullptr, [&pty, bytes] { pty.sendRaw(bytes); });
}

TEST_F(SerialPortTest, OpensOnlyPortsOneToSixAndKeepsAnOpenPort) {
  for (int16_t bad : {int16_t(6), int16_t(-1), int16_t(100)}) {
    EXPECT_EQ(openCommPort(bad), -1) << bad;
    EXPECT_FALSE(isCommPortOpen());
  }
  ASSERT_EQ(openCommPort(0), 1);
  EXPECT_TRUE(isCommPortOpen());
  EXPECT_EQ(getCommPortNo(), 0);
  // An open port only records another number.
  EXPECT_EQ(openCommPort(3), 1);
  EXPECT_EQ(getCommPortNo(), 3);
  // Closing without the force flag leaves it open.
  closeCommPort();
  EXPECT_TRUE(isCommPortOpen());
  ForceCommClose = -1;
  closeCommPort();
  ForceCommClose = 0;
  EXPECT_FALSE(isCommPortOpen());
  EXPECT_EQ(getCommInQueue(), -1);
  EXPECT_EQ(getCommOutQueue(), -1);
}

TEST_F(SerialPortTest, MissingDeviceFailsToOpen) {
  qputenv("TELVYRA_COM2", "/nonexistent/tty");
  EXPECT_EQ(openCommPort(1), -1);
  EXPECT_FALSE(isCommPortOpen());
  qunsetenv("TELVYRA_COM2");
  EXPECT_EQ(commDeviceName(1), "/dev/ttyS1");
}

TEST_F(SerialPortTest, WriteCommLineSendsOneLineWithCrLf) {
  ASSERT_EQ(openCommPort(0), 1);
  ASSERT_TRUE(writeCommLine(QStringLiteral("*IDN?")));
  QString line;
  ASSERT_TRUE(readCommLine(line));
  EXPECT_EQ(line, QString::fromStdString(sim::defaultIdentity(sim::DeviceKind::Vesk)));
  ASSERT_EQ(device.transcript().size(), 1u);
  EXPECT_EQ(device.transcript()[0].line, "*IDN?\r\n");
}

TEST_F(SerialPortTest, LineSentByCharacterCarriesNoControlCharactersOfTheText) {
  ASSERT_EQ(openCommPort(0), 1);
  ASSERT_TRUE(writeCommLineByChar(QStringLiteral(":sensor?")));
  QString line;
  ASSERT_TRUE(readCommLine(line));
  EXPECT_EQ(line, "0");
  // A CR or LF inside the text would end the command early on the device.
  ASSERT_TRUE(writeCommLineByChar(QStringLiteral("*ID\r\nN?\t")));
  ASSERT_TRUE(readCommLine(line));
  const auto lines = device.transcript();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].line, ":sensor?\r\n");
  EXPECT_EQ(lines[1].line, "*IDN?\r\n");
}

// Every byte below 32 but the one that ends the line (LF).
std::string controlBytesBesideLf() {
  std::string bytes;
  for (char b = 0; b < 32; ++b)
    if (b != '\n') bytes.push_back(b);
  return bytes;
}

TEST_F(SerialPortTest, ReadersTakeLinesFieldsBytesAndTextLines) {
  ASSERT_EQ(openCommPort(0), 1);
  QString text;
  pty->sendRaw("O" + controlBytesBesideLf() + "K \r\n");
  ASSERT_TRUE(readCommLine(text));
  EXPECT_EQ(text, "OK ");  // CR and every other control byte dropped, the blank kept

  ReplyFieldArray fields;
  fields[5] = "old";
  fields[20] = "keep";
  pty->sendRaw("a" + controlBytesBesideLf() + " ,b;;d,e,f\r\n");
  ASSERT_TRUE(readCommFields(fields));
  EXPECT_EQ(fields[0], "a ");
  EXPECT_EQ(fields[1], "b");
  EXPECT_EQ(fields[2], "");
  EXPECT_EQ(fields[3], "d");
  EXPECT_EQ(fields[5], "f");
  EXPECT_EQ(fields[20], "keep");

  uint8_t byte = 0;
  pty->sendRaw(std::string("\x88\x00", 2));
  ASSERT_TRUE(readCommByte(byte));
  EXPECT_EQ(byte, 0x88);
  ASSERT_TRUE(readCommByte(byte));
  EXPECT_EQ(byte, 0x00);

  // Double-byte text survives the text-line read; an LF before any CR is
  // part of the text.
  pty->sendRaw("A\x82\xA0\nB\r\n");
  ASSERT_TRUE(readCommTextLine(text));
  EXPECT_EQ(text, QString::fromUtf8("A\xE3\x81\x82\nB"));
  pty->sendRaw("\r\n");
  ASSERT_TRUE(readCommTextLine(text));
  EXPECT_EQ(text, "");
}

TEST_F(SerialPortTest, PartialInputWaitsUntilTheLineEnds) {
  ASSERT_EQ(openCommPort(0), 1);
  sendAfter(50, *pty, "12");
  sendAfter(150, *pty, "34\r");
  sendAfter(250, *pty, "\n");
  QString text;
  const int64_t start = platform::monotonicMs();
  ASSERT_TRUE(readCommLine(text));
  EXPECT_GE(msSince(start), 200);
  EXPECT_EQ(text, "1234");

  // A cut reply never ends: the abort ends the read and empties the queue.
  pty->sendRaw("56");
  abortAfter(100);
  EXPECT_FALSE(readCommLine(text));
  EXPECT_EQ(getCommInQueue(), 0);
}

TEST_F(SerialPortTest, TextLinesAreBoundedTo200Bytes) {
  ASSERT_EQ(openCommPort(0), 1);
  QString text;
  pty->sendRaw(std::string(200, 'x') + "\r\n");
  ASSERT_TRUE(readCommTextLine(text));
  EXPECT_EQ(text.size(), 200);
  pty->sendRaw(std::string(201, 'y') + "\r\n");
  EXPECT_FALSE(readCommTextLine(text));
}

TEST_F(SerialPortTest, FieldsBeyondTheLastAreDropped) {
  ASSERT_EQ(openCommPort(0), 1);
  ReplyFieldArray fields;
  std::string reply;
  for (int i = 0; i < 80; ++i) reply += std::to_string(i) + ",";
  pty->sendRaw(reply + "end\r\n");
  ASSERT_TRUE(readCommFields(fields));
  EXPECT_EQ(fields[0], "0");
  EXPECT_EQ(fields[70], "70");
  // The rest of the line was consumed with it.
  EXPECT_EQ(getCommInQueue(), 0);
}

TEST_F(SerialPortTest, SilentTextLineReadEndsAtTheLineTimeOut) {
  ASSERT_EQ(openCommPort(0), 1);
  setLinkTimeout(1);
  QString text;
  const int64_t start = platform::monotonicMs();
  EXPECT_FALSE(readCommTextLine(text));
  EXPECT_GE(msSince(start), 900);
  EXPECT_LT(msSince(start), 3000);
  // The time-out is disarmed afterwards: a later read is not cut short.
  EXPECT_FALSE(linkEngine().tmrTimeOut->isActive());
  sendAfter(1300, *pty, "late\r\n");
  ASSERT_TRUE(readCommLine(text));
  EXPECT_EQ(text, "late");
}

TEST_F(SerialPortTest, FloodOfCarriageReturnsCannotHoldTheTextLineReadPastItsTimeOut) {
  ASSERT_EQ(openCommPort(0), 1);
  setLinkTimeout(1);
  // CRs arrive faster than the read takes them; the line never ends. The
  // program is never idle, so the time is moved by hand while the read runs.
  // The flood stops by itself after 60 s, so that a read that ignores its
  // time-out shows as a late failure instead of a hang.
  time.clock().setAdvance(platform::FakeClock::Advance::ByHand);
  pty->startFlood('\r', std::chrono::seconds(60));
  QTimer::singleShot(50, [this] { time.clock().advance(1000); });
  QString text;
  const bool read = readCommTextLine(text);
  // Ended by its time-out while the CRs still came, not by their end.
  const bool whileFlooding = pty->flooding();
  pty->stopFlood();
  EXPECT_FALSE(read);
  EXPECT_TRUE(whileFlooding);
  EXPECT_FALSE(linkEngine().tmrTimeOut->isActive());
}

// Sends bytes and waits until all of them wait on the program's side, so
// that the next read takes them in one block.
void sendWhole(sim::PtyLink& pty, const std::string& bytes) {
  pty.sendRaw(bytes);
  // The terminal hands the bytes over a moment later and wakes no one: the
  // queue is looked at again on a short tick.
  QTimer tick;
  tick.start(5);
  ASSERT_TRUE(
      waitRealUntil([&] { return getCommInQueue() >= static_cast<int32_t>(bytes.size()); }));
}

// A read that a hang ends by a time-out instead of holding the test.
bool readLineOrTimeOut(QString& text) { return serialTransport().readLine(text, 5000); }

TEST_F(SerialPortTest, ReadInputLeftOverCountsAsWaitingUntilAPurgeDropsIt) {
  ASSERT_EQ(openCommPort(0), 1);
  const std::function<void()> purges[] = {[] { purgeComm(); }, [] { serialTransport().purge(); }};
  for (const auto& purge : purges) {
    sendWhole(*pty, "AB\r\nCD\r\nEF\r\n");
    QString text;
    ASSERT_TRUE(readLineOrTimeOut(text));
    EXPECT_EQ(text, "AB");
    // What came with the first line is ready at once, without a wait.
    EXPECT_EQ(getCommInQueue(), 8);
    EXPECT_EQ(serialTransport().bytesWaitingIn(), 8);
    ASSERT_TRUE(readLineOrTimeOut(text));
    EXPECT_EQ(text, "CD");
    purge();
    EXPECT_EQ(getCommInQueue(), 0);
    // The dropped line never comes back: the next read takes new input.
    pty->sendRaw("GH\r\n");
    ASSERT_TRUE(readLineOrTimeOut(text));
    EXPECT_EQ(text, "GH");
  }
}

TEST_F(SerialPortTest, ALineSplitAcrossTwoReadsIsJoined) {
  ASSERT_EQ(openCommPort(0), 1);
  // The first read takes a whole reply and the start of the next; the rest
  // of that one comes later.
  sendWhole(*pty, "AB\r\n1,2");
  QString text;
  ASSERT_TRUE(readLineOrTimeOut(text));
  EXPECT_EQ(text, "AB");
  sendAfter(50, *pty, "3,4\r\n\x88");
  ReplyFieldArray fields;
  ASSERT_TRUE(readCommFields(fields));
  EXPECT_EQ(fields[0], "1");
  EXPECT_EQ(fields[1], "23");
  EXPECT_EQ(fields[2], "4");
  uint8_t byte = 0;
  ASSERT_TRUE(serialTransport().readByte(byte, 5000));
  EXPECT_EQ(byte, 0x88);
  EXPECT_EQ(getCommInQueue(), 0);
}

TEST_F(SerialPortTest, InputAtTheLineRateIsReadInBlocksNotByteByByte) {
  ASSERT_EQ(openCommPort(0), 1);
  // A line and then a data block, one byte at a time at 19,200 baud.
  pty->setLineRate(19200 / 10, 1);
  const std::string line(200, 'A');
  const std::string block(200, '\x55');
  const SerialReadTally before = serialReadTally();
  std::thread sender([&] { pty->sendRaw(line + "\r\n" + block); });
  {
    // The sender is on its way once its first byte came (a thread can take a
    // while to start on a loaded machine). Nothing wakes the wait when it
    // comes: it is looked at on a short tick.
    QTimer tick;
    tick.start(5);
    EXPECT_TRUE(waitRealUntil([] { return getCommInQueue() > 0; }));
  }
  QString text;
  const bool gotLine = readLineOrTimeOut(text);
  int blockBytes = 0;
  uint8_t byte = 0;
  while (blockBytes < 200 && serialTransport().readByte(byte, 5000) && byte == 0x55) ++blockBytes;
  sender.join();
  pty->setLineRate(0);
  const SerialReadTally after = serialReadTally();
  EXPECT_TRUE(gotLine);
  EXPECT_EQ(text, QString::fromStdString(line));
  EXPECT_EQ(blockBytes, 200);
  // Every read brings sixteen bytes or more on average.
  EXPECT_EQ(after.bytes - before.bytes, 402);
  EXPECT_LE(after.reads - before.reads, 402 / 16);
}

TEST_F(SerialPortTest, ReadInputLeftOverIsReadAfterAHangUpAndThenReadsFailAtOnce) {
  ASSERT_EQ(openCommPort(0), 1);
  sendWhole(*pty, "A\r\nB\r\n");
  QString text;
  ASSERT_TRUE(readLineOrTimeOut(text));
  EXPECT_EQ(text, "A");
  pty.reset();
  setLinkTimeout(1);
  const int64_t start = platform::monotonicMs();
  ASSERT_TRUE(readLineOrTimeOut(text));
  EXPECT_EQ(text, "B");
  uint8_t byte = 0;
  ReplyFieldArray fields;
  EXPECT_FALSE(readCommTextLine(text));
  EXPECT_FALSE(serialTransport().readByte(byte, 5000));
  EXPECT_FALSE(serialTransport().readFields(fields, 5000));
  EXPECT_LT(msSince(start), 1000);
}

TEST_F(SerialPortTest, ReadsOnAClosedPortFailAtOnce) {
  QString text;
  uint8_t byte = 0;
  ReplyFieldArray fields;
  EXPECT_FALSE(readCommLine(text));
  EXPECT_FALSE(readCommByte(byte));
  EXPECT_FALSE(readCommFields(fields));
  EXPECT_FALSE(writeCommLine(QStringLiteral("*IDN?")));
}

TEST_F(SerialPortTest, ReadOnAHungUpLineFailsWithoutWaitingForItsTimeOut) {
  ASSERT_EQ(openCommPort(0), 1);
  // The other side goes away: the line reports a hang-up and never a byte.
  pty.reset();
  setLinkTimeout(1);
  QString text;
  const int64_t start = platform::monotonicMs();
  EXPECT_FALSE(readCommTextLine(text));
  EXPECT_FALSE(readCommLine(text));
  EXPECT_LT(msSince(start), 1000);
}

}  // namespace
