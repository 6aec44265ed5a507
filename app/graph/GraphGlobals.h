#pragma once
// Program-wide values of the graph display: every global of the graph
// subsystem.
#include <cstdint>

// -1 while the graph may draw and react to its cursor and scroll events; 0
// during the window's load and layout, while it is minimised and while a
// dialog that changes the view or the colours is open.
extern int16_t GraphDrawEnabled;
// Stop time of the shown channel that ends last (GraphStartDate when none).
extern double GraphStopDate;
// Number of channels holding data that are drawn as bars; at least 1.
extern int16_t BarChannelCount;
// Number of the cursor (0 A, 1 B) drawn last when both share one pixel
// column; -1 while their columns differ.
extern int16_t CursorOverNo;
// The number of the cursor (0 A, 1 B) that was held over the other at the end
// of the previous cursor drawing; -1 when none was.
extern int16_t CursorOverPrev;

// Puts every global above back to its start value, starts the count of
// cursor numbers again (ClassCursor.h) and forgets the view that the next
// graph window takes over from the last one (FormGraph.h). For tests; the
// program itself never calls it.
void resetGraphState();
