#pragma once
// The hand-over of one job to the file job window: the job mode, the number
// of the file the job reads or writes, the result, and the channel choice of
// the last channel dialog. Also the files the commands open for a job, by
// number.
#include <QString>

#include <array>
#include <cstdint>

class QIODevice;

inline constexpr int16_t FileJobLoad = 0;
inline constexpr int16_t FileJobSave = 1;
inline constexpr int16_t FileJobPrint = 2;
inline constexpr int16_t FileJobPrintMore = 3;
inline constexpr int16_t FileJobOrder = 4;
inline constexpr int16_t FileJobDelete = 5;

extern int16_t FileJobMode;
// The job's file; -1 when none is open.
extern int16_t FileJobFileNo;
// -1 when the last job succeeded, 0 when it failed or was cancelled.
extern int16_t FileJobResult;

struct ChSelection {
  int16_t Selected = 0;  // -1 chosen, 0 not chosen
  int32_t FirstNo = 0;   // first sample to print
  int32_t LastNo = 0;    // last sample to print
  int16_t DestCh = 0;    // destination slot of a load or reorder
};

// Saving, printing, reordering, deleting: index = channel slot. Loading:
// index = the box of the load dialog, which offers the file's channel of
// that number.
extern std::array<ChSelection, 16> ChSelections;

// Loading: the record position in the file that box n of the load dialog
// offered, LoadSourceNone for a box without a source. The loaders take a
// record only through a chosen box, so a record that repeats an earlier
// channel number is never loaded in place of the one the user chose.
inline constexpr int16_t LoadSourceNone = 20;
extern std::array<int16_t, 16> LoadSourceRecord;

// True when some entry's Selected is exactly -1.
bool isChSelected();

// ---- Files of jobs ----
// A file opened for a job is known by a number from 1 up. Reading files are
// opened as they are; writing files are written to a temporary file beside
// the target, which commitJobFile renames over it. Closing a writing file
// that was not committed leaves the target as it was.

// Opens a file for reading; the number, or -1 with the system's description
// of the error.
int16_t openJobFileForReading(const QString& path, QString& error);
// Kinds of failure when a file is opened for writing.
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

// Closes FileJobFileNo when it is not -1, sets it to -1 and gives true;
// otherwise gives false.
bool closeJobFile();
