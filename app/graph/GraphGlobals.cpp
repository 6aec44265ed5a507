#include "app/graph/GraphGlobals.h"

int16_t GraphDrawEnabled = 0;
double GraphStopDate = 0.0;
int16_t BarChannelCount = 1;
int16_t CursorOverNo = -1;
