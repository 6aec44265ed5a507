#pragma once
// Writing channels to the binary measurement file and loading them from it,
// as jobs of the file job window, and the working records they share with
// the load dialog and the import of the second format.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/files/FilesGlobals.h"
#include "app/files/MeasFileFormat.h"
#include "app/shell/GraphRecords.h"

class ChannelDataError;
class ClassData;
class QIODevice;

// The working records (MeasFileHead, MeasChHeads, MeasChHeadsV1, MeasSamples,
// LoadedGraphSettings, LoadedGraphChSettings) are globals of FilesGlobals.h.

// The version class (1, 2 or 3) of MeasFileHead.
int getFileVersion();

// Writes the channels whose ChSelections entry is exactly -1 to the open job
// file; true when written. Cancelled (Esc before writing), refused (a chosen
// channel without samples) or failed: false, and the file keeps its old
// content. Channels are not marked saved here: the command does that once
// the file is in place.
bool SaveToBinaryFile(int16_t fileNo);

// Loads the channels chosen in the load dialog from the open job file:
// 0 loaded, 1 failed (message shown), 2 nothing chosen.
int16_t LoadFromBinaryFile(int16_t fileNo);
// The two reading halves of the load, around the dialog. The file's header
// and channel records into MeasFileHead and the record tables: false when the
// file is no measurement file (no magic, or no channel); a record cut short
// raises ChannelDataError.
bool readMeasFileRecords(QIODevice& file);
// The samples of every record, those of the records chosen in ChSelections
// made channels in their destination slots, then in version 3 the stored
// graph view. anyBefore: whether a channel was loaded before this load. A
// failure raises ChannelDataError.
void readChosenChannels(QIODevice& file, bool anyBefore);

// direction 0 (save): fills MeasChHeads(slot) and MeasSamples from the
// channel in `slot`; false when the slot is empty. direction 1 (load): puts
// a new channel built from record `record` and MeasSamples into slot
// `slot`. A stored value that does not fit raises ChannelDataError.
bool copyChHeader(int16_t direction, int16_t record, int16_t slot);
// Direction 1 with the record's DataNum samples written by readValues
// straight into the new channel instead of taken from MeasSamples; the
// stored values are checked before readValues is called.
void loadChannel(int16_t record, int16_t slot,
                 const std::function<void(float* values, int count)>& readValues);
// The two halves of the save direction: the record, and the samples.
bool fillSaveRecord(int16_t slot);
bool fillSaveSamples(int16_t slot);

// ---- The frame the load of a measurement file and the import share ----

// Puts `channel`, just made from the samples of the stored record `r`, into
// `slot`, with what it takes from the record: the channel number (the stored
// one plus 1), the unit, display, interval and processing fields as stored,
// the unit text from the unit table, the other texts before their CR, and
// the alarm fields and logger kind of `full` (the record of version 2 or 3;
// nullptr for version 1, whose channels get no alarm and logger kind 1).
// lastTime: the seconds of the last sample. Reports the progress of the
// samples. A text field without its CR raises ChannelDataError, and the slot
// keeps what the caller left in it.
void putLoadedChannel(int16_t slot, std::unique_ptr<ClassData> channel, const MeasChHeaderV1& r,
                      const MeasChHeader* full, int32_t lastTime);

// The job window's caption and bar as a file's reading starts; lets events
// run once.
void showLoadingFromFile();
// Shows the load dialog over the job window, lets events run
// `roundsAfterDialog` times and counts the channels chosen. None: the job
// file is closed. Otherwise the job window's bar is set up for that many
// channels and events run `roundsAfterBar` times. Returns the count.
int16_t chooseChannelsToLoad(int roundsAfterDialog, int roundsAfterBar);
// The end of a load whose file holds nothing it can load: the job file is
// closed and the user told so. Returns 1.
int16_t refuseFileContent();
// The end of a load that failed while reading: the job file is closed, every
// destination slot chosen in the dialog is emptied when the dialog has run,
// and the input error is shown. Returns 1.
int16_t failFileInput(const ChannelDataError& error, bool dialogRan);
