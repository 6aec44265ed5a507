#pragma once
// The acquisition header of a channel, and the shared operations on the 16
// channel slots CH1 to CH16 and their headers (ChData and ChHeader in
// MainGlobals.h): empty slots, copying a channel into a slot, filling a
// channel from its header, rebuilding regular time stamps, refreshing the
// open data tables and loading the graph window on demand.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/shell/ClassData.h"
#include "app/shell/MainGlobals.h"

inline bool isChIndex(int ch) { return ch >= 0 && ch < ChannelCount; }

// The acquisition header of one channel as a download fills it.
struct ChannelHeader : ChannelAlarm {
  QString SerialNoStr;
  QString Title;
  double MeasureStartDate = 0;
  uint8_t IntervalNo = 0;   // IntervalCode of the recording
  uint8_t MeasureUnit = 0;  // unit code, index into UnitStr
  uint8_t MeasureDot = 0;   // decimals code, index into DotTable
  QString AlarmHiStr;
  QString AlarmLoStr;
  int16_t ClampChannel = 0;  // channel selection of a clamp-type logger
  int16_t DispRange = 0;     // display range of a clamp-type channel
  int16_t DataNum = 0;
  float ValueStep = 0.0f;  // value of one raw count
  int16_t Interval = 0;    // seconds between samples; 10000 stands for one day
  QString MeasureUnitStr;
};

// True as soon as one slot holds a channel.
bool checkAnyMeasDataExist();

// Stores the indexes of the empty slots in ascending order at list[0],
// list[1], ... and their number in count; entries beyond count are left as
// they were.
void getEmptyChList(std::array<int16_t, ChannelCount>& list, int16_t& count);

// Copies the channel source into destination for channel index ch: members
// and sample values as they are, ch := ch, SaveStatus := 0; then the
// destination's time stamps and whole seconds are rebuilt as regular steps of
// its Interval from its MeasureStartDate, and ChHeader(ch) is refreshed from
// it. A slot index, a sample count, a time base or a header code that does not
// fit raises ChannelDataError before anything is changed.
void copyChData(const ClassData& source, ClassData& destination, int ch);

// Fills the channel in slot ch from ChHeader(ch) and the time stamps it
// already holds, marks it a measured, unsaved channel without a file name and
// derives its statistics. An empty slot changes nothing. A header whose
// sample count lies outside 1 to 32,000, or whose unit, decimals, interval or
// alarm-judgement code lies outside its table, raises ChannelDataError before
// anything is changed.
void headerToChData(int ch);

// Rebuilds the time stamps and whole seconds of samples 0 to DataNum - 1 from
// MeasureStartDate and Interval (10000 counted as 86400 s; a step of 60 s or
// more taken in whole minutes), stepping the file-job progress bar after each
// sample. A sample count above 32,000 or whole seconds beyond a Long raise
// ChannelDataError before anything is changed.
void makeTimeData(ClassData& data);
// The same for the channel in slot ch; an empty slot raises ChannelDataError.
void makeTimeData(int ch);
// A new channel of count samples with the given values, Interval interval and
// MeasureStartDate start, whose time stamps and statistics are those of
// makeTimeData and setTimeData, made in one call (ClassData::makeRegular). The
// progress bar is not stepped. The errors of makeTimeData, and a count below 1
// or an interval below 0 (ChannelDataError), are raised before anything is
// made.
std::unique_ptr<ClassData> makeRegularChannel(const float* values, int16_t count, double start,
                                              int16_t interval);
// The same, with the values written by readValues straight into the new
// channel (ClassData::makeRegular), after the checks.
std::unique_ptr<ClassData> makeRegularChannel(
    const std::function<void(float* values, int count)>& readValues, int16_t count, double start,
    int16_t interval);

// Makes every open data-table window re-read its channel where it stands,
// through the file module's service (FileService.h).
void refreshAllTables();

// Loads the graph window when it is not loaded, sets up its 16 channels from
// their stored settings and lets it re-read them; true when it was loaded
// here (the caller then unloads it after its job), false when it was loaded
// already (nothing done).
bool ensureGraphLoaded();

// Chooses the display code of the channel in slot ch from the larger absolute
// value of the minimum and maximum of its normal samples (ScaleDPCustom
// decides the family of codes), stores it in MeasureDot and returns it; an
// empty slot gives 0 and changes nothing.
int16_t autosetMeasureDot(int ch);
