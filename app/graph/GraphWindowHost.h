#pragma once
// The one graph window of the program: loaded on demand as a child of the
// main window's MDI area (or as a window of its own when there is none),
// shown, unloaded. Also the graph service that the other modules reach it
// through.
#include <QSize>

#include <cstdint>

#include "app/shell/GraphService.h"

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

// The graph service of the one graph window above.
class GraphWindowService : public GraphService {
 public:
  bool isGraphLoaded() override;
  bool isGraphVisible() override;
  void loadGraph() override;
  void showGraph() override;
  void minimizeGraph() override;
  void unloadGraph() override;
  void initGraphCh(int16_t ch, int16_t mode) override;
  void chSetJob(int16_t mode) override;
  void gamenRefreshJob() override;
  void autosetTYAxis() override;
  void saveGraphSettings() override;
  int32_t getCursorATime() override;
  int32_t getCursorBTime() override;
  bool setPrintRange(std::array<PrintSpan, 16>& spans) override;
};

// Installs what the graph module provides: the graph service. Run once at
// start-up.
void installGraphServices();

// autosetTYAxis of the loaded graph window (nothing when none is loaded).
void autosetGraphAxes();
