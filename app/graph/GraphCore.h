#pragma once
// The graph's engine, apart from any widget: the view and its axis mapping,
// the off-screen surfaces, the sixteen traces, the drawing pipeline (full,
// scrolling and append drawings, the snapshot, the clipboard and printer
// variants), the logic of the two view scroll bars, the per-channel settings
// with the re-reading of the channels, and the view operations (origin,
// spans, automatic axes, zoom, undo). The graph window owns one and connects
// it to its widgets; tests and benchmarks drive it directly.
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

#include "app/graph/ClassGraph.h"
#include "app/graph/GraphLayers.h"
#include "app/graph/GraphPrintSurface.h"
#include "app/graph/GraphSurfaces.h"
#include "app/graph/GraphView.h"

class ClassData;

// A scroll bar as the scroll logic sees it; the window mirrors it onto its
// widget.
struct ScrollBarState {
  bool visible = true;
  int16_t max = 32767;
  int16_t largeChange = 1;
  int16_t smallChange = 1;
  int16_t value = 0;
};

class GraphCore {
 public:
  GraphCore();
  GraphCore(const GraphCore&) = delete;
  GraphCore& operator=(const GraphCore&) = delete;

  GraphView view;
  GraphSurfaces surfaces;
  std::array<ClassGraph, 16> traces;
  ScrollBarState HScrollGraph;
  ScrollBarState VScrollGraph;
  int16_t SnapshotTicks = 0;
  QString GraphUnitStr;  // the unit of the first shown channel

  // Installs the layers of the rest of the window (nullptr: do nothing).
  void setLayers(const GraphLayers& layers);
  const GraphLayers& layers() const { return layers_; }
  // Called after the plot surface changed, so the widget shows it.
  std::function<void()> onPlotChanged;
  // Called (with drawing suspended) after a scroll bar state changed.
  std::function<void()> onScrollBarsChanged;
  // Called whenever the snapshot goes stale, so the snapshot timer can run
  // until the next snapshot is taken.
  std::function<void()> onSnapshotStale;

  // The plot's inner size: re-creates the surfaces whenever the window's
  // layout changes it. The outer size is the picture with its border.
  void setPlotSize(int width, int height, int outerWidth = -1, int outerHeight = -1);
  int plotOuterWidth() const { return outerWidth_; }
  int plotOuterHeight() const { return outerHeight_; }

  // ---- Drawing pipeline ----
  // Drops the snapshot and draws the plot anew.
  void gamenRefreshJob();
  // The plot's Paint handler: the snapshot when one exists, else a full
  // drawing with labels, selection and menu checks.
  void plotPaint();
  // Draws the plot with its left edge at index (KeepMarker: IndexTime);
  // mode 0 full, 1 scrolling, 2 append.
  void drawData(int32_t& index, int16_t mode);
  // The same with a left-edge time the caller does not need back.
  void drawDataAt(int32_t index, int16_t mode) { drawData(index, mode); }
  // Grid, traces and tick marks of the current view into a work picture.
  void drawDataClip(QImage& target);
  // The current view on the printer, with channel labels and cursor marks.
  void drawDataPrinter(GraphPrintSurface& printer, const GraphPrintLayout& layout);
  // The stripe edge e widened so a cursor next to the seam is redrawn whole.
  void widenStripForCursors(int32_t n, int32_t& e, int side);
  // The point beside which a channel's printed label stands: returns the y
  // pixel (NoValue when the channel has no sample near the left edge).
  float getChLabelPoint(int ch, int32_t& x);
  // Something was drawn on the plot: the snapshot counts its ticks anew.
  void markSnapshotStale();
  // One tick of the repaint snapshot timer.
  void snapshotTick();
  // Whether the snapshot timer still has ticks to count.
  bool snapshotPending() const { return SnapshotTicks >= 0; }

  // ---- Scroll bars ----
  void setHScrollRange();
  void setHScrollValue(int32_t t);
  int32_t getHScrollTime() const;
  int32_t stepHScrollTime(int16_t mode, int16_t backward);
  void scrollToTime(int32_t t);
  void hScrollChange();  // HScrollGraph Change event
  void hScrollScroll();  // HScrollGraph Scroll event (thumb dragged)
  void setVScrollRange();
  void setVScrollValue(float y);
  float getVScrollY() const;
  float getVscrollValueMove(int16_t speed);
  void setYOrigin(float y);
  void vScrollChange();
  void vScrollScroll();

  // ---- Channel settings ----
  void initGraphChInit();
  void initGraphCh(int16_t ch, int16_t mode);
  void chSetJob(int16_t mode);
  void calcTimeRange();
  void calcYRange();
  void saveGraphSettings();
  int32_t getWaveColor(int16_t ch) const;
  int16_t getGraphMode(int16_t ch) const;
  int16_t getWaveEnabled(int16_t ch) const;
  // Colour and graph mode, or the shown flag, of all channels from a source
  // (the channel settings dialog).
  void setWaveColor(const std::function<int32_t(int)>& getColor,
                    const std::function<int16_t(int)>& getGraphMode);
  void setWaveEnabled(const std::function<int16_t(int)>& getEnabled);
  // Applies a kept view, as chSetJob(1) does when it restores one.
  void restoreSavedView(const GraphSettingsRecord& saved);
  // True when the slot holds a channel whose trace is drawn: shown, and its
  // time range mapped.
  bool isDrawn(int ch) const;

  // ---- View operations ----
  void setTimeZoom(int16_t n);
  void setYZoom(int16_t n);
  void resetTimeZoom() { setTimeZoom(0); }
  void resetYZoom() { setYZoom(0); }
  void moveWave0(int32_t& t, float& y);
  void moveWave(int32_t& t, float& y);
  void applyViewOrigin(int32_t t, float y);
  void setWave(int32_t& t1, float& y1, int32_t& tWidth, float& yHeight);
  void normalizeTimeScale();
  void limitYScale(float& yHeight);
  void fitTimeScale();
  void getShownMinMax(float& min, float& max);
  void fitYScale();
  void autosetTYAxis();
  void checkYDispRange();
  void pushUndo() { view.pushUndo(); }
  // A stored view (scale memory or undo): bases, zoom indices and origin;
  // pushes no undo step and does not limit the value span again.
  void setWave2(int32_t& t1, float& y1, float& baseTimeScale, int16_t& timeZoomNo,
                float& baseYScale, int16_t& yZoomNo);
  // Zoom Back: the other of the two undo slots.
  void popUndo();
  // The time axis fitted to all the data (no undo step); the value axis
  // fitted to the data of the last drawing's time window.
  void autosetTAxis();
  void autosetYAxis();
  // The view set to a rectangle of plot pixels (the selection), or to the
  // span between cursors A and B.
  void zoomSelection(int16_t left, int16_t top, int16_t width, int16_t height);
  void zoomCursorAB();

  // ---- Scale memory of the context menu ----
  // Stores the current view in the next slot and puts its item on top of
  // the listed stores.
  void storeScaleMemory();
  void shiftScaleMemoryMenu(const QString& caption);
  // The view of the store listed as item i (0 the newest).
  void recallScaleMemory(int16_t i);
  // "Mem Scale(No. n)": the caption of the item that stores the next one.
  QString scaleMemoryAddCaption() const;
  // Stores since the window was loaded, and the listed items (captions and
  // whether each is shown); the slot each recalls is view.ScaleMemoryMenuSlot.
  int16_t ScaleMemoryCount = 0;
  std::array<QString, 5> ScaleMemoryCaption{};
  std::array<bool, 5> ScaleMemoryShown{};

  // Drawing state between drawings.
  int32_t LastDrawIndex = 0;
  float ScrollRest = 0.0f;
  int32_t AppendedTime = 0;

  // Scroll state between events.
  bool LastHScrollValueSet = false;
  int16_t LastHScrollValue = 0;
  int32_t LastScrollTime = 0;
  int16_t LastScrollValue = 0;
  float LastVScrollY = 0.0f;
  int16_t LastVScrollValue = 0;

 private:
  void plotChanged();
  void scrollBarsChanged();
  ClassData* slot(int ch) const;
  // The lowest minimum (lo) and highest maximum (hi) of the normal samples
  // that the drawn channels hold inside the view's time window; lo stays
  // 999999 and hi -999999 when there are none.
  void drawnValueRange(float& lo, float& hi);
  // The same with whether a minimum and a maximum were found at all, so a
  // value beyond the start values above is not taken for none.
  void drawnValueRange(float& lo, float& hi, bool& foundLo, bool& foundHi);

  GraphLayers layers_;
  int outerWidth_ = 0;
  int outerHeight_ = 0;
};
