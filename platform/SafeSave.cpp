/*
 * Replaces a file through a temporary one beside it. open() resolves and checks the target and
 * creates the temporary, writes go straight to its descriptor, and commit() flushes, closes,
 * checks the target again and renames. The first write error is remembered and makes commit()
 * fail. Cancelling, destruction and a failed commit all end in removeTemporary().
 */
#include "platform/SafeSave.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace platform {

namespace {

// Shared by all saves in the process and read before each system write.
std::atomic<int> g_writeFault{0};

enum class Target { Missing, Writable, NotRegular, WriteProtected, Unknown };

// What stands under the target's name now; mode gets its permission bits.
Target inspectTarget(const QByteArray& target, mode_t& mode, int& systemError) {
  struct stat st {};
  if (::stat(target.constData(), &st) != 0) {
    systemError = errno;
    return systemError == ENOENT ? Target::Missing : Target::Unknown;
  }
  if (!S_ISREG(st.st_mode)) {
    systemError = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return Target::NotRegular;
  }
  mode = st.st_mode & 07777;
  // Both tests are needed: access() grants root a file without the owner's write bit, while the
  // mode bits alone miss other owners and read-only media.
  if ((st.st_mode & S_IWUSR) == 0 || ::access(target.constData(), W_OK) != 0) {
    systemError = EACCES;
    return Target::WriteProtected;
  }
  return Target::Writable;
}

// The file a save replaces: symbolic links followed as far as they go, so
// that the link stays and the file it names gets the new content.
QByteArray finalTarget(const QString& path) {
  QFileInfo info(path);
  // At most 127 links are followed. A loop of links uses up the count and gives back the original
  // path, for which stat() then reports the error.
  int depth = 128;
  while (--depth > 0 && info.isSymLink()) info.setFile(info.symLinkTarget());
  return QFile::encodeName(depth > 0 ? info.filePath() : path);
}

// A name in the target's folder of a fixed length, whatever the target's
// name is.
QByteArray temporaryName(const QByteArray& target) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  const qsizetype slash = target.lastIndexOf('/');
  // Keeping the folder puts both names on one file system, as rename() requires: "a/b.txt" gives
  // "a/.~save-" and eight random characters.
  QByteArray name = slash < 0 ? QByteArray() : target.left(slash + 1);
  name += ".~save-";
  for (int i = 0; i < 8; ++i)
    name += kChars[QRandomGenerator::global()->bounded(int(sizeof(kChars) - 1))];
  return name;
}

}  // namespace

void failSafeSaveWrites(int systemError) { g_writeFault = systemError; }

bool mayReplace(const QString& path) {
  mode_t mode = 0;
  int error = 0;
  const Target target = inspectTarget(finalTarget(path), mode, error);
  return target == Target::Missing || target == Target::Writable;
}

SafeSave::SafeSave(const QString& path) : path_(path) {}

SafeSave::~SafeSave() { cancel(); }

void SafeSave::fail(int systemError) { setErrorString(qt_error_string(systemError)); }

// Can be called repeatedly, since both members are reset. After a successful rename temporary_ is
// already empty, so nothing is unlinked.
void SafeSave::removeTemporary() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.isEmpty()) ::unlink(temporary_.constData());
  temporary_.clear();
}

bool SafeSave::open(OpenMode mode) {
  failure_ = OpenFailure::Other;
  const OpenMode allowed = OpenMode(WriteOnly) | Truncate | Unbuffered;
  if (isOpen() || (mode & ~allowed).toInt() != 0 || !mode.testFlag(WriteOnly)) {
    fail(EINVAL);
    return false;
  }
  if (path_.isEmpty()) {
    fail(ENOENT);
    return false;
  }
  target_ = finalTarget(path_);
  mode_t targetMode = 0;
  int error = 0;
  switch (inspectTarget(target_, targetMode, error)) {
    case Target::NotRegular:
      failure_ = OpenFailure::NotRegular;
      fail(error);
      return false;
    case Target::WriteProtected:
      failure_ = OpenFailure::WriteProtected;
      fail(error);
      return false;
    case Target::Unknown:
      failure_ = (error == EACCES || error == EPERM) ? OpenFailure::Denied : OpenFailure::Other;
      fail(error);
      return false;
    case Target::Missing:
    case Target::Writable:
      break;
  }
  // O_EXCL makes a name already taken fail with EEXIST, and another is drawn, up to 100 times.
  // Other errors would only recur, so they end the loop.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = temporaryName(target_);
    // A new file gets the usual permissions (the umask applies); a replaced
    // one keeps its own, as below.
    fd_ = ::open(temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    error = errno;
    temporary_.clear();
    failure_ = (error == EACCES || error == EPERM || error == EROFS) ? OpenFailure::Denied
                                                                     : OpenFailure::Other;
    fail(error);
    return false;
  }
  // The umask may have cut the mode given to open(), so the old file's bits are set explicitly. A
  // missing target leaves targetMode at 0, and the new file keeps its umask permissions.
  if (targetMode != 0) ::fchmod(fd_, targetMode);
  writeError_ = 0;
  failure_ = OpenFailure::None;
  return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 SafeSave::readData(char*, qint64) { return -1; }

qint64 SafeSave::writeData(const char* data, qint64 size) {
  // After one failure the temporary may lack bytes in the middle, so later writes are refused too.
  if (writeError_ != 0 || fd_ < 0) return -1;
  qint64 done = 0;
  // write() may take only part: if it takes 6 of 10 bytes, the next pass offers the remaining 4
  // from data + 6.
  while (done < size) {
    const int fault = g_writeFault;
    const ssize_t n = fault != 0 ? -1 : ::write(fd_, data + done, static_cast<size_t>(size - done));
    if (n < 0) {
      const int error = fault != 0 ? fault : errno;
      if (error == EINTR) continue;
      writeError_ = error;
      fail(error);
      return -1;
    }
    done += n;
  }
  return done;
}

bool SafeSave::commit() {
  if (!isOpen()) {
    fail(EBADF);
    return false;
  }
  int error = writeError_;
  // Flushing comes before the rename, so that a crash cannot leave the target's name on content
  // that never reached the disk.
  if (error == 0 && ::fsync(fd_) != 0) error = errno;
  if (error == 0) {
    const int fd = fd_;
    // Forgotten before close(), so that removeTemporary() does not close the same number again
    // when close() reports an error.
    fd_ = -1;
    if (::close(fd) != 0) error = errno;
  }
  if (error == 0) {
    // The target may have changed since the open; it is looked at again
    // right before the rename.
    mode_t mode = 0;
    const Target target = inspectTarget(target_, mode, error);
    if (target == Target::Missing || target == Target::Writable) {
      // For a missing target inspectTarget() has set error to ENOENT, which is no obstacle here
      // and would block the rename.
      error = 0;
    } else if (target != Target::Unknown) {
      failure_ =
          target == Target::NotRegular ? OpenFailure::NotRegular : OpenFailure::WriteProtected;
    }
  }
  if (error == 0 && ::rename(temporary_.constData(), target_.constData()) != 0) error = errno;
  if (error == 0) temporary_.clear();
  removeTemporary();
  QIODevice::close();
  if (error != 0) {
    fail(error);
    return false;
  }
  return true;
}

// An early return destroys the SafeSave, which cancels the save and removes the temporary.
bool saveWhole(const QString& path, const QByteArray& bytes) {
  SafeSave file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size()) return false;
  return file.commit();
}

void SafeSave::cancel() {
  removeTemporary();
  if (isOpen()) QIODevice::close();
}

}  // namespace platform
