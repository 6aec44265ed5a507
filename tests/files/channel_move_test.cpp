// Channel reorder and delete: the commands with their dialogs, the jobs in
// the file job window, and what the graph, the tables and the menus do after
// them.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

#include <utility>

#include "app/files/ChannelMove.h"
#include "app/files/FileCommands.h"
#include "app/files/frmSelectDeleteCh.h"
#include "app/files/frmTable.h"
#include "app/shell/MainMenus.h"
#include "app/shell/frmMain.h"
#include "tests/files/FilesFixture.h"

namespace {

// The graph window as the commands see it: what they asked of it.
class RecordingGraph : public QuietGraphService {
 public:
  bool loaded = false;
  int loads = 0;
  std::vector<std::pair<int, int>> inits;
  int chSets = 0;
  int autosets = 0;
  bool isGraphLoaded() override { return loaded; }
  void loadGraph() override {
    loaded = true;
    ++loads;
  }
  void initGraphCh(int16_t ch, int16_t mode) override { inits.emplace_back(ch, mode); }
  void chSetJob(int16_t) override { ++chSets; }
  void autosetTYAxis() override { ++autosets; }
};

using Moves = std::vector<std::pair<int, int>>;

class ChannelMove : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    installGraphService(&graph);
  }
  void TearDown() override {
    installGraphService(nullptr);
    FilesTest::TearDown();
  }

  // A channel in slot ch whose first value is 100 x (ch + 1), marked saved.
  static void put(int ch) {
    putChannel(ch, 5, [ch](int i) { return float(100 * (ch + 1) + i); }).SaveStatus = 1;
  }
  // The slot's first value / 100 - 1: which original slot its channel came
  // from; -1 for an empty slot.
  static int origin(int slot) {
    const ClassData* d = ChData[static_cast<size_t>(slot)].get();
    return d ? static_cast<int>(d->getDataY(0)) / 100 - 1 : -1;
  }

  // Runs the reorder command with the given moves; the job window's result
  // line. The overwrite question, if asked, is answered Yes.
  QString order(const Moves& moves) {
    QString label;
    testsupport::dialogs().onModal([moves](QDialog& dialog) {
      auto& d = dynamic_cast<frmSelectLoadCh&>(dialog);
      for (const auto& [from, to] : moves) {
        d.chkInputCh[static_cast<size_t>(from)]->setChecked(true);
        d.cboOutputCh[static_cast<size_t>(from)]->setCurrentIndex(to);
      }
      d.cmdLoadStart_Click();
      return d.result();
    });
    testsupport::dialogs().onModal(runJobWindow(&label));
    testsupport::dialogs().answer(platform::Answer::Yes);
    mnuProcessMoveSub();
    return label;
  }

  RecordingGraph graph;
};

TEST_F(ChannelMove, ChainsAndSwapsEndInTheirDestinations) {
  struct Case {
    const char* name;
    std::vector<int> present;
    Moves moves;
    std::array<int, 16> origins;  // origin of each slot afterwards, -1 empty
  };
  auto filledSlots = [](std::initializer_list<std::pair<int, int>> filled) {
    std::array<int, 16> a{};
    a.fill(-1);
    for (const auto& [slot, from] : filled) a[static_cast<size_t>(slot)] = from;
    return a;
  };
  const std::vector<Case> cases = {
      {"swap CH1 and CH2", {0, 1}, {{0, 1}, {1, 0}}, filledSlots({{0, 1}, {1, 0}})},
      {"CH1 to CH3, CH3 onto the kept CH2",
       {0, 1, 2},
       {{0, 2}, {2, 1}},
       filledSlots({{1, 2}, {2, 0}})},
      {"a cycle of three",
       {0, 1, 2},
       {{0, 1}, {1, 2}, {2, 0}},
       filledSlots({{0, 2}, {1, 0}, {2, 1}})},
      {"CH5 to the empty CH16", {4, 7}, {{4, 15}}, filledSlots({{7, 7}, {15, 4}})},
      {"a later slot onto an earlier one", {3, 9}, {{9, 3}}, filledSlots({{3, 9}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetGlobals();
    installGraphService(&graph);
    for (const int s : c.present) put(s);
    EXPECT_EQ(order(c.moves), QStringLiteral("Channels ordered."));
    EXPECT_EQ(FileJobResult, -1);
    for (int s = 0; s < 16; ++s) ASSERT_EQ(origin(s), c.origins[static_cast<size_t>(s)]) << s;
    for (const auto& [from, to] : c.moves) {
      const ClassData& moved = *ChData[static_cast<size_t>(to)];
      EXPECT_EQ(moved.ch, to);
      EXPECT_EQ(moved.SaveStatus, 0);
      EXPECT_EQ(ChHeader[static_cast<size_t>(to)].Title, moved.Title);
    }
  }
}

TEST_F(ChannelMove, TheGraphFollowsAReorder) {
  put(0);
  put(1);
  put(3);
  ClassData* own = ChData[3].get();
  EXPECT_EQ(order({{0, 1}, {1, 0}, {3, 3}}), QStringLiteral("Channels ordered."));
  // A channel moved onto its own slot is not copied and keeps its status.
  ASSERT_EQ(ChData[3].get(), own);
  EXPECT_EQ(own->SaveStatus, 1);
  EXPECT_EQ(graph.loads, 1);
  const std::vector<std::pair<int, int>> inits = {{0, 1}, {1, 0}, {1, 1}, {0, 0}, {3, 1}, {3, 0}};
  EXPECT_EQ(graph.inits, inits);
  EXPECT_EQ(graph.chSets, 1);
  EXPECT_EQ(graph.autosets, 1);
}

// A reorder that fails part-way leaves every channel and header where it was.
TEST_F(ChannelMove, AFailedReorderLeavesEverySlotAsItWas) {
  put(0);
  put(1);
  put(2);
  ChData[2]->MeasureDot = 300;  // does not fit the header's byte: cannot be copied
  std::array<const ClassData*, 16> before{};
  for (int s = 0; s < 16; ++s)
    before[static_cast<size_t>(s)] = ChData[static_cast<size_t>(s)].get();
  ChHeader[1].Title = QStringLiteral("header of CH2");
  order({{0, 1}, {1, 0}, {2, 5}});
  EXPECT_EQ(FileJobResult, 0);
  for (int s = 0; s < 16; ++s)
    ASSERT_EQ(ChData[static_cast<size_t>(s)].get(), before[static_cast<size_t>(s)]) << s;
  EXPECT_EQ(origin(0), 0);
  EXPECT_EQ(origin(1), 1);
  EXPECT_EQ(ChHeader[1].Title, QStringLiteral("header of CH2"));
  EXPECT_EQ(ChData[0]->SaveStatus, 1);
  // The command still brings the graph up to date.
  EXPECT_EQ(graph.chSets, 1);
}

TEST_F(ChannelMove, NothingChosenChangesNothing) {
  put(0);
  showTableForm(0);
  testsupport::dialogs().onModal(cancelLoading());
  mnuProcessMoveSub();
  testsupport::dialogs().onModal([](QDialog& dialog) {
    dynamic_cast<frmSelectDeleteCh&>(dialog).cmdCancel_Click();
    return dialog.result();
  });
  mnuProcessDeleteSub();
  EXPECT_EQ(testsupport::dialogs().modalCount(), 2);
  EXPECT_TRUE(TableForms[0]);
  EXPECT_EQ(origin(0), 0);
  EXPECT_EQ(graph.loads, 0);
  EXPECT_TRUE(graph.inits.empty());
}

TEST_F(ChannelMove, DeletingEveryChannelClosesTablesAndDisablesTheMenus) {
  frmMain window;
  put(0);
  put(6);
  showTableForm(0);
  showTableForm(6);
  graph.loaded = true;  // a loaded graph window is left as it is
  QString label;
  testsupport::dialogs().onModal([](QDialog& dialog) {
    auto& d = dynamic_cast<frmSelectDeleteCh&>(dialog);
    d.cmdCheckAll_Click();
    d.cmdOk_Click();
    return d.result();
  });
  testsupport::dialogs().onModal(runJobWindow(&label, [](frmFileAccess& job) {
    // Esc does not stop a delete.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&job, &esc);
    EXPECT_EQ(job.CancelRequested, 0);
  }));
  mnuProcessDeleteSub();
  EXPECT_EQ(label, QStringLiteral("Channel deleted."));
  EXPECT_FALSE(checkAnyMeasDataExist());
  for (const auto& table : TableForms) EXPECT_FALSE(table);
  EXPECT_EQ(graph.loads, 0);
  const std::vector<std::pair<int, int>> inits = {{0, 1}, {6, 1}};
  EXPECT_EQ(graph.inits, inits);

  window.mnuFile_Click();
  window.mnuData_Click();
  const MainMenus& m = window.menus();
  EXPECT_FALSE(m.mnuFileSave->isEnabled());
  EXPECT_FALSE(m.mnuFilePrintData->isEnabled());
  EXPECT_FALSE(m.mnuDataAllLoad->isEnabled());
  EXPECT_FALSE(m.mnuDataAllUnload->isEnabled());
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(m.mnuDataList[i]->isEnabled()) << i;
  // The menus are enabled again after the command.
  EXPECT_TRUE(m.mnuFile->isEnabled());
}

TEST_F(ChannelMove, TheDeleteDialog) {
  {
    frmSelectDeleteCh empty;
    for (const QCheckBox* box : empty.chkCh) EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(empty.cmdOk->isEnabled());
    EXPECT_EQ(empty.windowTitle(), QStringLiteral("Delete channel"));
  }
  put(1);
  put(4);
  for (ChSelection& s : ChSelections) s.DestCh = 7;
  frmSelectDeleteCh d;
  EXPECT_TRUE(d.chkCh[1]->isEnabled());
  EXPECT_FALSE(d.chkCh[0]->isEnabled());
  EXPECT_FALSE(d.chkCh[1]->isChecked());
  d.cmdCheckAll_Click();
  EXPECT_TRUE(d.chkCh[4]->isChecked());
  EXPECT_FALSE(d.chkCh[0]->isChecked());
  d.chkCh[4]->click();
  EXPECT_TRUE(d.cmdOk->isEnabled());
  d.cmdClearAll_Click();
  EXPECT_FALSE(d.cmdOk->isEnabled());
  d.chkCh[4]->click();
  d.cmdOk_Click();
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(ChSelections[static_cast<size_t>(i)].Selected, i == 4 ? -1 : 0) << i;
    EXPECT_EQ(ChSelections[static_cast<size_t>(i)].DestCh, 7);
  }
}

}  // namespace
