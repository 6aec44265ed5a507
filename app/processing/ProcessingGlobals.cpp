/*
 * Names each processing global once with its start value and expands that list twice, to define
 * the globals and to reset them, so an added entry gets both.
 */
#include "app/processing/ProcessingGlobals.h"

#include "app/processing/RegisteredSettings.h"
#include "app/shell/StartValues.h"

// Every global of ProcessingGlobals.h with its start value.
#define PROCESSING_GLOBALS(X) \
  X(ScaleList)                \
  X(Scale2List)               \
  X(OFList)                   \
  X(PowerList)                \
  X(Power3PList)              \
  X(ChargeRate, 0.0f)         \
  X(ChargeVoltage, 0.0f)      \
  X(ChargePowerFactor, 0.0f)  \
  X(OperateThreshold, 0.0f)

PROCESSING_GLOBALS(TELVYRA_DEFINE_GLOBAL)

void resetProcessingState() {
  PROCESSING_GLOBALS(TELVYRA_RESET_GLOBAL)
  forgetScaleIniReadFault();
}
