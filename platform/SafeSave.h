#pragma once
// Writing a file so that it is either replaced whole or left as it was: the
// bytes go to a temporary file in the target's folder, which commit() renames
// over the target once everything was written and flushed to the disk.
//
// A rename would go past what protects the target, so open() refuses a target
// that is not a regular file (a folder, a named pipe, a device) and one the
// user may not write. Write-protected means that the mode has no owner write
// bit or that the system refuses write access: a process with every right
// (root) is still told no for a file whose owner took the write bit away. A
// symbolic link is followed and the file it names is replaced, the link kept.
//
// The temporary name does not grow with the target's name, so every name the
// system takes for the target can be written. A failed write, flush or rename
// gives the system's description of the failure in errorString() (for a full
// disk "No space left on device") and leaves the target as it was.
//
// Used like a file: open(), write(), then commit() or cancel(). A save that is
// destroyed or closed without a commit is cancelled.
#include <QIODevice>
#include <QString>

namespace platform {

class SafeSave : public QIODevice {
 public:
  // Why open() failed.
  enum class OpenFailure {
    None,
    NotRegular,      // the target is a folder, a named pipe, a device or a socket
    WriteProtected,  // the target may not be written
    Denied,          // the folder refuses a new file (permission, read-only medium)
    Other,           // anything else; errorString() says what
  };

  explicit SafeSave(const QString& path);
  ~SafeSave() override;
  SafeSave(const SafeSave&) = delete;
  SafeSave& operator=(const SafeSave&) = delete;

  // Starts the save; mode must be for writing only.
  bool open(OpenMode mode = WriteOnly) override;
  // Puts the written bytes in place of the target; false (with the reason)
  // when anything failed on the way, and the target is then as it was.
  bool commit();
  // Drops what was written; the target stays as it was.
  void cancel();
  void close() override { cancel(); }
  bool isSequential() const override { return true; }

  OpenFailure openFailure() const { return failure_; }
  const QString& fileName() const { return path_; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char* data, qint64 size) override;

 private:
  void fail(int systemError);
  void removeTemporary();

  QString path_;
  QByteArray target_;     // the file that is replaced (symbolic links followed)
  QByteArray temporary_;  // the temporary file while the save is under way
  int fd_ = -1;
  int writeError_ = 0;  // the first failed write's system error
  OpenFailure failure_ = OpenFailure::None;
};

// Writes bytes as the whole new content of path through a SafeSave; false
// when the save was refused or failed, and the file is then as it was.
bool saveWhole(const QString& path, const QByteArray& bytes);

// True when a save may put a new file under path: nothing is there yet, or a
// regular file that is not write-protected (as open() judges). For writers
// that replace a file by other means.
bool mayReplace(const QString& path);

// Test seam: while systemError is not 0, every write of a save fails with that
// system error (ENOSPC stands for a full disk), as the disk would make it
// fail. 0 ends it.
void failSafeSaveWrites(int systemError);

}  // namespace platform
