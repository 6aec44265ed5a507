#include "app/shell/Format.h"

int16_t chooseMeasureDot(float v, int16_t scaleDPCustom) {
  // Every threshold is a Single and every comparison is "at least".
  if (scaleDPCustom != 0) {
    if (v >= 1E9f) return DotCodeGiga;
    if (v >= 1E6f) return DotCodeMega;
    if (v >= 10000.0f) return DotCodeKilo;
    if (v >= 1000.0f) return DotCodeNoDecimals;
    if (v >= 100.0f) return DotCodeOneDecimal;
    if (v >= 10.0f) return DotCodeTwoDecimals;
    return DotCodeThreeDecimals;
  }
  if (v >= 1E9f) return DotCodeGiga;
  if (v >= 1E6f) return DotCodeMega;
  if (v >= 1000.0f) return DotCodeKilo;
  if (v >= 1.0f) return DotCodePlain;
  if (v >= 0.001f) return DotCodeMilli;
  if (v >= 1E-6f) return DotCodeMicro;
  if (v >= 1E-9f) return DotCodeNano;
  // Zero and anything smaller shows as plain numbers.
  return DotCodePlain;
}
