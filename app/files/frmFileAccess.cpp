/*
 * Runs one file job in a modal window and reports how it ended. The constructor builds the
 * controls and starts a timer; the first tick calls runJob, which hands the work to the installed
 * FileJobs object or to the binary file functions. Progress comes back from the file code through
 * FileJobProgress and the current window. A job ends either in endJob, which leaves the window
 * open with an OK button, or in unloadWindow, which closes it. JobRunning ties these together:
 * while it is -1, closing the window counts as an interruption.
 */
#include "app/files/frmFileAccess.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <exception>

#include "app/files/BinaryFile.h"
#include "app/files/ChannelMove.h"
#include "app/files/DataPrinting.h"
#include "app/files/FileJob.h"
#include "app/files/FileUi.h"
#include "app/files/ImportFile.h"
#include "app/files/TextExport.h"
#include "app/files/frmSelectSaveCh.h"
#include "app/shell/FormLayout.h"
#include "app/shell/JobProgressService.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "app/shell/frmMain.h"
#include "platform/Modal.h"

bool FileJobs::saveText(int16_t fileNo) { return SaveToTextFile2(fileNo); }
bool FileJobs::printListing() { return PrintToTextFile2(); }
// The leading :: picks the free function; without it the method would call itself without end.
void FileJobs::endPrinterDocument() { ::endPrinterDocument(); }
int16_t FileJobs::importFile(int16_t fileNo) { return LoadFromImportFile(fileNo); }
bool FileJobs::orderChannels() { return OrderChannels(); }
bool FileJobs::deleteChannels() { return DeleteChannels(); }

namespace {

FileJobs g_ownJobs;
// Not owned: an installed object must live until another one, or nullptr, replaces it.
FileJobs* g_jobs = &g_ownJobs;

frmFileAccess* g_current = nullptr;

QString captionOf(int16_t mode) {
  switch (mode) {
    case FileJobLoad:
      return QStringLiteral("Open file.");
    case FileJobSave:
      return QStringLiteral("Save file.");
    case FileJobPrint:
    case FileJobPrintMore:
      return QStringLiteral("Print");
    case FileJobOrder:
      return QStringLiteral("Order channels.");
    case FileJobDelete:
      return QStringLiteral("Delete channel.");
    default:
      return QString();
  }
}

// Jobs run on the window's own thread, so Esc and repainting get through only when a job calls
// this.
void processEvents() { QCoreApplication::processEvents(); }

// The progress steps of a pass of `max` samples: the bar's increment factor
// and how often it moves.
struct PBarRate {
  // k scales the step and n is the number of samples between two moves. A pass of 400 samples
  // gives {5, 10}: the bar moves at samples 10, 20, 30 and so on.
  int k;
  int n;
};
PBarRate pbarRate(int max) {
  if (max < 50) return {1, 1};
  if (max < 500) return {5, 10};
  if (max < 5000) return {50, 100};
  return {500, 1000};
}

// The progress of the channel model and the file code goes to the job
// window that runs now, if any.
class FileJobProgress final : public JobProgressService {
 public:
  void setPBar(int16_t num, int16_t max) override {
    if (frmFileAccess* window = frmFileAccess::current()) window->SetPBar(num, max);
  }
};

}  // namespace

int pbarInterval(int max) { return pbarRate(max).n; }

frmFileAccess::frmFileAccess(QWidget* owner) : ButtonClosedDialog(owner) {
  setObjectName(QStringLiteral("frmFileAccess"));
  setModal(true);
  setFixedSize(twipsToPixelsX(3855), twipsToPixelsY(1305));

  Label1 = plainLabel(this, QStringLiteral("Label1"), 240, 120, 3372, 252);
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label2 = plainLabel(this, QStringLiteral("Label2"), 240, 360, 3375, 255);
  Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  ProgressBar1 = addControl<QProgressBar>(this, QStringLiteral("ProgressBar1"), 360, 600, 3135, 255,
                                          kInheritedFont);
  ProgressBar1->setTextVisible(false);
  // The button takes the place of the progress bar, so only one of the two is shown at a time:
  // Form_Load hides the button and endJob swaps them.
  cmdOk = addControl<QPushButton>(this, QStringLiteral("cmdOk"), 1200, 600, 1575, 375);
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

  g_current = this;
  Form_Load();
}

frmFileAccess::~frmFileAccess() {
  // The test keeps an older window from clearing the pointer of a newer one.
  if (g_current == this) g_current = nullptr;
}

frmFileAccess* frmFileAccess::current() { return g_current; }

void frmFileAccess::Form_Load() {
  setWindowTitle(QString());
  Label1->setText(QString());
  Label2->setText(QString());
  cmdOk->hide();
  ProgressBar1->show();
  CancelRequested = 0;
  setCursor(Qt::WaitCursor);
  setWindowTitle(captionOf(FileJobMode));
  // The tick needs a running event loop, so the job starts only once the window is being executed,
  // not inside the constructor.
  Timer1->start();
}

// Splits the bar's 16000 units evenly over the channels, rounding down: 3 channels get 5333 each.
// A count below 1 is raised to 1, which avoids a division by zero.
void frmFileAccess::InitPBar(int16_t count) {
  if (count < 1) count = 1;
  ProgressBar1->setMaximum(16000);
  ProgressBar1->setValue(0);
  PBarShare = static_cast<int16_t>(16000 / count);
}

// Sample 0 resets the bar and works out PBarStep for the pass; later samples only add that step.
// With one channel of 400 samples the step is 16000 / 400 * 5 = 200, added at every tenth sample.
// A reorder job leaves the bar alone.
void frmFileAccess::SetPBar(int16_t num, int16_t max) {
  if (FileJobMode == FileJobOrder) return;
  const PBarRate rate = pbarRate(max);
  if (num == 0) {
    ProgressBar1->setValue(0);
    // A pass without samples has no step; the error is swallowed.
    if (max == 0) {
      processEvents();
      return;
    }
    const double step = std::nearbyint(static_cast<double>(PBarShare) / max * rate.k);
    if (step < -32768.0 || step > 32767.0) {
      processEvents();
      return;
    }
    PBarStep = static_cast<int16_t>(step);
    return;
  }
  if (num % rate.n != 0) return;
  const int value = ProgressBar1->value() + PBarStep;
  // A value past the bar's ends is an error that goes no further.
  if (value >= ProgressBar1->minimum() && value <= ProgressBar1->maximum())
    ProgressBar1->setValue(value);
  processEvents();
}

void frmFileAccess::Timer1_Timer() {
  // Stopped first, because the events handled during the job could otherwise deliver another tick
  // and start the job again.
  Timer1->stop();
  if (!isVisible()) setVisible(true);
  processEvents();
  try {
    runJob();
  } catch (const std::exception& error) {
    // A job without an error path of its own ends here.
    if (FileJobMode == FileJobSave && SaveKind == 1) {
      closeJobFile();
      warnBox(QStringLiteral("Error occurred during file output.") + files_ui::CrLf +
              QString::fromUtf8(error.what()));
    }
    // After a load or save that threw, JobRunning is still -1, so unloadWindow closes the job file
    // and shows its own message as well.
    FileJobResult = 0;
    unloadWindow();
  }
}

void useFileJobs(FileJobs* jobs) { g_jobs = jobs != nullptr ? jobs : &g_ownJobs; }

void frmFileAccess::runJob() {
  FileJobs& jobs = *g_jobs;
  switch (FileJobMode) {
    case FileJobLoad: {
      // Set before events are handled, so that a window closed from here on is treated as an
      // interrupted job and its file is closed.
      JobRunning = -1;
      processEvents();
      int16_t result = 1;
      if (ImportSecondFormat != 0) {
        result = jobs.importFile(FileJobFileNo);
        // The buffers are released for each result code, not only after a successful import.
        freeImportBuffers();
      } else {
        result = LoadFromBinaryFile(FileJobFileNo);
      }
      if (result == 0) {
        FileJobResult = -1;
        Label1->setText(QStringLiteral("File loaded."));
      } else if (result == 1) {
        FileJobResult = 0;
        Label1->setText(QStringLiteral("Failed to load file."));
      } else {
        FileJobResult = 0;
        Label1->setText(QStringLiteral("Canceled loading file."));
      }
      break;
    }
    case FileJobSave: {
      JobRunning = -1;
      processEvents();
      bool done = false;
      if (SaveKind == 1) {
        done = jobs.saveText(FileJobFileNo);
      } else {
        done = SaveToBinaryFile(FileJobFileNo);
      }
      if (done) {
        FileJobResult = -1;
        Label1->setText(QStringLiteral("Completed file save."));
      } else {
        Label1->setText(QStringLiteral("Canceled file save."));
        FileJobResult = 0;
      }
      break;
    }
    case FileJobPrint:
    case FileJobPrintMore: {
      processEvents();
      const bool done = jobs.printListing();
      // Called before the result is looked at, so a cancelled listing ends its printer document
      // too.
      jobs.endPrinterDocument();
      if (done) {
        FileJobResult = -1;
        // When more printing follows, success closes the window at once instead of waiting for OK.
        if (FileJobMode == FileJobPrintMore) {
          unsetCursor();
          JobRunning = 0;
          unloadWindow();
          return;
        }
        Label1->setText(QStringLiteral("Printing completed."));
      } else {
        FileJobResult = 0;
      }
      break;
    }
    case FileJobOrder:
    case FileJobDelete: {
      // JobRunning stays 0 for these two jobs, so closing the window brings no cancel message.
      processEvents();
      const bool order = FileJobMode == FileJobOrder;
      if (order ? jobs.orderChannels() : jobs.deleteChannels()) {
        Label1->setText(order ? QStringLiteral("Channels ordered.")
                              : QStringLiteral("Channel deleted."));
        FileJobResult = -1;
      } else {
        Label1->setText(QStringLiteral("Error occurred."));
        FileJobResult = 0;
      }
      break;
    }
    default:
      unloadWindow();
      return;
  }
  endJob();
}

void frmFileAccess::endJob() {
  Label2->setText(QString());
  // Must be cleared before OK can be pressed, or unloadWindow would report a finished job as
  // cancelled.
  JobRunning = 0;
  ProgressBar1->hide();
  cmdOk->setText(QStringLiteral("OK"));
  cmdOk->show();
  unsetCursor();
}

void frmFileAccess::cmdOk_Click() { unloadWindow(); }

void frmFileAccess::unloadWindow() {
  if (unloaded_) return;
  // Set before the message box, so that a second call made meanwhile returns at once.
  unloaded_ = true;
  if (JobRunning == -1) {
    // A load or save that was interrupted.
    JobRunning = 0;
    closeJobFile();
    warnBox(QStringLiteral("Canceled processing."));
  }
  // Keeps the job from starting if the window is closed before its first tick.
  Timer1->stop();
  finish(FileJobResult != 0 ? QDialog::Accepted : QDialog::Rejected);
}

void frmFileAccess::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Only a request: the running job has to look at it. Reorder and delete ignore Esc, and
    // accepting the key keeps QDialog from closing the window.
    if (FileJobMode >= FileJobLoad && FileJobMode <= FileJobPrintMore) CancelRequested = -1;
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void showFileJobWindow(QWidget* owner) {
  if (owner == nullptr) owner = frmMain::instance();
  frmFileAccess window(owner);
  platform::execModal(window);
}

void installFileJobProgress() {
  // Static because the service keeps being used through this pointer after the function returns.
  static FileJobProgress progress;
  installJobProgressService(&progress);
}
