#include "app/shell/StartupGuard.h"

#include <QApplication>
#include <QStringList>
#include <QThread>
#include <QWidget>

#include <unistd.h>

#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "app/shell/ZeLibBinding.h"
#include "platform/CodePage.h"
#include "platform/ProcessList.h"

namespace {

// The program's own file name first, then the maker's other programs.
// Executables carry no extension on this platform.
const QStringList kProgramFileNames = {QStringLiteral("QvVurie"), QStringLiteral("QvVosae"),
                                       QStringLiteral("Zuvil")};
const QString kOtherProgramName = QStringLiteral("Brendaxi");
const QString kOtherProgramRunning =
    QStringLiteral(" cannot be used at the same time as this program.");
const QString kCannotRunTogether = QStringLiteral(" cannot be used simultaneously.");
const QString kErrorOccurred = QStringLiteral("Error occurred.");
const QString kNoteLine1 = QStringLiteral(" ");
const QString kNoteLine2 = QStringLiteral(" ");
const QString kCrLf = QStringLiteral("\r\n");

constexpr int kNameBufferSize = 260;
constexpr int kMaxExeNameLength = 259;

void showCritical(const QString& text) { warnBox(text, platform::Icon::Critical); }

// The last characters of a process's file name, as many as the table entry
// has, compared without regard to case.
bool endsWithProgramName(const QString& exeName, const QString& programName) {
  return exeName.right(programName.size()).toUpper() == programName.toUpper();
}

// Looks through the program's top-level windows for one of its GUI thread.
bool findOwnWindow() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (enumOwnWindowProc(window, 0) == 0) return true;
  }
  return false;
}

}  // namespace

QString byteArrayToStr(const QByteArray& bytes) {
  qsizetype count = 0;
  bool trailExpected = false;
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte == 0) break;
    if (!trailExpected && isLeadByte(byte)) {
      trailExpected = true;
    } else {
      ++count;
      trailExpected = false;
    }
  }
  const qsizetype end = bytes.indexOf('\0');
  return platform::fromCodePage(end < 0 ? bytes : bytes.left(end)).left(count);
}

int32_t enumOwnWindowProc(QWidget* window, int32_t /*parameter*/) {
  if (window == nullptr || window->parentWidget() != nullptr) return 1;
  OwnProcessId = static_cast<int32_t>(::getpid());
  if (window->thread() == QCoreApplication::instance()->thread()) return 0;
  return 1;
}

bool checkStartup() {
  if (!findOwnWindow()) {
    showCritical(AppTitle + kErrorOccurred);
    return false;
  }

  // On a machine shared by several users each user may run a copy of their
  // own; only this user's processes count. A port is still kept to one
  // program by its exclusive open.
  const uint32_t ownUser = platform::currentUserId();
  for (const platform::ProcessEntry& process : platform::runningProcesses()) {
    if (process.uid && *process.uid != ownUser) continue;
    // The name goes through ZeLib's bounded copy into a buffer of our own.
    const QByteArray exeName = process.exeName.left(kMaxExeNameLength);
    QByteArray buffer(kNameBufferSize, '\0');
    if (!ZeLib::ConvSJIS(exeName.constData(), buffer.data(), kNameBufferSize)) {
      // Without the library the program cannot go on; say why.
      showCritical(AppTitle + kErrorOccurred + kCrLf + kCrLf + ZeLib::bindError());
      return false;
    }
    const QString name = byteArrayToStr(buffer);

    if (process.pid != OwnProcessId && endsWithProgramName(name, kProgramFileNames[0])) {
      showCritical(AppTitle + kCannotRunTogether + kCrLf + kCrLf + kNoteLine1 + kCrLf + kNoteLine2);
      return false;
    }
    for (qsizetype i = 1; i < kProgramFileNames.size(); ++i) {
      if (endsWithProgramName(name, kProgramFileNames[i])) {
        showCritical(kOtherProgramName + kOtherProgramRunning + kCrLf + kCrLf + kNoteLine1 + kCrLf +
                     kNoteLine2);
        return false;
      }
    }
  }
  return true;
}
