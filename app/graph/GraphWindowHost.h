#pragma once
// The one graph window of the program: loaded on demand as a child of the
// main window's MDI area (or as a window of its own when there is none),
// shown, unloaded. Also the graph's side of the shell services: whether the
// window is loaded, loading it, and its per-channel set-up.
#include <QSize>

#include <cstdint>

class FormGraph;
class QMdiArea;
class QWidget;

// The MDI area the graph window opens in (nullptr: a window of its own).
void setGraphMdiArea(QMdiArea* area);

// The loaded graph window, or nullptr.
FormGraph* graphWindow();
// Loads the graph window when it is not loaded (not shown); returns it.
FormGraph* loadGraphWindow();
// Shows the loaded window (loading it first when needed), restoring it when
// minimised, and gives it the focus.
FormGraph* showGraphWindow();
// Closes and unloads the graph window when it is loaded.
void unloadGraphWindow();

// Installs the graph's implementation of the shell services (chaining the
// file-job progress to whatever was installed before).
void installGraphShellServices();
// Installs the graph's part of the program: the shell services above and the
// main window's graph hooks (showing the window, repainting its plot).
void installGraphHooks();

// autosetTYAxis of the loaded graph window (nothing when none is loaded).
void autosetGraphAxes();
