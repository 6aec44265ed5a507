// A measurement file named on the command line, through the program's own
// start-up: the main window starts, is shown, and then loads the file into a
// graph window of the size the main window's area gives it.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>

#include <ostream>

#include "app/files/FileCommands.h"
#include "app/graph/FormGraph.h"
#include "app/graph/GamenWidget.h"
#include "app/graph/GraphWindowHost.h"
#include "app/shell/FormLayout.h"
#include "app/shell/StartUp.h"
#include "app/shell/frmMain.h"
#include "platform/Help.h"
#include "platform/ProcessList.h"
#include "tests/files/FilesFixture.h"

// Readable failure output for sizes.
inline void PrintTo(const QSize& size, std::ostream* os) {
  *os << size.width() << "x" << size.height();
}

namespace {

class StartUpOpen : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    platform::setProcessLister([] { return std::vector<platform::ProcessEntry>{}; });
    platform::setHelpResponder([](const platform::HelpRequest&) {});
  }
  void TearDown() override {
    unloadGraphWindow();
    setGraphMdiArea(nullptr);
    platform::setProcessLister({});
    platform::setHelpResponder({});
    FilesTest::TearDown();
  }

  // A file of one channel of n samples, the slots emptied again afterwards.
  static QString savedFile(int n) {
    putChannel(0, n, [](int i) { return static_cast<float>(i % 40) * 0.5f; });
    const QString path = tempFile(QStringLiteral("start.rqb"));
    EXPECT_EQ(saveJob(path, {0}), "Completed file save.");
    for (auto& slot : ChData) slot.reset();
    for (ChSelection& s : ChSelections) s = ChSelection{};
    return path;
  }

  // Lets the event loop run until the graph window shows or a deadline that
  // only a hang reaches has passed.
  static void runUntilGraphShown() {
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && !(graphWindow() && graphWindow()->isVisible()))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
};

TEST_F(StartUpOpen, FileOnTheCommandLineOpensAfterTheWindowIsShownAtTheAreasSize) {
  const QString path = savedFile(300);
  ASSERT_TRUE(QFileInfo::exists(path));

  installGraphServices();
  installFileServices();
  frmMain window;
  acceptFileDrops(&window);
  setCommandLine({path});
  testsupport::dialogs().onModal(runJobWindow());
  testsupport::dialogs().onModal(startLoading());
  ASSERT_EQ(MDIForm_Load(window), StartUpResult::Show);
  // Nothing is loaded while the window is still hidden.
  EXPECT_EQ(ChData[0], nullptr);
  EXPECT_EQ(graphWindow(), nullptr);

  window.showAfterLoad();
  runUntilGraphShown();

  ASSERT_NE(ChData[0], nullptr);
  EXPECT_EQ(ChData[0]->DataNum, 300);
  EXPECT_EQ(LoadFileName, path);
  FormGraph* graph = graphWindow();
  ASSERT_NE(graph, nullptr);
  auto* sub = qobject_cast<QMdiSubWindow*>(graph->parentWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->mdiArea(), window.mdiArea());
  // Placed at 50 twips and 50 twips smaller than the area of the shown main
  // window, not collapsed to the area of a window that was never laid out.
  const QSize area = window.mdiArea()->viewport()->size();
  ASSERT_GT(area.width(), 400);
  ASSERT_GT(area.height(), 300);
  EXPECT_EQ(sub->size(),
            QSize(area.width() - roundTwipsToPixelsX(50), area.height() - roundTwipsToPixelsY(50)));
  EXPECT_EQ(sub->pos(), QPoint(roundTwipsToPixelsX(50), roundTwipsToPixelsY(50)));
  EXPECT_GT(graph->gamen->height(), 100);
  EXPECT_EQ(graph->core().surfaces.plot.size(),
            QSize(graph->gamen->scaleWidth(), graph->gamen->scaleHeight()));
  EXPECT_EQ(graph->CurDataTable->item(0, 0)->text(), QStringLiteral("CH 1"));
  EXPECT_EQ(window.menuBracketDepth(), 0);

  // The program goes on running: the window resizes and closes cleanly.
  window.resize(640, 480);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(window.close());
}

}  // namespace
