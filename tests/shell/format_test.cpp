#include <gtest/gtest.h>

#include <cmath>

#include "app/shell/Format.h"
#include "app/shell/IniFile.h"

namespace {

// The option flag is a global; every test that touches it puts it back.
class ScaleDPCustomGuard {
 public:
  explicit ScaleDPCustomGuard(int16_t on) : saved_(ScaleDPCustom) { ScaleDPCustom = on; }
  ~ScaleDPCustomGuard() { ScaleDPCustom = saved_; }

 private:
  int16_t saved_;
};

// The Single just below a threshold.
float below(float x) { return std::nextafter(x, 0.0f); }

struct MeasureDotCase {
  float v;
  int16_t customOff;
  int16_t customOn;
};

TEST(ChooseMeasureDot, ThresholdsWithScaleDPCustomOffAndOn) {
  const MeasureDotCase cases[] = {
      {OverValue, 20, 20},  // a channel of only +OVER samples
      {NoValue, 20, 20},    // a channel without normal samples
      {1E9f, 20, 20},
      {below(1E9f), 21, 21},
      {1E6f, 21, 21},
      {below(1E6f), 22, 22},
      {10000.0f, 22, 22},
      {below(10000.0f), 22, 3},
      {1000.0f, 22, 3},
      {below(1000.0f), 23, 2},
      {100.0f, 23, 2},
      {below(100.0f), 23, 1},
      {10.0f, 23, 1},
      {below(10.0f), 23, 0},
      {1.0f, 23, 0},
      {below(1.0f), 24, 0},
      {0.5f, 24, 0},  // values from -0.5 to 0.2
      {0.001f, 24, 0},
      {below(0.001f), 25, 0},
      {1E-6f, 25, 0},
      {below(1E-6f), 26, 0},
      {1E-9f, 26, 0},
      {below(1E-9f), 23, 0},
      {0.0f, 23, 0},  // all samples zero
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "v=" << c.v);
    {
      ScaleDPCustomGuard off(0);
      EXPECT_EQ(chooseMeasureDot(c.v, ScaleDPCustom), c.customOff);
    }
    {
      ScaleDPCustomGuard on(-1);
      EXPECT_EQ(chooseMeasureDot(c.v, ScaleDPCustom), c.customOn);
    }
  }
}

}  // namespace
