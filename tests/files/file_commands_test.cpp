// The Open and Save commands, files named on the command line and files
// dropped on the main window or the graph window.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QtEndian>

#include <bit>
#include <functional>
#include <memory>

#include "app/files/FileCommands.h"
#include "app/graph/FormGraph.h"
#include "app/graph/GraphFileDrop.h"
#include "app/graph/GraphWindowHost.h"
#include "app/shell/GraphService.h"
#include "app/shell/StartUp.h"
#include "app/shell/frmMain.h"
#include "tests/files/FilesFixture.h"
#include "tests/support/NamedPipe.h"

namespace {

// The graph window loaded and set up as the program does it, left hidden;
// the redraw and the fitting of its axes are only recorded.
class RecordingGraph : public GraphWindowService {
 public:
  // Names of the recorded calls in the order they came, so a test can tell a plain redraw from a
  // fitting of the axes.
  QStringList calls;
  void showGraph() override {}
  void gamenRefreshJob() override { calls << "gamenRefreshJob"; }
  void autosetTYAxis() override { calls << "autosetTYAxis"; }
};

// Fixture that runs the commands from menu, drop or command line through to the finished job, on
// real files with scripted dialogs. A test makes a file with fileOf, queues the dialog answers
// with queueLoad, starts the open and then looks at ChData, the remembered names and graphCalls.
class FileCommands : public FilesTest {
 protected:
  // The services are in place before the main window is created, and acceptFileDrops comes last
  // because it needs that window. graph is a member, so the address handed over stays valid
  // throughout the test.
  void SetUp() override {
    FilesTest::SetUp();
    installFileServices();
    installGraphService(&graph);
    window = std::make_unique<frmMain>();
    acceptFileDrops(window.get());
  }
  void TearDown() override {
    unloadGraphWindow();
    window.reset();
    FilesTest::TearDown();
  }

  // A file of one channel; version 2 files carry no view block.
  QString fileOf(const QString& name, int16_t version = MeasFileVersion) {
    putChannel(0, 20, [](int i) { return float(i); });
    const QString path = tempFile(name);
    saveJob(path, {0});
    for (ChSelection& s : ChSelections) s.Selected = 0;
    ChData[0].reset();
    if (version != MeasFileVersion) {
      QByteArray bytes = fileBytes(path);
      // The version is a little-endian 16-bit number at byte 20, and the last 268 bytes are the
      // view block. Both change together, so that the file's length agrees with its version.
      qToLittleEndian<int16_t>(version, bytes.data() + 20);
      bytes.chop(260 + 8);
      writeBytes(path, bytes);
    }
    testsupport::dialogs().clear();
    graphCalls.clear();
    return path;
  }
  // The answers are queued in the order the dialogs open: the job window first, then the channel
  // choice that comes up while the job runs. Call this before starting the open, once for each
  // load.
  static void queueLoad() {
    testsupport::dialogs().onModal(runJobWindow());
    testsupport::dialogs().onModal(startLoading());
  }
  // The caller owns the returned object and must keep it until the events that point to it have
  // been handled.
  static QMimeData* filesData(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    return data;
  }
  void dropOnMain(const QStringList& paths) {
    std::unique_ptr<QMimeData> data(filesData(paths));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &enter);
    // The drag is accepted whatever the number of files; whether something is opened is decided at
    // the drop.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &drop);
    QCoreApplication::processEvents();
  }

  std::unique_ptr<frmMain> window;
  RecordingGraph graph;
  QStringList& graphCalls = graph.calls;
};

TEST_F(FileCommands, ACommandLineNameOpensTheFileWithItsView) {
  const QString path = fileOf("cmd.rqb");
  LoadPath = "/start/";
  queueLoad();
  ExecCommandArg(*window, path);
  // Opened once the window is shown, from the event loop.
  EXPECT_FALSE(ChData[0]);
  window->showAfterLoad();
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  ASSERT_TRUE(ChData[0]);
  EXPECT_EQ(ChData[0]->SaveStatus, 1);
  EXPECT_EQ(LoadFileName, path);
  // Opening by name records the full path in LoadFileName but leaves the folder for the Open
  // dialog alone.
  EXPECT_EQ(LoadPath, "/start/");
  EXPECT_EQ(GraphSettingsLoaded, -1);
  EXPECT_NE(graphWindow(), nullptr);
  // The file brings a view that can be drawn, so the graph is redrawn with it and the axes are not
  // fitted.
  EXPECT_EQ(graphCalls, QStringList{"gamenRefreshJob"});
  EXPECT_EQ(FileJobFileNo, -1);
  EXPECT_EQ(openJobFileCount(), 0);
  EXPECT_EQ(window->menuBracketDepth(), 0);
}

// A file without a view, or with one whose value position the value grid
// cannot number (the view block starts 268 bytes before the end of a file of
// one channel, its value position 12 bytes into it).
TEST_F(FileCommands, AFileWithoutAViewItCanDrawIsFittedOnlyInAnEmptyProgram) {
  QString paths[2] = {fileOf("v2.rqb", 249), fileOf("far.rqb")};
  QByteArray far = fileBytes(paths[1]);
  qToLittleEndian<uint32_t>(std::bit_cast<uint32_t>(9.9e27f), far.data() + far.size() - 268 + 12);
  writeBytes(paths[1], far);
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    for (auto& slot : ChData) slot.reset();
    graphCalls.clear();
    queueLoad();
    OpenDropFile(path);
    ASSERT_TRUE(ChData[0]);
    // The file without a view block leaves 0. The other one has a block and so gives -1, yet its
    // value position still makes the program fit the axes.
    EXPECT_EQ(GraphSettingsLoaded, path == paths[0] ? 0 : -1);
    EXPECT_EQ(graphCalls, QStringList{"autosetTYAxis"});
    graphCalls.clear();
    // Slot 0 is taken now, so the same file goes to slot 1. With a channel already there the axes
    // are left as they are and the graph is just redrawn.
    queueLoad();
    OpenDropFile(path);
    EXPECT_TRUE(ChData[1]);
    EXPECT_EQ(graphCalls, QStringList{"gamenRefreshJob"});
  }
}

TEST_F(FileCommands, OneFileDroppedOnTheMainWindowOpensTwoDoNothing) {
  const QString path = fileOf("drop.rqb");
  dropOnMain({path, path});
  // No answers were queued for this drop, and a count of 0 shows that neither the job window nor
  // the channel choice opened.
  EXPECT_EQ(testsupport::dialogs().modalCount(), 0);
  queueLoad();
  dropOnMain({path});
  EXPECT_TRUE(ChData[0]);
  EXPECT_EQ(testsupport::dialogs().modalCount(), 2);
}

TEST_F(FileCommands, AFileDroppedOnTheGraphWindowOpens) {
  const QString path = fileOf("graphdrop.rqb");
  std::unique_ptr<QMimeData> data(filesData({path}));
  queueLoad();
  // True means that the drop was taken. The file is loaded in the pass of the event loop that
  // follows, so the answers have to be queued beforehand.
  EXPECT_TRUE(openDroppedFile(data.get()));
  QCoreApplication::processEvents();
  EXPECT_TRUE(ChData[0]);
}

TEST_F(FileCommands, TheSecondFormatIsChosenByTheExtensionInAnyCase) {
  const QString path = fileOf("import.RqT");
  int imported = 0;
  // The file's content is still in the first format, so arriving here shows that the name's
  // extension alone chose the import. This function opens no channel choice, hence the single
  // queued answer below.
  scriptedJobs().import = [&](int16_t no) {
    ++imported;
    EXPECT_EQ(no, FileJobFileNo);
    return int16_t{2};
  };
  testsupport::dialogs().onModal(runJobWindow());
  OpenDropFile(path);
  EXPECT_EQ(imported, 1);
  EXPECT_EQ(ImportSecondFormat, 1);
  EXPECT_EQ(LoadFileName, "");  // a load that did not complete forgets the name
  EXPECT_EQ(secondFormatFlag("a.rqb"), 0);
  EXPECT_EQ(secondFormatFlag("a.RQT"), 1);
}

TEST_F(FileCommands, OpenDialogProposesTheLastFileAndRemembersItsFolder) {
  const QString path = fileOf("opened.rqb");
  LoadFileName = "/elsewhere/last.rqb";
  LoadPath = "/elsewhere/";
  mnuFileOpenSub();  // cancelled: nothing changes
  ASSERT_EQ(testsupport::dialogs().fileRequests().size(), 1u);
  // r refers into the list of requests, so it is read before the next dialog adds to that list.
  const platform::FileDialogRequest& r = testsupport::dialogs().fileRequests()[0];
  EXPECT_EQ(r.title, "Specify file name to load.");
  EXPECT_EQ(r.folder, "/elsewhere/");
  EXPECT_EQ(r.fileName, "last.rqb");
  EXPECT_TRUE(r.filter.contains("*.rqb") && r.filter.contains("*.rqt"));
  EXPECT_EQ(LoadFileName, "/elsewhere/last.rqb");

  testsupport::dialogs().chooseFiles({path});
  queueLoad();
  mnuFileOpenSub();
  EXPECT_TRUE(ChData[0]);
  EXPECT_EQ(LoadFileName, path);
  EXPECT_EQ(LoadPath, testsupport::tempRoot() + "/");

  // A file that cannot be opened.
  testsupport::dialogs().clear();
  // The chosen file does not exist, so the command stops with one message before the job window
  // opens, and the name is emptied.
  testsupport::dialogs().chooseFiles({tempFile("missing.rqb")});
  mnuFileOpenSub();
  EXPECT_EQ(LoadFileName, "");
  ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
  EXPECT_TRUE(testsupport::dialogs().boxTexts()[0].endsWith("\r\nCanceling processing."));
  EXPECT_EQ(testsupport::dialogs().modalCount(), 0);
}

TEST_F(FileCommands, ANamedPipeIsRefusedOnEveryOpenPathWithoutWaitingOnIt) {
  struct Opener {
    const char* name;
    std::function<void(const QString&)> open;
  };
  const Opener openers[] = {
      {"open dialog",
       [](const QString& path) {
         testsupport::dialogs().chooseFiles({path});
         mnuFileOpenSub();
       }},
      {"drop on the main window", [this](const QString& path) { dropOnMain({path}); }},
      {"drop on the graph window",
       [](const QString& path) {
         std::unique_ptr<QMimeData> data(filesData({path}));
         EXPECT_TRUE(openDroppedFile(data.get()));
         QCoreApplication::processEvents();
       }},
      {"command line",
       [this](const QString& path) {
         ExecCommandArg(*window, path);
         window->showAfterLoad();
         for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
       }},
  };
  // The measurement file and the second format share the open.
  for (const char* fileName : {"pipe.rqb", "pipe.rqt"}) {
    const QString path = tempFile(fileName);
    ASSERT_TRUE(testsupport::makeNamedPipe(path));
    for (const Opener& opener : openers) {
      SCOPED_TRACE(std::string(opener.name) + " " + fileName);
      testsupport::dialogs().clear();
      // Set again in each round, because a refused open empties it; otherwise the check below
      // would pass on what the round before left behind.
      LoadFileName = "kept.rqb";
      {
        // Opening a named pipe for reading normally blocks until a writer turns up. The watchdog
        // covers just the open, and having had to release the pipe would mean that the command was
        // waiting on it.
        testsupport::PipeWatchdog watchdog(path);
        opener.open(path);
        EXPECT_FALSE(watchdog.hadToRelease()) << "the open waited on the pipe";
      }
      EXPECT_EQ(testsupport::dialogs().boxTexts(),
                QStringList{"Path/File access error\r\nCanceling processing."});
      EXPECT_EQ(testsupport::dialogs().modalCount(), 0);  // no job ran
      EXPECT_EQ(LoadFileName, "");
      EXPECT_EQ(openJobFileCount(), 0);
      EXPECT_EQ(window->menuBracketDepth(), 0);
    }
  }
}

TEST_F(FileCommands, SaveCommandWritesTheChosenChannelsAndMarksThem) {
  putChannel(0, 10, [](int i) { return float(i); });
  putChannel(3, 10, [](int i) { return float(-i); });
  SaveFileName = "/data/run1.rqb";
  SavePath = "/data/";
  const QString path = tempFile("saved.rqb");
  bool graphDuringSave = false;
  testsupport::dialogs().onModal([](QDialog& d) {
    auto& dialog = dynamic_cast<frmSelectSaveCh&>(d);
    // Both filled channels start out ticked, so one click on box 3 takes CH4 out and leaves CH1.
    dialog.chkCh[3]->click();  // only CH1
    dialog.cmdOk_Click();
    return d.result();
  });
  testsupport::dialogs().chooseFiles({path});
  // Answers the second modal dialog, the job window, and looks for the graph window while the save
  // is running. Checking after the command would be too late, as the window is gone by then.
  testsupport::dialogs().onModal(runJobWindow(nullptr, [&](frmFileAccess&) {
    FormGraph* graph = graphWindow();
    graphDuringSave = graph != nullptr;
  }));
  mnuFileSaveSub();
  ASSERT_EQ(testsupport::dialogs().fileRequests().size(), 1u);
  const platform::FileDialogRequest& r = testsupport::dialogs().fileRequests()[0];
  EXPECT_EQ(r.title, QString::fromUtf8("保存するファイル名を指定してください"));
  // The last name is proposed without its folder and extension; the folder is passed on
  // separately.
  EXPECT_EQ(r.fileName, "run1");
  EXPECT_EQ(r.folder, "/data/");
  EXPECT_EQ(r.filter, "Binary(*.rqb)");
  EXPECT_EQ(r.defaultSuffix, "rqb");  // a name typed without extension still gets ".rqb"
  EXPECT_TRUE(r.confirmOverwrite);
  EXPECT_EQ(ChData[0]->SaveStatus, 1);
  EXPECT_EQ(ChData[3]->SaveStatus, 0);
  EXPECT_EQ(SaveFileName, path);
  EXPECT_EQ(SavePath, testsupport::tempRoot() + "/");
  // One channel of ten samples comes to 506 bytes, the last 268 of them the view block. A second
  // channel would make the file longer.
  EXPECT_EQ(fileBytes(path).size(), 24 + 174 + 40 + 260 + 8);
  EXPECT_TRUE(graphDuringSave);
  EXPECT_EQ(graphWindow(), nullptr);  // loaded for the save only
}

TEST_F(FileCommands, SaveToWhatARenameWouldGoPastIsRefusedBeforeAnyJob) {
  putChannel(0, 10, [](int i) { return float(i); });
  const QString pipe = tempFile("pipe.rqb");
  const QString locked = tempFile("locked.rqb");
  ASSERT_TRUE(testsupport::makeNamedPipe(pipe));
  writeBytes(locked, "old");
  ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadOther));
  // A folder, a pipe and a file without write permission. On POSIX systems a rename needs write
  // permission on the folder, not on the target, so it would replace the pipe or the locked file
  // without complaint; the refusal has to come earlier.
  for (const QString& target : {testsupport::tempRoot(), pipe, locked}) {
    SCOPED_TRACE(target.toStdString());
    testsupport::dialogs().clear();
    // A refused save empties the name, so each round sets it again.
    SaveFileName = "/data/old";
    testsupport::dialogs().onModal([](QDialog& d) {
      dynamic_cast<frmSelectSaveCh&>(d).cmdOk_Click();
      return d.result();
    });
    testsupport::dialogs().chooseFiles({target});
    {
      testsupport::PipeWatchdog watchdog(pipe);
      mnuFileSaveSub();
      EXPECT_FALSE(watchdog.hadToRelease());
    }
    EXPECT_EQ(testsupport::dialogs().fileRequests()[0].fileName, "/data/old");
    EXPECT_EQ(testsupport::dialogs().boxTexts(),
              QStringList{"Specified file is read only.\r\nCanceling processing."});
    EXPECT_EQ(testsupport::dialogs().modalCount(), 1);  // the choice dialog only
    EXPECT_EQ(SaveFileName, "");
    EXPECT_EQ(ChData[0]->SaveStatus, 0);
  }
  EXPECT_TRUE(testsupport::isNamedPipe(pipe));
  EXPECT_EQ(fileBytes(locked), "old");
}

TEST_F(FileCommands, ATextSaveGoesToTheTextExportAndMarksTheChannels) {
  putChannel(0, 10, [](int i) { return float(i); });
  SaveKind = 1;
  int exported = 0;
  // With SaveKind at 1 the job ends up in this text export. Returning true reports success, after
  // which the channel is marked as saved.
  scriptedJobs().save = [&](int16_t) {
    ++exported;
    return true;
  };
  testsupport::dialogs().onModal([](QDialog& d) {
    dynamic_cast<frmSelectSaveCh&>(d).cmdOk_Click();
    return d.result();
  });
  testsupport::dialogs().chooseFiles({tempFile("out.csv")});
  testsupport::dialogs().onModal(runJobWindow());
  mnuFileSaveSub();
  EXPECT_EQ(testsupport::dialogs().fileRequests()[0].filter, "CSV(*.csv)");
  EXPECT_EQ(exported, 1);
  EXPECT_EQ(ChData[0]->SaveStatus, 1);
}

TEST_F(FileCommands, CancellingTheChoiceRunsNoSaveDialog) {
  putChannel(0, 10, [](int i) { return float(i); });
  testsupport::dialogs().onModal([](QDialog& d) {
    dynamic_cast<frmSelectSaveCh&>(d).cmdCancel_Click();
    return d.result();
  });
  // The channels are chosen before the file name, so cancelling there ends the command without
  // asking for a name.
  mnuFileSaveSub();
  EXPECT_TRUE(testsupport::dialogs().fileRequests().empty());
}

}  // namespace
