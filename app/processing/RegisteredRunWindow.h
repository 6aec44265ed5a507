#pragma once
// A processing window with registered settings and a run: the source and
// destination lists, the settings frame (Frame1) with the registered list
// panel, the progress panel (Frame3) and Exec (Command2) and Cancel
// (Command3). It runs what such windows share: the buttons of the registered
// settings, the lists and buttons that wait while a run goes on and the run
// itself with its progress.
#include <cstdint>

#include "app/processing/RegisteredListPanel.h"
#include "app/processing/WindowKit.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

class RegisteredRunWindow : public DerivingWindow, public RegisteredControls {
  Q_OBJECT
 public:
  virtual void Command2_Click() = 0;
  void Command3_Click() { reject(); }
  void Command1_Click() { Registered.open(); }
  void Command5_Click() { Registered.close(); }
  void Command4_Click() { Registered.deleteSelected(); }
  void List1_Click() { Registered.recall(0); }

  int16_t RegCount = 0;

  QLabel* Label3 = nullptr;
  QComboBox* cboInputCh = nullptr;
  QComboBox* cboOutputCh = nullptr;
  QGroupBox* Frame1 = nullptr;
  QGroupBox* Frame3 = nullptr;
  QLabel* Label5 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;

  // The registered list (or lists) in List1 and beyond.
  RegisteredListPanel Registered{*this};

 protected:
  RegisteredRunWindow(const char* name, QWidget* owner) : DerivingWindow(name, owner) {}

  // The progress panel's frame, caption and bar as Frame3, Label5 and
  // ProgressBar1.
  void keepProgressPanel(const ProgressPanel& panel);
  // Exec (the default button) and Cancel at top, clicks wired.
  void addExecCancel(int top);
  // The settings frame's title, the progress caption and the button texts.
  void loadRunTexts();

  // A run from slot src into dst with its progress: the progress panel
  // shown (and raised over what it covers when raisePanel), the lists and
  // buttons (and alsoDisabled) waiting while it runs, the lists and buttons
  // enabled again after it.
  template <class Formula>
  void runWithProgress(int src, int dst, const DerivedMarks& marks, Formula&& formula,
                       bool raisePanel, QWidget* alsoDisabled = nullptr) {
    Busy = true;
    showRunPanel(raisePanel);
    setRunControlsEnabled(false);
    if (alsoDisabled) alsoDisabled->setEnabled(false);
    const DerivationProgress progress = startRunProgress(src);
    runDerivation(src, dst, marks, true, std::forward<Formula>(formula), progress);
    endRun();
  }

 private:
  void showRunPanel(bool raise);
  DerivationProgress startRunProgress(int src);
  void endRun();
  void setRunControlsEnabled(bool enabled);
};
