#pragma once
// The link window: hidden at start-up and kept loaded, the modal progress
// window of a download. The link itself is the engine (LinkEngine.h); the
// window shows what the engine shows (it is the engine's LinkView) and
// forwards the link procedures that callers ask of "the link window" to it.
#include <QDialog>
#include <QString>

#include <cstdint>

#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkGlobals.h"

class QLabel;
class QPushButton;

namespace platform {
class ClockTimer;
}

class frmConnectVesk : public QDialog, public LinkView {
  Q_OBJECT

 public:
  explicit frmConnectVesk(QWidget* parent = nullptr);
  ~frmConnectVesk() override;

  // Link layer, done by the engine.
  bool OpenComm() { return linkEngine().OpenComm(); }
  void RS_CommCloseVesk() { linkEngine().RS_CommCloseVesk(); }
  bool RS_PrintVesk(const QString& moji) { return linkEngine().RS_PrintVesk(moji); }
  bool InputStrFromVesk() { return linkEngine().InputStrFromVesk(); }
  bool PrintAndInputVesk(const QString& command) { return linkEngine().PrintAndInputVesk(command); }
  bool PrintAndLineInputVesk(const QString& command) {
    return linkEngine().PrintAndLineInputVesk(command);
  }
  bool OpenCommAndWakeUpVesk() { return linkEngine().OpenCommAndWakeUpVesk(); }
  void WakeupLogger() { linkEngine().WakeupLogger(); }
  // Shows the stop-date dialog owned by this window; the date accepted.
  double AskStopDate();

  // Runs what the window does when it is unloaded.
  void Form_Unload();

  // Closing the shown window (its title-bar button, Esc) cancels the
  // download it shows, as a Cancel button would: the window stays until the
  // download has taken its failure path, which hides it.
  void reject() override;

  // LinkView.
  void showProgressWindow() override;
  void hideProgressWindow() override;
  void setProgressText(const QString& text) override;
  void clearProgressNotices() override;
  void setBusyPointer(bool busy) override;
  double askStopDate() override { return AskStopDate(); }

  QLabel* Label1 = nullptr;
  QLabel* Label2[2] = {nullptr, nullptr};
  QLabel* Label3 = nullptr;
  QPushButton* cmd1 = nullptr;
  platform::ClockTimer* tmrStart = nullptr;  // 200 ms automatic download start

 private:
  void Form_Load();
  // The automatic download the window starts when a load window shows it:
  // runs the download, keeps its result in LoadSucceeded and unloads the
  // window.
  void runAutomaticDownload();

  bool unloaded_ = false;
};

// The link window, loaded hidden when it is not loaded yet.
frmConnectVesk& linkWindow();
bool isLinkWindowLoaded();
// Unloads the link window (Form_Unload runs); nothing when it is not loaded.
void unloadLinkWindow();
// Makes the link window the link's view (loaded when the link shows
// something); installLinkServices and the tests install it.
void installLinkWindow();
