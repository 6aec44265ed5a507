#pragma once
// The file job window: the one modal window in which a load, save, print
// listing, reorder or delete job runs. It runs the job chosen by FileJobMode
// once, on the first tick of its timer, with a progress bar and Esc as a
// request to cancel; then it shows the result and an OK button, and leaves
// the outcome in FileJobResult (FilesGlobals.h).
#include <QDialog>

#include <cstdint>
#include <functional>

#include "app/files/FilesGlobals.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The jobs that other parts of the file subsystem provide. An empty entry
// stands for a job that is not there: it fails (a load) or is cancelled.
struct FileJobHooks {
  std::function<bool(int16_t fileNo)> SaveToTextFile2;  // text export
  std::function<bool()> PrintToTextFile2;               // print listing
  std::function<void()> endPrinterDocument;             // the printer's end of document
  // Import of the second format: 0 loaded, 1 failed, 2 nothing chosen.
  std::function<int16_t(int16_t fileNo)> LoadFromImportFile;
  std::function<void()> freeImportBuffers;
  std::function<bool()> OrderChannels;
  std::function<bool()> DeleteChannels;
};
FileJobHooks& fileJobHooks();

class frmFileAccess : public QDialog {
  Q_OBJECT
 public:
  explicit frmFileAccess(QWidget* owner = nullptr);
  ~frmFileAccess() override;

  // The window of the job that runs now, or nullptr.
  static frmFileAccess* current();

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* cmdOk = nullptr;
  QTimer* Timer1 = nullptr;

  // -1 after Esc during a job of modes 0 to 3.
  int16_t CancelRequested = 0;
  // -1 while a load or save runs.
  int16_t JobRunning = 0;
  int16_t PBarShare = 0;
  int16_t PBarStep = 0;

  // count channels will be processed (at least 1).
  void InitPBar(int16_t count);
  // Sample num (from 0) of a pass of max samples has been processed.
  void SetPBar(int16_t num, int16_t max);

  // The first tick: runs the job.
  void Timer1_Timer();
  void cmdOk_Click();
  // True once the window has unloaded itself (closed).
  bool unloaded() const { return unloaded_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void Form_Load();
  void runJob();
  // Closes the window; the unload step runs first.
  void unloadWindow();
  void endJob();

  bool unloaded_ = false;
  bool allowClose_ = false;
};

// The progress bar moves on every n-th sample of a pass of `max` samples
// (sample 0 starts the pass); the other samples leave it alone.
int pbarInterval(int max);

// Shows the file job window modally for the job set up in the globals, owned
// by owner (the main window when nullptr).
void showFileJobWindow(QWidget* owner = nullptr);

// Installs the job window as the job-progress service: the progress of the
// channel model's time-stamp rebuilding and of the file code goes to it.
void installFileJobProgress();
