#pragma once
// Named pipes for tests of code that must never wait on one, and a watchdog
// that turns such a wait into a failure instead of a hang: when the code is
// still busy after the grace time, the watchdog opens the pipe's other end
// and closes it again (over and over until the test goes on), which ends an
// open or a read that waits on the pipe, and notes that it had to.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace testsupport {

// Makes a named pipe at path; false when the system refuses.
inline bool makeNamedPipe(const QString& path) {
  return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// True when path is (still) a named pipe.
inline bool isNamedPipe(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

class PipeWatchdog {
 public:
  explicit PipeWatchdog(const QString& path,
                        std::chrono::milliseconds grace = std::chrono::seconds(5))
      : path_(QFile::encodeName(path)), thread_([this, grace] { watch(grace); }) {}
  ~PipeWatchdog() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  PipeWatchdog(const PipeWatchdog&) = delete;
  PipeWatchdog& operator=(const PipeWatchdog&) = delete;

  // True when something waited on the pipe past the grace time.
  bool hadToRelease() const { return released_; }

 private:
  void watch(std::chrono::milliseconds grace) {
    std::unique_lock lock(mutex_);
    if (wake_.wait_for(lock, grace, [this] { return stop_; })) return;
    while (!stop_) {
      // A writer's open succeeds only while a reader has the pipe open (or
      // waits in its open); its close then ends that reader's data.
      // A regular file put in the pipe's place meanwhile is left alone.
      const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) released_ = true;
        ::close(fd);
      }
      wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_; });
    }
  }

  const QByteArray path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::atomic<bool> released_{false};
  std::thread thread_;  // last: it starts once everything it uses is made
};

}  // namespace testsupport
