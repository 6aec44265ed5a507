#include "app/shell/ChData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/shell/DateTime.h"
#include "app/shell/FileService.h"
#include "app/shell/Format.h"
#include "app/shell/GraphService.h"
#include "app/shell/IniFile.h"
#include "app/shell/JobProgressService.h"
#include "app/shell/Tables.h"

namespace {

void checkSlot(int ch) {
  if (!isChIndex(ch)) throw ChannelDataError(ErrSubscriptRange);
}

// The time base of a channel: samples lie `step` units apart, a unit being a
// second or (for intervals of 60 s and more) a whole minute.
struct TimeBase {
  int32_t step = 0;
  int32_t unitSeconds = 1;
};

TimeBase timeBaseOf(int16_t interval) {
  const int32_t seconds = interval == IntervalOneDayMark ? SecondsPerDay : interval;
  if (seconds >= 60) return TimeBase{seconds / 60, 60};
  return TimeBase{seconds, 1};
}

// Raises the error makeTimeData would meet part-way, before it changes anything.
void checkTimeBase(int16_t dataNum, int16_t interval) {
  if (dataNum > MaxDataCount) throw ChannelDataError(ErrSubscriptRange);
  if (dataNum < 1) return;
  const TimeBase base = timeBaseOf(interval);
  const int64_t lastSeconds = static_cast<int64_t>(base.step) * (dataNum - 1) * base.unitSeconds;
  if (lastSeconds > std::numeric_limits<int32_t>::max() ||
      lastSeconds < std::numeric_limits<int32_t>::min()) {
    throw ChannelDataError(ErrOverflow);
  }
}

void checkTimeBase(const ClassData& data) { checkTimeBase(data.DataNum, data.Interval); }

}  // namespace

bool checkAnyMeasDataExist() {
  return std::any_of(ChData.begin(), ChData.end(),
                     [](const auto& slot) { return slot != nullptr; });
}

void getEmptyChList(std::array<int16_t, ChannelCount>& list, int16_t& count) {
  count = 0;
  for (int i = 0; i < ChannelCount; ++i) {
    if (ChData[static_cast<size_t>(i)] == nullptr) {
      list[static_cast<size_t>(count)] = static_cast<int16_t>(i);
      ++count;
    }
  }
}

void makeTimeData(ClassData& data) {
  checkTimeBase(data);
  const TimeBase base = timeBaseOf(data.Interval);
  const int16_t n = data.DataNum;
  JobProgressService& progress = jobProgressService();
  // The progress bar lets the window repaint, which may read the samples
  // half-way: the version changes again once they are all written (or when
  // the loop ends early).
  const CalendarBase start(data.MeasureStartDate);
  data.markWritten(n);
  try {
    for (int i = 0; i < n; ++i) {
      const int32_t seconds = base.step * i * base.unitSeconds;
      data.DataDate[static_cast<size_t>(i)] = start.plusSeconds(seconds);
      data.DataX[static_cast<size_t>(i)] = seconds;
      progress.setPBar(static_cast<int16_t>(i), n);
    }
  } catch (...) {
    data.touch();
    throw;
  }
  data.touch();
}

namespace {

// Values are a block of them or the reader that writes them in place.
template <class Values>
std::unique_ptr<ClassData> regularChannel(const Values& values, int16_t count, double start,
                                          int16_t interval) {
  checkTimeBase(count, interval);
  const TimeBase base = timeBaseOf(interval);
  auto data = ClassData::makeRegular(values, count, start, base.step, base.unitSeconds);
  data->Interval = interval;
  return data;
}

}  // namespace

std::unique_ptr<ClassData> makeRegularChannel(const float* values, int16_t count, double start,
                                              int16_t interval) {
  return regularChannel(values, count, start, interval);
}

std::unique_ptr<ClassData> makeRegularChannel(
    const std::function<void(float* values, int count)>& readValues, int16_t count, double start,
    int16_t interval) {
  return regularChannel(readValues, count, start, interval);
}

void makeTimeData(int ch) {
  checkSlot(ch);
  ClassData* data = ChData[static_cast<size_t>(ch)].get();
  if (data == nullptr) throw ChannelDataError(ErrObjectNotSet);
  makeTimeData(*data);
}

void copyChData(const ClassData& source, ClassData& destination, int ch) {
  checkSlot(ch);
  checkTimeBase(source);
  // The header keeps the unit and decimals in bytes, and the unit code
  // indexes the unit table. The interval code and the alarm result are copied
  // as they are, also beyond their tables (as a file may hold them).
  if (source.MeasureDot < 0 || source.MeasureDot > 255) throw ChannelDataError(ErrOverflow);
  if (!isUnitCode(source.MeasureUnit)) throw ChannelDataError(ErrSubscriptRange);

  ClassData& d = destination;
  if (&source != &destination) {
    static_cast<ChannelDescription&>(d) = source;
    if (source.DataNum > 0) {
      d.markWritten(source.DataNum);
      std::copy_n(source.DataY, source.DataNum, d.DataY);
    }
  }
  d.ch = static_cast<int16_t>(ch);
  d.SaveStatus = 0;

  // The copy's own time stamps are rebuilt, whether or not it sits in slot
  // ch yet, so a copy into a temporary object leaves the slots alone.
  makeTimeData(d);

  ChannelHeader& h = ChHeader[static_cast<size_t>(ch)];
  h.SerialNoStr = d.SerialNoStr;
  h.Title = d.Title;
  h.MeasureStartDate = std::trunc(d.MeasureStartDate);
  h.IntervalNo = d.IntervalNo;
  h.MeasureUnit = static_cast<uint8_t>(d.MeasureUnit);
  h.MeasureDot = static_cast<uint8_t>(d.MeasureDot);
  h.DataNum = d.DataNum;
  h.Interval = d.Interval;
  h.MeasureUnitStr = d.MeasureUnitStr;
  static_cast<ChannelAlarm&>(h) = d;
  h.AlarmHiStr = d.AlarmHiStr;
  h.AlarmLoStr = d.AlarmLoStr;
}

void headerToChData(int ch) {
  checkSlot(ch);
  ClassData* o = ChData[static_cast<size_t>(ch)].get();
  if (o == nullptr) return;
  const ChannelHeader& h = ChHeader[static_cast<size_t>(ch)];
  // The last sample's time stamp is read below, so a header without samples
  // or with more than the arrays hold is refused here, as is any code that
  // would index a shared table out of its range.
  if (h.DataNum < 1 || h.DataNum > MaxDataCount) throw ChannelDataError(ErrSubscriptRange);
  if (!isUnitCode(h.MeasureUnit) || !isDotTableIndex(h.MeasureDot) ||
      !isIntervalCode(h.IntervalNo) || !isAlarmJudge(h.AlarmJudge)) {
    throw ChannelDataError(ErrSubscriptRange);
  }

  o->DataNum = h.DataNum;
  o->LastDataNo = static_cast<int16_t>(o->DataNum - 1);
  o->LastDataNo2 = o->LastDataNo;
  o->MeasureStartDate = h.MeasureStartDate;
  o->MeasureStopDate = o->getDataDate0(o->LastDataNo);
  o->IntervalNo = h.IntervalNo;
  o->Interval = h.Interval;
  o->LastTime = static_cast<int32_t>(o->Interval) * o->LastDataNo;
  o->MeasureUnit = h.MeasureUnit;
  o->MeasureUnitStr = h.MeasureUnitStr;
  o->MeasureDot = h.MeasureDot;
  o->Title = h.Title;
  o->ScaleEnable = 0;
  o->ScaleA = 1.0f;
  o->ScaleB = 0.0f;
  o->ScaleUnit = o->MeasureUnit;
  o->ScaleUnitStr = o->MeasureUnitStr;
  o->SerialNoStr = h.SerialNoStr;
  static_cast<ChannelAlarm&>(*o) = h;
  o->AlarmHiStr = h.AlarmHiStr;
  o->AlarmLoStr = h.AlarmLoStr;
  o->FileName = QString();
  o->NoFileNameFlg = -1;
  o->SaveStatus = 0;
  o->setTimeData();
}

void refreshAllTables() { fileService().refreshAllTables(); }

bool ensureGraphLoaded() {
  GraphService& graph = graphService();
  if (graph.isGraphLoaded()) return false;
  graph.loadGraph();
  for (int16_t ch = 0; ch < ChannelCount; ++ch) graph.initGraphCh(ch, 1);
  graph.chSetJob(1);
  return true;
}

int16_t autosetMeasureDot(int ch) {
  checkSlot(ch);
  ClassData* data = ChData[static_cast<size_t>(ch)].get();
  if (data == nullptr) return 0;
  const ClassData::Statis s = data->statisSub2(0, data->getDataX(data->LastDataNo));
  float v = std::fabs(s.Max);
  if (std::fabs(s.Min) > v) v = std::fabs(s.Min);
  data->MeasureDot = chooseMeasureDot(v, ScaleDPCustom);
  return data->MeasureDot;
}
