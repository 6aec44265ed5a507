// Thin file functions on single pipes of a device: open by pipe number,
// product id and serial, read and write synchronously or overlapped, close.
// Each handle has its own overlapped record; the "Ex" functions keep one
// pipe of their own that they open again as needed.
#include <cerrno>
#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "DeviceLookup.h"
#include "UsbBackend.h"
#include "ZeUsbB.h"

namespace zeusbb {

namespace {

enum class Overlap { None, Pending, Done, Failed };

struct PipeFile {
  std::shared_ptr<Pipe> pipe;
  std::mutex ioMutex;
  // The overlapped read of the handle: where its bytes go when it ends.
  Overlap overlap = Overlap::None;
  uint8_t* target = nullptr;
  uint32_t targetLength = 0;
  uint32_t transferred = 0;
  int error = 0;
};

struct PipeFileState {
  std::mutex mutex;
  std::map<int32_t, std::shared_ptr<PipeFile>> handles;
  int32_t lastHandle = 0;
  // The device path with the pipe suffix of the last open.
  std::string path;
  uint16_t productId = 0;
  uint32_t serial = 0;
  int32_t exPipe = 0;
  std::shared_ptr<PipeFile> ex;
  bool exEvent = false;
  bool startNewRead = true;
};

PipeFileState& files() {
  static PipeFileState state;
  return state;
}

// Looks the device up and opens the pipe; nullptr (errno set) when no device
// matches or the pipe cannot be opened. Caller holds the state's mutex.
std::shared_ptr<PipeFile> openFile(PipeFileState& st, int32_t pipe, uint16_t productId,
                                   uint32_t serial) {
  if (pipe < 0) {
    errno = EINVAL;
    return nullptr;
  }
  const auto backend = backendFromEnvironment();
  std::string path;
  if (!findDevice(*backend, productId, serial, path)) {
    errno = ENODEV;
    return nullptr;
  }
  st.path = path + "\\" + std::to_string(pipe);
  auto file = std::make_shared<PipeFile>();
  file->pipe = backend->openPipe(path, pipe);
  if (!file->pipe) {
    errno = EIO;
    return nullptr;
  }
  return file;
}

int32_t addHandle(PipeFileState& st, std::shared_ptr<PipeFile> file) {
  int32_t handle = st.lastHandle;
  do {
    handle = handle >= INT32_MAX - 1 ? 1 : handle + 1;
  } while (st.handles.contains(handle));
  st.lastHandle = handle;
  st.handles[handle] = std::move(file);
  return handle;
}

std::shared_ptr<PipeFile> fileOf(int32_t handle) {
  PipeFileState& st = files();
  std::lock_guard lock(st.mutex);
  auto it = st.handles.find(handle);
  if (it == st.handles.end()) {
    errno = EBADF;
    return nullptr;
  }
  return it->second;
}

// Looks at the overlapped read of a file without waiting and, once it has
// ended, moves its bytes to where the read was asked to put them.
void updateOverlap(PipeFile& file) {
  if (file.overlap != Overlap::Pending) return;
  switch (file.pipe->waitRead(nullptr, 0)) {
    case IoStatus::Done:
      file.transferred = static_cast<uint32_t>(file.pipe->takeRead(file.target, file.targetLength));
      file.overlap = Overlap::Done;
      break;
    case IoStatus::Failed:
      file.error = errno;
      file.overlap = Overlap::Failed;
      break;
    case IoStatus::Pending:
    case IoStatus::Aborted:
      break;
  }
}

// Starts an overlapped read and looks once whether it has already ended.
IoStatus startOverlappedRead(PipeFile& file, uint8_t* buffer, uint32_t length) {
  file.target = buffer;
  file.targetLength = length;
  file.transferred = 0;
  if (buffer == nullptr && length > 0) {
    errno = EINVAL;
    file.overlap = Overlap::Failed;
    file.error = errno;
    return IoStatus::Failed;
  }
  if (!file.pipe->startRead(length)) {
    file.overlap = Overlap::Failed;
    file.error = errno;
    return IoStatus::Failed;
  }
  file.overlap = Overlap::Pending;
  updateOverlap(file);
  if (file.overlap == Overlap::Done) return IoStatus::Done;
  if (file.overlap == Overlap::Failed) {
    errno = file.error;
    return IoStatus::Failed;
  }
  errno = EINPROGRESS;
  return IoStatus::Pending;
}

// Closes the Ex pipe; caller holds the state's mutex.
int32_t closeEx(PipeFileState& st) {
  if (st.ex) st.ex->pipe->cancel();
  st.exEvent = false;
  st.ex.reset();
  return 1;
}

int32_t openEx(PipeFileState& st, int32_t pipe, uint16_t productId, uint32_t serial) {
  st.exPipe = pipe;
  st.productId = productId;
  st.serial = serial;
  st.startNewRead = true;
  if (st.ex && st.exEvent) return 1;
  st.ex = openFile(st, pipe, productId, serial);
  if (!st.ex) return 0;
  st.exEvent = true;
  return 1;
}

}  // namespace

}  // namespace zeusbb

using namespace zeusbb;

ZEUSBB_API int32_t OpenUSBBulkFile(int32_t pipe, uint16_t productId, uint32_t serial) {
  PipeFileState& st = files();
  std::lock_guard lock(st.mutex);
  st.productId = productId;
  st.serial = serial;
  auto file = openFile(st, pipe, productId, serial);
  if (!file) return -1;
  return addHandle(st, std::move(file));
}

ZEUSBB_API int32_t OpenUSBBulkFileAsync(int32_t pipe, uint16_t productId, uint32_t serial) {
  // Every handle here can run an overlapped read, with its own record.
  return OpenUSBBulkFile(pipe, productId, serial);
}

ZEUSBB_API int32_t CloseHandleAsync(int32_t handle) {
  PipeFileState& st = files();
  std::shared_ptr<PipeFile> file;
  {
    std::lock_guard lock(st.mutex);
    auto it = st.handles.find(handle);
    if (it == st.handles.end()) {
      errno = EBADF;
      return 0;
    }
    file = std::move(it->second);
    st.handles.erase(it);
  }
  file->pipe->cancel();
  return 1;
}

ZEUSBB_API int32_t ReadUSBBulk(int32_t handle, uint8_t* buffer, uint32_t length,
                               uint32_t* countRead) {
  if (countRead != nullptr) *countRead = 0;
  const auto file = fileOf(handle);
  if (!file) return 0;
  if (length == 0) return 1;
  if (buffer == nullptr) {
    errno = EINVAL;
    return 0;
  }
  std::lock_guard io(file->ioMutex);
  if (!file->pipe->startRead(length)) return 0;
  if (file->pipe->waitRead(nullptr, -1) != IoStatus::Done) return 0;
  const size_t n = file->pipe->takeRead(buffer, length);
  if (countRead != nullptr) *countRead = static_cast<uint32_t>(n);
  return 1;
}

ZEUSBB_API int32_t ReadUSBBulkAsync(int32_t handle, uint8_t* buffer, uint32_t length,
                                    uint32_t* countRead) {
  if (countRead != nullptr) *countRead = 0;
  const auto file = fileOf(handle);
  if (!file) return 0;
  std::lock_guard io(file->ioMutex);
  if (startOverlappedRead(*file, buffer, length) != IoStatus::Done) return 0;
  if (countRead != nullptr) *countRead = file->transferred;
  return 1;
}

ZEUSBB_API int32_t WriteUSBBulk(int32_t handle, const uint8_t* buffer, uint32_t length,
                                uint32_t* countWritten) {
  if (countWritten != nullptr) *countWritten = 0;
  const auto file = fileOf(handle);
  if (!file) return 0;
  if (buffer == nullptr && length > 0) {
    errno = EINVAL;
    return 0;
  }
  std::lock_guard io(file->ioMutex);
  size_t written = 0;
  const bool ok = file->pipe->write(buffer, length, &written, nullptr);
  if (countWritten != nullptr) *countWritten = static_cast<uint32_t>(written);
  return ok ? 1 : 0;
}

ZEUSBB_API int32_t GetOverlappedResultAsync(int32_t handle, uint32_t* countTransferred) {
  if (countTransferred != nullptr) *countTransferred = 0;
  const auto file = fileOf(handle);
  if (!file) return 0;
  std::lock_guard io(file->ioMutex);
  updateOverlap(*file);
  switch (file->overlap) {
    case Overlap::Done:
      if (countTransferred != nullptr) *countTransferred = file->transferred;
      return 1;
    case Overlap::Pending:
      errno = EINPROGRESS;
      return 0;
    case Overlap::Failed:
      errno = file->error;
      return 0;
    case Overlap::None:
      break;
  }
  errno = EINVAL;
  return 0;
}

ZEUSBB_API int32_t OpenUSBBulkFileEx(int32_t pipe, uint16_t productId, uint32_t serial) {
  PipeFileState& st = files();
  std::lock_guard lock(st.mutex);
  return openEx(st, pipe, productId, serial);
}

ZEUSBB_API int32_t CloseHandleEx() {
  PipeFileState& st = files();
  std::lock_guard lock(st.mutex);
  return closeEx(st);
}

ZEUSBB_API int32_t ReadUSBBulkEx(uint8_t* buffer, uint32_t length, uint32_t* countRead) {
  if (countRead != nullptr) *countRead = 0;
  PipeFileState& st = files();
  std::lock_guard lock(st.mutex);
  if (!st.ex || !st.exEvent) openEx(st, st.exPipe, st.productId, st.serial);
  if (!st.ex) {
    errno = EBADF;
    return 0;
  }
  PipeFile& file = *st.ex;
  if (st.startNewRead) {
    switch (startOverlappedRead(file, buffer, length)) {
      case IoStatus::Done:
        if (countRead != nullptr) *countRead = file.transferred;
        return 1;
      case IoStatus::Failed:
        return 0;
      case IoStatus::Pending:
      case IoStatus::Aborted:
        st.startNewRead = false;
        break;
    }
  }
  // The bytes go to this call's buffer: the one of the call that started the
  // read may be gone by now.
  file.target = buffer;
  file.targetLength = buffer != nullptr ? length : 0;
  updateOverlap(file);
  if (file.overlap == Overlap::Pending) return -1;
  const Overlap result = file.overlap;
  const uint32_t transferred = file.transferred;
  const int error = file.error;
  closeEx(st);
  if (result != Overlap::Done) {
    errno = error;
    return 0;
  }
  if (transferred > 0) {
    if (countRead != nullptr) *countRead = transferred;
    return 1;
  }
  st.startNewRead = true;
  return -1;
}
