#pragma once
// The measurement object of one channel: its acquisition header, the marks of
// a derived channel, whole-record statistics, save status and up to 32,000
// samples (time stamp, whole seconds, value).
//
// A producer creates the object, stores samples 0 to n - 1, sets the members
// and then calls setTimeData, which derives the last indexes, start, stop and
// statistics. Consumers read members and samples and ask for statistics over
// a window of the channel's own seconds.
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

#include "app/shell/ChannelFields.h"

// The channel limit of the whole system: no producer stores more samples.
inline constexpr int MaxDataCount = 32000;

// An error a channel operation raises to its caller, which handles it as its
// own operation's failure; what() is the description the caller's message
// shows.
class ChannelDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Descriptions of the errors raised by the channel model.
inline constexpr const char* ErrSubscriptRange = "Subscript out of range";
inline constexpr const char* ErrOverflow = "Overflow";
inline constexpr const char* ErrObjectNotSet = "Object variable or With block variable not set";
inline constexpr const char* ErrTypeMismatch = "Type mismatch";

// Counts UntitledCount (MainGlobals.h) on and returns "Untitled" & count &
// ".csv".
QString makeUntitledName();

// Frees the block that holds a channel's sample arrays: fresh pages of the
// system, which read as zero without being written (a short channel does not
// pay for clearing the long unused rest of its arrays), or a heap block where
// there are none.
struct SampleBlockFree {
  size_t mappedBytes = 0;  // 0: from the heap
  void operator()(std::byte* block) const;
};

// What a channel object holds besides its samples.
struct ChannelDescription : ChannelAcquisition, ChannelAlarm {
  QString FileName;           // untitled name, "" after a download, file name once saved/loaded
  int16_t NoFileNameFlg = 0;  // -1 while the channel has no file of its own
  int16_t SaveStatus = 0;     // 0 not saved; non-zero saved in or loaded from a file
  QString MeasureUnitStr;     // unit text of the measured values
  QString Title;              // channel comment
  QString ScaleUnitStr;       // unit text of derived values, else MeasureUnitStr
  QString SerialNoStr;        // serial number text of the source logger
  float MeasureMax = 0.0f;    // whole-record statistics (setTimeData)
  float MeasureMin = 0.0f;
  float MeasureAve = 0.0f;
  int16_t MeasureMaxX = 0;  // sample index of MeasureMax
  int16_t MeasureMinX = 0;  // sample index of MeasureMin
  double MeasureMaxDate = 0;
  double MeasureMinDate = 0;
  int16_t TimeRangeErrFlg = 0;  // -1 when the last getDataXGraph failed
  QString AlarmHiStr;
  QString AlarmLoStr;
};

class ClassData : public ChannelDescription {
 public:
  // A new object is named by makeUntitledName and has no file of its own;
  // every other member and every sample is zero or empty.
  ClassData();
  ClassData(const ClassData&) = delete;
  ClassData& operator=(const ClassData&) = delete;
  ~ClassData();

  // Start and stop as "yy/mm/dd hh:nn:ss", "yy/mm/dd" and "hh:nn:ss".
  QString getStartDateTime() const;
  QString getStartDate() const;
  QString getStartTime() const;
  QString getStopDateTime() const;
  QString getStopDate() const;
  QString getStopTime() const;
  // ScaleUnitStr when ScaleEnable is exactly -1, else MeasureUnitStr.
  QString getSUnitStr() const;

  // Sample access. An index outside 0 to 31,999 raises ChannelDataError and
  // leaves the object unchanged.
  int32_t getDataX(int i) const;
  float getDataY(int i) const;
  double getDataDate0(int i) const;
  QString getDataDateTime(int i) const;
  QString getDataDate(int i) const;
  QString getDataTime(int i) const;
  void setDataX(int i, int32_t X);
  void setDataY(int i, float Y);
  void setDataDate(int i, double datedata);
  // Stores the date of a "yy/mm/dd hh:nn:ss" text; a text whose parts are not
  // numbers raises ChannelDataError.
  void setDataDateStr(int i, const QString& datestr);
  // The values of samples 0 to count - 1 from / into a block, for readers and
  // writers of whole channels. A count outside 0 to 32,000 raises
  // ChannelDataError and changes nothing.
  void setDataYBlock(const float* values, int count);
  void getDataYBlock(float* values, int count) const;
  // The 32,000 values in place, for readers of long runs of samples.
  const float* valuesData() const { return DataY; }

  // Whole seconds from GraphStartDate to the time stamp of sample i, rounded
  // half to even; TimeRangeErrFlg 0. A bad index or a result beyond a Long
  // gives 0 and TimeRangeErrFlg -1. Never raises.
  int32_t getDataXGraph(int i);

  // A number that changes whenever a sample (time stamp, seconds or value) is
  // written. No two objects ever share one, so a reader may keep what it
  // derived from the samples and know it is still good while the number
  // stays the same.
  uint64_t dataVersion() const { return dataVersion_; }

  // getDataXGraph's seconds of samples 0 to count - 1 (count clamped to 0 to
  // 32,000), kept between calls while the time stamps and GraphStartDate stay
  // the same, so a drawing does not convert every date on every redraw.
  // bad[i] is 1 where getDataXGraph fails for sample i (seconds[i] is then
  // 0). TimeRangeErrFlg is left alone. The pointers stay valid until the next
  // call or the next write of a sample.
  struct GraphSeconds {
    const int32_t* seconds;
    const uint8_t* bad;
  };
  GraphSeconds graphSeconds(int count);

  // One column of the channel list: 0 ch, 1 Title, 2 short serial number,
  // 3 start, 4 stop, 5 DataNum; any other i the empty text.
  QString getCHInfo(int i) const;

  // Statistics over the samples whose seconds lie in [ca, cb] (a window that
  // holds no sample gives the samples on either side of it; one after the
  // last sample gives the last sample). calcStatisSub takes normal, +OVER and
  // -OVER samples for the minimum and maximum, calcStatisSub2 normal samples
  // only; both sum and average normal samples only. The earliest sample wins
  // a tie. A minimum or maximum without a candidate is NoValue and leaves its
  // index as passed; ptop beyond +-9999 is NoValue; an average without a
  // normal sample is OverValue. ch is not used. A last index outside the
  // sample arrays raises ChannelDataError.
  void calcStatisSub(int16_t ch, int32_t ca, int32_t cb, int16_t& minNo, float& min, int16_t& maxNo,
                     float& max, double& sum, float& ptop, float& ave) const;
  void calcStatisSub2(int16_t ch, int32_t ca, int32_t cb, int16_t& minNo, float& min,
                      int16_t& maxNo, float& max, double& sum, float& ptop, float& ave) const;
  // The results of calcStatisSub or calcStatisSub2 as one value; the indexes
  // start at 0, as the callers pass them.
  struct Statis {
    int16_t MinNo = 0;
    float Min = 0.0f;
    int16_t MaxNo = 0;
    float Max = 0.0f;
    double Sum = 0.0;
    float Ptop = 0.0f;
    float Ave = 0.0f;
  };
  Statis statisSub(int32_t ca, int32_t cb) const;
  Statis statisSub2(int32_t ca, int32_t cb) const;
  // Maximum of the normal samples in a short window (offset ca, width cb
  // seconds) after the first sample that lies inside the view rectangle
  // startt..stopt (graph seconds) x starty..stopy; ca becomes 0 when that
  // sample lies beyond startt + ca. maxNo is the first sample of the window.
  // No such sample: max NoValue.
  void calcStatisSub3(int32_t startt, int32_t stopt, float starty, float stopy, int32_t& ca,
                      int32_t cb, int16_t& maxNo, float& max);

  // Derives LastDataNo, LastDataNo2, start, stop and the whole-record
  // statistics from DataNum and the samples. DataNum below 1 only sets
  // DataNum 0, LastDataNo 0, LastDataNo2 -1. DataNum above 32,000 raises
  // ChannelDataError and changes nothing.
  void setTimeData();

  // A new channel (named as ClassData() names it) of count samples with the
  // given values whose time stamps step regularly from start: sample i at
  // step * i * unitSeconds whole seconds, as makeTimeData writes them. DataNum
  // is count, MeasureStartDate start, and setTimeData's members are derived;
  // every other member and every sample from count on is as ClassData()
  // leaves it. Values, time stamps and statistics are made in one call, each
  // array written once (no zeroing first), with results equal to ClassData(), setDataYBlock,
  // makeTimeData and setTimeData to the last bit. A count outside 1 to
  // 32,000, a negative step, a unit below 1 or a last sample whose seconds do
  // not fit a Long raises ChannelDataError.
  static std::unique_ptr<ClassData> makeRegular(const float* values, int count, double start,
                                                int32_t step, int32_t unitSeconds);
  // The same, with the values written by readValues(values, count) straight
  // into the new channel's own array, for a reader that reads them there.
  // The arguments are checked before readValues is called; what it raises
  // passes through and no channel is made.
  static std::unique_ptr<ClassData> makeRegular(
      const std::function<void(float* values, int count)>& readValues, int count, double start,
      int32_t step, int32_t unitSeconds);

  // A new channel as ClassData() makes it, for a producer that writes
  // samples 0 to count - 1 itself (writeSamples) before anything reads them:
  // those are left unfilled, every sample from count on is zero. A count
  // outside 0 to 32,000 raises ChannelDataError.
  static std::unique_ptr<ClassData> makeForWriting(int count);

  // The sample arrays (32,000 entries each), for a producer that writes a
  // whole block of samples in place.
  struct SampleRoom {
    double* dates;
    int32_t* seconds;
    float* values;
  };
  // Calls write(room); the data version changes once, after write returns
  // or raises.
  template <class Write>
  void writeSamples(Write&& write) {
    // The producer may write anywhere in the room.
    markWritten(MaxDataCount);
    try {
      write(SampleRoom{DataDate, DataX, DataY});
    } catch (...) {
      touch();
      throw;
    }
    touch();
  }

  // For samples from to to - 1: dates[i] the time stamp and seconds[i] the
  // whole seconds from GraphStartDate of sample i, as getDataXGraph(i) gives
  // them; TimeRangeErrFlg is left as getDataXGraph(to - 1) leaves it (an
  // empty range leaves it alone). A range outside the arrays raises
  // ChannelDataError and writes nothing.
  void graphStampsInto(int from, int to, double* dates, int32_t* seconds);

 private:
  friend void copyChData(const ClassData& source, ClassData& destination, int ch);
  friend void makeTimeData(ClassData& data);

  // Checks one sample index; raises ChannelDataError when it is outside the arrays.
  static void checkIndex(int i);
  // Samples from writtenHead on are zero; those before it are left for the
  // producer to write.
  explicit ClassData(int writtenHead);
  template <bool OverCounts>
  void calcStatis(int32_t ca, int32_t cb, int16_t& minNo, float& min, int16_t& maxNo, float& max,
                  double& sum, float& ptop, float& ave) const;

  // Called by every write of a sample.
  void touch();
  // Called before samples below end are written: every sample from
  // zeroFrom_ on is still zero in all three arrays.
  void markWritten(int end) { zeroFrom_ = std::max(zeroFrom_, end); }

  uint64_t dataVersion_ = 0;
  struct GraphSecondsCache;
  std::unique_ptr<GraphSecondsCache> graphSeconds_;

  // The three sample arrays in one block (see SampleBlockFree); a channel
  // that goes gives its block to the next one.
  std::unique_ptr<std::byte[], SampleBlockFree> block_;
  int zeroFrom_ = 0;

  // MaxDataCount entries each, in block_.
  double* DataDate = nullptr;  // time stamp of sample i
  int32_t* DataX = nullptr;    // whole seconds of sample i
  float* DataY = nullptr;      // value of sample i, or a special sample value
};
