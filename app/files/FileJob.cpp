/*
 * Keeps the files opened for jobs in one table, keyed by number, and works out which channels a
 * job takes. An opening function enters a file only once it is open; jobFile then lends out its
 * device, and closing removes the entry. A writing file has to be committed before it is closed,
 * or its new content is lost.
 */
#include "app/files/FileJob.h"

#include <QFile>

#include <algorithm>
#include <map>
#include <memory>

#include "app/shell/ChData.h"
#include "app/shell/ClassData.h"
#include "app/shell/MainGlobals.h"
#include "platform/RegularFile.h"
#include "platform/SafeSave.h"

bool isChSelected() {
  return std::any_of(ChSelections.begin(), ChSelections.end(),
                     [](const ChSelection& s) { return s.Selected == -1; });
}

bool chosenChannelsWithSamples(std::vector<int>& chosen, int32_t& totalSamples) {
  chosen.clear();
  totalSamples = 0;
  for (int slot = 0; slot < ChannelCount; ++slot) {
    if (ChSelections[static_cast<size_t>(slot)].Selected != -1) continue;
    const ClassData* data = ChData[static_cast<size_t>(slot)].get();
    // One chosen slot without samples refuses the whole choice, and chosen and totalSamples then
    // hold only what came before it. With 100 samples in slot 0 and 50 in slot 2, the result is
    // slots 0 and 2 and a total of 150.
    if (data == nullptr || data->DataNum < 1) return false;
    chosen.push_back(slot);
    totalSamples += data->DataNum;
  }
  return true;
}

namespace {

// An entry owns either a reader or a writer, depending on the function that opened it.
struct OpenJobFile {
  std::unique_ptr<QFile> reader;
  std::unique_ptr<platform::SafeSave> writer;
  QIODevice* device() const {
    if (reader) return reader.get();
    return writer.get();
  }
};

std::map<int16_t, OpenJobFile>& openFiles() {
  static std::map<int16_t, OpenJobFile> files;
  return files;
}

// The lowest number not in use, from 1 up.
int16_t nextFreeNumber() {
  // Relies on the map's ascending keys: with 1, 2 and 4 in use, n reaches 3, differs from 4 and is
  // returned. Numbers of closed files are used again.
  int16_t n = 1;
  for (const auto& [no, file] : openFiles()) {
    if (no != n) break;
    ++n;
  }
  return n;
}

}  // namespace

int16_t openJobFileForReading(const QString& path, QString& error) {
  // Whatever is not a regular file (a folder, a named pipe, a device) is
  // refused before anything could wait on it.
  auto file = std::make_unique<QFile>(path);
  switch (platform::openRegularForReading(*file, error)) {
    case platform::RegularOpen::Opened:
      break;
    case platform::RegularOpen::NotRegular:
      error = QStringLiteral("Path/File access error");
      return -1;
    case platform::RegularOpen::Failed:
      return -1;
  }
  const int16_t no = nextFreeNumber();
  // The entry is created only here, after the opening succeeded, so a failure uses up no number.
  openFiles()[no].reader = std::move(file);
  return no;
}

int16_t openJobFileForWriting(const QString& path, OpenWriteError& kind, QString& error) {
  kind = OpenWriteError::None;
  auto file = std::make_unique<platform::SafeSave>(path);
  if (!file->open(QIODevice::WriteOnly)) {
    using Failure = platform::SafeSave::OpenFailure;
    switch (file->openFailure()) {
      // A folder, a named pipe or a device, or a file that may not be
      // written, is refused as the platform refuses to open it for writing.
      case Failure::NotRegular:
      case Failure::WriteProtected:
        kind = OpenWriteError::ReadOnly;
        error = QStringLiteral("Path/File access error");
        return -1;
      case Failure::Denied:
        kind = OpenWriteError::Permission;
        break;
      default:
        kind = OpenWriteError::Other;
        break;
    }
    // Reached by Denied and the default case; the refusals above have returned with their own
    // text.
    error = file->errorString();
    return -1;
  }
  const int16_t no = nextFreeNumber();
  openFiles()[no].writer = std::move(file);
  return no;
}

QIODevice* jobFile(int16_t fileNo) {
  // The device still belongs to the table, so the pointer is invalid once the number is closed.
  const auto it = openFiles().find(fileNo);
  return it == openFiles().end() ? nullptr : it->second.device();
}

bool commitJobFile(int16_t fileNo, QString& error) {
  const auto it = openFiles().find(fileNo);
  // The number of a reading file is refused just like an unknown one.
  if (it == openFiles().end() || !it->second.writer) {
    error = QStringLiteral("Bad file name or number");
    return false;
  }
  platform::SafeSave& file = *it->second.writer;
  if (!file.commit()) {
    error = file.errorString();
    return false;
  }
  // The entry stays after a commit; closeJobFileNo is still needed to free the number.
  return true;
}

void closeJobFileNo(int16_t fileNo) {
  const auto it = openFiles().find(fileNo);
  if (it == openFiles().end()) return;
  // A writing file that was not committed is dropped.
  if (it->second.writer) it->second.writer->cancel();
  openFiles().erase(it);
}

int openJobFileCount() { return static_cast<int>(openFiles().size()); }

// Takes the first entry anew each round, because closing erases it and would invalidate an
// iterator kept across the call.
void closeAllJobFiles() {
  while (!openFiles().empty()) closeJobFileNo(openFiles().begin()->first);
}

bool closeJobFile() {
  if (FileJobFileNo == -1) return false;
  closeJobFileNo(FileJobFileNo);
  // The number can be given to another file later, so keeping it here could close the wrong one.
  FileJobFileNo = -1;
  return true;
}
