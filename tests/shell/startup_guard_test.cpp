/*
 * Runs the start-up check against invented process lists and inspects the message boxes it raises.
 * Each fixture test owns a hidden top-level widget, installs a process lister, calls
 * checkStartup() and then reads the recorded dialogs. A false return goes with one critical box, a
 * true return with none. The lister and the recorded dialogs are shared by the whole program, so
 * the lister is reset after each test and the dialogs are cleared between table cases. The
 * remaining tests cover byte-to-text conversion and the binding of a library.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QWidget>

#include <unistd.h>
#include <memory>

#include "app/shell/StartupGuard.h"
#include "app/shell/ZeLibBinding.h"
#include "platform/ProcessList.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

const QString kCopyMessage = "Telvyra cannot be used simultaneously.\r\n\r\n \r\n ";
const QString kOtherMessage =
    "Brendaxi cannot be used at the same time as this program.\r\n\r\n \r\n ";

class StartupGuard : public ::testing::Test {
 protected:
  void SetUp() override { ownWindow_ = std::make_unique<QWidget>(); }  // hidden, as at start-up
  // The lister outlives the fixture, so it is replaced here; one test installs a lambda that
  // refers to a local variable, which must not be called later.
  void TearDown() override { platform::setProcessLister({}); }

  static void useProcesses(std::vector<platform::ProcessEntry> list) {
    // The lambda keeps its own copy of the list, so the argument may go away and repeated walks
    // see the same entries.
    platform::setProcessLister([list] { return list; });
  }
  static int64_t ownPid() { return ::getpid(); }

  std::unique_ptr<QWidget> ownWindow_;
};

TEST_F(StartupGuard, DecidesOnTheProcessList) {
  struct Case {
    const char* what;
    std::vector<platform::ProcessEntry> processes;
    QString message;  // empty: the program may start
  };
  // Only needs to differ from the own id; no such process has to exist, since the list is
  // scripted.
  const int64_t other = ownPid() + 1;
  const uint32_t me = platform::currentUserId();
  const uint32_t someoneElse = me + 1;
  // Names match by their ending, ignoring case, which is why a full path conflicts and a trailing
  // "2" does not. An entry without a user still conflicts. For the length limit, 300 + 7 bytes cut
  // to 259 leaves only 'a's, while 252 + 7 is exactly 259 and keeps the ending.
  const Case cases[] = {
      {"an empty list", {}, {}},
      {"unrelated processes", {{1, "systemd"}, {other, "bash"}}, {}},
      {"its own process under its own name", {{ownPid(), "QvVurie"}}, {}},
      {"a second copy", {{1, "init"}, {other, "QvVurie"}}, kCopyMessage},
      {"a second copy in capitals", {{other, "QVVURIE"}}, kCopyMessage},
      {"a second copy reported with its full path",
       {{other, "/opt/telvyra/bin/QvVurie"}},
       kCopyMessage},
      {"a name that only ends like the program", {{other, "MyQvVurie"}}, kCopyMessage},
      {"a name that only begins like the program", {{other, "QvVurie2"}}, {}},
      {"a second copy of this user", {{other, "QvVurie", me}}, kCopyMessage},
      {"another user's copy", {{other, "QvVurie", someoneElse}}, {}},
      {"another user's other program", {{other, "Zuvil", someoneElse}}, {}},
      {"the first other program", {{other, "QvVosae"}}, kOtherMessage},
      {"the second other program in lower case", {{other, "zuvil"}}, kOtherMessage},
      {"a name cut at 259 bytes loses its end", {{other, QByteArray(300, 'a') + "QvVurie"}}, {}},
      {"a name of exactly 259 bytes is compared whole",
       {{other, QByteArray(252, 'a') + "QvVurie"}},
       kCopyMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::dialogs().clear();
    useProcesses(c.processes);
    EXPECT_EQ(checkStartup(), c.message.isEmpty());
    EXPECT_EQ(OwnProcessId, ownPid());
    const auto& boxes = testsupport::dialogs().boxes();
    if (c.message.isEmpty()) {
      EXPECT_TRUE(boxes.empty());
    } else {
      // Must be an ASSERT: the lines below index the first box, which would be out of range if
      // none was shown.
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.message);
      EXPECT_EQ(boxes[0].icon, platform::Icon::Critical);
      EXPECT_EQ(boxes[0].buttons, platform::Buttons::Ok);
      EXPECT_EQ(boxes[0].title, "Telvyra");
    }
  }
}

TEST_F(StartupGuard, StopsAtTheFirstConflict) {
  // Either entry alone would conflict, so a single box with the first one's text shows that list
  // order decides.
  useProcesses({{ownPid() + 1, "Zuvil"}, {ownPid() + 2, "QvVurie"}});
  EXPECT_FALSE(checkStartup());
  EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList({kOtherMessage}));
}

TEST_F(StartupGuard, WithoutItsOwnWindowItEndsBeforeLookingAtProcesses) {
  ownWindow_.reset();
  int walks = 0;
  platform::setProcessLister([&walks] {
    ++walks;
    return std::vector<platform::ProcessEntry>{};
  });
  EXPECT_FALSE(checkStartup());
  EXPECT_EQ(walks, 0);
  ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
  EXPECT_EQ(testsupport::dialogs().boxes()[0].text, "TelvyraError occurred.");
  EXPECT_EQ(testsupport::dialogs().boxes()[0].icon, platform::Icon::Critical);
}

TEST_F(StartupGuard, AWindowWithAParentIsNotItsOwnTopLevelWindow) {
  // Qt::Dialog makes the child a window in its own right, so only its parent distinguishes it from
  // the fixture's widget.
  QWidget child(ownWindow_.get(), Qt::Dialog);
  EXPECT_EQ(enumOwnWindowProc(&child, 0), 1);
  EXPECT_EQ(enumOwnWindowProc(ownWindow_.get(), 0), 0);
}

TEST(StartupGuardText, ByteArrayToStr) {
  struct Case {
    const char* what;
    QByteArray bytes;
    QString expected;
  };
  // Lengths are passed explicitly because QByteArray would otherwise stop at the first zero of a
  // literal.
  const Case cases[] = {
      {"three letters and zeros", QByteArray("abc\0\0\0\0", 7), "abc"},
      {"a zero first", QByteArray("\0abc", 4), ""},
      {"no zero at all", "abc", "abc"},
      {"two-byte characters count once", QByteArray("\x83\x82x\0", 4), QString::fromUtf8("モx")},
      {"a lead byte cut off by the end", QByteArray("ab\x83\0\0", 5), "ab"},
      {"single-byte katakana", QByteArray("\xb1\0", 2), QString::fromUtf8("ｱ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(byteArrayToStr(c.bytes), c.expected);
  }
  // Both ends of the two lead-byte ranges, 0x81 to 0x9F and 0xE0 to 0xFC, with their neighbours;
  // the single-byte katakana lie between them.
  EXPECT_TRUE(isLeadByte(0x81));
  EXPECT_TRUE(isLeadByte(0x9F));
  EXPECT_FALSE(isLeadByte(0xA0));
  EXPECT_FALSE(isLeadByte(0xDF));
  EXPECT_TRUE(isLeadByte(0xE0));
  EXPECT_TRUE(isLeadByte(0xFC));
  EXPECT_FALSE(isLeadByte(0xFD));
  EXPECT_FALSE(isLeadByte('a'));
}

TEST(ZeLibBinding, BindsTheLibraryFromTheProgramsFolder) {
  // Filled with 'x' so that the terminator can only come from the call: size 4 leaves room for
  // three characters and the zero.
  char buffer[4] = {'x', 'x', 'x', 'x'};
  ASSERT_TRUE(ZeLib::ConvSJIS("abcdef", buffer, 4)) << ZeLib::bindError().toStdString();
  EXPECT_STREQ(buffer, "abc");
  EXPECT_TRUE(QFileInfo(ZeLib::libraryFile()).isAbsolute());
  EXPECT_EQ(QFileInfo(ZeLib::libraryFile()).fileName(), "libZeLib.so");
  EXPECT_TRUE(ZeLib::bindError().isEmpty());
}

}  // namespace
