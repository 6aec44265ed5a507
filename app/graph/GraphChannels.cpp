// Per-channel graph settings, the kept view, and the re-reading of the
// channels with their time and value ranges.
#include <cmath>

#include "app/graph/GraphCore.h"
#include "app/graph/GraphGlobals.h"
#include "app/graph/PixelMath.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/Format.h"
#include "app/shell/GraphRecordIO.h"
#include "app/shell/GraphRecords.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/SampleValues.h"

using graphmath::saturatedDifference;

namespace {

bool finitePositive(float v) { return std::isfinite(v) && v > 0.0f; }

}  // namespace

// Switches on each filled slot that is not shown yet, with default colour and line mode. A trace
// already shown keeps its settings, and one with a time range error is left untouched.
void GraphCore::initGraphChInit() {
  for (int i = 0; i < ChannelCount; ++i) {
    ClassGraph& t = traces[static_cast<size_t>(i)];
    if (const ClassData* d = slot(i)) {
      if (d->TimeRangeErrFlg == 0 && t.Enabled != -1) {
        t.Enabled = -1;
        t.Color = getDefaultColor(i);
        t.GraphMode = GraphModeLine;
      }
    } else {
      t.Enabled = 0;
      t.Color = getDefaultColor(i);
      t.GraphMode = GraphModeLine;
    }
  }
  chSetJob(0);
}

// Mode 1 takes the settings that saveGraphSettings kept for this channel, any other mode the
// defaults. An empty slot is switched off either way.
void GraphCore::initGraphCh(int16_t ch, int16_t mode) {
  if (ch < 0 || ch >= ChannelCount) return;
  ClassGraph& t = traces[static_cast<size_t>(ch)];
  const ClassData* d = slot(ch);
  if (!d) {
    t.Enabled = 0;
    t.Color = 0;
    t.GraphMode = GraphModeLine;
    return;
  }
  if (d->TimeRangeErrFlg != 0) return;
  if (mode == 1) {
    const GraphChSetting& s = GraphChSettings[static_cast<size_t>(ch)];
    t.Enabled = s.Enabled;
    t.Color = s.Color;
    t.GraphMode = s.GraphMode;
  } else {
    t.Enabled = -1;
    t.Color = getDefaultColor(ch);
    t.GraphMode = GraphModeLine;
  }
}

void GraphCore::restoreSavedView(const GraphSettingsRecord& s) {
  GraphView& v = view;
  // Scales and zoom factors that are not finite and positive would make every
  // mapping meaningless: the current ones are kept.
  if (finitePositive(s.TimeScale)) v.TimeScale = s.TimeScale;
  if (finitePositive(s.YScale)) v.YScale = s.YScale;
  v.IndexTime = s.IndexTime;
  if (std::isfinite(s.YPosition)) v.YPosition = s.YPosition;
  if (finitePositive(s.BaseTimeScale)) v.BaseTimeScale = s.BaseTimeScale;
  if (finitePositive(s.TimeZoom)) v.TimeZoom = s.TimeZoom;
  if (finitePositive(s.BaseYScale)) v.BaseYScale = s.BaseYScale;
  if (finitePositive(s.YZoom)) v.YZoom = s.YZoom;
  v.TimeZoomNo = s.TimeZoomNo;
  v.YZoomNo = s.YZoomNo;
  v.GridOn = s.GridOn;
  layers_.menus->setGridChecked(v.GridOn != 0);
  // Both bounds are exclusive, and NaN fails both comparisons, so it too ends as 1.0.
  v.GridSize = (s.GridSize > 0.1f && s.GridSize < 2.0f) ? s.GridSize : 1.0f;
}

// The order matters: the kept view comes first because calcYRange divides by its YScale and limits
// its YPosition, and calcTimeRange sets the start date before sample times are read for the value
// range.
void GraphCore::chSetJob(int16_t mode) {
  if (mode == 1) restoreSavedView(SavedGraphSettings);
  calcTimeRange();
  calcYRange();

  GraphUnitStr.clear();
  for (int i = 0; i < ChannelCount; ++i) {
    if (const ClassData* d = slot(i); d && traces[static_cast<size_t>(i)].Enabled == -1) {
      GraphUnitStr = d->getSUnitStr();
      break;
    }
  }

  // Filled slots are packed without gaps: with only channels 1 and 3 loaded, they take rows 1 and
  // 2 under their own numbers, and rows 3 to 16 are blanked.
  int row = 0;
  for (int i = 0; i < ChannelCount; ++i) {
    const ClassData* d = slot(i);
    if (!d) continue;
    ++row;
    layers_.readout->setChannelRow(row, QStringLiteral("CH ") + QString::number(i + 1), d->Title,
                                   shortSerialNo(d->SerialNoStr), d->getSUnitStr());
  }
  for (int r = row + 1; r <= ChannelCount; ++r)
    layers_.readout->setChannelRow(r, QString(), QString(), QString(), QString());

  // Bar traces are numbered from 0 in channel order, hidden ones included, so bars on channels 2
  // and 5 get 0 and 1. The count stays at least 1 even without bars.
  int16_t b = 0;
  for (int k = 0; k < ChannelCount; ++k) {
    ClassGraph& t = traces[static_cast<size_t>(k)];
    if (slot(k) && t.GraphMode == GraphModeBar) t.BouNo = b++;
  }
  BarChannelCount = b == 0 ? 1 : b;

  layers_.readout->placeColorSwatches();
  const GraphView& v = view;
  // Two pushes fill both undo slots with this view, so Zoom Back cannot return to one from before
  // the channels were read again.
  if (v.BaseTimeScale != 0.0f && v.TimeScale != 0.0f && v.BaseYScale != 0.0f && v.YScale != 0.0f) {
    pushUndo();
    pushUndo();
  }
  layers_.cursors->refreshCursorData();
  layers_.readout->refreshCursorValues();
  layers_.readout->refreshStatistics();
}

void GraphCore::calcTimeRange() {
  GraphView& v = view;
  // Channels whose time range could not be mapped take no part in the origin.
  constexpr double kLater = 999999.0;
  double earliest = kLater;
  for (int i = 0; i < ChannelCount; ++i) {
    ClassData* d = slot(i);
    if (!d || traces[static_cast<size_t>(i)].Enabled != -1 || d->TimeRangeErrFlg != 0) continue;
    const double first = d->getDataDate0(0);
    // Dates are compared through linearDays, but the original date is what is kept.
    if (linearDays(first) < linearDays(earliest)) earliest = first;
  }
  GraphStartDate = earliest == kLater ? nowDate() : earliest;

  // The returned times are dropped. The pass covers hidden channels too, and runs once the start
  // date is set and before isDrawn is asked below.
  for (int i = 0; i < ChannelCount; ++i)
    if (ClassData* d = slot(i)) d->getDataXGraph(d->LastDataNo);

  int32_t max = 0;
  int last = -1;
  for (int i = 0; i < ChannelCount; ++i) {
    if (!isDrawn(i)) continue;
    ClassData* d = slot(i);
    const int32_t t = d->getDataXGraph(d->LastDataNo);
    if (t > max) {
      max = t;
      last = i;
    }
  }
  v.MaxTime = max;
  // The stop date comes from the drawn channel that reaches furthest, the lowest numbered on a
  // tie. If none ends after time 0, it equals the start date and MaxTime falls back to 60.
  GraphStopDate = last >= 0 ? slot(last)->MeasureStopDate : GraphStartDate;
  if (v.MaxTime <= 0) v.MaxTime = 60;
  setHScrollRange();
}

void GraphCore::drawnValueRange(float& lo, float& hi) {
  bool foundLo = false;
  bool foundHi = false;
  drawnValueRange(lo, hi, foundLo, foundHi);
}

void GraphCore::drawnValueRange(float& lo, float& hi, bool& foundLo, bool& foundHi) {
  const GraphView& v = view;
  lo = 999999.0f;
  hi = -999999.0f;
  foundLo = false;
  foundHi = false;
  for (int i = 0; i < ChannelCount; ++i) {
    if (!isDrawn(i)) continue;
    ClassData* d = slot(i);
    const int32_t t0 = d->getDataXGraph(0);
    if (d->TimeRangeErrFlg != 0) continue;
    // The view's window counts from the graph's start, the statistics from the channel's first
    // sample. With a window of 100 to 400 and a first sample at 150, the channel is asked for -50
    // to 250.
    const ClassData::Statis s =
        d->statisSub2(saturatedDifference(v.StartTime, t0), saturatedDifference(v.StopTime, t0));
    // Maximum and minimum are tested separately, as either may be NoValue. The first one found is
    // accepted whatever its size, so a maximum of -2000000 still replaces the start value.
    if (s.Max != NoValue && (!foundHi || s.Max > hi)) {
      hi = s.Max;
      foundHi = true;
    }
    if (s.Min != NoValue && (!foundLo || s.Min < lo)) {
      lo = s.Min;
      foundLo = true;
    }
  }
}

void GraphCore::calcYRange() {
  GraphView& v = view;
  float hi = 0.0f;
  float lo = 0.0f;
  bool foundLo = false;
  bool foundHi = false;
  drawnValueRange(lo, hi, foundLo, foundHi);
  // The picture's height in value units, added beyond the data on both sides. Height 400 at scale
  // 4 gives 100, so data from 10 to 50 allows origins from -90 to 150. A limit without data keeps
  // its former value.
  const float span = v.ScaleHeight / v.YScale;
  if (foundHi) v.YMaxGraph = hi + span;
  if (foundLo) v.YMinGraph = lo - span;
  if (v.YPosition > v.YMaxGraph) v.YPosition = v.YMaxGraph;
  if (v.YPosition < v.YMinGraph) v.YPosition = v.YMinGraph;
  setVScrollRange();
}

// Copies the settings into the global records only. initGraphCh with mode 1 and restoreSavedView
// read them back, the latter without the scale memory and undo entries.
void GraphCore::saveGraphSettings() {
  for (int i = 0; i < ChannelCount; ++i) {
    const ClassGraph& t = traces[static_cast<size_t>(i)];
    GraphChSetting& s = GraphChSettings[static_cast<size_t>(i)];
    s.Enabled = t.Enabled;
    s.Color = t.Color;
    s.GraphMode = t.GraphMode;
  }
  const GraphView& v = view;
  GraphSettingsRecord& r = SavedGraphSettings;
  r.TimeScale = v.TimeScale;
  r.YScale = v.YScale;
  r.IndexTime = v.IndexTime;
  r.YPosition = v.YPosition;
  r.BaseTimeScale = v.BaseTimeScale;
  r.TimeZoom = v.TimeZoom;
  r.BaseYScale = v.BaseYScale;
  r.YZoom = v.YZoom;
  r.TimeZoomNo = v.TimeZoomNo;
  r.YZoomNo = v.YZoomNo;
  r.ScaleMemory = v.ScaleMemory;
  r.ScaleMemoryMenuSlot = v.ScaleMemoryMenuSlot;
  r.UndoRing = v.UndoRing;
  r.ScaleMemoryNext = v.ScaleMemoryNext;
  r.UndoNext = v.UndoNext;
  r.GridOn = v.GridOn;
  r.GridSize = v.GridSize;
  r.Reserved2 = 0;
}

// A channel out of range gives 0, which is also the colour black, so the result does not tell the
// two apart.
int32_t GraphCore::getWaveColor(int16_t ch) const {
  return ch >= 0 && ch < ChannelCount ? traces[static_cast<size_t>(ch)].Color : 0;
}
int16_t GraphCore::getGraphMode(int16_t ch) const {
  return ch >= 0 && ch < ChannelCount ? traces[static_cast<size_t>(ch)].GraphMode : 0;
}
int16_t GraphCore::getWaveEnabled(int16_t ch) const {
  return ch >= 0 && ch < ChannelCount ? traces[static_cast<size_t>(ch)].Enabled : 0;
}

// Sets all slots, empty ones included, but neither redraws nor renumbers the bars; chSetJob does
// the numbering.
void GraphCore::setWaveColor(const std::function<int32_t(int)>& getColor,
                             const std::function<int16_t(int)>& getMode) {
  for (int i = 0; i < ChannelCount; ++i) {
    ClassGraph& t = traces[static_cast<size_t>(i)];
    t.Color = getColor(i);
    t.GraphMode = getMode(i);
  }
}

void GraphCore::setWaveEnabled(const std::function<int16_t(int)>& getEnabled) {
  for (int i = 0; i < ChannelCount; ++i) {
    const ClassData* d = slot(i);
    if (!d) continue;
    // A channel with a time range error is forced off without asking the source.
    traces[static_cast<size_t>(i)].Enabled = d->TimeRangeErrFlg != 0 ? 0 : getEnabled(i);
  }
}
