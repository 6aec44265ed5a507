#pragma once
// Reading a file that the person names (or that may have been replaced by
// something else) without waiting on it: an ordinary open of a named pipe
// waits until some other program writes to it, and a device may never
// answer, which would freeze the program in the open. Only a regular file (or
// a symbolic link to one) is read.
#include <QByteArray>
#include <QString>

class QFile;

namespace platform {

enum class RegularOpen {
  Opened,      // file is open for reading
  Failed,      // the name could not be opened; error holds the system's reason
  NotRegular,  // the name is a folder, a named pipe, a device or a socket
};

// Opens file (by its file name) for reading when it is a regular file. The
// check is made on what was opened, so the name cannot be swapped between the
// check and the open.
RegularOpen openRegularForReading(QFile& file, QString& error);

enum class RegularRead {
  Read,        // the whole file is in bytes
  Missing,     // nothing has that name
  Failed,      // the name could not be opened or read; error holds the system's reason
  NotRegular,  // the name is a folder, a named pipe, a device or a socket
  TooLarge,    // the file holds more than the limit; bytes holds its first maxBytes
};

// Reads a regular file whole, opened as openRegularForReading opens it, but
// never more than maxBytes bytes of it: a reader gives the size its format
// can hold, so that a huge file costs no more memory than a sound one. A
// reader whose format ends at a fixed size takes the first bytes of a
// TooLarge file; any other reader takes its error path.
RegularRead readRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes,
                            QString& error);

// True when path names something that exists and is not a regular file.
// For readers that open the name themselves.
bool existsButNotRegular(const QString& path);

}  // namespace platform
