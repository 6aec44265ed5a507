/*
 * Turns a temperature channel and a humidity channel into a dew-point channel. makeDewPointChannel
 * lets pairByTime match the samples, then passes each pair through dewPointSample, which keeps
 * special values out of the numeric work. calcDewPoint inverts calcSatVapor by search: it computes
 * the vapour pressure, finds the whole degree below it in the table and refines that on a finer
 * grid. The table is filled in the constructor and then just read, so one DewPointCalc can serve a
 * whole channel.
 */
#include "app/processing/DewPoint.h"

#include <algorithm>
#include <cmath>

#include "app/shell/ClassData.h"
#include "app/shell/DateTime.h"
#include "app/shell/Format.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/SampleValues.h"

float calcSatVapor(float t) {
  // The negated test also catches NaN, which fails the comparison and so becomes -101 instead of
  // reaching the logarithm.
  if (!(t > -101.0f)) t = -101.0f;
  if (t >= 101.0f) t = 101.0f;
  const float k = t + 273.15f;  // kelvin, as a Single
  const double kd = k;
  // This partial sum is rounded to a Single before the remaining terms are added; merging the two
  // steps could change the last digits of the pressure.
  const float first = static_cast<float>(-6096.9385 / kd + 21.2409642 - 2.711193E-2 * kd);
  const float exponent = static_cast<float>(static_cast<double>(first) + 1.673952E-5 * kd * kd +
                                            2.433502 * std::log(kd));
  return static_cast<float>(std::exp(static_cast<double>(exponent)));
}

DewPointCalc::DewPointCalc() {
  for (int t = -101; t <= 101; ++t)
    table_[static_cast<size_t>(t + 101)] = calcSatVapor(static_cast<float>(t));
}

float DewPointCalc::calcDewPoint(float t, float rh) const {
  if (t < -101.0f) t = -100.0f;
  if (t > 101.0f) t = 100.0f;
  if (rh < 0.0f) rh = 0.0f;
  if (rh > 100.0f) rh = 100.0f;
  const float e = static_cast<float>(static_cast<double>(calcSatVapor(t)) * rh / 100.0);

  int d = 0;
  bool found = false;
  for (int c = -101; c <= 100; ++c) {
    // Looks for pressure(c) <= e < pressure(c + 1). c stops at 100 because entry c + 102 is read
    // and 203 entries exist. An e equal to the top entry, as for t = 101 and rh = 100, matches no
    // interval.
    if (table_[static_cast<size_t>(c + 101)] <= e && table_[static_cast<size_t>(c + 102)] > e) {
      d = c;
      found = true;
      break;
    }
  }
  if (!found) return t < 0.0f ? -101.0f : 101.0f;

  // The fine grid from d - 1.5 in steps of 0.1, summed in single precision.
  float prevT = 0.0f;
  float prevP = 0.0f;
  float result = static_cast<float>(d);
  bool first = true;
  const float top = static_cast<float>(d) + 1.5f;
  // With d = 10 the grid runs from 8.5 to about 11.5, while the pressure crosses e between 10 and
  // 11. The choice between the two neighbours goes by distance in pressure, not in degrees.
  for (float f = static_cast<float>(d) - 1.5f; f <= top; f += 0.1f) {
    const float p = calcSatVapor(f);
    if (!(p < e)) {
      if (first) {
        result = f;
      } else {
        // The nearer of the two; the upper one on a tie.
        result = (p - e) <= (e - prevP) ? f : prevT;
      }
      break;
    }
    prevT = f;
    prevP = p;
    result = f;
    first = false;
  }
  // Rounded to one decimal as the one-decimal text of the value reads back.
  return static_cast<float>(readLeadingNumber(formatByDecimals(result, 1)));
}

float dewPointSample(const DewPointCalc& calc, float t, float rh) {
  if (getValueClass(t) == 0 && getValueClass(rh) == 0) return calc.calcDewPoint(t, rh);
  float value = 0.0f;
  if (getValueClass(rh) != 0) value = rh;
  if (getValueClass(t) != 0) value = t;
  return value;
}

namespace {

bool sameShownTime(const DateParts& a, const DateParts& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute && a.second == b.second;
}

}  // namespace

// Merges the two channels in one pass, so both must be in ascending time order; a sample joins at
// most one pair. Temperature at seconds 0, 1, 3 and humidity at seconds 1, 2, 3 give the pairs (1,
// 0) and (2, 2): the side that lags is advanced until the times match.
std::vector<SamplePair> pairByTime(const ClassData& temp, const ClassData& humid) {
  std::vector<SamplePair> pairs;
  const int lastT = std::min<int>(temp.LastDataNo, MaxDataCount - 1);
  const int lastH = std::min<int>(humid.LastDataNo, MaxDataCount - 1);
  int i = 0;
  int j = 0;
  while (i <= lastT && j <= lastH) {
    const double tT = temp.getDataDate0(i);
    const double tH = humid.getDataDate0(j);
    if (sameShownTime(splitDate(tT), splitDate(tH))) {
      pairs.push_back({i, j});
      ++i;
      ++j;
    } else if (linearDays(tT) < linearDays(tH)) {
      ++i;
    } else {
      ++j;
    }
  }
  return pairs;
}

std::unique_ptr<ClassData> makeDewPointChannel(ClassData& temp, const ClassData& humid, int dst,
                                               const DewPointCalc& calc, int& count) {
  count = 0;
  const std::vector<SamplePair> pairs = pairByTime(temp, humid);
  if (pairs.empty()) return nullptr;

  const ClassData& fewer = humid.DataNum < temp.DataNum ? humid : temp;
  count = static_cast<int>(std::min<size_t>(pairs.size(), MaxDataCount));
  // Samples 0 to count - 1 are written below; the rest stays zero.
  auto out = ClassData::makeForWriting(count);
  out->ch = static_cast<int16_t>(dst);
  out->DataNum = fewer.DataNum;
  out->LastDataNo = fewer.LastDataNo;
  out->LastDataNo2 = fewer.LastDataNo2;
  out->LastTime = fewer.LastTime;
  out->MeasureUnit = 0;
  out->MeasureDot = 2;
  out->Interval = temp.Interval;
  out->IntervalNo = temp.IntervalNo;
  out->Title = temp.Title;
  out->SerialNoStr = temp.SerialNoStr;
  // With ScaleEnable 0 the checks before a derivation treat the result as measured data: it may be
  // a source, but may not be overwritten.
  out->ScaleEnable = 0;
  out->ScaleUnit = 80;
  out->ScaleA = 0.0f;
  out->ScaleB = 0.0f;
  out->MeasureUnitStr = TempUnitC;
  out->ScaleUnitStr = TempUnitC;

  out->writeSamples([&](const ClassData::SampleRoom& room) {
    for (int k = 0; k < count; ++k) {
      const SamplePair& p = pairs[static_cast<size_t>(k)];
      const double stamp = temp.getDataDate0(p.temp);
      room.dates[k] = stamp;
      room.seconds[k] = temp.getDataXGraph(p.temp);
      room.values[k] = dewPointSample(calc, temp.getDataY(p.temp), humid.getDataY(p.humid));
    }
  });
  // Start and stop come from the first and last written pairs, not from the ends of the source;
  // the early return for no pairs makes both indexes valid.
  out->MeasureStartDate = temp.getDataDate0(pairs.front().temp);
  out->MeasureStopDate = temp.getDataDate0(pairs[static_cast<size_t>(count - 1)].temp);
  return out;
}
