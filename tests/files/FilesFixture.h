#pragma once
// Shared set-up of the file subsystem's tests: the shell's and the file
// subsystem's globals put back before and after every test, channels made to
// measure, and scripted handlers for the job window and the load dialog.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>

#include <cerrno>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "app/files/BinaryFile.h"
#include "app/files/FileJob.h"
#include "app/files/FilesGlobals.h"
#include "app/files/TableCommands.h"
#include "app/files/frmFileAccess.h"
#include "app/files/frmSelectLoadCh.h"
#include "app/files/frmSelectSaveCh.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/GraphRecords.h"
#include "app/shell/Language.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/RegistryValues.h"
#include "app/shell/SampleValues.h"
#include "app/shell/Tables.h"
#include "platform/SafeSave.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Services.h"

using testsupport::fileBytes;
using testsupport::writeBytes;

// Readable failure output for texts.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

// Every write of a save fails as on a full disk while one of these lives.
struct FullDisk {
  FullDisk() { platform::failSafeSaveWrites(ENOSPC); }
  ~FullDisk() { platform::failSafeSaveWrites(0); }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
};

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGlobals();
    installFileJobProgress();
  }

  void TearDown() override {
    mnuDataAllUnloadSub();
    resetGlobals();
  }

  // Every global of the shell and the file subsystem at its start value, no
  // job file open, no service installed and the job window on the module's
  // own jobs; then the UI
  // settings and the shared tables as the start-up makes them, with an empty
  // saved view.
  static void resetGlobals() {
    resetShellState();
    resetFilesState();
    initUiSettings();
    initRecordingTables();
    SavedGraphSettings = GraphSettingsRecord{};
    testsupport::resetServices();
    useFileJobs(nullptr);
  }

  // Stand-ins for the job window's jobs, installed by the first call: an
  // entry left empty runs the module's own job.
  struct ScriptedJobs : FileJobs {
    std::function<bool(int16_t fileNo)> save;
    std::function<bool()> print;
    std::function<void()> endDocument;
    std::function<int16_t(int16_t fileNo)> import;
    std::function<bool()> order;
    std::function<bool()> remove;

    bool saveText(int16_t no) override { return save ? save(no) : FileJobs::saveText(no); }
    bool printListing() override { return print ? print() : FileJobs::printListing(); }
    void endPrinterDocument() override {
      endDocument ? endDocument() : FileJobs::endPrinterDocument();
    }
    int16_t importFile(int16_t no) override {
      return import ? import(no) : FileJobs::importFile(no);
    }
    bool orderChannels() override { return order ? order() : FileJobs::orderChannels(); }
    bool deleteChannels() override { return remove ? remove() : FileJobs::deleteChannels(); }
  };
  ScriptedJobs& scriptedJobs() {
    useFileJobs(&scripted_);
    return scripted_;
  }

  // A channel of n samples value(i), 60 s apart from 2024-03-05 10:20:30,
  // put into slot ch.
  static ClassData& putChannel(int ch, int n, const std::function<float(int)>& value,
                               int16_t interval = 60) {
    auto data = std::make_unique<ClassData>();
    data->DataNum = static_cast<int16_t>(n);
    data->Interval = interval;
    data->IntervalNo = 6;
    data->MeasureStartDate = makeDate(2024, 3, 5) + makeTime(10, 20, 30);
    data->MeasureUnit = 0;
    data->MeasureUnitStr = UnitStr[0];
    data->ScaleUnitStr = UnitStr[0];
    data->ScaleA = 1.0f;
    data->MeasureDot = 2;
    data->Title = QStringLiteral("Room %1").arg(ch + 1);
    data->SerialNoStr = QStringLiteral("52D81234");
    data->SensorKind = 2;
    data->AlarmDp = -1;
    for (int i = 0; i < n; ++i) data->setDataY(i, value(i));
    makeTimeData(*data);
    data->setTimeData();
    ClassData& ref = *data;
    ChData[static_cast<size_t>(ch)] = std::move(data);
    return ref;
  }

  // A channel of the given values in slot ch, interval seconds apart from
  // start (2024-03-05 10:20:30 unless given).
  static ClassData& channel(int ch, std::vector<float> values, int16_t interval, uint8_t intervalNo,
                            double start = makeDate(2024, 3, 5) + makeTime(10, 20, 0) +
                                           30 / 86400.0) {
    ClassData& d = putChannel(
        ch, static_cast<int>(values.size()), [&](int i) { return values[static_cast<size_t>(i)]; },
        interval);
    d.IntervalNo = intervalNo;
    d.MeasureStartDate = start;
    makeTimeData(d);
    d.setTimeData();
    return d;
  }

  // A modal handler that runs the job window's first tick and presses OK
  // when the window waits for it; the window's result line goes to `label`.
  static platform::ModalHandler runJobWindow(QString* label = nullptr,
                                             std::function<void(frmFileAccess&)> before = {}) {
    return [label, before](QDialog& dialog) {
      auto& window = dynamic_cast<frmFileAccess&>(dialog);
      if (before) before(window);
      window.Timer1_Timer();
      if (label) *label = window.Label1->text();
      if (!window.unloaded()) window.cmdOk_Click();
      return window.result();
    };
  }

  // A modal handler for the load dialog: changes its boxes, then Start.
  static platform::ModalHandler startLoading(std::function<void(frmSelectLoadCh&)> change = {}) {
    return [change](QDialog& dialog) {
      auto& box = dynamic_cast<frmSelectLoadCh&>(dialog);
      if (change) change(box);
      box.cmdLoadStart_Click();
      return box.result();
    };
  }

  static QString tempFile(const QString& name) { return testsupport::tempRoot() + "/" + name; }

  // Saves the chosen slots through the save job into path; the job's
  // result line.
  static QString saveJob(const QString& path, std::vector<int> chosen) {
    for (const int s : chosen) ChSelections[static_cast<size_t>(s)].Selected = -1;
    OpenWriteError kind = OpenWriteError::None;
    QString error;
    FileJobFileNo = openJobFileForWriting(path, kind, error);
    EXPECT_NE(FileJobFileNo, -1) << error.toStdString();
    FileJobMode = FileJobSave;
    SaveKind = 2;
    QString label;
    testsupport::dialogs().onModal(runJobWindow(&label));
    showFileJobWindow();
    return label;
  }

  // A modal handler for the load dialog: Cancel.
  static platform::ModalHandler cancelLoading() {
    return [](QDialog& dialog) {
      auto& box = dynamic_cast<frmSelectLoadCh&>(dialog);
      box.cmdLoadCancel_Click();
      return box.result();
    };
  }

  // Opens path as the load job's file; the open's error text.
  static QString openForLoading(const QString& path) {
    QString error;
    FileJobFileNo = openJobFileForReading(path, error);
    FileJobMode = FileJobLoad;
    return error;
  }
  // Runs the load job on the file opened; `loadDialog` answers the load
  // dialog (none for a file refused before it opens); the job's result line.
  static QString runLoadJob(platform::ModalHandler loadDialog = {}) {
    QString label;
    testsupport::dialogs().onModal(runJobWindow(&label));
    if (loadDialog) testsupport::dialogs().onModal(std::move(loadDialog));
    showFileJobWindow();
    return label;
  }

  // Loads path through the load job with the load dialog's defaults (or a
  // change to them); the job's result line.
  static QString loadJob(const QString& path, std::function<void(frmSelectLoadCh&)> change = {}) {
    const QString error = openForLoading(path);
    EXPECT_NE(FileJobFileNo, -1) << error.toStdString();
    return runLoadJob(startLoading(std::move(change)));
  }

 private:
  ScriptedJobs scripted_;
};
