#pragma once
// The hand-over of one job to the file job window: the job modes and the
// channel choice record (the globals FileJobMode, FileJobFileNo,
// FileJobResult, ChSelections and LoadSourceRecord are in FilesGlobals.h).
// Also the files the commands open for a job, by number.
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

#include "app/files/FilesGlobals.h"

class QIODevice;

inline constexpr int16_t FileJobLoad = 0;
inline constexpr int16_t FileJobSave = 1;
inline constexpr int16_t FileJobPrint = 2;
inline constexpr int16_t FileJobPrintMore = 3;
inline constexpr int16_t FileJobOrder = 4;
inline constexpr int16_t FileJobDelete = 5;

struct ChSelection {
  int16_t Selected = 0;  // -1 chosen, 0 not chosen
  int32_t FirstNo = 0;   // first sample to print
  int32_t LastNo = 0;    // last sample to print
  int16_t DestCh = 0;    // destination slot of a load or reorder
};

// The entry of LoadSourceRecord for a box of the load dialog that offers no
// record.
inline constexpr int16_t LoadSourceNone = 20;

// True when some entry's Selected is exactly -1.
bool isChSelected();
// The chosen slots (Selected -1) in order and their samples in all; false
// when a chosen slot holds no samples, which no saved file could hold.
bool chosenChannelsWithSamples(std::vector<int>& chosen, int32_t& totalSamples);

// ---- Files of jobs ----
// A file opened for a job is known by a number from 1 up. Reading files are
// opened as they are; writing files are written to a temporary file beside
// the target, which commitJobFile renames over it. Closing a writing file
// that was not committed leaves the target as it was.

// Opens a file for reading; the number, or -1 with the system's description
// of the error.
int16_t openJobFileForReading(const QString& path, QString& error);
// Kinds of failure when a file is opened for writing: ReadOnly for a target
// that is no regular file (a folder, a named pipe, a device) or that is
// write-protected, Permission for a folder that takes no new file.
enum class OpenWriteError { None, ReadOnly, Permission, Other };
// Opens a file for writing (the old content stays until the commit); the
// number, or -1 with the kind and description of the error.
int16_t openJobFileForWriting(const QString& path, OpenWriteError& kind, QString& error);
// The open file of a number, or nullptr.
QIODevice* jobFile(int16_t fileNo);
// Ends a writing file by putting it in place of the target; false (with the
// description) when that failed, which leaves the target as it was.
bool commitJobFile(int16_t fileNo, QString& error);
// Closes a file (a writing file not committed is dropped). Unknown numbers
// are ignored.
void closeJobFileNo(int16_t fileNo);
// How many job files are open (for checks).
int openJobFileCount();
// Closes every open job file, as closeJobFileNo does.
void closeAllJobFiles();

// Closes FileJobFileNo when it is not -1, sets it to -1 and gives true;
// otherwise gives false.
bool closeJobFile();
