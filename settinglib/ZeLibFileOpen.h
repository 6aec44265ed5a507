#pragma once
// The one way the library opens a file by name: only a regular file is
// taken. A named pipe, a device, a folder or a socket under the name is
// refused at once, without waiting for a writer or reading what a device
// would hand out for ever.
#include <sys/types.h>

#include <cstdio>

namespace zelib {

// The file's descriptor (blocking, closed on exec) for flags (O_RDONLY for
// reading, O_WRONLY | O_CREAT | O_EXCL for a fresh file), or -1 when it
// cannot be opened or is not a regular file.
int openRegularFile(const char* name, int flags, mode_t mode = 0);

// A binary input stream on the regular file name, or nullptr.
std::FILE* openRegularForReading(const char* name);

}  // namespace zelib
