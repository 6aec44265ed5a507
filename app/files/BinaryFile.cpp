// The working records of the binary measurement file and the conversion
// between a channel record and a channel object in both directions.
#include "app/files/BinaryFile.h"

#include <cmath>
#include <functional>
#include <memory>

#include "app/files/frmFileAccess.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/Format.h"
#include "app/shell/JobProgressService.h"
#include "app/shell/Tables.h"

namespace {

constexpr const char* ErrInvalidCall = "Invalid procedure call or argument";

// The text of a stored field; a field without its CR cannot be read.
QString fieldText(const QByteArray& field) {
  std::optional<QString> text = textFieldText(field);
  if (!text) throw ChannelDataError(ErrInvalidCall);
  return *text;
}

// The values a loaded channel takes as stored are checked before anything is
// built from them, so that a damaged file takes the input-error path instead
// of putting a channel into a slot that indexes past the tables. The interval
// code, the alarm result and the display code are kept as stored whatever
// they hold; the places that turn them into a text check them there (a
// display code outside the table shows its values as empty texts). The
// stored stop date is not read at all: the last time stamp replaces it.
void checkStoredValues(const MeasChHeaderV1& r) {
  if (r.DataNum < 1 || r.DataNum > MaxDataCount) throw ChannelDataError(ErrSubscriptRange);
  if (!isUnitCode(r.MeasureUnit)) throw ChannelDataError(ErrSubscriptRange);
  if (r.Interval < 1) throw ChannelDataError(ErrInvalidCall);
  if (!dateInRange(r.MeasureStartDate)) throw ChannelDataError(ErrOverflow);
  // The last time stamp must stay a calendar date too.
  const int32_t step = r.Interval == IntervalOneDayMark ? SecondsPerDay : r.Interval;
  const int64_t lastSeconds = static_cast<int64_t>(step >= 60 ? step / 60 * 60 : step) *
                              static_cast<int64_t>(r.DataNum - 1);
  if (!dateInRange(addSeconds(r.MeasureStartDate, static_cast<double>(lastSeconds))))
    throw ChannelDataError(ErrOverflow);
}

const ClassData* channelAt(int16_t slot) {
  if (!isChIndex(slot)) throw ChannelDataError(ErrSubscriptRange);
  return ChData[static_cast<size_t>(slot)].get();
}

void loadDirection(int16_t record, int16_t slot,
                   const std::function<void(float* values, int count)>* readValues) {
  if (!isChIndex(slot) || record < 0 || record >= MeasFileMaxChannels)
    throw ChannelDataError(ErrSubscriptRange);
  const int version = getFileVersion();
  const MeasChHeaderV1& r =
      version == 1 ? MeasChHeadsV1[static_cast<size_t>(record)]
                   : static_cast<const MeasChHeaderV1&>(MeasChHeads[static_cast<size_t>(record)]);
  const MeasChHeader* full = version == 1 ? nullptr : &MeasChHeads[static_cast<size_t>(record)];
  checkStoredValues(r);
  if (readValues == nullptr && static_cast<int>(MeasSamples.size()) < r.DataNum)
    throw ChannelDataError(ErrSubscriptRange);

  // The slot's old channel goes as the new one comes. The values, time
  // stamps and statistics are made in one call, each array written once.
  ChData[static_cast<size_t>(slot)].reset();
  const int16_t n = r.DataNum;
  std::unique_ptr<ClassData> data =
      readValues != nullptr
          ? makeRegularChannel(*readValues, n, r.MeasureStartDate, r.Interval)
          : makeRegularChannel(MeasSamples.data(), n, r.MeasureStartDate, r.Interval);
  // LastDataNo, LastDataNo2, start and stop are derived from the samples.
  putLoadedChannel(slot, std::move(data), r, full, r.LastTime);
}

}  // namespace

bool fillSaveRecord(int16_t slot) {
  const ClassData* data = channelAt(slot);
  if (data == nullptr) return false;
  const ClassData& d = *data;
  MeasChHeader& r = MeasChHeads[static_cast<size_t>(slot)];
  static_cast<ChannelAcquisition&>(r) = d;
  static_cast<ChannelAlarm&>(r) = d;
  r.ch = slot;
  r.MeasureUnitStr = makeTextField(d.MeasureUnitStr, MeasureUnitStrSize);
  r.Title = makeTextField(d.Title, TitleSize);
  r.ScaleUnitStr = makeTextField(d.ScaleUnitStr, ScaleUnitStrSize);
  r.SerialNoStr = makeTextField(d.SerialNoStr, SerialNoStrSize);
  r.AlarmHiStr = makeTextField(d.AlarmHiStr, AlarmStrSize);
  r.AlarmLoStr = makeTextField(d.AlarmLoStr, AlarmStrSize);
  return true;
}

bool fillSaveSamples(int16_t slot) {
  const ClassData* data = channelAt(slot);
  if (data == nullptr) return false;
  const int n = data->DataNum > 0 ? data->DataNum : 0;
  MeasSamples.resize(static_cast<size_t>(n));
  data->getDataYBlock(MeasSamples.data(), n);
  return true;
}

int getFileVersion() { return fileVersionOf(MeasFileHead.Version); }

bool copyChHeader(int16_t direction, int16_t record, int16_t slot) {
  if (direction == 0) return fillSaveRecord(slot) && fillSaveSamples(slot);
  loadDirection(record, slot, nullptr);
  return true;
}

void loadChannel(int16_t record, int16_t slot,
                 const std::function<void(float* values, int count)>& readValues) {
  loadDirection(record, slot, &readValues);
}

void putLoadedChannel(int16_t slot, std::unique_ptr<ClassData> channel, const MeasChHeaderV1& r,
                      const MeasChHeader* full, int32_t lastTime) {
  ClassData& d = *channel;
  d.ch = static_cast<int16_t>(r.ch + 1);
  d.LastTime = lastTime;
  d.MeasureUnit = r.MeasureUnit;
  d.MeasureDot = r.MeasureDot;
  d.IntervalNo = r.IntervalNo;
  d.ScaleEnable = r.ScaleEnable;
  d.ScaleA = r.ScaleA;
  d.ScaleB = r.ScaleB;
  d.ScaleUnit = r.ScaleUnit;
  d.MeasureUnitStr = UnitStr[static_cast<size_t>(r.MeasureUnit)];
  d.ScaleUnitStr = fieldText(r.ScaleUnitStr);
  d.Title = fieldText(r.Title);
  d.SerialNoStr = fieldText(r.SerialNoStr);
  if (full) {
    static_cast<ChannelAlarm&>(d) = *full;
    d.AlarmHiStr = fieldText(full->AlarmHiStr);
    d.AlarmLoStr = fieldText(full->AlarmLoStr);
  } else {
    // A version-1 record names no logger kind and holds no alarm.
    static_cast<ChannelAlarm&>(d) = ChannelAlarm{.SensorKind = 1};
    d.AlarmHiStr.clear();
    d.AlarmLoStr.clear();
  }

  // The progress of the samples: only the samples that move the bar, once for
  // reading them and once for their time stamps.
  JobProgressService& progress = jobProgressService();
  const int16_t n = r.DataNum;
  const int step = pbarInterval(n);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < n; i += step) progress.setPBar(static_cast<int16_t>(i), n);
  }
  ChData[static_cast<size_t>(slot)] = std::move(channel);
}
