/*
 * Turns scroll-bar positions and requested times into cursor lines that rest on sample times.
 * moveCursor picks a search direction, findSampleTime finds the new time and the channels' indices
 * there, and drawCursor changes the plot. While drawing, a cursor calls back into its owner,
 * because both share CursorOverNo and CursorOverPrev, which tell whose line lies on top in a
 * common column. recomputeGeometry has to run before the first drawing, since drawCursor returns
 * early without a save-under image.
 */
#include "app/graph/ClassCursor.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/graph/GdiSurface.h"
#include "app/graph/GraphGlobals.h"
#include "app/graph/PixelMath.h"
#include "app/shell/ChData.h"
#include "app/shell/Format.h"
#include "app/shell/GraphRecordIO.h"
#include "app/shell/MainGlobals.h"

using graphmath::toInteger;
using graphmath::toLong;

namespace {

int16_t g_nextCursorId = 0;

ClassData* slotData(int ch) {
  if (ch < 0 || ch >= ChannelCount) return nullptr;
  return ChData[static_cast<size_t>(ch)].get();
}

// The first index whose graph time is at or after t (sample times never
// decrease); the last index when every sample is earlier.
int32_t findTimeNo(ClassData& d, int32_t t) {
  const int32_t last = d.LastDataNo;
  if (last <= 0) return 0;
  if (d.getDataXGraph(last) < t) return last;
  // Sample `last` lies at or after t, so the search ends on or before it.
  return firstAtOrAfter(d, last - 1, t);
}

}  // namespace

int32_t firstAtOrAfter(ClassData& d, int32_t last, int32_t t) {
  // Samples before lo are earlier than t and those from hi on are not. With times 10, 20, 20, 30
  // and t = 20, hi falls to 2, then 1, and lo rises to 1, so the first of equal times wins. A last
  // of -1 returns 0 without reading a sample.
  int32_t lo = 0;
  int32_t hi = last + 1;
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (d.getDataXGraph(mid) < t)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

int16_t nextCursorId() { return g_nextCursorId++; }
void resetCursorIds() { g_nextCursorId = 0; }

// ---- ClassCursor ----

ClassCursor::ClassCursor(GraphCore& core, GraphCursors& owner)
    : core_(core), owner_(owner), CursorNo(nextCursorId()) {
  CursorDataNo.fill(NoCursorData);
}

bool ClassCursor::attracts(int ch) const {
  const ClassData* d = slotData(ch);
  return d && d->DataNum >= 1 && d->LastDataNo >= 0 && d->LastDataNo < MaxDataCount &&
         core_.getWaveEnabled(static_cast<int16_t>(ch)) == -1 && d->TimeRangeErrFlg == 0;
}

int16_t ClassCursor::getTimeNo(int ch, int32_t t) const {
  ClassData* d = slotData(ch);
  if (!d || d->LastDataNo < 0 || d->LastDataNo >= MaxDataCount) return 0;
  int32_t k = findTimeNo(*d, t);
  if (d->getDataXGraph(k) < t) ++k;
  return static_cast<int16_t>(std::clamp(k, int32_t{0}, int32_t{d->LastDataNo}));
}

int16_t ClassCursor::getTimeNo2(int ch, int32_t t) const {
  ClassData* d = slotData(ch);
  if (!d || d->LastDataNo < 0 || d->LastDataNo >= MaxDataCount) return 0;
  int32_t k = findTimeNo(*d, t);
  // With times 10, 20, 30 and t = 25, findTimeNo gives 2 and this steps back to 1. When even
  // sample 0 is later, the clamp turns -1 into 0.
  if (d->getDataXGraph(k) > t) --k;
  return static_cast<int16_t>(std::clamp(k, int32_t{0}, int32_t{d->LastDataNo}));
}

int32_t ClassCursor::findSampleTime(int32_t t, bool later) {
  std::array<int16_t, 16> index{};
  std::array<int32_t, 16> when{};
  for (int i = 0; i < ChannelCount; ++i) {
    when[static_cast<size_t>(i)] = -100;
    if (!attracts(i)) continue;
    index[static_cast<size_t>(i)] = later ? getTimeNo(i, t) : getTimeNo2(i, t);
    when[static_cast<size_t>(i)] = slotData(i)->getDataXGraph(index[static_cast<size_t>(i)]);
  }
  int32_t best = later ? core_.view.MaxTime : -1;
  for (int32_t c : when) {
    if (c < 0) continue;
    // A lookup can fall back to a sample on the wrong side of t, so the side is tested again. With
    // t = 11 and two channels offering 20 and 12, a forward search settles on 12.
    if (later ? (c >= t && c < best) : (c <= t && c > best)) best = c;
  }
  if (best < 0) best = 0;
  for (int i = 0; i < ChannelCount; ++i) {
    const size_t s = static_cast<size_t>(i);
    // Equality with the final time decides, so channels sharing it all get an index, including one
    // with a sample exactly at MaxTime, which cannot beat the starting value above.
    CursorDataNo[s] = attracts(i) && when[s] == best ? index[s] : NoCursorData;
  }
  return best;
}

void ClassCursor::refreshCursorData() { findSampleTime(Time_, true); }

int16_t ClassCursor::getCursorData(int ch) const {
  if (ch < 0 || ch >= ChannelCount) return NoCursorData;
  return CursorDataNo[static_cast<size_t>(ch)];
}

QString ClassCursor::getCursorDataStr(int ch) const {
  const ClassData* d = slotData(ch);
  const int16_t k = getCursorData(ch);
  if (!d || k == NoCursorData || k < 0 || k >= MaxDataCount) return QStringLiteral("-");
  float value = d->getDataY(k);
  return formatValue(value, d->MeasureDot);
}

void ClassCursor::moveCursor(int32_t target, int16_t mode) {
  if (GraphDrawEnabled == 0) return;
  // An equal target moves nothing. With samples every 10 seconds and the cursor stepped to 20, a
  // target of 21 leads to 30 and 19 to 10. In a drag that reached 30 with target 26, a target of
  // 28 keeps 30 and 27 then goes back to 20. The first step after a jump still compares with
  // LastTarget, so repeating the jump's target leaves the cursor in place.
  const int32_t reference = (mode == 1 || LastMode == 1) ? LastTarget : LastTime;
  int32_t newTime = Time_;
  if (target > reference)
    newTime = findSampleTime(target, true);
  else if (target < reference)
    newTime = findSampleTime(target, false);
  LastMode = mode;
  if (newTime != Time_) {
    Time_ = newTime;
    drawCursor(Time_, 0);
  }
  LastTarget = target;
  LastTime = Time_;
}

int32_t ClassCursor::columnHeight() const { return toLong(core_.view.ScaleHeight); }

int32_t ClassCursor::xOf(int32_t t) const { return core_.view.fTimeAxis(t); }

void ClassCursor::notifyPlot() {
  if (core_.onPlotChanged) core_.onPlotChanged();
}

void ClassCursor::setBackBit() {
  if (!core_.surfaces.exists() || CursorSaveUnder.isNull()) return;
  gdi::bitBlt(CursorSaveUnder, 0, 0, 1, columnHeight(), core_.surfaces.plot, CursorX, 1);
}

void ClassCursor::drawCursor(int32_t t, int16_t mode) {
  if (GraphDrawEnabled == 0 || !core_.surfaces.exists() || CursorSaveUnder.isNull()) return;
  QImage& plot = core_.surfaces.plot;
  const int32_t h = columnHeight();
  // Only a line that stands on the plot is erased: a column saved before the
  // plot under it was drawn again would paint an old picture back.
  if ((mode == 0 || mode == 1) && drawn_) {
    gdi::bitBlt(plot, xOf(DrawnTime), 1, 1, h, CursorSaveUnder, 0, 0);
    drawn_ = false;
  }
  // Mode 1 ends before the owner is called, so checkCursorOver can erase the other line from
  // within a drawing without endless recursion.
  if (mode != 0 && mode != 2 && mode != 3) {
    notifyPlot();
    return;
  }
  if (mode == 0) Time_ = t;
  const int32_t x = xOf(Time_);
  // CursorX must be current before the owner compares columns, and the owner must erase the other
  // line before the save below, or that line would be kept as background and painted back later.
  CursorX = toInteger(x);
  owner_.checkCursorOver(CursorNo);
  // In mode 3 a line still standing in its column is not saved again, because the column holds the
  // line itself. Mode 0 saves in every case, as drawn_ is false by now.
  if (x != xOf(DrawnTime) || mode == 2 || !drawn_)
    gdi::bitBlt(CursorSaveUnder, 0, 0, 1, h, plot, x, 1);
  gdi::Dc dc(&plot);
  dc.setPen(rgbFromLong(Color));
  dc.moveTo(x, 1);
  dc.lineTo(x, h - 1);
  drawn_ = true;
  DrawnTime = Time_;
  // With both lines at x = 50 and B on top, moving B to 80 turns CursorOverNo from 1 to -1, and A,
  // erased while it was covered, is drawn again.
  if (mode == 0 && CursorOverPrev != -1 && CursorOverNo == -1) owner_.drawUnderCursor(CursorNo);
  CursorOverPrev = CursorOverNo;
  notifyPlot();
}

void ClassCursor::Resize() {
  const int32_t h = std::max(1, columnHeight());
  CursorSaveUnder = gdi::makeSurface(1, h);
  drawn_ = false;
}

void ClassCursor::redrawScroll(int32_t start, int32_t stop) {
  if (Time_ >= start && Time_ <= stop)
    drawCursor(0, 2);
  else
    CursorX = toInteger(xOf(Time_));
}

// ---- GraphCursors ----

GraphCursors::GraphCursors(GraphCore& core)
    : core_(core), a_((resetCursorIds(), core), *this), b_(core, *this) {
  // resetCursorIds runs before a_ is built, and members are built in declaration order, so a_ is
  // number 0 and b_ number 1, as checkCursorOver and drawUnderCursor expect.
  a_.Color = 0x0000FF;
  b_.Color = 0xFF0000;
  CursorOverNo = -1;
  CursorOverPrev = -1;
  for (ScrollBarState& bar : bars) {
    bar.max = 0;
    bar.value = 0;
  }
}

int32_t GraphCursors::cursorTime(int n) const { return n == 0 || n == 1 ? cursor(n).Time() : 0; }

float GraphCursors::cursorX(int n) const {
  if (n != 0 && n != 1) return -100000.0f;
  return static_cast<float>(cursor(n).CursorX);
}

void GraphCursors::checkCursorOver(int16_t no) {
  core_.markSnapshotStale();
  CursorOverNo = a_.CursorX == b_.CursorX ? no : -1;
  if (CursorOverNo != no) return;
  if (no == 0)
    b_.drawCursor(0, 1);
  else
    a_.drawCursor(0, 1);
  a_.setBackBit();
  b_.setBackBit();
}

void GraphCursors::drawUnderCursor(int16_t overNo) {
  core_.markSnapshotStale();
  if (overNo == 0)
    b_.drawCursor(0, 3);
  else if (overNo == 1)
    a_.drawCursor(0, 3);
}

void GraphCursors::redrawCursorsInRange(int32_t& start, int32_t& stop) {
  core_.markSnapshotStale();
  // A line inside the redrawn range is gone with the pixels under it.
  for (ClassCursor* c : {&a_, &b_})
    if (c->Time() >= start && c->Time() <= stop) c->forgetLine();
  // The cursor drawn last ends on top, so the one on top so far goes second. Had the lines not
  // been forgotten first, drawing one in a shared column would copy the other's old pixels over
  // the fresh plot.
  if (CursorOverNo == 0) {
    b_.redrawScroll(start, stop);
    a_.redrawScroll(start, stop);
  } else {
    a_.redrawScroll(start, stop);
    b_.redrawScroll(start, stop);
  }
  syncCursorScroll(0);
  syncCursorScroll(1);
}

int32_t GraphCursors::cursorScrollTime(int n, int fromScroll) const {
  if (n != 0 && n != 1) return 0;
  const GraphView& v = core_.view;
  const ScrollBarState& bar = bars[static_cast<size_t>(n)];
  const double fraction =
      bar.max > 0 ? static_cast<double>(bar.value) / static_cast<double>(bar.max) : 0.0;
  const double seconds = v.TimeScale != 0.0f
                             ? static_cast<double>(v.ScaleWidth) / static_cast<double>(v.TimeScale)
                             : 0.0;
  // A width of 600 at 2 pixels per second spans 300 seconds, so bar value 150 of 599 with
  // IndexTime 1000 gives 1075.
  int32_t t = toLong(seconds * fraction + static_cast<double>(v.IndexTime));
  const int16_t last = CursorScrollValue[static_cast<size_t>(n)];
  // A change of at most one position starts from the cursor's own time, and an unchanged value
  // counts as forward. moveCursor then carries the single second on to a sample in that direction.
  if (fromScroll == 0 && std::abs(static_cast<int32_t>(bar.value) - last) <= 1) {
    const int32_t now = cursor(n).Time();
    t = bar.value >= last ? (now < INT32_MAX ? now + 1 : now) : (now > INT32_MIN ? now - 1 : now);
    t = std::clamp(t, int32_t{0}, std::max(int32_t{0}, v.MaxTime));
  }
  return t;
}

void GraphCursors::syncCursorScroll(int n) {
  if (n != 0 && n != 1) return;
  // If the callback makes the window report the new value back, scrollChange and scrollScroll
  // ignore it while this is 0.
  GraphDrawEnabled = 0;
  ScrollBarState& bar = bars[static_cast<size_t>(n)];
  const int16_t x = cursor(n).CursorX;
  int16_t value = 0;
  if (x < 0)
    value = 0;
  else if (x > bar.max)
    value = bar.max;
  else if (core_.view.ScaleWidth > 0.0f)
    value = toInteger(static_cast<double>(x) / static_cast<double>(core_.view.ScaleWidth) *
                      static_cast<double>(bar.max));
  bar.value = std::clamp<int16_t>(value, 0, std::max<int16_t>(0, bar.max));
  CursorScrollValue[static_cast<size_t>(n)] = bar.value;
  if (onBarChanged) onBarChanged(n);
  GraphDrawEnabled = -1;
}

void GraphCursors::scrollChange(int n, int16_t value) {
  if (GraphDrawEnabled == 0 || (n != 0 && n != 1)) return;
  // Stored first because cursorScrollTime reads it from the bar. The later sync records the
  // snapped position, against which the next change is measured.
  bars[static_cast<size_t>(n)].value = value;
  core_.layers().selection->hide();
  cursor(n).moveCursor(cursorScrollTime(n, 0), 0);
  syncCursorScroll(n);
  core_.layers().readout->refreshCursorValues();
  core_.layers().readout->refreshStatistics();
}

void GraphCursors::scrollScroll(int n, int16_t value) {
  if (GraphDrawEnabled == 0 || (n != 0 && n != 1)) return;
  bars[static_cast<size_t>(n)].value = value;
  core_.layers().selection->hide();
  cursor(n).moveCursor(cursorScrollTime(n, 1), 1);
  core_.layers().readout->refreshCursorValues();
}

void GraphCursors::moveCursorTo(int32_t t, int n) {
  if (GraphDrawEnabled == 0 || (n != 0 && n != 1)) return;
  core_.layers().selection->hide();
  cursor(n).setTime(t);
  syncCursorScroll(n);
  core_.layers().readout->refreshCursorValues();
}

void GraphCursors::recomputeGeometry() {
  a_.Resize();
  b_.Resize();
  // A width of 600 gives 599, one bar position for each pixel column.
  const int16_t max =
      std::max<int16_t>(0, toInteger(static_cast<double>(core_.view.ScaleWidth) - 1.0));
  for (ScrollBarState& bar : bars) {
    bar.max = max;
    bar.value = std::min(bar.value, max);
  }
}

void GraphCursors::refreshCursorData() {
  a_.refreshCursorData();
  b_.refreshCursorData();
}

void GraphCursors::printCursorMarks(GraphPrintSurface& printer, const GraphPrintLayout& layout) {
  const GraphView& v = core_.view;
  const int32_t x0 = layout.plotOriginX();
  const int32_t y0 = layout.plotOriginY();
  printer.setFont(GraphFontName, GraphFontSize);
  for (int n = 0; n < 2; ++n) {
    const int32_t x = v.fTimeAxis(cursor(n).Time());
    if (x < 0 || static_cast<float>(x) > v.ScaleWidth) continue;
    const QString letter = n == 0 ? QStringLiteral("A") : QStringLiteral("B");
    const int32_t px = toLong(static_cast<double>(x) * layout.PrintScaleX + x0);
    printer.setPen(0, 1, gdi::PenStyle::Solid);
    // The text height is added unscaled, being in printer pixels already, so the line starts below
    // the letter.
    printer.moveTo(px, toLong(y0 + printer.textHeight(letter) + 2.0 * layout.PrintScaleY));
    printer.lineTo(px,
                   toLong(y0 + (static_cast<double>(v.ScaleHeight) - 3.0) * layout.PrintScaleY));
    printer.text(px - printer.textWidth(letter) / 2, toLong(y0 + 2.0 * layout.PrintScaleY), letter,
                 0);
  }
}
