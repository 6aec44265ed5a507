// The link layer over the serial port: wake-up handshake, command and reply
// framing, time-outs and the keep-alive, against the simulated base.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/transport/SerialPort.h"
#include "app/link/transport/UsbTransport.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/shell/MainGlobals.h"
#include "tests/link/LinkFixture.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using sim::Fault;
using LinkLayerTest = SerialLinkTest;

// One row of the handshake table: the state and faults of the base, then the expected result, the
// number of *WAKEUP lines the base receives, the message boxes, and the bounds for the elapsed
// time on the program's clock.
struct WakeCase {
  const char* name;
  bool asleep;
  std::vector<Fault> faults;
  bool result;
  size_t wakeLines;
  int boxes;
  int minMs, maxMs;
};

TEST_F(LinkLayerTest, WakeUpHandshake) {
  // The number after the command says how often the fault applies: 1 for once, -1 for without end.
  // Faults for the same command take effect in the order they were added, so a row can give a
  // first and a second reply.
  const Fault other{Fault::Kind::Answer, "*WAKEUP", 1, "ERR"};
  const Fault silentOnce{Fault::Kind::Silent, "*WAKEUP", 1};
  const Fault silentAlways{Fault::Kind::Silent, "*WAKEUP", -1};
  // A reply other than OK or CMD ERROR makes the program send *WAKEUP a second time. Silence does
  // not: it ends the handshake with a box after the 1 s time-out, whether it follows the first or
  // the second line. CMD ERROR counts as awake, since a sleeping base answers so.
  const WakeCase cases[] = {
      {"answered OK", false, {}, true, 1, 0, 0, 500},
      {"CMD ERROR from a sleeping base", true, {}, true, 1, 0, 0, 500},
      {"another line, then a line", false, {other}, true, 2, 0, 0, 500},
      {"another line, then silence", false, {other, silentOnce}, false, 2, 1, 1000, 1800},
      {"silence", false, {silentAlways}, false, 1, 1, 1000, 1800},
  };
  for (const WakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one fixture, so the link, the faults and the transcript are put back by hand.
    // Otherwise an endless fault or an open port from one row would change the next.
    resetLinkForTest();
    device.clearFaults();
    device.clearTranscript();
    device.setAsleep(c.asleep);
    for (const Fault& f : c.faults) device.addFault(f);
    testsupport::dialogs().clear();

    const int64_t start = platform::monotonicMs();
    EXPECT_EQ(linkWindow().OpenCommAndWakeUpVesk(), c.result);
    const int64_t ms = msSince(start);
    EXPECT_GE(ms, c.minMs);
    EXPECT_LE(ms, c.maxMs);
    EXPECT_EQ(device.lines(), std::vector<std::string>(c.wakeLines, "*WAKEUP"));
    ASSERT_EQ(static_cast<int>(testsupport::dialogs().boxes().size()), c.boxes);
    if (c.boxes == 1) {
      EXPECT_EQ(testsupport::dialogs().boxes()[0].text, noResponseText(false));
      EXPECT_EQ(testsupport::dialogs().boxes()[0].icon, platform::Icon::Exclamation);
    }
    // Whatever the outcome, no countdown is left to abort the next read.
    EXPECT_FALSE(linkEngine().Timer1->isActive());
    EXPECT_TRUE(isCommPortOpen());
  }
}

// The failed handshake waits under a 1 s time-out. If its countdown were still running, it would
// abort the next read before the reply at 1.5 s, although the new time-out allows 3 s.
TEST_F(LinkLayerTest, FailedWakeUpLeavesNoCountdownForTheNextCommand) {
  device.addFault({Fault::Kind::Silent, "*WAKEUP", -1});
  ASSERT_FALSE(linkWindow().OpenCommAndWakeUpVesk());
  // A reply that comes 1.5 s late, under a 3 s time-out, still arrives.
  setLinkTimeout(3);
  device.addFault({Fault::Kind::Late, "*IDN?", 1, "", 1500});
  ASSERT_TRUE(linkWindow().PrintAndInputVesk(QStringLiteral("*IDN?")));
  EXPECT_EQ(ReplyStr.toStdString(), sim::defaultIdentity(sim::DeviceKind::Vesk));
}

TEST_F(LinkLayerTest, PortThatCannotOpenIsReportedWithTheDeviceAndTheReason) {
  // CommPortNo counts from 0, so 1 means COM2, and TELVYRA_COM2 names its device. The instrument
  // stays on COM1, so its empty transcript shows that the program did not fall back to that port.
  CommPortNo = 1;
  qputenv("TELVYRA_COM2", "/nonexistent/tty");
  EXPECT_FALSE(linkWindow().OpenCommAndWakeUpVesk());
  // Removed before the assertions, because a failed ASSERT leaves the function and would hand the
  // variable on to later tests.
  qunsetenv("TELVYRA_COM2");
  ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
  EXPECT_EQ(testsupport::dialogs().boxes()[0].text, "Cannot open COM port.\r\n/nonexistent/tty: " +
                                                        QString::fromLocal8Bit(strerror(ENOENT)));
  EXPECT_EQ(testsupport::dialogs().boxes()[0].icon, platform::Icon::Exclamation);
  EXPECT_TRUE(device.lines().empty());
}

// What an attempt to open a port showed: its result and the boxes' texts.
struct OpenAttempt {
  // True by default, so that the empty result returned after a failed pipe or fork does not look
  // like the refused open that the caller expects.
  bool opened = true;
  QStringList boxes;
};

// Runs `attempt` as a user without root's rights: in place when the tests
// run as one, else in a child process that becomes "nobody" and hands the
// result back through a pipe (root opens any device).
OpenAttempt asUnprivilegedUser(const std::function<OpenAttempt()>& attempt) {
  if (geteuid() != 0) return attempt();
  const passwd* nobody = getpwnam("nobody");
  const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
  const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "pipe: " << strerror(errno);
    return {};
  }
  const pid_t child = fork();
  if (child == 0) {
    // The child leaves with _exit: it must not run the parent's exit
    // handlers (the leak check among them) nor flush the parent's buffers.
    close(fds[0]);
    // The order matters: once setuid has given up root, the groups can no longer be changed. The
    // last check catches a user id that still means root. Exit code 2 stands for rights that could
    // not be dropped, 3 for a failed write.
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0 || geteuid() == 0)
      _exit(2);
    const OpenAttempt a = attempt();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << a.opened << a.boxes;
    // A write may take part of the bytes or be interrupted by a signal, so the loop goes on from
    // what was sent.
    for (qsizetype sent = 0; sent < bytes.size();) {
      const ssize_t n =
          write(fds[1], bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) _exit(3);
      sent += n;
    }
    _exit(0);
  }
  // The parent must close its own writing end, or the read below would never see the end of the
  // data and would wait for ever.
  close(fds[1]);
  if (child < 0) {
    close(fds[0]);
    ADD_FAILURE() << "fork: " << strerror(errno);
    return {};
  }
  // The pipe is emptied before the child is waited for. The other way round, a child blocked on a
  // full pipe and a waiting parent would hold each other up.
  QByteArray bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, n);
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Tells a child that broke down from one that reported a refused open; the bytes alone may be
  // missing or cut short.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child ended with " << status;
  OpenAttempt a;
  QDataStream in(bytes);
  in >> a.opened >> a.boxes;
  return a;
}

TEST_F(LinkLayerTest, PortWithoutPermissionNamesTheDialoutGroup) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The folder may be entered by anyone; only the device itself is closed.
  ASSERT_TRUE(QFile::setPermissions(
      folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                         QFileDevice::ExeGroup | QFileDevice::ExeOther));
  const QString path = folder.filePath(QStringLiteral("tty"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // The file is created first and then stripped of its permissions, so the path exists and the
  // open fails with EACCES rather than ENOENT.
  ASSERT_TRUE(file.setPermissions(QFileDevice::Permissions{}));
  CommPortNo = 1;
  qputenv("TELVYRA_COM2", path.toLocal8Bit());
  // In the forked case the boxes are recorded in the child's memory, so their texts are copied
  // into the result there; the parent's list of dialogs never sees them.
  const OpenAttempt a = asUnprivilegedUser([] {
    OpenAttempt here;
    here.opened = linkWindow().OpenComm();
    here.boxes = testsupport::dialogs().boxTexts();
    return here;
  });
  qunsetenv("TELVYRA_COM2");
  EXPECT_FALSE(a.opened);
  ASSERT_EQ(a.boxes.size(), 1);
  EXPECT_EQ(a.boxes[0], "Cannot open COM port.\r\n" + commOpenFailureText(path, EACCES));
  EXPECT_TRUE(a.boxes[0].contains(QStringLiteral("dialout")));
  EXPECT_FALSE(isCommPortOpen());
}

// Holds the port's lock as another copy of the program would, and lets it go
// after five seconds should an open still be waiting for it: an open that
// waits then succeeds late and fails the test instead of hanging it.
class PortHolder {
 public:
  // flock belongs to the opened file, not to the process, so this second open competes with the
  // program's own although both run in one process. LOCK_NB makes a taken lock show as held()
  // being false instead of waiting. O_NOCTTY keeps the terminal from becoming the controlling one.
  explicit PortHolder(const QByteArray& device)
      : fd_(::open(device.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    release_ = std::thread([this] {
      std::unique_lock<std::mutex> lock(mutex_);
      // Wakes when the destructor sets done_ or after five seconds, whichever is first. Closing
      // the descriptor frees the lock, and this thread is the one place that closes it, so it
      // cannot be closed twice.
      wake_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; });
      if (fd_ >= 0) ::close(fd_);
    });
  }
  ~PortHolder() {
    {
      // done_ is set under the mutex so that the thread cannot miss the change between testing it
      // and going to sleep.
      const std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    // After the join the descriptor is closed, so the next open that follows the holder's scope
    // finds the lock free.
    release_.join();
  }
  bool held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread release_;
};

TEST_F(LinkLayerTest, APortThatAnotherCopyHoldsIsRefusedAtOnceUntilItIsLetGo) {
  const QString device = commDeviceName(0);
  // The open takes the port's lock: another opener finds it held. (The
  // terminal's exclusive mode keeps out only openers without root's rights.)
  ASSERT_TRUE(linkWindow().OpenComm());
  {
    const PortHolder other(device.toLocal8Bit());
    EXPECT_FALSE(other.held());
  }
  // The port must really be closed here, or the next holder could not take the lock. The flag goes
  // back to 0 so that the force does not carry over into later closes.
  ForceCommClose = -1;
  closeCommPort();
  ForceCommClose = 0;

  {
    const PortHolder other(device.toLocal8Bit());
    ASSERT_TRUE(other.held());
    EXPECT_FALSE(linkWindow().OpenComm());
    EXPECT_FALSE(isCommPortOpen());
  }
  // One box in total: the first open succeeded without a message, and the refused one reported
  // once.
  ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
  EXPECT_EQ(testsupport::dialogs().boxes()[0].text,
            "Cannot open COM port.\r\n" + commOpenFailureText(device, EBUSY));
  // Once the other copy has let it go, the port opens.
  EXPECT_TRUE(linkWindow().OpenComm());
  EXPECT_TRUE(isCommPortOpen());
}

TEST(CommOpenFailureText, DeviceAndSystemReasonWithTheGroupForAPermissionError) {
  const QString device = QStringLiteral("/dev/ttyS0");
  struct Case {
    int error;
    bool group;
  };
  // Both permission errors, EACCES and EPERM, bring the hint about the group; a missing or busy
  // device does not. The text must stay on one line because the message box puts it below its own
  // first line.
  for (const Case c :
       {Case{ENOENT, false}, Case{EBUSY, false}, Case{EACCES, true}, Case{EPERM, true}}) {
    const QString text = commOpenFailureText(device, c.error);
    EXPECT_TRUE(text.startsWith(device + ": " + QString::fromLocal8Bit(strerror(c.error))))
        << text.toStdString();
    EXPECT_EQ(text.contains(QStringLiteral("dialout")), c.group) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('\n'))) << text.toStdString();
  }
}

TEST_F(LinkLayerTest, CommandsAndReplies) {
  frmConnectVesk& link = linkWindow();
  ASSERT_TRUE(link.OpenCommAndWakeUpVesk());
  ASSERT_TRUE(link.PrintAndInputVesk(QStringLiteral(":sensor?")));
  EXPECT_EQ(ReplyStr, "0");

  // The preset text shows which fields a reply touches. Fields that the reply fills get its
  // values, the rest up to 15 are emptied, and those from 16 on keep what they had, so a caller
  // must not take them for part of the new reply.
  for (QString& f : ReplyField) f = "old";
  ASSERT_TRUE(link.PrintAndLineInputVesk(QStringLiteral("*IDN?")));
  EXPECT_EQ(ReplyField[0], "Veldo");
  EXPECT_EQ(ReplyField[1], "Vesk");
  EXPECT_EQ(ReplyField[3], "1.10");
  for (int i = 4; i <= 15; ++i) EXPECT_EQ(ReplyField[static_cast<size_t>(i)], "") << i;
  for (int i = 16; i <= 70; ++i) EXPECT_EQ(ReplyField[static_cast<size_t>(i)], "old") << i;

  // A refused command is a reply like any other.
  ASSERT_TRUE(link.PrintAndInputVesk(QStringLiteral(":eeprom? 7f80")));
  EXPECT_EQ(ReplyStr, "CMD ERROR");
  EXPECT_EQ(device.lines(),
            (std::vector<std::string>{"*WAKEUP", ":sensor?", "*IDN?", ":eeprom? 7f80"}));
}

TEST_F(LinkLayerTest, ReplyFaultsEndTheReadWithFalseAndTheLinkRecovers) {
  frmConnectVesk& link = linkWindow();
  ASSERT_TRUE(link.OpenCommAndWakeUpVesk());
  const int32_t timeoutBefore = getLinkTimeoutMs();

  struct Case {
    const char* name;
    Fault fault;
    bool fields;
  };
  // Both ways of reading are tried, into ReplyStr and into the fields. A cut reply lacks its line
  // end, so the read waits out the 1 s time-out just as with silence.
  const Case cases[] = {
      {"silent", {Fault::Kind::Silent, "*IDN?"}, false},
      {"cut", {Fault::Kind::Cut, "*IDN?", 1, "", 0, 5}, false},
      {"silent fields", {Fault::Kind::Silent, "*IDN?"}, true},
      {"cut fields", {Fault::Kind::Cut, "*IDN?", 1, "", 0, 5}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device.addFault(c.fault);
    const int64_t start = platform::monotonicMs();
    const bool ok = c.fields ? link.PrintAndLineInputVesk(QStringLiteral("*IDN?"))
                             : link.PrintAndInputVesk(QStringLiteral("*IDN?"));
    EXPECT_FALSE(ok);
    EXPECT_GE(msSince(start), 900);
    EXPECT_LT(msSince(start), 2500);
    // The time-out is disarmed, unchanged, and the input was purged.
    EXPECT_FALSE(linkEngine().tmrTimeOut->isActive());
    EXPECT_EQ(getLinkTimeoutMs(), timeoutBefore);
    // What arrived of a cut reply must be gone, or it would stand in front of the "0" that the
    // next command expects.
    EXPECT_EQ(getCommInQueue(), 0);
    // The next command works and is not aborted by anything left over.
    ASSERT_TRUE(link.PrintAndInputVesk(QStringLiteral(":sensor?")));
    EXPECT_EQ(ReplyStr, "0");
  }
  // These two calls report a failure by their result alone; showing a message is left to their
  // caller.
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
}

TEST_F(LinkLayerTest, GarbledReplyArrivesAsItCame) {
  ASSERT_TRUE(linkWindow().OpenCommAndWakeUpVesk());
  device.addFault({Fault::Kind::Garble, ":sensor?"});
  // The link layer does not notice a changed character: the call succeeds with a wrong but
  // plausible "1", the reply that otherwise means a logger is placed.
  ASSERT_TRUE(linkWindow().PrintAndInputVesk(QStringLiteral(":sensor?")));
  EXPECT_EQ(ReplyStr, "1");  // "0" with its low bit flipped
}

TEST_F(LinkLayerTest, StrayLfEndsTheLineWithWhatCameSoFar) {
  // Opened directly, without the handshake, so the prepared answer is the first reply on the line.
  ASSERT_EQ(openCommPort(0), 1);
  device.addFault({Fault::Kind::Answer, ":sensor?", 1, "A\nB"});
  ASSERT_TRUE(linkWindow().PrintAndInputVesk(QStringLiteral(":sensor?")));
  EXPECT_EQ(ReplyStr, "A");
}

TEST_F(LinkLayerTest, CloseAfterACommandKeepsThePortOpen) {
  ASSERT_TRUE(linkWindow().OpenCommAndWakeUpVesk());
  const int64_t start = platform::monotonicMs();
  linkWindow().RS_CommCloseVesk();
  // The close may take about one time-out of 1 s, but no longer, and must leave no countdown
  // behind.
  EXPECT_LT(msSince(start), 1300);
  EXPECT_TRUE(isCommPortOpen());
  EXPECT_FALSE(linkEngine().Timer1->isActive());
}

TEST_F(LinkLayerTest, KeepAliveWakesTheLoggerAndFreesTheLink) {
  device.placeLogger(sim::Logger{});
  ASSERT_EQ(openCommPort(0), 1);
  bool busyDuring = false;
  // Runs as soon as WakeupLogger() lets events through while it waits, so it sees the flag in the
  // middle of the keep-alive. Without such a wait busyDuring would stay false.
  QTimer::singleShot(0, [&] { busyDuring = LoggerBusy; });
  linkWindow().WakeupLogger();
  EXPECT_TRUE(busyDuring);
  EXPECT_FALSE(LoggerBusy);
  EXPECT_EQ(device.lines(), (std::vector<std::string>{":WAKEUP", ":sensor?"}));
  EXPECT_EQ(ReplyStr, "1");
  EXPECT_TRUE(isCommPortOpen());

  // With the port closed nothing is sent.
  ForceCommClose = -1;
  closeCommPort();
  ForceCommClose = 0;
  linkWindow().WakeupLogger();
  // The transcript was not cleared, so two lines are those of the first keep-alive and none was
  // added.
  EXPECT_EQ(device.lines().size(), 2u);
  EXPECT_FALSE(LoggerBusy);
}

TEST_F(LinkLayerTest, CommandWaitsForARunningKeepAlive) {
  device.placeLogger(sim::Logger{});
  ASSERT_EQ(openCommPort(0), 1);
  // A keep-alive fires while the command waits for the port.
  LoggerBusy = true;
  platform::ClockTimer::singleShot(200, nullptr, [] { LoggerBusy = false; });
  const int64_t start = platform::monotonicMs();
  ASSERT_TRUE(linkWindow().OpenCommAndWakeUpVesk());
  EXPECT_GE(msSince(start), 150);
}

TEST(LinkTimeout, SecondsAreClampedAndTheScopeRestoresOnEveryPath) {
  struct Case {
    int32_t seconds;
    int32_t ms;
    int16_t result;
  };
  // Values below 1 become 1 s and values above 30000 become 30000 s: 30001 gives 30000000 ms. The
  // result is the value in force after clamping, not the one asked for, and 30000 still fits the
  // 16-bit return type.
  for (const Case& c : {Case{0, 1000, 1}, Case{-5, 1000, 1}, Case{1, 1000, 1}, Case{20, 20000, 20},
                        Case{5000, 5000000, 5000}, Case{29999, 29999000, 29999},
                        Case{30000, 30000000, 30000}, Case{30001, 30000000, 30000}}) {
    EXPECT_EQ(setLinkTimeout(c.seconds), c.result) << c.seconds;
    EXPECT_EQ(getLinkTimeoutMs(), c.ms) << c.seconds;
    EXPECT_EQ(getLinkTimeout(), c.result) << c.seconds;
  }

  setLinkTimeout(5);
  auto earlyReturn = [](bool leave) {
    ScopedLinkTimeout scope(60);
    // The return value is read while the scope is alive, hence 60; the scope then ends and puts 5
    // back before the next check.
    if (leave) return getLinkTimeout();
    return int16_t(0);
  };
  EXPECT_EQ(earlyReturn(true), 60);
  EXPECT_EQ(getLinkTimeout(), 5);
  try {
    ScopedLinkTimeout scope(15);
    // Leaving by an exception must restore the time-out as well: unwinding destroys the scope
    // before the handler runs, so 15 is replaced by 5 again.
    throw std::runtime_error("link failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(getLinkTimeout(), 5);
}

}  // namespace
