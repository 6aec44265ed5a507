#pragma once
// Grid steps of both axes, the alignment of the time grid to the clock, and
// the first and last grid index inside a time or value range.
#include <array>
#include <cstdint>
#include <limits>

#include "app/graph/GraphView.h"
#include "app/shell/GraphRecords.h"

// Seconds per time division, in order (index 0..16).
inline constexpr std::array<int32_t, 17> TimeStepLadder = {
    1,    5,     10,    30,    60,     300,    600,     1800,   3600,
    7200, 21600, 43200, 86400, 172800, 604800, 2592000, 8640000};

// Seconds per time division for the view's time scale.
float getTimeGridStep(const GraphView& view);
// Value per value division; sets view.YGridStepNo.
float getYGridStep(GraphView& view);

// Grid index at or below / at or above t / s. t is made a whole number first
// and handed back so: the time forms cut the fraction toward zero (Down) or
// step one away from zero past it (Up); the value forms take the floor (Down)
// or the next whole number above a fraction (Up). Whole-number arithmetic is
// done in 64 bits and doubles, so indices beyond the 32-bit range come out the
// same as small ones would.
int64_t gridIndexDown(double& t, double s);
int64_t gridIndexUp(double& t, double s);
int64_t gridIndexDownY(double& t, double s);
int64_t gridIndexUpY(double& t, double s);
// First grid index at or above / last at or below a value, for a value step.
double firstYGridIndex(float v, float s);
double lastYGridIndex(float v, float s);

// Seconds of the time of day of a calendar value.
double timeOfDaySeconds(double date);
// Adds the time of day of the origin (seconds) to each time, rounded.
void toClockTime(double originDate, int32_t& t0, int32_t& t1, int32_t& tRef);
// Graph time of the first clock-aligned grid time at or after the origin.
int32_t getClockGridOffset(double originDate, float step);

// The grid indices of a time stripe t0..t1 drawn with the left edge at tRef.
// A grid line up to one pixel outside the stripe is included (tolerant) or
// not (the printer's simple range).
struct TimeGridRange {
  float step = 1.0f;
  int32_t tRefClock = 0;  // tRef in clock time
  int64_t first = 0;
  int64_t last = -1;
};
TimeGridRange timeGridRange(const GraphView& view, double originDate, int32_t t0, int32_t t1,
                            int32_t tRef, bool tolerant);

// True for an index that the conversion saturated at the 64-bit range: it
// stands for "beyond", not for a grid line.
inline bool isSaturatedGridIndex(int64_t i) {
  return i == std::numeric_limits<int64_t>::max() || i == std::numeric_limits<int64_t>::min();
}

// The value grid indices of the plot's visible value range; empty (last <
// first) when either end lies beyond the 64-bit index range.
struct ValueGridRange {
  float step = 1.0f;
  int64_t first = 0;
  int64_t last = -1;
};
ValueGridRange valueGridRange(GraphView& view);
