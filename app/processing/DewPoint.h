#pragma once
// Dew point from temperature (deg C) and relative humidity (%): the
// saturation vapour pressure over water after Sonntag (1990), a table of
// whole degrees from -101 to 101 and a search in steps of 0.1 degree; and the
// pairing of two channels' samples by their time stamps.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class ClassData;

// Saturation vapour pressure over water in Pa at t deg C (t kept within -101
// to 101).
float calcSatVapor(float t);

class DewPointCalc {
 public:
  // Builds the table of whole degrees.
  DewPointCalc();
  // The dew point in deg C, rounded to one decimal: t kept within -100 to 100
  // and rh within 0 to 100; below the table (rh 0) -101 for t below 0, else
  // 101.
  float calcDewPoint(float t, float rh) const;
  // Entry t + 101 holds the pressure at t deg C, t = -101 to 101.
  const std::array<float, 203>& vaporTable() const { return table_; }

 private:
  std::array<float, 203> table_{};
};

// The value of one paired sample: the dew point of two ordinary values, else
// the special temperature value, else the special humidity value.
float dewPointSample(const DewPointCalc& calc, float t, float rh);

// The samples of two channels whose time stamps show the same date and time
// to the second, in time order: sample temp[i] with humid[j] for each pair.
struct SamplePair {
  int temp;
  int humid;
};
std::vector<SamplePair> pairByTime(const ClassData& temp, const ClassData& humid);

// The dew-point channel for slot dst: its header from the temperature
// channel (counts and last time from the channel with fewer samples), unit
// deg C with one decimal, unprocessed-data marks, and one sample per pair
// with the temperature sample's time stamp and elapsed seconds. Nullptr when
// no sample pairs. Its DataNum is still the copied count; installing it sets
// the paired count (installDerivedChannel, without choosing the display
// code). A channel operation that fails raises ChannelDataError.
std::unique_ptr<ClassData> makeDewPointChannel(ClassData& temp, const ClassData& humid, int dst,
                                               const DewPointCalc& calc, int& count);
