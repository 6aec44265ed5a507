#pragma once
// The program's MDI main window: its menu bar and the commands the menus
// run, the bracket that disables the menus around long commands, window
// arrangement, and the close question and shut-down. The start-up sequence
// that fills it is in StartUp.h.
#include <QMainWindow>
#include <QStringList>

#include <cstdint>

#include "app/shell/MainMenus.h"

class QMdiArea;
class QMdiSubWindow;

class frmMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit frmMain(QWidget* parent = nullptr);
  ~frmMain() override;

  // The main window of the program (the last one made), nullptr when none.
  static frmMain* instance();

  QMdiArea* mdiArea() const { return mdi_; }
  MainMenus& menus() { return menus_; }

  // ---- The bracket of long commands ----
  // false disables the seven top menus, stops every shortcut of the menu bar
  // and shows the hourglass; true undoes that. Brackets nest: only the true
  // that closes the outermost false enables the menus again (a true without
  // an open bracket just makes sure they are enabled).
  void SetAllMenuEnabled(bool flag);
  // How many brackets are open.
  int menuBracketDepth() const { return bracketDepth_; }

  // True when a loaded window has exactly this name (case-sensitive).
  bool CheckFormExist(const QString& name) const;
  // True when slot ch (0..15) holds a channel; false for an empty slot and
  // for an index outside 0..15.
  static bool checkMeasDataExist(int ch);

  // ---- Commands that other windows call ----
  // Commands of other subsystems, without the menu bracket (the graph
  // window's menu copy brackets them with its own menus).
  void OpenDropFile(const QString& fileName);
  void mnuFileOpenSub();
  void mnuFileSaveSub();
  void mnuFilePrintDataSub();
  void mnuFilePageSetupSub();
  void mnuFilePrintSub();
  void mnuDataAllLoadSub();
  void mnuDataAllUnloadSub();
  void mnuProcessMoveSub();
  void mnuProcessDeleteSub();
  void mnuLoadVeskSub();
  void mnuLoadLoggerSub();
  void mnuCommSetTimeSub();
  void mnuCommClearSub();
  void APSOn();
  void APSOff();
  void RedrawAllCHData();
  void ShowGraphWindow(bool restore);
  void mnuGraphDispSub2();
  void mnuCommStartSub();
  void mnuHelpAboutSub();
  void mnuFileExit_Click();
  // Kept for the graph window's menu copy; they do nothing.
  void mnuCommStartMoxxSub() {}
  void mnuCommStartWexaSub() {}
  void mnuFileProperties_Click() {}
  void mnuFileSend_Click() {}
  void mnuFileNew_Click() {}
  void mnuFileMRU_Click(int16_t) {}
  void mnuMonitor_Click() {}
  void mnuCommTest_Click() {}

  // ---- Menu handlers ----
  // On opening a menu: the enabled states that depend on the channels.
  void mnuFile_Click();
  void mnuData_Click();
  void mnuGraph_Click();
  void mnuProcess_Click();
  void mnuWindow_Click();

  void mnuFileOpen_Click();
  void mnuFileSave_Click();
  void mnuFilePrintData_Click();
  void mnuFilePageSetup_Click();
  void mnuFilePrint_Click();
  void mnuCommStart_Old_Click();
  void mnuCommStartMoxx_Click();
  void mnuCommStartWexa_Click();
  void mnuCommSelect_Click(int16_t port);
  void mnuLoadVesk_Click();
  void mnuLoadLogger_Click();
  void mnuCommSetTime_Click();
  void mnuCommClear_Click();
  void mnuCommAPSOn_Click();
  void mnuCommAPSOff_Click();
  void mnuDataAllLoad_Click();
  void mnuDataAllUnload_Click();
  void mnuDataList_Click(int16_t index);
  void mnuDataColorMethod_Click(int16_t index);
  void mnuGraphDisp_Click();
  void mnuProcessMove_Click();
  void mnuProcessDelete_Click();
  void mnuOption_Click();
  void mnuWindowArrange(int how);  // 0 cascade, 1 tile horizontally, 2 tile vertically, 3 icons
  // Lists the open child windows at the end of a Window menu, the active one
  // checked (the main window's own and a child's copy of it).
  void listChildWindows(QMenu* menu);
  // The menu bar shows the top entries of the active child's own menu bar
  // while it has one, else the main window's own.
  void showMenusOf(QMdiSubWindow* active);
  void mnuHelpAbout_Click();
  void mnuClearAllCh_Click();

  // Checks the port item of port (0..5 COM1..COM6, 100 USB) and clears the
  // other six.
  void setPortCheck(int16_t port);

  // ---- Start-up and shut-down state ----
  bool IniExists = false;      // qv.ini existed when the program started
  bool UninstallExit = false;  // a confirmed /uninstall ended the start-up
  // The window state the start-up chose (0 normal, 2 maximised); shown with
  // showAfterLoad.
  int startState = 0;
  // Shows the window in that state, then opens the measurement files that the
  // command line named, in their order, from the event loop.
  void showAfterLoad();
  // A measurement file named on the command line: the start-up keeps it, and
  // showAfterLoad opens it once the window is shown and laid out, so that the
  // graph window it opens takes its size from the area it is shown in.
  void addStartFile(const QString& fileName) { startFiles_.append(fileName); }

  // The close question; false keeps the program running.
  bool MDIForm_QueryUnload();
  // The shut-down; runs once.
  void MDIForm_Unload();
  bool unloaded() const { return unloaded_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void connectMenus();
  void writeExitValues();
  void openStartFiles();

  QMdiArea* mdi_ = nullptr;
  MainMenus menus_;
  int bracketDepth_ = 0;
  bool unloaded_ = false;
  QStringList startFiles_;
  QList<QAction*> ownTopEntries_;
};
