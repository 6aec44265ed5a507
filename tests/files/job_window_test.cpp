// The file job window: captions and result lines by mode, the Esc rules, the
// progress bar and the end of a job that fails without its own error path.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "tests/files/FilesFixture.h"

namespace {

// The tests drive the modal window through a handler that runs while it is open. The progress bar
// test is the exception: it builds the window itself and calls its methods directly.
class JobWindow : public FilesTest {
 protected:
  // Copied out inside the handler, so that a test can check the window's state after
  // showFileJobWindow() has returned without touching the window again.
  struct Seen {
    QString caption;
    QString label;
    bool okShown = false;
    bool unloadedAtOnce = false;
    int16_t cancel = 0;
  };
  // Runs a job of the given mode with Esc posted before its first tick.
  static Seen run(int16_t mode, bool escape = false) {
    // Set before the window opens, because the caption depends on the mode and the handler reads
    // it before the first tick.
    FileJobMode = mode;
    Seen seen;
    // Capturing seen by reference works because the handler runs inside showFileJobWindow(), while
    // this frame is still alive. The cast to a reference throws if some other dialog opens.
    testsupport::dialogs().onModal([&seen, escape](QDialog& dialog) {
      auto& w = dynamic_cast<frmFileAccess&>(dialog);
      seen.caption = w.windowTitle();
      // Posting only queues the key, so it arrives once events are processed and not before the
      // job starts. Qt deletes a posted event itself, so it has to come from new.
      if (escape)
        QCoreApplication::postEvent(
            &w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
      // Calls the tick directly, so the job has run by the next line and no real timer has to be
      // waited for.
      w.Timer1_Timer();
      seen.label = w.Label1->text();
      // isHidden() tells whether the button itself was hidden. isVisible() would also be false
      // whenever the parent window is not on screen.
      seen.okShown = !w.cmdOk->isHidden() && w.cmdOk->text() == "OK";
      // Must be read before the OK click below: here it still tells whether the job closed the
      // window by itself.
      seen.unloadedAtOnce = w.unloaded();
      seen.cancel = w.CancelRequested;
      if (!w.unloaded()) w.cmdOk_Click();
      return w.result();
    });
    showFileJobWindow();
    return seen;
  }
};

// Both scripted jobs capture result by reference, so setting it to false further down makes the
// next delete fail without scripting it again.
TEST_F(JobWindow, OrderAndDeleteReportTheirResultAndIgnoreEsc) {
  bool result = true;
  scriptedJobs().order = [&] { return result; };
  scriptedJobs().remove = [&] { return result; };
  Seen s = run(FileJobOrder, true);
  EXPECT_EQ(s.caption, "Order channels.");
  EXPECT_EQ(s.label, "Channels ordered.");
  EXPECT_EQ(s.cancel, 0);
  EXPECT_TRUE(s.okShown);
  EXPECT_EQ(FileJobResult, -1);
  s = run(FileJobDelete, true);
  EXPECT_EQ(s.caption, "Delete channel.");
  EXPECT_EQ(s.label, "Channel deleted.");
  EXPECT_EQ(s.cancel, 0);
  result = false;
  s = run(FileJobDelete);
  EXPECT_EQ(s.label, "Error occurred.");
  EXPECT_EQ(FileJobResult, 0);
}

// Here Esc does reach the window and sets CancelRequested to -1, yet the load runs to its end with
// all 50 samples. The source channel still occupies slot 0, so the loaded copy is looked for in
// slot 1.
TEST_F(JobWindow, EscDuringABinaryLoadHasNoEffect) {
  putChannel(0, 50, [](int i) { return float(i); });
  const QString path = tempFile("load.rqb");
  saveJob(path, {0});
  openForLoading(path);
  Seen s;
  testsupport::dialogs().onModal([&s](QDialog& dialog) {
    auto& w = dynamic_cast<frmFileAccess&>(dialog);
    s.caption = w.windowTitle();
    QCoreApplication::postEvent(&w,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    w.Timer1_Timer();
    s.label = w.Label1->text();
    s.cancel = w.CancelRequested;
    w.cmdOk_Click();
    return w.result();
  });
  testsupport::dialogs().onModal(startLoading());
  showFileJobWindow();
  EXPECT_EQ(s.caption, "Open file.");
  EXPECT_EQ(s.cancel, -1);
  EXPECT_EQ(s.label, "File loaded.");
  EXPECT_EQ(FileJobResult, -1);
  ASSERT_TRUE(ChData[1]);
  EXPECT_EQ(ChData[1]->DataNum, 50);
}

// The two print modes differ on success: FileJobPrintMore unloads the window within the tick,
// while FileJobPrint leaves it open with its result line until OK. The three runs, two successful
// and one failed, give the count of 3 at the end.
TEST_F(JobWindow, ASuccessfulFirstPrintBatchClosesWithoutOk) {
  int ended = 0;
  scriptedJobs().print = [] { return true; };
  scriptedJobs().endDocument = [&] { ++ended; };
  Seen s = run(FileJobPrintMore);
  EXPECT_EQ(s.caption, "Print");
  EXPECT_TRUE(s.unloadedAtOnce);
  EXPECT_FALSE(s.okShown);
  EXPECT_EQ(FileJobResult, -1);
  s = run(FileJobPrint);
  EXPECT_EQ(s.label, "Printing completed.");
  EXPECT_TRUE(s.okShown);
  scriptedJobs().print = [] { return false; };
  s = run(FileJobPrint);
  EXPECT_EQ(FileJobResult, 0);
  EXPECT_TRUE(s.okShown);
  EXPECT_EQ(ended, 3);  // the printer's document is ended whatever the result
}

TEST_F(JobWindow, AnUnknownModeClosesAtOnceWithAnEmptyCaption) {
  // Set to the success value beforehand, so the last check shows that an unknown mode leaves the
  // previous result untouched instead of resetting it to 0.
  FileJobResult = -1;
  const Seen s = run(9);
  EXPECT_EQ(s.caption, "");
  EXPECT_TRUE(s.unloadedAtOnce);
  EXPECT_EQ(FileJobResult, -1);
}

TEST_F(JobWindow, ATextExportThatFailsShowsTheErrorAndClosesItsFile) {
  const QString path = tempFile("out.csv");
  OpenWriteError kind;
  QString error;
  // The save job works on a file that is already open, so the test opens it and hands over its
  // number.
  FileJobFileNo = openJobFileForWriting(path, kind, error);
  SaveKind = 1;
  // An exception, unlike a returned false, skips the rest of the save. The window has to turn it
  // into the two message boxes, a result of 0, a closed file and no partial file on disk.
  scriptedJobs().save = [](int16_t) -> bool { throw ChannelDataError("Disk full"); };
  const Seen s = run(FileJobSave);
  EXPECT_TRUE(s.unloadedAtOnce);
  EXPECT_EQ(FileJobResult, 0);
  EXPECT_EQ(
      testsupport::dialogs().boxTexts(),
      (QStringList{"Error occurred during file output.\r\nDisk full", "Canceled processing."}));
  EXPECT_EQ(FileJobFileNo, -1);
  EXPECT_EQ(openJobFileCount(), 0);
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(JobWindow, AFailedImportOfTheSecondFormatFailsTheLoad) {
  ImportSecondFormat = 1;
  // For this import a return value of 1 means failure, unlike the bool results of the other
  // scripted jobs.
  scriptedJobs().import = [](int16_t) { return int16_t{1}; };
  const Seen s = run(FileJobLoad);
  EXPECT_EQ(s.label, "Failed to load file.");
  EXPECT_EQ(FileJobResult, 0);
}

TEST_F(JobWindow, ProgressBarStepsByChannelShareAndPassLength) {
  // SetPBar() looks at the job mode, so a mode that uses the bar must be set first.
  FileJobMode = FileJobLoad;
  frmFileAccess window;
  // Keeps a timer tick from starting a job while the test calls the bar's methods by hand.
  window.Timer1->stop();

  // One channel of 40 samples: 400 for every sample.
  window.InitPBar(1);
  EXPECT_EQ(window.PBarShare, 16000);
  EXPECT_EQ(window.ProgressBar1->maximum(), 16000);
  for (int16_t i = 0; i < 40; ++i) window.SetPBar(i, 40);
  EXPECT_EQ(window.PBarStep, 400);
  // Sample 0 puts the bar at 0 and the other 39 add one step each, so it ends at 15600, one step
  // short of the maximum.
  EXPECT_EQ(window.ProgressBar1->value(), 39 * 400);

  // Two channels of 1000 samples: 400 for every 100 samples, from 0 again
  // at each pass.
  window.InitPBar(2);
  window.SetPBar(0, 1000);
  EXPECT_EQ(window.PBarStep, 400);
  // Sample 99 does not move the bar, sample 100 adds one step, and 150 adds nothing because it is
  // not a multiple of 100.
  window.SetPBar(99, 1000);
  EXPECT_EQ(window.ProgressBar1->value(), 0);
  window.SetPBar(100, 1000);
  EXPECT_EQ(window.ProgressBar1->value(), 400);
  window.SetPBar(150, 1000);
  EXPECT_EQ(window.ProgressBar1->value(), 400);
  window.SetPBar(0, 1000);
  EXPECT_EQ(window.ProgressBar1->value(), 0);

  // The share is the bar's 16000 divided by the channel count in whole numbers. For three channels
  // that is 5333, and three such shares make 15999, which stays within the maximum.
  window.InitPBar(3);
  EXPECT_EQ(window.PBarShare, 5333);
  window.InitPBar(16);
  EXPECT_EQ(window.PBarShare, 1000);

  // Past the bar's end, or a pass of no samples: nothing breaks.
  window.InitPBar(1);
  window.SetPBar(0, 1);
  for (int16_t i = 1; i < 5; ++i) window.SetPBar(i, 1);
  EXPECT_EQ(window.ProgressBar1->value(), 16000);
  window.SetPBar(0, 0);
  EXPECT_EQ(window.ProgressBar1->value(), 0);

  // The reorder job does not touch the bar.
  FileJobMode = FileJobOrder;
  window.SetPBar(0, 10);
  EXPECT_EQ(window.ProgressBar1->value(), 0);
}

}  // namespace
