/*
 * Holds the arithmetic and number formatting behind the power, charge and operating-rate windows,
 * without touching their controls. takeResultSamples copies a channel into a ResultSamples, which
 * computeCharge and computeOperation walk sample by sample, skipping those outside the cursor
 * range. Special values count towards the time but not towards the average or the operating time.
 * The format functions turn the results into text, mostly through formatPattern.
 */
#include "app/processing/PowerCharge.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "app/shell/ClassData.h"
#include "app/shell/Format.h"
#include "app/shell/Tables.h"

float calcPower(int type, float i1, float i2, float u1, float u2, float pf) {
  // Multiplies in double and rounds to float once at the end. For 3p3w with both currents 10, both
  // voltages 200 and PF 1, the sum is 4000 and the result about 3464.1. A type outside the two
  // named cases is computed as 1p2w.
  const double first = static_cast<double>(i1) * u1 * pf;
  switch (type) {
    case PowerType1p3w:
      return static_cast<float>(first + static_cast<double>(i2) * u2 * pf);
    case PowerType3p3w:
      return static_cast<float>(std::sqrt(3.0) / 2.0 * (first + static_cast<double>(i2) * u2 * pf));
    default:
      return static_cast<float>(first);
  }
}

// ---- Number patterns ----

QString formatPattern(double value, int minDecimals, int maxDecimals, bool grouped,
                      int significant) {
  if (!std::isfinite(value)) value = 0.0;
  minDecimals = std::clamp(minDecimals, 0, 15);
  // Uses the already limited minDecimals as its lower bound, so the maximum cannot fall below the
  // minimum.
  maxDecimals = std::clamp(maxDecimals, minDecimals, 15);
  significant = std::clamp(significant, 1, 17);
  // d.ddd...e+XX: the value at its significant digits, correctly rounded.
  char buf[64];
  // Converts the absolute value; the sign is added at the end, once it is known whether any
  // nonzero digit is left.
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                 std::chars_format::scientific, significant - 1);
  DecimalDigits d = scientificDigits(buf, res.ptr);
  roundToDecimals(d, maxDecimals);
  std::string whole;
  // Starts at the units place or higher, so 0.5 still gets a leading zero. When grouping, a comma
  // follows a digit whose power of ten is a multiple of three, except the units: 1234567 becomes
  // 1,234,567.
  for (int w = std::max(d.exp10, 0); w >= 0; --w) {
    whole.push_back(d.at(w));
    if (grouped && w > 0 && w % 3 == 0) whole.push_back(',');
  }
  std::string fraction;
  for (int w = -1; w >= -maxDecimals; --w) fraction.push_back(d.at(w));
  // Drops trailing zeros down to the required number of decimals: with 1 to 3 decimals, 2.500
  // becomes 2.5 and 2.000 becomes 2.0.
  while (static_cast<int>(fraction.size()) > minDecimals && fraction.back() == '0')
    fraction.pop_back();
  // Tests the rounded digits, not the value, so that -0.04 at one decimal prints as 0.0 and not
  // -0.0.
  const bool zero = whole.find_first_not_of("0,") == std::string::npos &&
                    fraction.find_first_not_of('0') == std::string::npos;
  std::string out;
  if (value < 0 && !zero) out.push_back('-');
  out += whole;
  if (!fraction.empty()) out += "." + fraction;
  return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

// ---- The samples a result window counts ----

int32_t durationSeconds(int16_t interval) {
  if (interval == IntervalOneDayMark) return SecondsPerDay;
  return interval < 0 ? 0 : interval;
}

ResultSamples takeResultSamples(ClassData& channel) {
  ResultSamples s;
  // Bounds the count before it is used as a length for the pointer ranges below; a negative
  // DataNum gives empty vectors.
  const int count = std::clamp(static_cast<int>(channel.DataNum), 0, MaxDataCount);
  s.values.assign(channel.valuesData(), channel.valuesData() + count);
  const ClassData::GraphSeconds graph = channel.graphSeconds(count);
  s.seconds.assign(graph.seconds, graph.seconds + count);
  s.bad.assign(graph.bad, graph.bad + count);
  s.step = durationSeconds(channel.Interval);
  s.scaleUnit = channel.ScaleUnit;
  return s;
}

namespace {

// A product kept as a Single, saturated at the largest finite Single so that
// no sum of the windows turns into an infinity.
float single(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (std::isnan(v)) return 0.0f;
  if (v > kMax) return std::numeric_limits<float>::max();
  if (v < -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(v);
}

void stepProgress(int i, int count, int step, const ResultProgress& progress) {
  // step must not be zero because of the remainder; both callers raise it to at least 1.
  if (progress && count > i && i % step == 0) progress(i);
}

}  // namespace

// ---- Electricity charge ----

ChargeResult computeCharge(const ResultSamples& samples, const CursorRange& range, float price,
                           float voltage, float powerFactor, int progressStep,
                           const ResultProgress& progress) {
  const int step = std::max(progressStep, 1);
  const int count = samples.count();
  ChargeResult r;
  float t = 0.0f;
  double sum = 0.0;
  int normal = 0;
  for (int i = 0; i < count; ++i) {
    if (samples.counts(i, range)) {
      // Time grows for a counted sample even if its value is special, while the average below uses
      // normal values alone. A gap is thus treated as if it ran at the average.
      t += static_cast<float>(samples.step);
      const float y = samples.values[static_cast<size_t>(i)];
      if (getValueClass(y) == 0) {
        sum += y;
        ++normal;
      }
    }
    stepProgress(i, count, step, progress);
  }
  // N samples span N - 1 intervals, so one step is taken off: 61 samples at 60 s give 3660 - 60 =
  // 3600 s. With no counted sample the result is negative and is set to 0 below.
  t -= static_cast<float>(samples.step);
  r.seconds = t < 0.0f ? 0.0f : t;
  r.average = normal != 0 ? single(sum / normal) : OverValue;
  // A special or unreadable average, or no span between the first and the
  // last counted sample, holds no energy.
  if (getValueClass(r.average) == 0 && std::isfinite(r.average) && r.seconds > 0.0f) {
    const double ave = r.average;
    // Energy is in watt-seconds. Another unit is taken as a current: an average of 10 at 100 V and
    // PF 1 over 3600 s gives 3600000, which the division by 3600 and 1000 below turns into 1 kWh.
    switch (samples.scaleUnit) {
      case ScaleUnitWatt:
        r.energy = single(ave * r.seconds);
        break;
      case ScaleUnitKilowatt:
        r.energy = single(static_cast<double>(single(ave * r.seconds)) * 1000.0);
        break;
      default:
        // The nested single calls round each partial product to a float, so regrouping the factors
        // can change the last digits of the result.
        r.energy = single(
            static_cast<double>(single(
                static_cast<double>(single(static_cast<double>(voltage) * ave)) * powerFactor)) *
            r.seconds);
        break;
    }
  }
  r.kWh = single(static_cast<double>(single(static_cast<double>(r.energy) / 3600.0)) / 1000.0);
  r.charge = single(static_cast<double>(price) * r.kWh);
  return r;
}

QString formatEnergy(float kWh) { return formatPattern(kWh, 1, 1); }
QString formatCharge(float charge) { return formatPattern(charge, 0, 0, true); }

// ---- Operating rate ----

OperateResult computeOperation(const ResultSamples& samples, const CursorRange& range,
                               float threshold, int progressStep, const ResultProgress& progress) {
  const int step = std::max(progressStep, 1);
  const int count = samples.count();
  OperateResult r;
  for (int i = 0; i < count; ++i) {
    if (samples.counts(i, range)) {
      const float y = samples.values[static_cast<size_t>(i)];
      // Operating time needs a normal value at or above the threshold; total time takes in special
      // values too. Unlike computeCharge, no step is taken off: 4 counted samples at 60 s make 240
      // s, and 3 of them at the threshold make 180 s.
      if (getValueClass(y) == 0 && y >= threshold) r.operating += samples.step;
      r.total += samples.step;
    }
    stepProgress(i, count, step, progress);
  }
  return r;
}

QString formatOpeTime(int64_t seconds) {
  // The factor is 1 / 86400, rounded slightly upward, so a whole day lands just above its integer
  // and trunc keeps it: 86400 s gives 1 day, not 0. For 90000 s the day part is 1 and the
  // remaining 3600 s go to formatTime.
  const double days = static_cast<double>(seconds) * 1.15740740741E-05;
  const double whole = std::trunc(days);
  const auto d = static_cast<int16_t>(std::clamp(whole, -32768.0, 32767.0));
  const QString time = formatTime(days - whole);
  if (d > 0) return QStringLiteral(" %1Day ").arg(d) + time;
  return time;
}

QString formatOpeRate(const OperateResult& result) {
  // No counted time would mean dividing by zero, so the rate is reported as 0.0.
  if (result.total == 0) return QStringLiteral("0.0");
  const double rate =
      static_cast<double>(result.operating) / static_cast<double>(result.total) * 100.0;
  return formatPattern(rate, 1, 1, false, 15);
}
