/*
 * Turns the second logger family's codes and settings into the values the shared channel data
 * uses, and works on channels already stored in ChData. Scaling factors and alarm limits arrive as
 * a mantissa with a decimals count, and moxxValue decodes both. scaleAndJudge rewrites the samples
 * themselves, while setMoxxScaling and setUnscaledMarks only set the channel's scaling fields. The
 * load estimate and the scaling marks read the globals MoxxDlInfo and MoxxCond, so these must be
 * filled beforehand.
 */
#include "app/secondfamilycore/AdapterSupport.h"

#include <algorithm>
#include <cmath>

#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/shell/BadReply.h"
#include "app/shell/ChData.h"
#include "app/shell/SampleValues.h"
#include "app/shell/Tables.h"

namespace {

// The index is checked before the slot is read, so a bad number and an empty slot raise different
// errors.
ClassData& channel(int16_t ch) {
  if (!isChIndex(ch)) throw ChannelDataError(ErrSubscriptRange);
  ClassData* data = ChData[static_cast<size_t>(ch)].get();
  if (data == nullptr) throw ChannelDataError(ErrObjectNotSet);
  return *data;
}

const MoxxChannel& moxxChannel(int16_t source) { return MoxxCond.Ch[source == 0 ? 0 : 1]; }

// In the default rounding mode ties go to the even neighbour: 2.5 gives 2.
float N(float x) { return std::nearbyint(x); }

}  // namespace

int16_t convMoxxUnitCode(int16_t code) {
  switch (code) {
    case 1:
      return 0;
    case 2:
      return 2;
    case 3:
      return 3;
    case 4:
      return 6;
    case 5:
      return 4;
    case 6:
      return 7;
    default:
      return 5;
  }
}

int16_t convMoxxIntervalCode(int16_t index) {
  if (index == 0) return IntervalCodeOneSecond;
  if (index == 15) return IntervalCodeOneDay;
  // Indexes 1..14 shift down to 0..13; both ends of the range have named codes of their own.
  return static_cast<int16_t>(index - 1);
}

int16_t estimateLoadTime() {
  // The division drops a partial block: 1000 samples give 7 * 16 + 20 = 132, raised to 140 below.
  int64_t t = static_cast<int64_t>(MoxxDlInfo.DataCount / 128) * 16 + 20;
  if (t % 10 != 0) t = (t / 10 + (t > 0 ? 1 : 0)) * 10;
  return static_cast<int16_t>(std::clamp<int64_t>(t, INT16_MIN, INT16_MAX));
}

QString estimateLoadTimeStr() {
  const int16_t t = estimateLoadTime();
  if (t < 60) return QString::number(t) + QStringLiteral("秒");
  return QString::number(t / 60) + QStringLiteral("分") + QString::number(t % 60) +
         QStringLiteral("秒");
}

float round4Digits(float value, int16_t& decimals) {
  if (!std::isfinite(value)) {
    decimals = 0;
    return value;
  }
  const float s = value < 0 ? -1.0f : 1.0f;
  const float v = std::fabs(value);
  const double vd = v;
  // Adding half of the last kept digit moves a value that would round up to 10 into the next
  // range: 9.9996 becomes 10.00 with two decimals, not 10.000.
  if (vd + 0.0005 < 10) {
    decimals = 3;
    return 0.001f * s * N(v * 1000.0f);
  }
  if (vd + 0.005 < 100) {
    decimals = 2;
    return 0.01f * s * N(v * 100.0f);
  }
  if (vd + 0.05 < 1000) {
    decimals = 1;
    return 0.1f * s * N(v * 10.0f);
  }
  decimals = 0;
  if (vd + 0.5 < 10000) return s * N(v);
  // Beyond the logger's four digits the value keeps four significant
  // digits instead of collapsing to 0.
  const double factor = std::pow(10.0, std::floor(std::log10(vd)) - 3);
  // For 12347 the factor is 10, so the result is 12350.
  return static_cast<float>(s * std::nearbyint(vd / factor) * factor);
}

float moxxValue(int16_t mantissa, int16_t decimals) {
  if (decimals < 0 || decimals > 3) throw BadReply("decimals code out of range");
  return static_cast<float>(mantissa) * DotTable[static_cast<size_t>(3 - decimals)].Step;
}

int16_t scaleAndJudge(int16_t ch, const MoxxChannel& m, int16_t count) {
  if (m.ScaleOn != 1 && m.AlarmOn != 1) return 0;
  ClassData& data = channel(ch);
  float a = 0.0f;
  float b = 0.0f;
  // Factors and limits are decoded before the loop, so a bad decimals code throws while the
  // samples are still untouched.
  if (m.ScaleOn == 1) {
    a = moxxValue(m.ScaleA, m.ScaleADec);
    b = moxxValue(m.ScaleB, m.ScaleBDec);
  }
  float hi = 0.0f;
  float lo = 0.0f;
  if (m.AlarmOn == 1) {
    hi = moxxValue(m.AlarmHi, m.AlarmHiDec);
    lo = moxxValue(m.AlarmLo, m.AlarmLoDec);
  }
  bool high = false;
  bool low = false;
  for (int i = 0; i < count; ++i) {
    if (m.ScaleOn == 1 && getValueClass(data.getDataY(i)) == 0) {
      int16_t decimals = 0;
      data.setDataY(i, round4Digits(a * data.getDataY(i) + b, decimals));
    }
    if (m.AlarmOn == 1) {
      // Read back after scaling, so the limits apply to the scaled, rounded value; a sample equal
      // to a limit raises no alarm.
      const float v = data.getDataY(i);
      if (v < lo) low = true;
      if (v > hi) high = true;
    }
  }
  if (m.AlarmOn != 1) return 0;
  return high && low ? 3 : high ? 1 : low ? 2 : 0;
}

void setMoxxScaling(int16_t ch, int16_t source) {
  const MoxxChannel& m = moxxChannel(source);
  if (m.ScaleOn != 1) {
    setUnscaledMarks(ch);
    return;
  }
  ClassData& data = channel(ch);
  // Decoded before the first mark is written, so a BadReply leaves the marks as they were.
  const float a = moxxValue(m.ScaleA, m.ScaleADec);
  const float b = moxxValue(m.ScaleB, m.ScaleBDec);
  data.ScaleUnit = 80;
  data.ScaleUnitStr.clear();
  data.ScaleEnable = -1;
  autosetMeasureDot(ch);
  data.ScaleA = a;
  data.ScaleB = b;
}

void setUnscaledMarks(int16_t ch) {
  ClassData& data = channel(ch);
  data.ScaleUnit = 80;
  data.ScaleUnitStr.clear();
  data.ScaleEnable = 0;
  data.ScaleA = 0.0f;
  data.ScaleB = 0.0f;
}
