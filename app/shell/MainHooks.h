#pragma once
// The main window's commands and start-up steps that other subsystems carry
// out: the serial port, the USB library and the hidden link window; the file,
// data-table, print, reorder and delete commands; the communication commands;
// the graph window's showing; the condition and processing windows.
//
// Each subsystem fills its own entries once when the program starts (the
// program's main does it); an entry left empty does nothing, so a command of
// a subsystem that is not there is inert. Tests fill entries with recorders.
#include <QString>

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

class QWidget;

// The processing windows that the Process Data menu opens.
enum class ProcessingWindow { Scale, OFFilter, Power3P, Wh, Ope, Intg, DewPoint };

struct LinkHooks {
  // The hidden link window frmConnectVesk.
  std::function<void()> loadLinkWindow;
  std::function<void()> unloadLinkWindow;
  // openCommPort / closeCommPort of the serial transport (port 0..5).
  std::function<bool(int16_t port)> openCommPort;
  std::function<void()> closeCommPort;
  // startUsb / endUsb: the USB library in single-port mode. startUsb answers
  // false (after telling the user) when the library cannot be loaded.
  std::function<bool()> startUsb;
  std::function<void()> endUsb;
  // The port choice of the Communications menu (0..5 = COM1..COM6, 100 =
  // USB): sets CommPortNo, stores it and shows the check marks.
  std::function<void(int16_t port)> mnuCommSelect_Click;
  // The commands of the Communications menu, without the menu bracket (the
  // main window's menu handlers add it).
  std::function<void()> mnuLoadVeskSub;
  std::function<void()> mnuLoadLoggerSub;
  std::function<void()> mnuCommSetTimeSub;
  std::function<void()> mnuCommClearSub;
  std::function<void()> APSOn;
  std::function<void()> APSOff;
  // The hidden debug command of the test menu.
  std::function<void()> mnuTestDebugSet_Click;
  std::function<void(QWidget* owner)> showStopDateWindow;  // frmStopDate
};

struct FileHooks {
  // OpenDropFile: opens a measurement file (also remembers it as LoadFileName).
  std::function<void(const QString& fileName)> OpenDropFile;
  // The commands without the menu bracket (the main window adds it).
  std::function<void()> mnuFileOpenSub;
  std::function<void()> mnuFileSaveSub;
  std::function<void()> mnuFilePrintDataSub;
  std::function<void()> mnuFilePageSetupSub;
  std::function<void()> mnuFilePrintSub;
  std::function<void()> mnuProcessMoveSub;
  std::function<void()> mnuProcessDeleteSub;
  // Data tables.
  std::function<void()> mnuDataAllLoadSub;
  std::function<void()> mnuDataAllUnloadSub;
  std::function<void(int16_t ch)> mnuDataList_Click;
  // RedrawAllCHData: every open data table of a channel re-reads it.
  std::function<void()> RedrawAllCHData;
};

struct GraphHooks {
  // Shows the loaded graph window, restores it when minimised and gives it
  // the focus.
  std::function<void()> showGraph;
  // The graph window's gamenRefreshJob (draws the plot anew).
  std::function<void()> gamenRefreshJob;
  // The graph window's autosetTYAxis (both axes fitted to the shown data and
  // redrawn); the load commands and the processing windows call it.
  std::function<void()> autosetTYAxis;
  // LoadGraphIniFile / SaveGraphIniFile: the registered processing settings.
  std::function<void()> LoadGraphIniFile;
  std::function<void()> SaveGraphIniFile;
};

struct WindowHooks {
  // The measurement-condition window frmStart, shown modally.
  std::function<void(QWidget* owner)> showConditionWindow;
  // A processing window, shown modally.
  std::function<void(ProcessingWindow window, QWidget* owner)> showProcessingWindow;
};

struct MainHooks {
  LinkHooks link;
  FileHooks files;
  GraphHooks graph;
  WindowHooks windows;
};

// The hooks in force (all empty until a subsystem fills its own).
MainHooks& mainHooks();

// Calls a hook when it is filled; an empty one does nothing and gives the
// result type's default.
template <class R, class... Params, class... Args>
R callHook(const std::function<R(Params...)>& hook, Args&&... args) {
  if (!hook) {
    if constexpr (std::is_void_v<R>) {
      return;
    } else {
      return R{};
    }
  }
  return hook(std::forward<Args>(args)...);
}
