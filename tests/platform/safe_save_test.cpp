// Files written whole or not at all, and files read only when they are
// regular ones: what stands under the target's name decides, never a rename
// past a protection or a wait on a named pipe.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "platform/RegularFile.h"
#include "platform/SafeSave.h"
#include "tests/support/FileBytes.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

using Failure = platform::SafeSave::OpenFailure;
using testsupport::fileBytes;
using testsupport::writeBytes;

QString tempPath(const QString& name) { return testsupport::tempRoot() + QLatin1Char('/') + name; }

// Everything in the test's folder, hidden names included.
QStringList folderEntries() {
  // Sorted by name, so that tests can compare with a fixed list; a temporary file left over would
  // show up here too.
  return QDir(testsupport::tempRoot())
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A short write counts as a failure. Each early return leaves without commit(), and the destructor
// then drops the temporary file and keeps the old one.
bool save(const QString& path, const QByteArray& bytes) {
  platform::SafeSave file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size()) return false;
  return file.commit();
}

mode_t permissions(const QString& path) {
  struct stat st {};
  // EXPECT_EQ and not ASSERT_EQ, which cannot be used in a function that returns a value.
  EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  // Keeps the permission bits with set-id and sticky and masks out the file type.
  return st.st_mode & 07777;
}

// Ends a write fault however the test ends.
struct WriteFault {
  // The switch is not tied to one SafeSave object, so one left on would break the writes of later
  // tests; 0 turns it off.
  explicit WriteFault(int error) { platform::failSafeSaveWrites(error); }
  ~WriteFault() { platform::failSafeSaveWrites(0); }
};

TEST(SafeSave, ReplacesTheFileWholeKeepsItsPermissionsAndLeavesNothingBehind) {
  const QString path = tempPath("data.bin");
  writeBytes(path, "an older and longer content");
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
  // The nine bytes are fewer than the old content and hold a zero byte, so a leftover tail or a
  // cut at the zero would show. The length is given because the literal alone would end at that
  // zero.
  ASSERT_TRUE(save(path, QByteArray("new\0bytes", 9)));
  EXPECT_EQ(fileBytes(path), QByteArray("new\0bytes", 9));
  EXPECT_EQ(permissions(path), 0640u);
  EXPECT_EQ(folderEntries(), QStringList{"data.bin"});

  // Through a symbolic link the file it names is replaced; the link stays.
  const QString link = tempPath("link.bin");
  ASSERT_TRUE(QFile::link(path, link));
  ASSERT_TRUE(save(link, "through the link"));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(fileBytes(path), "through the link");
  EXPECT_EQ(folderEntries(), (QStringList{"data.bin", "link.bin"}));
}

TEST(SafeSave, TakesEveryNameTheSystemTakes) {
  // The longest name a folder entry can have: a temporary name made by
  // adding to it would be refused.
  const long longest =
      ::pathconf(QFile::encodeName(testsupport::tempRoot()).constData(), _PC_NAME_MAX);
  // pathconf() gives -1 when there is no limit or it fails, which must not become the length of
  // the name.
  ASSERT_GT(longest, 10);
  const QString name(static_cast<qsizetype>(longest), QLatin1Char('n'));
  ASSERT_TRUE(save(tempPath(name), "long"));
  EXPECT_EQ(fileBytes(tempPath(name)), "long");
  // The second save meets an existing target, the first did not.
  ASSERT_TRUE(save(tempPath(name), "again"));
  EXPECT_EQ(fileBytes(tempPath(name)), "again");
  EXPECT_EQ(folderEntries(), QStringList{name});
}

TEST(SafeSave, RefusesWhatARenameWouldGoPastAndLeavesItAsItWas) {
  struct Case {
    const char* what;
    std::function<void(const QString&)> make;
    Failure failure;
  };
  const Case cases[] = {
      {"write-protected file",
       [](const QString& p) {
         writeBytes(p, "protected");
         ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0444), 0);
       },
       Failure::WriteProtected},
      {"folder", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }, Failure::NotRegular},
      {"named pipe", [](const QString& p) { ASSERT_TRUE(testsupport::makeNamedPipe(p)); },
       Failure::NotRegular},
      {"link to a device", [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/null", p)); },
       Failure::NotRegular},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = tempPath("target");
    c.make(path);
    struct stat before {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);
    {
      testsupport::PipeWatchdog watchdog(path);
      platform::SafeSave file(path);
      EXPECT_FALSE(file.open(QIODevice::WriteOnly));
      EXPECT_EQ(file.openFailure(), c.failure);
      EXPECT_FALSE(file.errorString().isEmpty());
      EXPECT_FALSE(file.isOpen());
      // mayReplace() must give the same verdict as open(), without a save being started.
      EXPECT_FALSE(platform::mayReplace(path));
      EXPECT_FALSE(watchdog.hadToRelease());
    }
    struct stat after {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // The same inode means that no rename took place, the same mode that the protection was not
    // lifted to get past it.
    EXPECT_EQ(after.st_mode, before.st_mode);
    // True for the write-protected file only; the last case is a link and lstat() does not follow
    // it.
    if (S_ISREG(after.st_mode)) {
      EXPECT_EQ(fileBytes(path), "protected");
    }
    EXPECT_EQ(folderEntries(), QStringList{"target"});
    // Only the test's own file is made writable again: chmod follows a link,
    // and the device behind one is the system's.
    if (S_ISREG(after.st_mode)) ::chmod(QFile::encodeName(path).constData(), 0600);
    // remove() does not take a folder, so that case falls through to rmdir(). The name must be
    // free for the next case.
    if (!QFile::remove(path)) {
      ASSERT_TRUE(QDir().rmdir(path));
    }
  }
  EXPECT_TRUE(platform::mayReplace(tempPath("target")));  // nothing there
}

TEST(SafeSave, AProtectionPutOnTheTargetDuringTheSaveStillHolds) {
  const QString path = tempPath("target");
  writeBytes(path, "old");
  platform::SafeSave file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write("new"), 3);
  // The check at open() has already passed, so commit() has to look at the target again before it
  // replaces it.
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
  EXPECT_FALSE(file.commit());
  // commit() reports the late refusal through the same call as open().
  EXPECT_EQ(file.openFailure(), Failure::WriteProtected);
  EXPECT_EQ(file.errorString(), qt_error_string(EACCES));
  EXPECT_EQ(fileBytes(path), "old");
  EXPECT_EQ(folderEntries(), QStringList{"target"});
}

TEST(SafeSave, AFailedWriteGivesTheSystemsReasonAndKeepsTheOldFile) {
  const QString path = tempPath("target");
  writeBytes(path, "old");
  const QString full = qt_error_string(ENOSPC);
  ASSERT_EQ(full, "No space left on device");
  {
    platform::SafeSave file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("part"), 4);
    {
      WriteFault fault(ENOSPC);
      EXPECT_EQ(file.write("more"), -1);
      EXPECT_EQ(file.errorString(), full);
    }
    // A later write that could go through does not mend the file's hole.
    EXPECT_EQ(file.write("rest"), -1);
    // The first error sticks: errorString() still gives the ENOSPC text after the refused write
    // and the refused commit(), and the part already written does not reach the target.
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.errorString(), full);
  }
  EXPECT_EQ(fileBytes(path), "old");
  EXPECT_EQ(folderEntries(), QStringList{"target"});
}

TEST(SafeSave, ASaveNotCommittedIsDropped) {
  const QString path = tempPath("target");
  writeBytes(path, "old");
  {
    platform::SafeSave file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("new"), 3);
    EXPECT_EQ(folderEntries().size(), 2);  // the temporary file beside the target
  }
  EXPECT_EQ(fileBytes(path), "old");
  EXPECT_EQ(folderEntries(), QStringList{"target"});

  platform::SafeSave file(tempPath("new"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.cancel();
  // cancel() is final: the commit() after it fails and no file named new appears.
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(folderEntries(), QStringList{"target"});
}

TEST(SafeSave, AFolderThatRefusesNewFilesIsDenied) {
  if (::geteuid() == 0) GTEST_SKIP() << "every folder takes new files of the superuser";
  const QString folder = tempPath("closed");
  ASSERT_TRUE(QDir().mkdir(folder));
  // 0500 allows listing and entering the folder but not making entries, and the save needs a
  // temporary file beside its target.
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
  platform::SafeSave file(folder + "/file");
  EXPECT_FALSE(file.open(QIODevice::WriteOnly));
  EXPECT_EQ(file.openFailure(), Failure::Denied);
  ::chmod(QFile::encodeName(folder).constData(), 0700);
}

TEST(RegularFile, ReadsOnlyRegularFilesAndNeverMoreThanTheLimit) {
  using platform::RegularRead;
  writeBytes(tempPath("small"), "12345");
  ASSERT_TRUE(QDir().mkdir(tempPath("folder")));
  ASSERT_TRUE(testsupport::makeNamedPipe(tempPath("pipe")));
  ASSERT_TRUE(QFile::link("/dev/zero", tempPath("zero")));
  // bytes is what the caller's buffer must hold afterwards, also when the read is refused.
  struct Case {
    const char* name;
    qint64 limit;
    RegularRead result;
    QByteArray bytes;
  };
  // small has five bytes: a limit of 5 just fits, while 3 gives TooLarge together with the first
  // three bytes, 123.
  const Case cases[] = {
      {"small", 5, RegularRead::Read, "12345"},    {"small", 100, RegularRead::Read, "12345"},
      {"small", 3, RegularRead::TooLarge, "123"},  {"missing", 10, RegularRead::Missing, ""},
      {"folder", 10, RegularRead::NotRegular, ""}, {"pipe", 10, RegularRead::NotRegular, ""},
      {"zero", 10, RegularRead::NotRegular, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.limit));
    testsupport::PipeWatchdog watchdog(tempPath("pipe"));
    // Content from before the call must not survive: the cases with an empty result show that the
    // buffer is cleared on failure too.
    QByteArray bytes = "stale";
    QString error;
    EXPECT_EQ(platform::readRegularFile(tempPath(c.name), c.limit, bytes, error), c.result);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_FALSE(watchdog.hadToRelease());
  }
}

}  // namespace
