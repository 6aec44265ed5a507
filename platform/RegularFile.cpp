#include "platform/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

RegularOpen openRegularForReading(QFile& file, QString& error) {
  // O_NONBLOCK keeps the open of a named pipe or a device from waiting;
  // O_NOCTTY keeps a terminal from becoming the program's own.
  const int fd = ::open(QFile::encodeName(file.fileName()).constData(),
                        O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = qt_error_string(errno);
    return RegularOpen::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return RegularOpen::NotRegular;
  }
  // Reads of a regular file never wait; the flag goes all the same, so that
  // the file reads as one opened the ordinary way.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    error = file.errorString();
    ::close(fd);
    return RegularOpen::Failed;
  }
  return RegularOpen::Opened;
}

RegularRead readRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes,
                            QString& error) {
  bytes.clear();
  QFile file(path);
  QString openError;
  switch (openRegularForReading(file, openError)) {
    case RegularOpen::Opened:
      break;
    case RegularOpen::NotRegular:
      return RegularRead::NotRegular;
    case RegularOpen::Failed:
      error = openError;
      return file.exists() ? RegularRead::Failed : RegularRead::Missing;
  }
  // One byte past the limit tells a file that is too large; the size the
  // system reports only guides the first allocation, since a file can grow.
  const qint64 want = std::max<qint64>(maxBytes, 0) + 1;
  bytes.reserve(static_cast<qsizetype>(std::min(file.size(), want)));
  char chunk[16384];
  while (bytes.size() < want) {
    const qint64 n = file.read(chunk, std::min<qint64>(sizeof chunk, want - bytes.size()));
    if (n < 0) {
      error = file.errorString();
      bytes.clear();
      return RegularRead::Failed;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<qsizetype>(n));
  }
  if (bytes.size() > maxBytes) {
    bytes.truncate(static_cast<qsizetype>(std::max<qint64>(maxBytes, 0)));
    return RegularRead::TooLarge;
  }
  return RegularRead::Read;
}

bool existsButNotRegular(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return !S_ISREG(st.st_mode);
}

}  // namespace platform
