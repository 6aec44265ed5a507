#pragma once
// Option flags of the settings file qv.ini (true = -1, false = 0).
#include <cstdint>

extern int16_t PrinterSetting;
extern int16_t AlwaysColorPrint;
extern int16_t AlwaysMonochromePrint;
extern int16_t ScaleDPCustom;
