/*
 * Turns channel samples into the cursor and statistics texts of the readout grid, and into the
 * value range used for centring a channel. Channels come from the global ChData, and their
 * visibility and time window from GraphCore; both are only read here. statisticsCells and
 * channelShownMinMax convert a time span to sample numbers with firstAtOrAfter and then scan those
 * samples, while the cursor texts use the sample number the cursor already holds. Empty and hidden
 * channels are turned away before a sample is touched.
 */
#include "app/graph/GraphReadoutCells.h"

#include <algorithm>

#include "app/graph/ClassCursor.h"
#include "app/graph/GraphCore.h"
#include "app/shell/ChData.h"
#include "app/shell/Format.h"
#include "app/shell/SampleValues.h"

namespace {

ClassData* slotData(int ch) {
  if (ch < 0 || ch >= ChannelCount) return nullptr;
  return ChData[static_cast<size_t>(ch)].get();
}

bool shown(const GraphCore& core, int ch) {
  return core.getWaveEnabled(static_cast<int16_t>(ch)) == -1;
}

struct SpanStatis {
  int32_t maxNo = -1;
  float max = NoValue;
  int32_t minNo = -1;
  float min = NoValue;
  float ave = OverValue;
};

// Maximum and minimum over the normal, OVER and -OVER samples (the first
// sample of a tie wins), average over the normal samples, of samples b..c.
SpanStatis statisOver(const ClassData& d, int32_t b, int32_t c) {
  SpanStatis s;
  double sum = 0.0;
  int32_t normal = 0;
  // The bounds may come in reverse. With both cursors in the gap between samples 4 and 5, the
  // caller passes b = 5 and c = 4, and both neighbours are measured.
  for (int32_t i = std::min(b, c); i <= std::max(b, c); ++i) {
    const float y = d.getDataY(i);
    const int16_t kind = getValueClass(y);
    if (kind == 3 || kind == 4) continue;
    // The index, not the value, tells whether a sample was taken yet, so the starting NoValue is
    // never compared with a sample.
    if (s.maxNo < 0 || y > s.max) {
      s.max = y;
      s.maxNo = i;
    }
    if (s.minNo < 0 || y < s.min) {
      s.min = y;
      s.minNo = i;
    }
    // Other kinds can be an extreme but not part of the average. If no sample is of kind 0, ave
    // stays OverValue, which statisticsCells shows as "-".
    if (kind == 0) {
      sum += y;
      ++normal;
    }
  }
  if (normal > 0) s.ave = static_cast<float>(sum / normal);
  return s;
}

QString valueText(float v, int16_t dot) { return formatValue(v, dot); }

// A statistics cell whose time part is empty when no sample qualified.
QString statCell(const ClassData& d, int32_t index, double date, float value) {
  const QString when = value == NoValue || index < 0 ? QString() : formatDateTime(date) + u' ';
  return formatStatCell(when, valueText(value, d.MeasureDot));
}

}  // namespace

// With slots 1, 4 and 6 filled, n = 1 gives 4 and n = 3 gives 16.
int16_t rowToChannel(int n) {
  if (n < 0) return 16;
  int count = 0;
  for (int i = 0; i < ChannelCount; ++i) {
    if (!ChData[static_cast<size_t>(i)]) continue;
    if (count == n) return static_cast<int16_t>(i);
    ++count;
  }
  return 16;
}

bool channelExists(int ch) { return slotData(ch) != nullptr; }

QString formatStatCell(const QString& dateText, const QString& valueText) {
  // A time part of 18 characters and a value of 5 leave 27 - 18 - 5 = 4 blanks.
  const qsizetype blanks = 27 - dateText.size() - valueText.size();
  return dateText + QString(std::max<qsizetype>(0, blanks), u' ') + valueText;
}

QString cursorCellText(const GraphCore& core, const ClassCursor& cursor, int ch) {
  const ClassData* d = slotData(ch);
  if (!d || !shown(core, ch)) return QString();
  const int16_t k = cursor.getCursorData(ch);
  if (k == NoCursorData || k < 0 || k > d->LastDataNo || k >= MaxDataCount)
    return QStringLiteral("*");
  return valueText(d->getDataY(k), d->MeasureDot);
}

StatCells statisticsCells(const GraphCore& core, int ch, bool between, int32_t t1, int32_t t2) {
  ClassData* d = slotData(ch);
  if (!d || !shown(core, ch)) return {};
  // The whole-record figures are stored with the channel and only formatted here; no samples are
  // scanned.
  if (!between) {
    return {statCell(*d, d->MeasureMaxX, d->MeasureMaxDate, d->MeasureMax),
            statCell(*d, d->MeasureMinX, d->MeasureMinDate, d->MeasureMin),
            valueText(d->MeasureAve, d->MeasureDot)};
  }
  const StatCells missing{QStringLiteral("*"), QStringLiteral("*"), QStringLiteral("*")};
  if (d->DataNum < 1 || d->LastDataNo < 0 || d->LastDataNo >= MaxDataCount) return missing;
  const int32_t last = d->LastDataNo;
  // Both bounds and samples in graph seconds, so a channel whose own seconds
  // do not start at the graph's origin is measured over the right samples.
  const int32_t first = d->getDataXGraph(0);
  const int32_t lastTime = d->getDataXGraph(last);
  if (t2 < first || t1 > lastTime) return missing;
  const int32_t afterT1 = firstAtOrAfter(*d, last, t1);
  // Looking up t2 + 1 and stepping back one sample finds the last sample at or before t2; the
  // INT32_MAX test keeps the sum from overflowing. For sample times 0, 10, 20, 30 with t1 = 5 and
  // t2 = 20, afterT1 is 1 and afterT2 is 3, so samples 1 to 2 are measured.
  const int32_t afterT2 = firstAtOrAfter(*d, last, t2 + (t2 < INT32_MAX ? 1 : 0));
  const int32_t b = std::min(afterT1, last);
  const int32_t c = afterT2 > last ? last : std::max(afterT2 - 1, int32_t{0});
  const SpanStatis s = statisOver(*d, b, c);
  // The 0.0 is never shown, since statCell drops the time part for a negative index.
  const double maxDate = s.maxNo >= 0 ? d->getDataDate0(s.maxNo) : 0.0;
  const double minDate = s.minNo >= 0 ? d->getDataDate0(s.minNo) : 0.0;
  return {statCell(*d, s.maxNo, maxDate, s.max), statCell(*d, s.minNo, minDate, s.min),
          s.ave == OverValue ? QStringLiteral("-") : valueText(s.ave, d->MeasureDot)};
}

void fillCursorCells(const GraphCore& core, const ClassCursor& a, const ClassCursor& b,
                     CursorCells& cells) {
  int row = 0;
  for (int i = 0; i < ChannelCount && row < 16; ++i) {
    // An empty slot takes no row, but a hidden channel does and gets empty texts, which keeps the
    // rows in step with rowToChannel.
    if (!ChData[static_cast<size_t>(i)]) continue;
    cells[static_cast<size_t>(row)][0] = cursorCellText(core, a, i);
    cells[static_cast<size_t>(row)][1] = cursorCellText(core, b, i);
    ++row;
  }
  for (; row < 16; ++row) {
    cells[static_cast<size_t>(row)][0].clear();
    cells[static_cast<size_t>(row)][1].clear();
  }
}

void channelShownMinMax(const GraphCore& core, int ch, float& lo, float& hi) {
  lo = 999999.0f;
  hi = -999999.0f;
  ClassData* d = slotData(ch);
  if (!d || !shown(core, ch) || d->DataNum < 1 || d->LastDataNo < 0 ||
      d->LastDataNo >= MaxDataCount)
    return;
  const GraphView& v = core.view;
  const int32_t last = d->LastDataNo;
  const int32_t t2 = v.StopTime;
  // Unlike statisticsCells, a window that misses the data is not refused: the clamping below then
  // picks the nearest sample, the first or the last.
  const int32_t afterT1 = firstAtOrAfter(*d, last, v.StartTime);
  const int32_t afterT2 = firstAtOrAfter(*d, last, t2 + (t2 < INT32_MAX ? 1 : 0));
  const int32_t b = std::min(afterT1, last);
  const int32_t c = afterT2 > last ? last : std::max(afterT2 - 1, int32_t{0});
  float max = NoValue;
  float min = NoValue;
  for (int32_t i = std::min(b, c); i <= std::max(b, c); ++i) {
    const float y = d->getDataY(i);
    if (isSpecialValue(y)) continue;
    if (max == NoValue || y > max) max = y;
    if (min == NoValue || y < min) min = y;
  }
  if (max != NoValue) hi = max;
  if (min != NoValue) lo = min;
  // Without a normal sample lo is still 999999 and hi -999999. The swap makes them the widest
  // possible range, which the limits below cut down to YMinGraph..YMaxGraph.
  if (lo > hi) std::swap(lo, hi);
  if (lo < v.YMinGraph) lo = v.YMinGraph;
  if (hi > v.YMaxGraph) hi = v.YMaxGraph;
}
