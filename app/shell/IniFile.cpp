#include "app/shell/IniFile.h"

int16_t PrinterSetting = 0;
int16_t AlwaysColorPrint = 0;
int16_t AlwaysMonochromePrint = 0;
int16_t ScaleDPCustom = 0;
