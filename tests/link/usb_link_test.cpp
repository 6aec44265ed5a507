// The link over USB: command transactions through ZeUsbB against the
// simulated device, the reply readers, the watchdog, and the procedures of
// identification and clocks on this transport.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <string>

#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/transport/SerialPort.h"
#include "app/link/transport/UsbTransport.h"
#include "app/link/transport/UsbWatchdog.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/shell/DateTime.h"
#include "app/shell/MainGlobals.h"
#include "tests/link/LinkFixture.h"
#include "tests/link/UsbFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using sim::Fault;

// Sets the reply buffer as a transaction would have left it.
void setReply(const std::string& bytes) {
  // The bytes behind the new reply keep their old values, so UsbReplyCount alone says where the
  // reply ends. The copy has no bound of its own: bytes must fit into UsbReplyBuf.
  std::copy(bytes.begin(), bytes.end(), UsbReplyBuf.begin());
  UsbReplyCount = static_cast<int32_t>(bytes.size());
  UsbReadPos = 0;
}

TEST_F(UsbLinkTest, CommandTransactionDeliversTheReplyWithoutItsLineEnd) {
  ASSERT_TRUE(linkWindow().OpenCommAndWakeUpVesk());
  EXPECT_TRUE(device.lines().empty());  // USB needs no wake-up

  device.addFault({Fault::Kind::Answer, ":sensor?", 1, "OK"});
  ASSERT_TRUE(linkWindow().RS_PrintVesk(QStringLiteral(":sensor?")));
  EXPECT_EQ(UsbStatus, UsbStateComplete);
  // Two is the length of "OK" alone; the CR and LF of the reply are not counted.
  EXPECT_EQ(UsbReplyCount, 2);
  ASSERT_TRUE(linkWindow().InputStrFromVesk());
  EXPECT_EQ(ReplyStr, "OK");
  // The readers can read the same reply again, byte by byte too.
  QString line;
  ASSERT_TRUE(readCommLine(line));
  EXPECT_EQ(line, "OK");
  // The line reader started again at the front by itself. The byte reader goes on from UsbReadPos,
  // so that is put back first. 'O' and 'K' are then read, and the third call fails and leaves the
  // position at 2.
  rewindUsbReply();
  uint8_t byte = 0;
  ASSERT_TRUE(readCommByte(byte));
  EXPECT_EQ(byte, 'O');
  ASSERT_TRUE(readCommByte(byte));
  EXPECT_FALSE(readCommByte(byte));
  EXPECT_EQ(UsbReadPos, 2);
  ASSERT_EQ(device.transcript().size(), 1u);
  EXPECT_EQ(device.transcript()[0].line, ":sensor?\r\n");
}

TEST_F(UsbLinkTest, LineSentByCharacterIsOneTransactionWithoutControlCharacters) {
  // The CR and LF inside the command must not reach the device, where they would cut it into "*ID"
  // and "N?". They are dropped and one line end is added behind the whole, giving "*IDN?\r\n".
  ASSERT_TRUE(writeCommLineByChar(QStringLiteral("*ID\r\nN?")));
  EXPECT_EQ(UsbStatus, UsbStateComplete);
  ASSERT_EQ(device.transcript().size(), 1u);
  EXPECT_EQ(device.transcript()[0].line, "*IDN?\r\n");
  QString text;
  ASSERT_TRUE(readCommTextLine(text));
  EXPECT_EQ(text.toStdString(), sim::defaultIdentity(sim::DeviceKind::Vuri));
}

TEST_F(UsbLinkTest, IdnRepliesGiveTheBaseKind) {
  struct Case {
    std::string idn;
    bool result;
    int16_t kind;
  };
  // The last identity is not recognised: identifyBase returns false, sets BaseKindUnknown and
  // shows one box. The recognised ones show none.
  const Case cases[] = {
      {sim::defaultIdentity(sim::DeviceKind::Vuri), true, BaseKindVosaVuri},
      {sim::defaultIdentity(sim::DeviceKind::Vesk), true, BaseKindVesk},
      {sim::defaultIdentity(sim::DeviceKind::Wexa), true, BaseKindWexa},
      {"Veldo,VURI", false, BaseKindUnknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idn);
    testsupport::dialogs().clear();
    device.setIdentity(c.idn);
    EXPECT_EQ(identifyBase(), c.result);
    EXPECT_EQ(BaseKind, c.kind);
    EXPECT_EQ(testsupport::dialogs().boxes().size(), c.result ? 0u : 1u);
  }
  // Four cases give four lines, so an identity that is refused is not asked for a second time.
  EXPECT_EQ(device.lines(), std::vector<std::string>(4, "*IDN?"));
}

TEST_F(UsbLinkTest, LoggerTypeDetection) {
  struct Case {
    std::string memoryType, ch1, ch2;
    int16_t type;
  };
  // Types -1 and 90 come with empty channels and give 1 and 90. For memory type 2 the channel
  // codes decide: 15 and 0 give type 4, 12 and 10 give type 10.
  for (const Case& c : {Case{"-1", "", "", 1}, Case{"2", "15", "0", 4}, Case{"2", "12", "10", 10},
                        Case{"3", "21", "", 8}, Case{"90", "", "", 90}}) {
    SCOPED_TRACE(c.memoryType + "/" + c.ch1 + "/" + c.ch2);
    device.placeLogger({c.memoryType, c.ch1, c.ch2});
    ASSERT_TRUE(detectLoggerType());
    EXPECT_EQ(LoggerType, c.type);
  }
  // An empty place is a valid answer and no error: detection still returns true, with type 0 and
  // without a box.
  device.removeLogger();
  ASSERT_TRUE(detectLoggerType());
  EXPECT_EQ(LoggerType, 0);
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
}

TEST_F(UsbLinkTest, ClockLinesOfABase) {
  device.placeLogger(sim::Logger{});
  // A fixed link clock makes the time in the sent lines exact.
  setLinkClock([] { return makeDateTime({2010, 1, 2, 3, 4, 5}); });
  ASSERT_TRUE(identifyBase());
  // Drops the "*IDN?" of the identification, so that the comparison below sees the clock lines
  // alone.
  device.clearTranscript();
  ASSERT_TRUE(setClocks(true));
  EXPECT_EQ(device.lines(),
            (std::vector<std::string>{":system:time 2010,1,2,3,4,5", ":time 2010,1,2,3,4,5"}));
}

// The device kind is handed to the fixture's constructor, so the adapter needs a fixture class of
// its own.
class UsbAdapterTest : public UsbLinkTest {
 protected:
  UsbAdapterTest() : UsbLinkTest(sim::DeviceKind::Wexa) {}
};

TEST_F(UsbAdapterTest, ClockLinesOfTheAdapter) {
  // The adapter gets a two-digit year, and 2009 shows that its leading zero is kept: "09". Its
  // ":time" line also carries a field 0 in front, which the base's line does not have.
  setLinkClock([] { return makeDateTime({2009, 10, 11, 12, 13, 14}); });
  ASSERT_TRUE(identifyBase());
  EXPECT_EQ(BaseKind, BaseKindWexa);
  device.clearTranscript();
  ASSERT_TRUE(setClocks(true));
  EXPECT_EQ(device.lines(), (std::vector<std::string>{":system:time 09,10,11,12,13,14",
                                                      ":time 0,09,10,11,12,13,14"}));
}

TEST_F(UsbLinkTest, WatchdogAbortsASilentTransaction) {
  setLinkTimeout(1);
  device.addFault({Fault::Kind::Silent, "*IDN?"});
  const int64_t start = platform::monotonicMs();
  EXPECT_FALSE(usbTransact(QStringLiteral("*IDN?")));
  const int64_t ms = msSince(start);
  EXPECT_EQ(UsbStatus, UsbStateAborted);
  // One second is a limit of 10 ticks, and the abort falls on the tick after it: 11 ticks of 100
  // ms are about 1100 ms. The bound of 1050 leaves some play for the timer, the one of 4000 for a
  // busy machine.
  EXPECT_GE(ms, 1050);
  EXPECT_LT(ms, 4000);
  EXPECT_GE(TimeOutTicks, 11);
  EXPECT_FALSE(timeOutTimer()->isActive());
  EXPECT_EQ(getLinkTimeout(), 1);
  // The next transaction works: the library reopened the device.
  ASSERT_TRUE(linkWindow().PrintAndInputVesk(QStringLiteral(":sensor?")));
  // No logger was placed on the unit, so its sensor query answers "0"; with one placed it is "1".
  EXPECT_EQ(ReplyStr, "0");
}

TEST_F(UsbLinkTest, CutOrLateRepliesUnderTheWatchdog) {
  setLinkTimeout(2);
  device.addFault({Fault::Kind::Cut, "*IDN?", 1, "", 0, 4});
  // A reply that breaks off does not complete the transaction. It stays open until the watchdog
  // ends it, hence the aborted status and not a short reply.
  EXPECT_FALSE(linkWindow().PrintAndLineInputVesk(QStringLiteral("*IDN?")));
  EXPECT_EQ(UsbStatus, UsbStateAborted);
  // A reply that comes late, but within the time-out, is taken.
  device.addFault({Fault::Kind::Late, "*IDN?", 1, "", 700});
  ASSERT_TRUE(linkWindow().PrintAndLineInputVesk(QStringLiteral("*IDN?")));
  EXPECT_EQ(ReplyField[1], "Vuri");
}

TEST_F(UsbLinkTest, ErrorRepliesEndTheTransactionFalse) {
  device.addFault({Fault::Kind::Error, "*IDN?", 1, "ERR2"});
  EXPECT_FALSE(identifyBase());
  // The text "ERR2" is turned into a status of its own and is not handed on as an identity; the
  // watchdog plays no part.
  EXPECT_EQ(UsbStatus, UsbStateError2);
  // A device error is a missing reply, not a missing device.
  EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{noResponseText(true)});
}

TEST_F(UsbLinkTest, MissingDeviceShowsTheUsbMessage) {
  UsbWorld& world = usbWorld();
  world.server->unplug(world.path);
  // The library notices at its next rescan (a real-time guard against a
  // hang, not a time the library is allowed).
  QElapsedTimer t;
  t.start();
  // Repeats while the transactions still succeed and stops at the first one that fails.
  while (usbTransact(QStringLiteral("*IDN?")) && t.elapsed() < 60000) {
  }
  testsupport::dialogs().clear();
  EXPECT_FALSE(identifyBase());
  EXPECT_EQ(UsbStatus, UsbStateNoDevice);
  EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{usbNoResponseText()});

  world.server->plug(world.path);
  t.restart();
  // The reverse wait: it repeats until a transaction succeeds. The loop can also end by its time
  // limit, which the status check behind it tells apart.
  while (!usbTransact(QStringLiteral("*IDN?")) && t.elapsed() < 60000) {
  }
  EXPECT_EQ(UsbStatus, UsbStateComplete);
}

TEST_F(UsbLinkTest, KeepAliveOverUsb) {
  device.placeLogger(sim::Logger{});
  linkWindow().WakeupLogger();
  EXPECT_FALSE(LoggerBusy);
  // The wake-up is followed by a sensor query, whose "1" is the reply left in ReplyStr. LoggerBusy
  // must be false again afterwards.
  EXPECT_EQ(device.lines(), (std::vector<std::string>{":WAKEUP", ":sensor?"}));
  EXPECT_EQ(ReplyStr, "1");
}

// Every byte below 32 but `end`.
std::string controlBytesBeside(char end) {
  // NUL is one of these bytes, so they have to travel as a std::string with its length; a C string
  // would end at once.
  std::string bytes;
  for (char b = 0; b < 32; ++b)
    if (b != end) bytes.push_back(b);
  return bytes;
}

TEST(UsbReaders, LinesFieldsTextAndBytesFromTheReplyBuffer) {
  QString text;
  setReply("AB\r\nCD");
  usbReadLine(text);
  EXPECT_EQ(text, "AB");
  // Control bytes are dropped (the first CR ends the line), the blank is kept.
  setReply("A" + controlBytesBeside('\r') + " B\rC");
  usbReadLine(text);
  EXPECT_EQ(text, "A B");
  setReply("");
  // text still holds "A B" from the read before, so this also shows that an empty reply clears it.
  usbReadTextLine(text);
  EXPECT_EQ(text, "");
  // The bytes 82 A0 are one Shift_JIS character, which the text reader must join into a single
  // QChar.
  setReply("A\x82\xA0\r");
  usbReadTextLine(text);
  EXPECT_EQ(text, QString::fromUtf8("A\xE3\x81\x82"));

  ReplyFieldArray fields;
  fields[30] = "keep";
  // Here a CR is dropped like the other control bytes and does not end the reading. Semicolon and
  // comma both separate, so the fields are "1 ", "2", an empty one and "4". Entries beyond the
  // reply, such as 30, are left as they were.
  setReply("1" + controlBytesBeside('\n') + " ;2,,4");
  usbReadFields(fields);
  EXPECT_EQ(fields[0], "1 ");
  EXPECT_EQ(fields[2], "");
  EXPECT_EQ(fields[3], "4");
  EXPECT_EQ(fields[30], "keep");

  uint8_t byte = 0;
  setReply("");
  EXPECT_FALSE(usbReadByte(byte));
  EXPECT_EQ(UsbReadPos, 0);

  // A full buffer without a CR: read to its end, never beyond.
  std::fill(UsbReplyBuf.begin(), UsbReplyBuf.end(), uint8_t('z'));
  UsbReplyCount = UsbReplyBufSize;
  usbReadTextLine(text);
  EXPECT_EQ(text.size(), UsbReplyBufSize);
  UsbReplyCount = UsbReplyBufSize + 100;  // a count the buffer cannot hold
  usbReadFields(fields);
  EXPECT_EQ(fields[0].size(), UsbReplyBufSize);
  UsbReadPos = UsbReplyBufSize;
  // The position is still below the false count of UsbReplyBufSize + 100, so only a check against
  // the buffer size can refuse this byte.
  EXPECT_FALSE(usbReadByte(byte));
  // The reply buffer is global; the false count must not stay behind for a later reader.
  UsbReplyCount = 0;
}

TEST(UsbWatchdogTimer, AbortsOnTheTickAfterTheLimit) {
  struct Case {
    int32_t seconds;
    int32_t limit;
  };
  // The limit is ten ticks for each second of time-out.
  for (const Case& c : {Case{5, 50}, Case{60, 600}, Case{20, 200}, Case{1, 10}}) {
    setLinkTimeout(c.seconds);
    EXPECT_EQ(timeOutTickLimit(), c.limit);
  }
  FakeLinkClock time;
  setLinkTimeout(1);
  // The status must be pending before the timer starts, as the watchdog aborts a transaction that
  // is under way.
  UsbStatus = UsbStatePending;
  const int64_t start = platform::monotonicMs();
  StartTimeOutTimer();
  platform::waitUntil([] { return UsbStatus != UsbStatePending; }, 3000);
  EXPECT_EQ(UsbStatus, UsbStateAborted);
  // With the fake clock the count can be demanded exactly; the test against the device accepts 11
  // or more.
  EXPECT_EQ(TimeOutTicks, 11);
  EXPECT_GE(msSince(start), 1050);
  EXPECT_FALSE(timeOutTimer()->isActive());
  // Stopped in time, it leaves the transaction alone.
  UsbStatus = UsbStatePending;
  StartTimeOutTimer();
  platform::ClockTimer::singleShot(300, nullptr, [] { StopTimeOutTimer(); });
  // The condition is never true, so this waits the full 1500 ms. That is longer than the 1100 ms
  // an abort would take, so a timer that survived the stop at 300 ms would show.
  platform::waitUntil([] { return false; }, 1500);
  EXPECT_EQ(UsbStatus, UsbStatePending);
  // The time-out is global and would otherwise stay at one second.
  setLinkTimeout(5);
}

}  // namespace
