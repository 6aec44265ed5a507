#include "app/shell/MainGlobals.h"

int16_t CommPortNo = 0;
int16_t AutoStartLoad = 0;
int16_t ForceCommClose = 0;
int16_t TableColorMode = 0;
int16_t GraphSettingsLoaded = 0;
double GraphStartDate = 0.0;
