#pragma once
// What the channel model of the shell needs from windows that live in other
// folders: the graph window (loaded on demand, its per-channel set-up) and the
// progress bar of the file-job window. Those windows install an implementation
// with setShellServices when they come into being; until then a quiet default
// stands in: no graph window is loaded, loading it does nothing, and progress
// goes nowhere.
#include <cstdint>

class ShellServices {
 public:
  virtual ~ShellServices() = default;

  // True when the graph window is loaded (a loaded form named "FormGraph").
  virtual bool isGraphLoaded() = 0;
  // Loads the graph window; showing it is left to the caller.
  virtual void loadGraph() = 0;
  // The graph window's initGraphCh: mode 1 takes the channel's stored colour,
  // visibility and graph mode, mode 0 its defaults.
  virtual void initGraphCh(int16_t ch, int16_t mode) = 0;
  // The graph window's chSetJob: re-reads the channels and their time range.
  virtual void chSetJob(int16_t mode) = 0;

  // The file-job window's SetPBar: sample num (from 0) of max has been handled.
  virtual void setPBar(int16_t num, int16_t max) = 0;
};

// The services in force: the installed ones, or the quiet default.
ShellServices& shellServices();
// Installs services (not owned); nullptr brings back the quiet default.
void setShellServices(ShellServices* services);
