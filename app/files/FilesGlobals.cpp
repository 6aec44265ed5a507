/*
 * Defines the globals of the file subsystem and puts them back to their start values, both from a
 * single list. The list is expanded once with a defining macro and once with a resetting one, so
 * an entry added to it is covered by both. The headers included here supply the full types that
 * FilesGlobals.h only declares by name.
 */
#include "app/files/FilesGlobals.h"

#include "app/files/FileJob.h"
#include "app/files/ImportFile.h"
#include "app/files/MeasFileFormat.h"
#include "app/files/TextExport.h"
#include "app/files/frmTable.h"
#include "app/shell/GraphRecords.h"
#include "app/shell/StartValues.h"

namespace {
// A zeroed array would name record 0 as the source of each box; LoadSourceNone is 20, beyond the
// indexes 0 to 15.
std::array<int16_t, 16> noSourceRecords() {
  std::array<int16_t, 16> a{};
  a.fill(LoadSourceNone);
  return a;
}
}  // namespace

// Every global of FilesGlobals.h with its start value.
#define FILES_GLOBALS(X)                 \
  X(FileJobMode, 0)                      \
  X(FileJobFileNo, -1)                   \
  X(FileJobResult, 0)                    \
  X(ChSelections)                        \
  X(LoadSourceRecord, noSourceRecords()) \
  X(ImportSecondFormat, 0)               \
  X(LoadChDialogMode, 0)                 \
  X(SaveKind, 0)                         \
  X(TextDelimiter, 0)                    \
  X(PrintRangeMode, 0)                   \
  X(ArrangeStartTime, 0)                 \
  X(StandardCh, 0)                       \
  X(StandardChMap)                       \
  X(ForceZeroSeconds, 0)                 \
  X(TextChInfos)                         \
  X(MeasFileHead)                        \
  X(MeasChHeads)                         \
  X(MeasChHeadsV1)                       \
  X(MeasSamples)                         \
  X(LoadedGraphSettings)                 \
  X(LoadedGraphChSettings)               \
  X(ImportSamples)                       \
  X(ImportComments1)                     \
  X(ImportComments2)                     \
  X(ImportRuns)                          \
  X(ImportHeader)                        \
  X(TableForms)

FILES_GLOBALS(TELVYRA_DEFINE_GLOBAL)

void resetFilesState() {
  // Resetting FileJobFileNo first loses no file, because closeAllJobFiles goes by the table of
  // open files.
  FILES_GLOBALS(TELVYRA_RESET_GLOBAL)
  closeAllJobFiles();
}
