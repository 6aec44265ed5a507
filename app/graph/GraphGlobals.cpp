/*
 * Defines the graph display's globals and resets them from one macro list, so that definition and
 * reset share the same start values.
 */
#include "app/graph/GraphGlobals.h"

#include "app/graph/ClassCursor.h"
#include "app/graph/FormGraph.h"
#include "app/shell/StartValues.h"

// Every global of GraphGlobals.h with its start value.
#define GRAPH_GLOBALS(X) \
  X(GraphDrawEnabled, 0) \
  X(GraphStopDate, 0.0)  \
  X(BarChannelCount, 1)  \
  X(CursorOverNo, -1)    \
  X(CursorOverPrev, -1)

GRAPH_GLOBALS(TELVYRA_DEFINE_GLOBAL)

void resetGraphState() {
  GRAPH_GLOBALS(TELVYRA_RESET_GLOBAL)
  resetCursorIds();
  FormGraph::forgetKeptState();
}
