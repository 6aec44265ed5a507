/*
 * Carries the Open and Save commands from the user's choice of a file to the end of its job. An
 * opened file is known by a number, which is put in FileJobFileNo together with a mode in
 * FileJobMode before the job window is shown; the window's answer is then read from FileJobResult.
 * The Open command and a dropped file reach their number by different ways and meet in runLoadJob.
 * Saving asks for channels first and for a file name second. A service object at the end forwards
 * calls from the other windows to these functions.
 */
#include "app/files/FileCommands.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>

#include "app/files/ChannelMove.h"
#include "app/files/DataPrinting.h"
#include "app/files/FileJob.h"
#include "app/files/FileUi.h"
#include "app/files/FilesGlobals.h"
#include "app/files/ImportFile.h"
#include "app/files/TableCommands.h"
#include "app/files/TextExport.h"
#include "app/files/frmFileAccess.h"
#include "app/files/frmSelectSaveCh.h"
#include "app/shell/ChData.h"
#include "app/shell/DroppedFile.h"
#include "app/shell/FileService.h"
#include "app/shell/GraphRecordIO.h"
#include "app/shell/GraphService.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "app/shell/RegistryValues.h"
#include "app/shell/frmMain.h"
#include "platform/FileDialog.h"
#include "platform/Modal.h"

namespace {

using files_ui::CrLf;

const QString kCancelingProcessing = QStringLiteral("Canceling processing.");

void processEventsTimes(int n) {
  for (int i = 0; i < n; ++i) QCoreApplication::processEvents();
}

// The name up to and including its last folder separator.
QString folderOf(const QString& name) {
  // The separator stays in the result: "/d/run.rqb" gives "/d/". A name without a separator gives
  // an empty string.
  const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : name.left(slash + 1);
}

void setMainWaitCursor(bool wait) {
  frmMain* main = frmMain::instance();
  if (main == nullptr) return;
  if (wait) {
    main->setCursor(Qt::WaitCursor);
  } else {
    main->unsetCursor();
  }
}

// What follows a completed load: the loaded channels count as saved, the
// open tables and the graph window follow them.
void afterLoad(bool anyBefore) {
  for (const ChSelection& s : ChSelections) {
    // In a load, the index of an entry is the box of the dialog, so the channel slot has to come
    // from DestCh; it is checked before it indexes ChData.
    if (s.Selected == 0 || !isChIndex(s.DestCh)) continue;
    if (ClassData* data = ChData[static_cast<size_t>(s.DestCh)].get()) data->SaveStatus = 1;
  }
  RedrawAllCHData();
  if (frmMain* main = frmMain::instance()) main->ShowGraphWindow(true);
  // The view is only refreshed when there was data before the load or the file brought a view that
  // can be drawn; otherwise the axes have to be fitted to the new data.
  if (anyBefore || (GraphSettingsLoaded == -1 && isDrawableView(LoadedGraphSettings))) {
    graphService().gamenRefreshJob();
  } else {
    // An empty program loaded a file without a stored view it can draw.
    graphService().autosetTYAxis();
  }
}

// Runs the load job on the file FileJobFileNo, then the steps after it.
void runLoadJob(bool anyBefore) {
  // The wait cursor set here is taken back on the last line, so a return added in between would
  // leave it on.
  setMainWaitCursor(true);
  FileJobMode = FileJobLoad;
  showFileJobWindow(frmMain::instance());
  processEventsTimes(2);
  // A failed or cancelled load skips afterLoad, so no channel is marked as saved, and the name is
  // forgotten.
  if (FileJobResult != 0) {
    afterLoad(anyBefore);
  } else {
    LoadFileName.clear();
  }
  // The file is closed after either result, and closeJobFile also sets FileJobFileNo to -1.
  if (FileJobFileNo != -1) closeJobFile();
  setMainWaitCursor(false);
}

// The menu bracket of the main window, when there is one.
class MainMenuBracket {
 public:
  MainMenuBracket() : main_(frmMain::instance()) {
    if (main_) main_->SetAllMenuEnabled(false);
  }
  ~MainMenuBracket() {
    if (main_) main_->SetAllMenuEnabled(true);
  }
  // A copy would enable the menus when it is destroyed, while the first bracket still needs them
  // disabled.
  MainMenuBracket(const MainMenuBracket&) = delete;
  MainMenuBracket& operator=(const MainMenuBracket&) = delete;

 private:
  // Becomes null if the window is destroyed while the bracket is alive, so the destructor does not
  // touch a deleted window.
  QPointer<frmMain> main_;
};

// A dropped file is opened once the drop has finished, outside the
// platform's drop handling.
void openAfterDrop(const QString& fileName) {
  // The call waits in the event queue until control is back in the event loop. The name is
  // captured by value because the caller's string may be gone by then.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [fileName] { OpenDropFile(fileName); }, Qt::QueuedConnection);
}

// The main window's drop handling: one dropped file is opened.
class MainWindowDrop final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // Qt derives the enter and move events from QDropEvent, so this one cast serves both.
        auto* drag = static_cast<QDropEvent*>(event);
        // Anything with URLs is accepted while it is dragged; whether it is one usable file is
        // decided at the drop.
        if (drag->mimeData() && drag->mimeData()->hasUrls()) drag->acceptProposedAction();
        // Returning true ends the handling here, and the window's own drag handlers do not see the
        // event.
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString name = singleDroppedFile(drop->mimeData());
        drop->acceptProposedAction();
        if (!name.isEmpty()) openAfterDrop(name);
        return true;
      }
      default:
        return QObject::eventFilter(watched, event);
    }
  }
};

}  // namespace

int16_t secondFormatFlag(const QString& fileName) {
  // Only the last three characters count: "A.RQT" gives 1 and "a.rqb" gives 0.
  return fileName.right(3).compare(QStringLiteral("rqt"), Qt::CaseInsensitive) == 0 ? 1 : 0;
}

// The number is only returned; the caller puts it in FileJobFileNo. Cancelling leaves LoadFileName
// and LoadPath as they were, while a file that cannot be opened clears LoadFileName.
int16_t askOpenFile() {
  platform::FileDialogRequest request;
  request.kind = platform::FileDialogRequest::Kind::Open;
  request.title = QStringLiteral("Specify file name to load.");
  if (!LoadPath.isEmpty()) request.folder = LoadPath;
  // Without a separator lastIndexOf gives -1, so the text is taken from position 0, which is the
  // whole name.
  if (!LoadFileName.isEmpty())
    request.fileName = LoadFileName.mid(LoadFileName.lastIndexOf(QLatin1Char('/')) + 1);
  request.filter = QStringLiteral("Binary(*.rqb *.rqt)");
  request.parent = frmMain::instance();
  const platform::FileDialogResult result = platform::fileDialog(request);
  if (result.cancelled()) return -1;

  LoadFileName = result.files.front();
  QString error;
  const int16_t no = openJobFileForReading(LoadFileName, error);
  if (no == -1) {
    LoadFileName.clear();
    warnBox(error + CrLf + kCancelingProcessing);
    return -1;
  }
  ImportSecondFormat = secondFormatFlag(LoadFileName);
  const QString folder = folderOf(LoadFileName);
  LoadPath = folder.isEmpty() ? LoadFileName : folder;
  return no;
}

int16_t askSaveFile() {
  platform::FileDialogRequest request;
  request.kind = platform::FileDialogRequest::Kind::Save;
  request.confirmOverwrite = true;
  request.title = QStringLiteral("保存するファイル名を指定してください");
  if (!SavePath.isEmpty()) request.folder = SavePath;
  if (!SaveFileName.isEmpty()) {
    const qsizetype slash = SaveFileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = SaveFileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
      request.fileName = SaveFileName;
    } else if (dot < slash) {
      // A dot in a folder name: the file name as it is.
      request.fileName = SaveFileName.mid(slash + 1);
    } else {
      // Drops folder and extension, since the suffix for the current kind is set below. In
      // "/d/run.1.rqb" the last slash is at 2 and the last dot at 8, so 5 characters from position
      // 3 give "run.1".
      request.fileName = SaveFileName.mid(slash + 1, dot - slash - 1);
    }
  }
  if (SaveKind == 1) {
    // Delimiter 0 (comma) makes a csv file; the other delimiters share txt.
    request.filter =
        TextDelimiter == 0 ? QStringLiteral("CSV(*.csv)") : QStringLiteral("Text(*.txt)");
    request.defaultSuffix = TextDelimiter == 0 ? QStringLiteral("csv") : QStringLiteral("txt");
  } else {
    request.filter = QStringLiteral("Binary(*.rqb)");
    request.defaultSuffix = QStringLiteral("rqb");
  }
  request.parent = frmMain::instance();
  const platform::FileDialogResult result = platform::fileDialog(request);
  if (result.cancelled()) return -1;

  SaveFileName = result.files.front();
  OpenWriteError kind = OpenWriteError::None;
  QString error;
  const int16_t no = openJobFileForWriting(SaveFileName, kind, error);
  if (no == -1) {
    SaveFileName.clear();
    // The system's description is the fallback; the two kinds tested next replace it with a
    // plainer text.
    QString text = error;
    if (kind == OpenWriteError::Permission)
      text = QStringLiteral("Cannot write to specified file.");
    if (kind == OpenWriteError::ReadOnly) text = QStringLiteral("Specified file is read only.");
    warnBox(text + CrLf + kCancelingProcessing);
    return -1;
  }
  SavePath = folderOf(SaveFileName);
  return no;
}

void mnuFileOpenSub() {
  // Has to be asked before the load, because afterwards the new channels would count as data too.
  const bool anyBefore = checkAnyMeasDataExist();
  FileJobFileNo = askOpenFile();
  if (FileJobFileNo == -1) return;
  runLoadJob(anyBefore);
}

void OpenDropFile(const QString& fileName) {
  const bool anyBefore = checkAnyMeasDataExist();
  // Lives until the function returns, so the menus stay disabled during the load and the warning,
  // and come back on the failure path as well.
  MainMenuBracket bracket;
  LoadFileName = fileName;
  QString error;
  const int16_t no = openJobFileForReading(fileName, error);
  if (no == -1) {
    LoadFileName.clear();
    warnBox(error + CrLf + kCancelingProcessing);
    return;
  }
  FileJobFileNo = no;
  ImportSecondFormat = secondFormatFlag(fileName);
  runLoadJob(anyBefore);
}

void mnuFileSaveSub() {
  // The binary writer asks the graph window for its current view.
  const bool graphLoadedHere = ensureGraphLoaded();
  // The same flag decides about unloadGraph at the end. All paths below run down to that line; an
  // early return would leave the graph window loaded.
  if (graphLoadedHere) graphService().minimizeGraph();
  {
    // The inner block destroys this dialog before the save dialog opens; the choice is read from
    // ChSelections afterwards.
    frmSelectSaveCh dialog(frmMain::instance());
    platform::execModal(dialog);
  }
  if (isChSelected()) {
    FileJobFileNo = askSaveFile();
    if (FileJobFileNo != -1) {
      FileJobMode = FileJobSave;
      showFileJobWindow(frmMain::instance());
      if (FileJobResult != 0) {
        // In a save the index is the channel slot itself, unlike in afterLoad, where DestCh names
        // it.
        for (int ch = 0; ch < ChannelCount; ++ch) {
          if (ChSelections[static_cast<size_t>(ch)].Selected == 0) continue;
          if (ClassData* data = ChData[static_cast<size_t>(ch)].get()) data->SaveStatus = 1;
        }
      }
      // This also runs after a failed save, where closing an uncommitted file leaves the target as
      // it was.
      if (FileJobFileNo != -1) closeJobFile();
    }
  }
  if (graphLoadedHere) graphService().unloadGraph();
}

namespace {

// The file service: the commands of this module and of the data tables.
class FileCommandService final : public FileService {
 public:
  // The leading :: selects the free function; without it the method would call itself without end.
  void OpenDropFile(const QString& fileName) override { ::OpenDropFile(fileName); }
  void openAfterDrop(const QString& fileName) override { ::openAfterDrop(fileName); }
  void mnuFileOpenSub() override { ::mnuFileOpenSub(); }
  void mnuFileSaveSub() override { ::mnuFileSaveSub(); }
  void mnuFilePrintDataSub() override { ::mnuFilePrintDataSub(); }
  void mnuFilePageSetupSub() override { ::mnuFilePageSetupSub(); }
  void mnuFilePrintSub() override { ::mnuFilePrintSub(); }
  void mnuProcessMoveSub() override { ::mnuProcessMoveSub(); }
  void mnuProcessDeleteSub() override { ::mnuProcessDeleteSub(); }
  void mnuDataAllLoadSub() override { ::mnuDataAllLoadSub(); }
  void mnuDataAllUnloadSub() override { ::mnuDataAllUnloadSub(); }
  void mnuDataList_Click(int16_t ch) override { ::mnuDataList_Click(ch); }
  void RedrawAllCHData() override { ::RedrawAllCHData(); }
  void refreshAllTables() override { rereadAllTableForms(); }
};

}  // namespace

void installFileServices() {
  // Static because installFileService is given its address, which has to stay valid after this
  // function returns.
  static FileCommandService commands;
  installFileService(&commands);
  installFileJobProgress();
}

void acceptFileDrops(QWidget* mainWindow) {
  if (mainWindow == nullptr) return;
  mainWindow->setAcceptDrops(true);
  // The window is the filter's parent and deletes it, so nothing else has to hold the pointer.
  mainWindow->installEventFilter(new MainWindowDrop(mainWindow));
}
