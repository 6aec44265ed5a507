#pragma once
// The file job window: the one modal window in which a load, save, print
// listing, reorder or delete job runs. It runs the job chosen by FileJobMode
// once, on the first tick of its timer, with a progress bar and Esc as a
// request to cancel; then it shows the result and an OK button, and leaves
// the outcome in FileJobResult (FilesGlobals.h).
#include <cstdint>

#include "app/files/FilesGlobals.h"
#include "app/shell/ButtonClosedDialog.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The jobs of the window that the rest of the module does: the text export,
// the print listing, the import of the second format and the channel reorder
// and delete. The window runs the module's own unless a stand-in is installed
// (useFileJobs); tests install one to make a job fail, throw part-way or
// count the printer's end of document, which the real jobs cannot be made to
// do without a printer that fails or a disk that fills up.
class FileJobs {
 public:
  virtual ~FileJobs() = default;
  virtual bool saveText(int16_t fileNo);  // SaveToTextFile2
  virtual bool printListing();            // PrintToTextFile2
  virtual void endPrinterDocument();      // the printer's end of document
  // Import of the second format (LoadFromImportFile): 0 loaded, 1 failed,
  // 2 nothing chosen.
  virtual int16_t importFile(int16_t fileNo);
  virtual bool orderChannels();   // OrderChannels
  virtual bool deleteChannels();  // DeleteChannels
};
// Runs jobs in place of the module's own; nullptr brings back the module's
// own.
void useFileJobs(FileJobs* jobs);

class frmFileAccess : public ButtonClosedDialog {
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

 private:
  void Form_Load();
  void runJob();
  // Closes the window; the unload step runs first.
  void unloadWindow();
  void endJob();

  bool unloaded_ = false;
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
