// Every window as it opens, and in each state that changes its texts, shows
// its captions, labels, options, list entries, table cells and the texts the
// program writes into its boxes whole, in the fonts the program chooses.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include <climits>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>

#include "app/files/FileJob.h"
#include "app/files/FilesGlobals.h"
#include "app/files/frmFileAccess.h"
#include "app/files/frmSelectDeleteCh.h"
#include "app/files/frmSelectLoadCh.h"
#include "app/files/frmSelectSaveCh.h"
#include "app/files/frmTable.h"
#include "app/graph/FormGraph.h"
#include "app/graph/GraphDialogs.h"
#include "app/graph/GraphGlobals.h"
#include "app/graph/GraphMenus.h"
#include "app/graph/GraphWindowHost.h"
#include "app/link/protocol/Download.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkGlobals.h"
#include "app/link/ui/StopDate.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/link/ui/frmLoadBase.h"
#include "app/link/ui/frmLoadLogger.h"
#include "app/processing/FormIntg.h"
#include "app/processing/FormOFFilter.h"
#include "app/processing/FormOpe.h"
#include "app/processing/FormPower.h"
#include "app/processing/FormPower3P.h"
#include "app/processing/FormScale.h"
#include "app/processing/FormWh.h"
#include "app/processing/ProcessingGlobals.h"
#include "app/processing/frmDewPoint.h"
#include "app/secondfamily/DownloadSupport.h"
#include "app/secondfamily/frmAskSerial.h"
#include "app/secondfamily/frmMoxx.h"
#include "app/secondfamily/frmWexa.h"
#include "app/secondfamilycore/MoxxRecords.h"
#include "app/secondfamilycore/SecondFamilyFiles.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/secondfamilycore/SecondFamilyRecords.h"
#include "app/setup/frmStart.h"
#include "app/shell/ChData.h"
#include "app/shell/DateTime.h"
#include "app/shell/GraphRecords.h"
#include "app/shell/IniFile.h"
#include "app/shell/Language.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/MainMenus.h"
#include "app/shell/Tables.h"
#include "app/shell/frmAbout.h"
#include "app/shell/frmMain.h"
#include "app/shell/frmOption.h"
#include "tests/link/LinkFixture.h"
#include "tests/sim/SimInstrument.h"
#include "tests/sim/SimMemory.h"
#include "tests/sim/SimPty.h"
#include "tests/support/Services.h"
#include "tests/windows/TextFit.h"

namespace {

// Texts that are wider than the room their window gives them even in faces
// of the drawn widths; each names why it stays so.
const std::pair<QString, QString> kKnownCuts[] = {
    // The model list is narrower than its longer model names in any face of
    // the drawn widths, and this style's drop-down button takes a little more
    // of it than the layout allowed for.
    {"frmMoxx", "cboKind"},
    // The serial number prompt: three lines and an empty one in a box two
    // lines high, so its example line does not show.
    {"frmAskSerial", "Label1"},
};

// Records the cut texts of a window in a named state.
class Survey {
 public:
  void look(QWidget& window, const QString& state = {}) {
    window.show();
    const QString where = window.objectName() + (state.isEmpty() ? QString() : " [" + state + "]");
    for (const QString& cut : windowtest::cutTexts(window)) found_ << where + " " + cut;
    window.hide();
  }
  QStringList found() const { return found_; }

 private:
  QStringList found_;
};

// A channel of n samples value(i) a minute apart in slot ch.
void putChannel(int ch, int n, float value) {
  auto data = std::make_unique<ClassData>();
  data->DataNum = static_cast<int16_t>(n);
  data->Interval = 60;
  data->IntervalNo = 6;
  data->MeasureStartDate = makeDate(2024, 3, 5) + makeTime(10, 20, 30);
  data->MeasureUnitStr = UnitStr[0];
  data->ScaleUnitStr = UnitStr[0];
  data->ScaleA = 1.0f;
  data->MeasureDot = 22;  // kilo: "-215.0E+3"
  data->Title = QStringLiteral("Room 3");
  data->SerialNoStr = QStringLiteral("52D81234");
  data->SensorKind = 2;
  data->AlarmDp = -1;
  for (int i = 0; i < n; ++i) data->setDataY(i, value);
  makeTimeData(*data);
  data->setTimeData();
  ChData[static_cast<size_t>(ch)] = std::move(data);
}

// A unit of the kind on COM1: the simulator behind a pseudo-terminal, on the
// link's fake clock, with the link window as the link's view.
class UnitOnCom1 {
 public:
  explicit UnitOnCom1(sim::DeviceKind kind) : device(kind), memory(device), pty(device) {
    installLinkWindow();
    resetLinkForTest();
    pty.becomeCom(1);
  }
  ~UnitOnCom1() { resetLinkForTest(); }
  UnitOnCom1(const UnitOnCom1&) = delete;
  UnitOnCom1& operator=(const UnitOnCom1&) = delete;
  // Wakes and identifies the unit, as the load commands do first.
  bool identify() { return linkEngine().OpenCommAndWakeUpVesk() && identifyBase(); }

  FakeLinkClock time;
  sim::Instrument device;
  sim::Memory memory;
  sim::PtyLink pty;
};

// Every job of the file job window ends as its stand-in says.
class JobsEndingAs final : public FileJobs {
 public:
  bool done = true;
  int16_t imported = 0;
  bool saveText(int16_t) override { return done; }
  bool printListing() override { return done; }
  void endPrinterDocument() override {}
  int16_t importFile(int16_t) override { return imported; }
  bool orderChannels() override { return done; }
  bool deleteChannels() override { return done; }
};

// The widest comments a logger keeps: twenty of the widest letter on a
// base, twenty full-width characters through the adapter (the condition
// editor keeps twenty).
const std::string kBaseComment(20, 'W');
const QString kAdapterComment = QStringLiteral("測定室温度測定室温度測定室温度測定室温度");

struct WindowCase {
  const char* name;
  std::function<void(Survey&)> open;
};

const WindowCase kWindows[] = {
    {"main window and its menus",
     [](Survey& s) {
       frmMain main;
       setMenuCaptions(main.menus());
       hideStartupEntries(main.menus());
       main.show();
       s.look(main);
       // While the graph window is the active child, the bar shows its copy
       // of the shared menus, and both Window menus list the children.
       putChannel(0, 40, 25.5f);
       setGraphMdiArea(main.mdiArea());
       FormGraph* graph = showGraphWindow();
       EXPECT_EQ(main.menuBar()->actions(), graph->menus().menuBarActions());
       main.listChildWindows(main.menus().mnuWindow);
       main.listChildWindows(graph->menus().mnuWindow);
       s.look(main, "graph active");
       s.look(*graph->menus().MenuMul);
       unloadGraphWindow();
       setGraphMdiArea(nullptr);
     }},
    {"about",
     [](Survey& s) {
       frmAbout w;
       s.look(w);
     }},
    {"options",
     [](Survey& s) {
       frmOption w;
       s.look(w);
     }},
    {"channel load",
     [](Survey& s) {
       frmSelectLoadCh w;
       s.look(w);
     }},
    {"channel save and print",
     [](Survey& s) {
       for (int16_t mode : {int16_t{0}, int16_t{-1}}) {
         frmSelectSaveCh w;
         w.NowPrintCHSelect = mode;
         s.look(w, mode ? "print" : "save");
       }
     }},
    {"channel delete",
     [](Survey& s) {
       frmSelectDeleteCh w;
       s.look(w);
     }},
    {"file job",
     [](Survey& s) {
       {
         frmFileAccess w;
         s.look(w);
       }
       // The result line of each job, done and not; a load also ends
       // cancelled.
       JobsEndingAs jobs;
       useFileJobs(&jobs);
       ImportSecondFormat = -1;
       SaveKind = 1;
       for (int16_t mode : {FileJobLoad, FileJobSave, FileJobPrint, FileJobOrder, FileJobDelete}) {
         for (int16_t outcome : {int16_t{0}, int16_t{1}, int16_t{2}}) {
           if (outcome == 2 && mode != FileJobLoad) continue;
           FileJobMode = mode;
           jobs.imported = outcome;
           jobs.done = outcome == 0;
           frmFileAccess w;
           w.Timer1_Timer();
           s.look(w, QStringLiteral("mode %1, outcome %2").arg(mode).arg(outcome));
         }
       }
       useFileJobs(nullptr);
     }},
    {"data table",
     [](Survey& s) {
       putChannel(0, 40, -215000.0f);
       frmTable w(0);
       s.look(w);
     }},
    {"graph and its dialogs",
     [](Survey& s) {
       putChannel(2, 40, 25.5f);
       FormGraph graph(nullptr, QSize(900, 650));
       graph.core().traces[2].Enabled = -1;
       graph.core().chSetJob(0);
       graph.core().autosetTYAxis();
       s.look(graph);
       FormGridSize grid(graph);
       s.look(grid);
       FormGraphMove move(graph);
       s.look(move);
       FormCurMove cursor(&graph);
       s.look(cursor);
       FormCHSet channels(graph);
       s.look(channels);
       FormDispRange range(graph);
       s.look(range);
       // The longest values the boxes take.
       range.Text1[0]->setText(QStringLiteral("-2000000"));
       range.Text1[1]->setText(QStringLiteral("-1999999"));
       s.look(range, "longest values");
     }},
    {"load from base",
     [](Survey& s) {
       for (int16_t kind : {int16_t{0}, BaseKindWexa}) {
         BaseKind = kind;
         frmLoadFromVesk w;
         s.look(w, kind == BaseKindWexa ? "adapter" : "base");
       }
     }},
    {"load from logger",
     [](Survey& s) {
       // On a base: one and two channels, the widest units.
       for (const char* channels : {"1", "2"}) {
         UnitOnCom1 unit(sim::DeviceKind::Vosa);
         unit.device.placeLogger({});
         unit.memory.logger.chCount = channels;
         unit.memory.logger.comment = kBaseComment;
         unit.memory.logger.ch1Unit = "2";  // %rh
         unit.memory.logger.ch2Unit = "8";  // klx
         ASSERT_TRUE(unit.identify());
         frmLoadFromLogger w;
         ASSERT_TRUE(w.opened());
         s.look(w, QStringLiteral("base, %1 channels").arg(channels));
       }
       // Through the adapter: the header the serial prompt filled, for each
       // use of the channels and each unit.
       UnitOnCom1 unit(sim::DeviceKind::Wexa);
       ASSERT_TRUE(unit.identify());
       ASSERT_EQ(BaseKind, BaseKindWexa);
       for (int16_t usage : {int16_t{0}, int16_t{1}, int16_t{2}}) {
         for (int16_t code = 1; code <= 7; ++code) {
           MoxxCond = MoxxCondition{};
           defaultMoxxCondition(MoxxCond);
           MoxxCond.Serial = 40222930;
           MoxxCond.ChUsage = usage;
           for (MoxxChannel& ch : MoxxCond.Ch) {
             ch.Comment = makeFixedText(kAdapterComment, MoxxCommentWidth);
             ch.Unit = code;
           }
           ASSERT_TRUE(fillMoxxDataHeader());
           frmLoadFromLogger w;
           ASSERT_TRUE(w.opened());
           s.look(w, QStringLiteral("adapter, usage %1, unit %2").arg(usage).arg(code));
         }
       }
     }},
    {"link window",
     [](Survey& s) {
       installLinkWindow();
       // The adapter's notice with the longest estimate there is: the
       // estimate stops at its limit.
       MoxxDlInfo.DataCount = INT32_MAX;
       for (int16_t kind : {BaseKindVesk, BaseKindWexa}) {
         BaseKind = kind;
         const QString unit =
             kind == BaseKindWexa ? QStringLiteral("adapter") : QStringLiteral("base");
         unloadLinkWindow();
         frmConnectVesk& w = linkWindow();
         s.look(w, unit);
         // The progress lines a download writes, in each phase of their marks,
         // the adapter's with nearly a day gone.
         LoadStartTime = nowDate() - makeTime(23, 59, 59);
         for (int phase = 0; phase < 5; ++phase) {
           ShowConnectProgress(phase * 1000);
           s.look(w, QStringLiteral("%1, connecting %2").arg(unit).arg(phase));
           ShowProcessProgress(phase, 1);
           s.look(w, QStringLiteral("%1, processing %2").arg(unit).arg(phase));
         }
         w.clearProgressNotices();
         w.setProgressText(QStringLiteral("Processing data!  -----"));
         s.look(w, unit + QStringLiteral(", storing"));
       }
       unloadLinkWindow();
     }},
    {"stop date",
     [](Survey& s) {
       frmStopDate w;
       s.look(w);
     }},
    {"first family conditions",
     [](Survey& s) {
       frmStart w;
       for (int tab = 0; tab < w.TabStrip1->count(); ++tab) {
         w.TabStrip1->setCurrentIndex(tab);
         s.look(w, w.TabStrip1->tabText(tab));
       }
     }},
    {"processing",
     [](Survey& s) {
       FormScale scale;
       s.look(scale);
       FormOFFilter filter;
       s.look(filter);
       FormPower power;
       s.look(power);
       FormPower3P power3;
       s.look(power3);
       FormWh charge;
       s.look(charge);
       FormOpe rate;
       s.look(rate);
       FormIntg integration;
       s.look(integration);
       frmDewPoint dew;
       s.look(dew);
     }},
    {"second family",
     [](Survey& s) {
       frmWexa adapter;
       s.look(adapter);
       // A full table: every model, display comments at the twelve
       // characters the editor keeps, in the widest letter.
       WexaReg.Serial = 999999999;
       for (int i = 0; i < frmWexa::Rows; ++i) {
         MoxxCondition logger;
         defaultMoxxCondition(logger);
         logger.Serial = 400000000 + i;
         logger.Model = static_cast<int16_t>(20 + i % 5);
         logger.DispComment = makeFixedText(QString(12, u'W'), MoxxDispCommentWidth);
         ASSERT_TRUE(saveMoxxCondition(logger));
         WexaReg.LoggerSerial[static_cast<size_t>(i)] = logger.Serial;
       }
       adapter.showWexaRegistry(WexaReg);
       ASSERT_TRUE(adapter.txtSerial[frmWexa::Rows - 1]->isEnabled());
       s.look(adapter, "full table");
       frmAskSerial serial;
       s.look(serial);
       frmWexa_status = true;
       frmMoxx editor;
       for (int model = 0; model < editor.cboKind->count(); ++model) {
         editor.cboKind_DropDown();
         editor.cboKind->setCurrentIndex(model);
         editor.cboKind_Click();
         s.look(editor, editor.cboKind->itemText(model));
       }
     }},
};

class TextsFit : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    initSettingsPaths();
    QDir().mkpath(SettingsPath);
    resetShellState();
    resetFilesState();
    resetGraphState();
    resetLinkState();
    resetProcessingState();
    resetSecondFamilyState();
    FormGraph::forgetKeptState();
    testsupport::resetServices();
    initUiSettings();
    initRecordingTables();
    AppTitle = QStringLiteral("Telvyra");
  }
};

TEST_F(TextsFit, EveryWindowShowsItsTextsWhole) {
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE(c.name);
    Survey survey;
    c.open(survey);
    QStringList unexpected;
    for (const QString& cut : survey.found()) {
      bool known = false;
      for (const auto& [window, control] : kKnownCuts)
        known = known || (cut.startsWith(window + ' ') && cut.contains(' ' + control + ": "));
      if (!known) unexpected << cut;
    }
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(u'\n').toStdString();
    reset();
  }
}

}  // namespace

namespace {

// The load-from-base window's width is its outer width: with a base the
// third and fourth columns lie wholly outside its inside, with the adapter
// all four columns and the clear button lie inside.
TEST_F(TextsFit, LoadFromBaseShowsTheColumnsOfItsUnit) {
  for (int16_t kind : {int16_t{0}, BaseKindWexa}) {
    SCOPED_TRACE(kind);
    BaseKind = kind;
    frmLoadFromVesk w;
    const bool adapter = kind == BaseKindWexa;
    for (int r : {0, 15}) {
      EXPECT_LE(w.chkInputCh[r]->geometry().right(), w.width() - 1);
      EXPECT_LE(w.cboOutputCh[r]->geometry().right(), w.width() - 1);
    }
    for (int r : {16, 31}) {
      EXPECT_EQ(w.chkInputCh[r]->x() < w.width(), adapter);
      EXPECT_EQ(w.cboOutputCh[r]->geometry().right() < w.width(), adapter);
    }
    EXPECT_EQ(w.Command1->geometry().right() < w.width(), adapter);
    EXPECT_LE(w.cmdLoadCancel->geometry().bottom(), w.height() - 1);
  }
}

}  // namespace
