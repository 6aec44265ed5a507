#pragma once
// What the other modules ask of the one graph window: whether it is loaded
// or shown, loading, showing, minimising and unloading it, its per-channel
// set-up, redrawing its plot, fitting its axes, and its current view for a
// file save. The graph module provides it (installed once at start-up);
// until then the quiet default stands in: no graph window is loaded,
// loading and showing it do nothing.
#include <array>
#include <cstdint>

// One channel's part of a printout between the graph cursors: chosen (-1)
// or not (0), and its first and last sample.
struct PrintSpan {
  int16_t Selected = 0;
  int32_t FirstNo = 0;
  int32_t LastNo = 0;
};

class GraphService {
 public:
  virtual ~GraphService() = default;

  // True when the graph window is loaded (a loaded form named "FormGraph").
  virtual bool isGraphLoaded() = 0;
  // True when the graph window is loaded and shown.
  virtual bool isGraphVisible() = 0;
  // Loads the graph window; showing it is left to the caller.
  virtual void loadGraph() = 0;
  // Shows the loaded window, restores it when minimised and gives it the
  // focus.
  virtual void showGraph() = 0;
  // Minimises the loaded window.
  virtual void minimizeGraph() = 0;
  // Closes and unloads the loaded window.
  virtual void unloadGraph() = 0;

  // The graph window's initGraphCh: mode 1 takes the channel's stored colour,
  // visibility and graph mode, mode 0 its defaults.
  virtual void initGraphCh(int16_t ch, int16_t mode) = 0;
  // The graph window's chSetJob: re-reads the channels and their time range.
  virtual void chSetJob(int16_t mode) = 0;
  // The graph window's gamenRefreshJob: draws the plot anew.
  virtual void gamenRefreshJob() = 0;
  // The graph window's autosetTYAxis: both axes fitted to the shown data and
  // redrawn.
  virtual void autosetTYAxis() = 0;
  // The graph window's saveGraphSettings: its current view and channel
  // settings into the records a binary file stores.
  virtual void saveGraphSettings() = 0;
  // The graph window's getCursorATime / getCursorBTime: the whole seconds of
  // cursor A or B from the graph's time origin; 0 while no graph window is
  // loaded.
  virtual int32_t getCursorATime() { return 0; }
  virtual int32_t getCursorBTime() { return 0; }
  // The graph window's setPrintRange: each shown channel with its samples
  // between the cursors; false (spans unchanged) when the window is not
  // visible.
  virtual bool setPrintRange(std::array<PrintSpan, 16>& /*spans*/) { return false; }
};

// Stands in while no graph module is installed: nothing is loaded and every
// command does nothing.
class QuietGraphService : public GraphService {
 public:
  bool isGraphLoaded() override { return false; }
  bool isGraphVisible() override { return false; }
  void loadGraph() override {}
  void showGraph() override {}
  void minimizeGraph() override {}
  void unloadGraph() override {}
  void initGraphCh(int16_t, int16_t) override {}
  void chSetJob(int16_t) override {}
  void gamenRefreshJob() override {}
  void autosetTYAxis() override {}
  void saveGraphSettings() override {}
};

// The installed graph service, or the quiet default.
GraphService& graphService();
// Installs the provider (not owned); nullptr brings back the quiet default.
void installGraphService(GraphService* provider);
