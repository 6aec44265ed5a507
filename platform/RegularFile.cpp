#include "platform/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool existsButNotRegular(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return !S_ISREG(st.st_mode);
}

}  // namespace platform
