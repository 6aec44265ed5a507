/*
 * Walks the numbered folders of a /proc tree and names each process from its exe link or, failing
 * that, its command line. A lister kept in one shared slot takes precedence over that walk, so
 * setProcessLister() changes what the next runningProcesses() call returns.
 */
#include "platform/ProcessList.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

namespace platform {
namespace {

// A function-local static is built on first use, so the slot is ready even for a caller that runs
// during static initialisation.
ProcessLister& listerStore() {
  static ProcessLister lister;
  return lister;
}

QByteArray baseName(const QByteArray& path) {
  const qsizetype slash = path.lastIndexOf('/');
  return slash < 0 ? path : path.mid(slash + 1);
}

bool isNumber(const char* text) {
  // Without this test an empty text would skip the loop and count as a number.
  if (*text == '\0') return false;
  for (; *text != '\0'; ++text) {
    if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
  }
  return true;
}

QByteArray exeLinkName(const QByteArray& processFolder) {
  char buffer[4096];
  const ssize_t n = ::readlink((processFolder + "/exe").constData(), buffer, sizeof buffer);
  // readlink() cuts a long target silently, so a completely filled buffer is refused; 4095 bytes
  // is the longest target accepted.
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return {};
  QByteArray target(buffer, static_cast<qsizetype>(n));
  // A program file replaced while it runs still names the program.
  static const QByteArray deleted = " (deleted)";
  // For example, "/usr/bin/cat (deleted)" becomes "/usr/bin/cat" and then "cat".
  if (target.endsWith(deleted)) target.chop(deleted.size());
  return baseName(target);
}

QByteArray commandLineName(const QByteArray& processFolder) {
  const int fd = ::open((processFolder + "/cmdline").constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buffer[4096];
  const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
  ::close(fd);
  if (n <= 0) return {};
  buffer[n] = '\0';  // the first word ends at its NUL or here
  return baseName(QByteArray(buffer));
}

}  // namespace

std::vector<ProcessEntry> readProcFolder(const QByteArray& procRoot) {
  std::vector<ProcessEntry> list;
  DIR* dir = ::opendir(procRoot.constData());
  if (dir == nullptr) return list;
  while (const dirent* entry = ::readdir(dir)) {
    if (!isNumber(entry->d_name)) continue;
    const QByteArray folder = procRoot + '/' + entry->d_name;
    QByteArray name = exeLinkName(folder);
    if (name.isEmpty()) name = commandLineName(folder);
    if (name.isEmpty()) continue;
    ProcessEntry process(std::strtoll(entry->d_name, nullptr, 10), name);
    struct stat info {};
    // A process can end during the walk; its entry then stays in the list with uid empty.
    if (::stat(folder.constData(), &info) == 0) process.uid = static_cast<uint32_t>(info.st_uid);
    list.push_back(std::move(process));
  }
  ::closedir(dir);
  return list;
}

uint32_t currentUserId() { return static_cast<uint32_t>(::getuid()); }

std::vector<ProcessEntry> runningProcesses() {
  if (listerStore()) return listerStore()();
  return readProcFolder("/proc");
}

void setProcessLister(ProcessLister lister) { listerStore() = std::move(lister); }

}  // namespace platform
