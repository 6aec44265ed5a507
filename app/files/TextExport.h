#pragma once
// Text export: the chosen channels as comma, tab or space delimited text, a
// block of channel information (one column per channel) and the value rows
// merged by time. prepareTextData turns every sample of the chosen channels
// into its value text and time stamp once; the export (and the data print
// listing) read those tables.
#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/files/FilesGlobals.h"

// The text record of one channel for one job.
struct TextChInfo {
  QString ChName;  // "CH1" ... "CH16"
  int16_t DataNum = 0;
  double ExportStart = 0;  // start time used for this job
  QString UnitText;
  QString Title;
  QString SerialNoStr;
  QString IntervalStr;
  QString StartDateText;
  QString StartTimeText;
  int16_t SensorKind = 0;
  int16_t AlarmDp = 0;
  QString AlarmHiStr;
  QString AlarmLoStr;
  int16_t AlarmJudge = 0;
};

// The value texts and time stamps of the samples of the 16 slots, made by
// prepareTextData. Storage for the channel and sample limits is taken once;
// a channel's texts are kept one after the other in one block (they are
// plain ASCII).
class TextSampleTables {
 public:
  // The text of sample i of slot `slot` (as prepared by the last job).
  QLatin1StringView valueText(int slot, int i) const;
  QString ValueTexts(int slot, int i) const { return QString(valueText(slot, i)); }
  // The time stamp used for sample i of slot `slot` in this job.
  double SampleTimes(int slot, int i) const;

  // For prepareTextData: starts slot anew, then adds its texts in order.
  void beginSlot(int slot);
  void addText(int slot, QLatin1StringView text);
  void setTime(int slot, int i, double date);
  // The whole-second key of sample i (equal keys show the same date and time).
  int64_t timeKey(int slot, int i) const;

 private:
  struct Slot {
    std::string chars;
    std::vector<uint32_t> ends;  // end of text i in chars
    std::vector<double> times;
    std::vector<int64_t> keys;
  };
  void reserve();
  std::array<Slot, 16> slots_;
  bool reserved_ = false;
};

// The sample tables of the last preparation (its channel records are
// TextChInfos, FilesGlobals.h).
TextSampleTables& textTables();

// The long date and time of a calendar value as this program writes them,
// whatever the regional settings: "yyyy/mm/dd" and "hh:nn:ss" (empty for a
// date outside the calendar).
QString formatLongDate(double date);
QString formatLongTime(double date);
// The whole-second key of a calendar value: two values have equal keys
// exactly when their long date and long time texts are equal.
int64_t secondKey(double date);

// Fills the records and tables of the channels whose Selected is -1, in slot
// order; false when the job was cancelled. channelCount chooses how the
// progress bar counts (by sample below 5 channels, else by channel);
// totalSamples is the sum of their DataNum. Errors (a code outside its
// table, a missing standard channel) raise ChannelDataError.
bool prepareTextData(uint8_t channelCount, int32_t totalSamples);

// The cell as written with the delimiter TextDelimiter: unchanged unless the
// delimiter is the blank, then padded in front to 12 characters (kind 0 and
// 1) or 26 (any other kind); a longer text stays as it is.
QString PadCell(const QString& text, int kind);

// The save job of a text export into the open job file fileNo: true when the
// file is written and in place. Cancelled (Esc, a chosen channel without
// samples, no chosen channel): false, and the target keeps what it held.
// A write error or a code outside its table raises ChannelDataError; the
// file job window reports it. The file is closed on every path.
bool SaveToTextFile2(int16_t fileNo);
