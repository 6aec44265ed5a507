#pragma once
// The arithmetic of the power, electricity-charge and operating-rate windows,
// apart from the windows so that it is tested on its own: the power of one
// sample by power type, the number patterns the windows show, and the energy
// and operating-time sums over a channel's whole record or between the
// graph's cursors.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/shell/SampleValues.h"

class ClassData;

// ---- Power ----

// Power types in the order of the power window's type list.
inline constexpr int PowerType1p2w = 0;
inline constexpr int PowerType1p3w = 1;
inline constexpr int PowerType3p3w = 2;
inline constexpr int PowerTypeCount = 3;

// ScaleUnit marks of a power channel.
inline constexpr int16_t ScaleUnitWatt = 10;
inline constexpr int16_t ScaleUnitKilowatt = 11;

// The power of one sample by type: I1 U1 PF, I1 U1 PF + I2 U2 PF, or
// sqrt(3) / 2 times the latter; products in double precision, the result a
// Single. A type outside the list counts as 1p2w.
float calcPower(int type, float i1, float i2, float u1, float u2, float pf);

// One output sample of the power window: a special I1 value passes through;
// for the two-current types a special I2 value then passes through; else
// calcPower.
inline float powerSample(int type, float a, float b, float u1, float u2, float pf) {
  if (getValueClass(a) != 0) return a;
  if (type != PowerType1p2w && getValueClass(b) != 0) return b;
  return calcPower(type, a, b, u1, u2, pf);
}

// One output sample of the single-current power window: a special value
// passes through, any other becomes U y PF (double products, a Single).
inline float singlePowerSample(float y, float u, float pf) {
  if (getValueClass(y) != 0) return y;
  return static_cast<float>(static_cast<double>(u) * static_cast<double>(y) *
                            static_cast<double>(pf));
}

// ---- Number patterns ----

// A number as the patterns "0.0###", "0.00", "##0.0" and the like write it:
// at least one integer digit, at least minDecimals and at most maxDecimals
// decimals (trailing zeros dropped down to minDecimals), rounded half away
// from zero at the last decimal after the value is taken at `significant`
// digits (7 for a Single, 15 for a Double); grouped puts "," between groups
// of three integer digits. "-" only before a number that is not 0 as shown.
// A value that is not finite gives the text of 0.
QString formatPattern(double value, int minDecimals, int maxDecimals, bool grouped = false,
                      int significant = 7);
// "0.0###": the value boxes of the power windows.
inline QString formatPowerBox(float value) { return formatPattern(value, 1, 4); }

// ---- The samples a result window counts ----

// The whole seconds a duration adds per sample of a channel with this
// Interval: the one-day mark 10000 counts as 86400 s; a negative interval
// (a damaged file) counts as 0.
int32_t durationSeconds(int16_t interval);

// Which samples count: every sample, or those whose seconds from the graph's
// time origin lie between the two cursor times (in either order, both ends
// included). The cursors are graph times, and so are the samples' seconds
// compared with them, also for a channel that starts after the graph's
// origin.
struct CursorRange {
  bool between = false;
  int32_t low = 0;
  int32_t high = 0;
  static CursorRange whole() { return {}; }
  static CursorRange cursors(int32_t a, int32_t b) {
    return a <= b ? CursorRange{true, a, b} : CursorRange{true, b, a};
  }
};

// What the sums read of a channel, taken before a calculation lets events
// run: DataNum samples with their values and graph seconds (bad: no graph
// time), the seconds per sample and the ScaleUnit mark.
struct ResultSamples {
  std::vector<float> values;
  std::vector<int32_t> seconds;
  std::vector<uint8_t> bad;
  int32_t step = 0;
  int16_t scaleUnit = 0;
  int count() const { return static_cast<int>(values.size()); }
  bool counts(int i, const CursorRange& range) const {
    if (!range.between) return true;
    const auto k = static_cast<size_t>(i);
    return bad[k] == 0 && seconds[k] >= range.low && seconds[k] <= range.high;
  }
};
ResultSamples takeResultSamples(ClassData& channel);

// Called with i at every step-th sample while the bar's maximum (DataNum)
// lies beyond i: the bar moves and pending events run.
using ResultProgress = std::function<void(int i)>;

// ---- Electricity charge ----

struct ChargeResult {
  float seconds = 0.0f;  // T: from the first to the last counted sample
  float average = OverValue;
  float energy = 0.0f;  // watt-seconds
  float kWh = 0.0f;
  float charge = 0.0f;
};
// The energy of the counted samples and its charge at a price per kWh. A W
// or kW channel gives average x T (x 1000 for kW), any other channel
// voltage x average x power factor x T, where the average is that of the
// counted normal samples; no normal sample, one counted sample, or a zero
// span gives energy 0. Every result is a finite number.
ChargeResult computeCharge(const ResultSamples& samples, const CursorRange& range, float price,
                           float voltage, float powerFactor, int progressStep,
                           const ResultProgress& progress = {});
// "0.0" of the kWh, "###,###,###,###,##0" of the charge.
QString formatEnergy(float kWh);
QString formatCharge(float charge);

// ---- Operating rate ----

struct OperateResult {
  int64_t operating = 0;  // seconds at or above the threshold
  int64_t total = 0;      // seconds of every counted sample
};
// Every counted sample adds its seconds to the total, a normal value at or
// above the threshold also to the operating time.
OperateResult computeOperation(const ResultSamples& samples, const CursorRange& range,
                               float threshold, int progressStep,
                               const ResultProgress& progress = {});
// The operating time as shown: "hh:nn:ss", with " <d>Day " before it when it
// spans at least one day.
QString formatOpeTime(int64_t seconds);
// The rate in percent, "##0.0"; "0.0" when the total is 0.
QString formatOpeRate(const OperateResult& result);
