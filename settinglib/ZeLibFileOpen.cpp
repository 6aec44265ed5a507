#include "ZeLibFileOpen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zelib {

int openRegularFile(const char* name, int flags, mode_t mode) {
  if (name == nullptr) return -1;
  // What is plainly no regular file is not opened at all: opening some
  // devices already acts on them.
  struct stat info;
  if (::stat(name, &info) == 0 && !S_ISREG(info.st_mode)) {
    // A fresh file's name is taken, as the open itself would report.
    errno = (flags & O_EXCL) != 0 ? EEXIST : EINVAL;
    return -1;
  }
  // Without waiting: a named pipe put under the name since would block the
  // open until another process opened its other end.
  const int fd = ::open(name, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  const int status = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || status < 0 ||
      ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

std::FILE* openRegularForReading(const char* name) {
  const int fd = openRegularFile(name, O_RDONLY);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) ::close(fd);
  return file;
}

}  // namespace zelib
