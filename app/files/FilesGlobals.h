#pragma once
// Every global of the file subsystem: the job handed to the file job window,
// the channel choice of the channel dialogs, the working records of the
// binary measurement file and the data-table windows. The records these
// globals hold are declared with the procedures that work on them
// (FileJob.h, MeasFileFormat.h, TextExport.h, GraphRecords.h); resetFilesState puts every
// global back to the value it has when the program starts.
#include <QPointer>

#include <array>
#include <cstdint>
#include <vector>

struct ChSelection;
struct GraphChSetting;
struct GraphSettingsRecord;
struct ImportComment;
struct ImportHeaderTexts;
struct ImportRun;
class ImportSampleRecords;
struct MeasChHeader;
struct MeasChHeaderV1;
struct MeasFileHeader;
struct TextChInfo;
class frmTable;

// ---- The job of the file job window ----

// The job: FileJobLoad, FileJobSave, ... (FileJob.h).
extern int16_t FileJobMode;
// The job's file; -1 when none is open.
extern int16_t FileJobFileNo;
// -1 when the last job succeeded, 0 when it failed or was cancelled.
extern int16_t FileJobResult;

// Saving, printing, reordering, deleting: index = channel slot. Loading:
// index = the box of the load dialog, which offers the file's channel of
// that number.
extern std::array<ChSelection, 16> ChSelections;

// Loading: the record position in the file that box n of the load dialog
// offered, LoadSourceNone for a box without a source. The loaders take a
// record only through a chosen box, so a record that repeats an earlier
// channel number is never loaded in place of the one the user chose.
extern std::array<int16_t, 16> LoadSourceRecord;

// Set when the file to load has the second format's extension.
extern int16_t ImportSecondFormat;

// ---- The channel dialogs' answers ----

// 0 load mode, 1 order mode of the load and order dialog; set by the caller
// before it shows the dialog.
extern int16_t LoadChDialogMode;

// 1 text export, 2 binary measurement file; 0 at program start.
extern int16_t SaveKind;
// 0 comma, 1 tab, 2 space.
extern int16_t TextDelimiter;
// -1 cancelled, 0 all data, 1 between the graph cursors.
extern int16_t PrintRangeMode;
// -1 when a text save aligns the other channels on StandardCh.
extern int16_t ArrangeStartTime;
extern int16_t StandardCh;
// The slot of each entry of the standard-channel list.
extern std::array<int16_t, 16> StandardChMap;
// -1 when a text save sets each channel's start seconds to 00.
extern int16_t ForceZeroSeconds;

// ---- The text export and the data listing (TextExport.h) ----

// The channel records of the last preparation of the text tables, by slot.
extern std::array<TextChInfo, 16> TextChInfos;

// ---- The binary measurement file ----

// The header being written or last read; the import sets its Version to 200.
extern MeasFileHeader MeasFileHead;
// Channel records: the writer fills the entry of each saved slot; the reader
// fills entries 0 to ChCount - 1 by position and sets DataNum 0 beyond.
extern std::array<MeasChHeader, 16> MeasChHeads;
extern std::array<MeasChHeaderV1, 16> MeasChHeadsV1;
// The samples of the channel being written or read.
extern std::vector<float> MeasSamples;
// The view block as read, before it is adopted.
extern GraphSettingsRecord LoadedGraphSettings;
extern std::array<GraphChSetting, 16> LoadedGraphChSettings;

// ---- The second binary format (ImportFile.h) ----

// The sample and comment records of the file being imported; released after
// its job.
extern ImportSampleRecords ImportSamples;
extern std::vector<ImportComment> ImportComments1;
extern std::vector<ImportComment> ImportComments2;
// The run of each channel (entry c - 1 for channel c) of the last import.
extern std::array<ImportRun, 16> ImportRuns;
// The model name and serial number of the last import.
extern ImportHeaderTexts ImportHeader;

// ---- Data tables ----

// The table window of each slot; null when never opened, closed by the user
// or released by Close All.
extern std::array<QPointer<frmTable>, 16> TableForms;

// Puts every global above back to its start value and closes every open job
// file (a writing file not committed is dropped). Open table windows stay
// open; TableForms only forgets them. For tests; the program itself never
// calls it.
void resetFilesState();
