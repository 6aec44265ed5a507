#pragma once
// Cursors A and B: vertical one-pixel lines on the plot at a whole second of
// graph time. A cursor snaps to the sample times of the shown channels, keeps
// for every channel the index of its sample at the cursor, and draws its line
// on the plot picture without redrawing the plot: before drawing it saves the
// pixel column under the line and copies it back to erase (never XOR).
//
// GraphCursors owns the two cursors, keeps their lines intact where they
// share a pixel column, maps the cursor scroll bars to times and back, and is
// the cursor layer the graph's core calls.
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

#include "app/graph/GraphCore.h"
#include "app/graph/GraphLayers.h"

class ClassData;
class GraphCursors;

// The first sample index of d from 0 to last + 1 whose graph seconds
// (getDataXGraph) are at or after t; last + 1 when none. Sample times never
// decrease.
int32_t firstAtOrAfter(ClassData& d, int32_t last, int32_t t);

// The next cursor number: 0 for the first cursor a loading graph window
// creates, 1 for the second. resetCursorIds starts the count again (every
// new pair of cursors does, and so does resetGraphState).
int16_t nextCursorId();
void resetCursorIds();

// A channel's sample index at the cursor is NoCursorData when the slot is
// empty, the channel hidden, or it has no sample exactly at the cursor time.
inline constexpr int16_t NoCursorData = -999;

class ClassCursor {
 public:
  ClassCursor(GraphCore& core, GraphCursors& owner);
  ClassCursor(const ClassCursor&) = delete;
  ClassCursor& operator=(const ClassCursor&) = delete;

  // x pixel of the line (the time mapped to the plot, -32000..32000).
  int16_t CursorX = 0;
  // Line colour, red in the low byte.
  int32_t Color = 0;

  int16_t cursorNo() const { return CursorNo; }
  int32_t Time() const { return Time_; }
  // Setting the time moves the cursor in jump mode.
  void setTime(int32_t t) { moveCursor(t, 1); }

  // Moves to the sample time nearest the target in the direction of motion
  // (mode 1 jump: compared with the last target; mode 0 step: with the time
  // the cursor rests on, unless the last request was a jump), and redraws.
  void moveCursor(int32_t target, int16_t mode);
  // Mode 0: erase, then draw at t; 1: erase only; 2: draw at Time with a
  // fresh save-under; 3: draw at Time, saving only when the column changed.
  void drawCursor(int32_t t, int16_t mode);
  // The per-channel indices for the current time; the cursor stays.
  void refreshCursorData();
  int16_t getCursorData(int ch) const;
  // "-" for an empty slot or no sample at the cursor, else the value text.
  QString getCursorDataStr(int ch) const;
  // First sample at or after t (the last when all are earlier), and last
  // sample at or before t (0 when all are later), in graph seconds.
  int16_t getTimeNo(int ch, int32_t t) const;
  int16_t getTimeNo2(int ch, int32_t t) const;
  // Saves the plot column at CursorX.
  void setBackBit();
  // A new, white save-under for the current plot height; no line is drawn.
  void Resize();
  void Refresh() { drawCursor(0, 2); }
  // After a redraw of start..stop: a line drawn afresh when the time lies in
  // it (inclusive), else only CursorX follows the view.
  void redrawScroll(int32_t start, int32_t stop);
  // True while the line stands on the plot, so an erase has pixels to put
  // back.
  bool lineDrawn() const { return drawn_; }
  // Forgets the line: the plot under it was drawn again.
  void forgetLine() { drawn_ = false; }

 private:
  // The nearest sample time at or after t (later; the view's MaxTime when
  // none is) or at or before t (0 when none is) over the attracting slots;
  // CursorDataNo marks each slot's sample at that time.
  int32_t findSampleTime(int32_t t, bool later);
  // True when the slot holds samples whose trace is shown and mapped.
  bool attracts(int ch) const;
  int32_t columnHeight() const;
  int32_t xOf(int32_t t) const;
  void notifyPlot();

  GraphCore& core_;
  GraphCursors& owner_;
  int16_t CursorNo = 0;
  int32_t Time_ = 0;
  std::array<int16_t, 16> CursorDataNo{};
  QImage CursorSaveUnder;
  int32_t LastTarget = 0;
  int32_t LastTime = 0;
  int16_t LastMode = 0;
  int32_t DrawnTime = 0;
  bool drawn_ = false;
};

class GraphCursors : public GraphCursorLayer {
 public:
  // Creates cursor A (red) and cursor B (blue), numbered from a fresh count.
  explicit GraphCursors(GraphCore& core);

  ClassCursor& cursor(int n) { return n == 0 ? a_ : b_; }
  const ClassCursor& cursor(int n) const { return n == 0 ? a_ : b_; }
  int32_t getCursorATime() const { return a_.Time(); }
  int32_t getCursorBTime() const { return b_.Time(); }

  // The cursor scroll bars HScrollA and HScrollB as the cursors see them;
  // the window mirrors a bar after onBarChanged(n).
  std::array<ScrollBarState, 2> bars{};
  std::array<int16_t, 2> CursorScrollValue{};
  std::function<void(int)> onBarChanged;

  // When both lines share a column: the other line erased and both columns
  // saved clean, so only the cursor drawn last shows.
  void checkCursorOver(int16_t no);
  // The other cursor drawn again (its line was hidden under this one).
  void drawUnderCursor(int16_t overNo);

  // Time of bar n's position; fromScroll 0 for a Change (an arrow or trough
  // click steps one second from the cursor), 1 for a thumb drag.
  int32_t cursorScrollTime(int n, int fromScroll) const;
  // Bar n to its cursor's pixel, with drawing suspended meanwhile.
  void syncCursorScroll(int n);
  // The Change and Scroll events of bar n at the given value.
  void scrollChange(int n, int16_t value);
  void scrollScroll(int n, int16_t value);
  // Cursor n dragged to t on the plot.
  void dragCursorTo(int32_t t, int n) { moveCursorTo(t, n); }

  // GraphCursorLayer.
  int cursorCount() const override { return 2; }
  int32_t cursorTime(int n) const override;
  void redrawCursorsInRange(int32_t& start, int32_t& stop) override;
  float cursorX(int n) const override;
  void moveCursorTo(int32_t t, int n) override;
  void recomputeGeometry() override;
  void refreshCursorData() override;
  void printCursorMarks(GraphPrintSurface& printer, const GraphPrintLayout& layout) override;

 private:
  GraphCore& core_;
  ClassCursor a_;
  ClassCursor b_;
};
