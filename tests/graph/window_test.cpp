// The graph window: layout limits, dropped files, the shell's way of loading
// it, and the swatches beside the readout rows; its serial column, and the
// window maximised in a main window that is resized; the repaint snapshot's
// timer, which runs only while a snapshot is due.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QMimeData>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>

#include <ostream>
#include <vector>

#include "app/graph/ClassCursor.h"
#include "app/graph/FormGraph.h"
#include "app/graph/GamenWidget.h"
#include "app/graph/GraphFileDrop.h"
#include "app/graph/GraphWindowHost.h"
#include "app/shell/FileService.h"
#include "app/shell/GraphService.h"
#include "app/shell/frmMain.h"
#include "tests/graph/GraphTestSupport.h"

// Readable failure output for sizes.
inline void PrintTo(const QSize& size, std::ostream* os) {
  *os << size.width() << "x" << size.height();
}

namespace {

using graphtest::day0;
using graphtest::DropFixture;
using graphtest::putRegular;

class GraphWindow : public DropFixture {
 protected:
  void TearDown() override {
    unloadGraphWindow();
    installGraphService(nullptr);
    DropFixture::TearDown();
  }
  QStringList& opened = files.opened;
};

TEST_F(GraphWindow, OneDroppedFileReachesTheOpenerTwoDoNothing) {
  FormGraph form;
  const QUrl one = QUrl::fromLocalFile(QStringLiteral("/tmp/a.rqb"));
  const QUrl two = QUrl::fromLocalFile(QStringLiteral("/tmp/b.rqb"));
  for (QObject* target : {static_cast<QObject*>(&form), static_cast<QObject*>(form.gamen),
                          static_cast<QObject*>(form.CurDataTable->viewport())}) {
    opened.clear();
    drop(target, {one});
    EXPECT_EQ(opened, QStringList{QStringLiteral("/tmp/a.rqb")});
    drop(target, {one, two});
    drop(target, {});
    EXPECT_EQ(opened.size(), 1);
  }
}

TEST_F(GraphWindow, SmallestWindowKeepsAUsablePlotAndWholeLabels) {
  for (int ch = 0; ch < 16; ++ch) putRegular(ch, day0(), 50, 10, [](int) { return 1.0f; });
  FormGraph form;
  form.show();
  form.core().chSetJob(0);
  // Asked for less than it allows, the window stays at its minimum size.
  form.resize(30, 30);
  EXPECT_EQ(form.size(), form.minimumSize());
  const int fullGrid = 9 * form.readoutRowHeight();

  // The plot keeps a usable height and share of the window: the readout grid
  // gave up rows for it, but still shows its header and two rows.
  EXPECT_GE(form.gamen->height(), 100);
  EXPECT_GE(3 * form.gamen->height(), form.height());
  EXPECT_GE(form.gamen->width(), 150);
  EXPECT_LT(form.CurDataTable->height(), fullGrid);
  EXPECT_GE(form.CurDataTable->viewport()->height(), 2 * form.readoutRowHeight());
  EXPECT_EQ(form.core().surfaces.plot.size(),
            QSize(form.gamen->scaleWidth(), form.gamen->scaleHeight()));
  // The bars below still follow the plot, and the grid comes after them.
  EXPECT_EQ(form.HScrollA->y(), form.HScrollGraph->y() + form.HScrollGraph->height() + 2);
  EXPECT_GT(form.HScrollGraph->y(), form.gamen->geometry().bottom());
  EXPECT_GT(form.CurDataTable->y(), form.HScrollB->geometry().bottom());
  // Every label whole and inside the window.
  for (QLabel* label : {form.LabelScrollWave, form.LabelScrollA, form.LabelScrollB,
                        form.LabelCursorN[0], form.LabelCursorN[1]}) {
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    EXPECT_TRUE(form.rect().contains(label->geometry()));
  }
  EXPECT_GE(form.CheckStatMode->width(), form.CheckStatMode->sizeHint().width());
  EXPECT_TRUE(form.rect().contains(form.CheckStatMode->geometry()));
  EXPECT_TRUE(form.rect().contains(form.CurDataTable->geometry()));

  // A large window shows the whole grid again.
  form.resize(1000, 700);
  EXPECT_EQ(form.gamen->width(), 920);
  EXPECT_EQ(form.VScrollGraph->x(), form.gamen->x() + form.gamen->width());
  EXPECT_GE(form.CurDataTable->height(), fullGrid);
  EXPECT_EQ(form.core().surfaces.plot.width(), form.gamen->scaleWidth());
  EXPECT_EQ(GraphDrawEnabled, -1);
}

// What the readout grid hands the style for the cells of its serial column.
class SerialCellRecorder : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_ItemViewItem) {
      if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
          item && item->index.column() == 2 && !item->text.isEmpty())
        cells.push_back(*item);
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
  // The text the style shows in the cell: elided to the text area unless
  // the cell wraps (then a word too long for the area is cut at its edge).
  QString shownText(const QStyleOptionViewItem& cell, const QWidget* widget) const {
    if (cell.features & QStyleOptionViewItem::WrapText) return cell.text;
    return cell.fontMetrics.elidedText(cell.text, cell.textElideMode, textWidth(cell, widget));
  }
  // The width of the cell's text area inside the style's text margins.
  int textWidth(const QStyleOptionViewItem& cell, const QWidget* widget) const {
    const int margin = pixelMetric(PM_FocusFrameHMargin, nullptr, widget) + 1;
    return subElementRect(SE_ItemViewItemText, &cell, widget).width() - 2 * margin;
  }
  mutable std::vector<QStyleOptionViewItem> cells;
};

TEST_F(GraphWindow, SerialColumnShowsTheSerialWholeOrWithAVisibleEllipsis) {
  FormGraph form;
  form.show();
  form.resize(1000, 700);
  const QStringList serials = {QStringLiteral("8888888888"), QStringLiteral("0000000000"),
                               QStringLiteral("123456789"), QStringLiteral("2345678901")};
  for (int i = 0; i < serials.size(); ++i)
    form.setChannelRow(i + 1, QStringLiteral("CH %1").arg(i + 1), QString(), serials[i], QString());
  const QString tooLong = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  form.setChannelRow(5, QStringLiteral("CH 5"), QString(), tooLong, QString());

  SerialCellRecorder recorder;
  form.CurDataTable->setStyle(&recorder);
  form.CurDataTable->grab();
  form.CurDataTable->setStyle(nullptr);
  ASSERT_EQ(recorder.cells.size(), 5u);
  for (const QStyleOptionViewItem& cell : recorder.cells) {
    SCOPED_TRACE(cell.text.toStdString());
    const QString shown = recorder.shownText(cell, form.CurDataTable);
    if (cell.text == tooLong) {
      EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    } else {
      EXPECT_LE(cell.fontMetrics.horizontalAdvance(cell.text),
                recorder.textWidth(cell, form.CurDataTable));
      EXPECT_EQ(shown, cell.text);
    }
  }
}

TEST_F(GraphWindow, ShellLoadsTheWindowOnceAndSetsUpItsChannels) {
  putRegular(1, day0(), 100, 10, [](int i) { return static_cast<float>(i); });
  GraphChSettings[1] = {-1, 0x0000FF, 0};
  installGraphServices();
  EXPECT_TRUE(ensureGraphLoaded());
  ASSERT_NE(graphWindow(), nullptr);
  EXPECT_EQ(graphWindow()->core().traces[1].Color, 0x0000FF);
  EXPECT_EQ(graphWindow()->core().view.MaxTime, 990);
  EXPECT_FALSE(ensureGraphLoaded());
  // The graph service shows it and fits its axes to the data.
  graphService().showGraph();
  EXPECT_TRUE(graphWindow()->isVisible());
  graphService().autosetTYAxis();
  const GraphView& v = graphWindow()->core().view;
  EXPECT_EQ(v.IndexTime, 0);
  EXPECT_LE(static_cast<float>(v.MaxTime) * v.TimeScale, v.ScaleWidth);
  EXPECT_GT(static_cast<float>(v.MaxTime) * v.TimeScale, v.ScaleWidth / 4.0f);
  // Unloading keeps the view and the channel settings.
  graphWindow()->core().traces[1].Color = 0x00FF00;
  unloadGraphWindow();
  EXPECT_EQ(graphWindow(), nullptr);
  EXPECT_EQ(GraphChSettings[1].Color, 0x00FF00);
  EXPECT_EQ(SavedGraphSettings.Reserved2, 0);
}

// The next window takes over the scale memory of the last one; the graph's
// reset forgets it, so one test's window leaves nothing to the next test.
TEST_F(GraphWindow, ScaleMemoryOutlivesTheWindowUntilTheGraphStateIsReset) {
  const ScaleMemoryEntry entry{120, 4.5f, 0.25f, 2.0f, 1, 2};
  const auto remembered = [](const GraphView& v) {
    return v.ScaleMemoryNext == 3 && v.ScaleMemory[2].IndexTime == 120 &&
           v.ScaleMemory[2].BaseYScale == 2.0f;
  };
  {
    FormGraph form;
    form.core().view.ScaleMemory[2] = entry;
    form.core().view.ScaleMemoryNext = 3;
    form.unloadGraph();
  }
  {
    FormGraph form;
    EXPECT_TRUE(remembered(form.core().view));
    form.unloadGraph();
  }
  resetGraphState();
  FormGraph form;
  EXPECT_FALSE(remembered(form.core().view));
  EXPECT_EQ(form.core().view.ScaleMemoryNext, 0);
}

// The graph window maximised in the main window's MDI area follows the main
// window as a person drags its border back and forth: each resize reaches the
// graph's layout from inside the main window's own layout, which must not run
// the event loop.
TEST_F(GraphWindow, MaximisedChildFollowsTheMainWindowShrinkingAndGrowing) {
  putRegular(0, day0(), 200, 10, [](int i) { return static_cast<float>(i % 17); });
  installGraphServices();
  frmMain main;
  setGraphMdiArea(main.mdiArea());
  main.resize(900, 700);
  main.show();
  QCoreApplication::processEvents();
  FormGraph* form = showGraphWindow();
  ASSERT_NE(form, nullptr);
  auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
  ASSERT_NE(sub, nullptr);
  sub->showMaximized();
  QCoreApplication::processEvents();
  ASSERT_TRUE(sub->isMaximized());

  const QSize sizes[] = {{420, 320}, {1000, 760}, {300, 240}, {1100, 800}, {360, 280}, {900, 700}};
  for (int round = 0; round < 4; ++round) {
    for (const QSize& size : sizes) {
      main.resize(size);
      // Several resizes queued before the events run, as a drag delivers them.
      main.resize(size + QSize(13, 9));
      for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
  }
  ASSERT_EQ(graphWindow(), form);
  EXPECT_TRUE(sub->isMaximized());
  // The maximised child fills the area, and the plot follows the child.
  EXPECT_EQ(sub->size(), main.mdiArea()->viewport()->size());
  EXPECT_EQ(form->core().surfaces.plot.size(),
            QSize(form->gamen->scaleWidth(), form->gamen->scaleHeight()));

  // A main window smaller than the graph window allows: the area scrolls
  // over the maximised child, which keeps the graph window's minimum size.
  main.resize(260, 200);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(sub->isMaximized());
  EXPECT_EQ(form->size(), form->minimumSize());
  EXPECT_TRUE(sub->contentsRect().contains(form->geometry()));
  unloadGraphWindow();
  setGraphMdiArea(nullptr);
}

TEST_F(GraphWindow, SwatchesMarkTheShownRowsAndFollowScrolling) {
  for (int ch = 0; ch < 12; ++ch) putRegular(ch, day0(), 50, 10, [](int) { return 1.0f; });
  FormGraph form;
  form.show();
  form.resize(1000, 700);
  form.core().traces[2].Enabled = 0;  // CH3 hidden
  form.core().chSetJob(0);
  form.placeColorSwatches();
  // Rows 1 and 2 have swatches, row 3 (hidden) none: swatch 2 is hidden.
  EXPECT_TRUE(form.PictureLine[0]->isVisibleTo(&form));
  EXPECT_TRUE(form.PictureLine[1]->isVisibleTo(&form));
  EXPECT_FALSE(form.PictureLine[2]->isVisibleTo(&form));
  EXPECT_TRUE(form.PictureLine[7]->isVisibleTo(&form));
  const int firstTop = form.PictureLine[0]->y();
  EXPECT_EQ(form.PictureLine[1]->y() - firstTop, form.readoutRowHeight());
  EXPECT_EQ(form.CurDataTable->item(0, 0)->text(), QStringLiteral("CH 1"));
  EXPECT_EQ(form.CurDataTable->item(11, 0)->text(), QStringLiteral("CH 12"));
  EXPECT_TRUE(form.CurDataTable->item(12, 0)->text().isEmpty());

  // One row down: swatch 0 now marks CH2, swatch 1 the hidden CH3.
  form.CurDataTable->verticalScrollBar()->setValue(1);
  form.placeColorSwatches();
  EXPECT_TRUE(form.PictureLine[0]->isVisibleTo(&form));
  EXPECT_FALSE(form.PictureLine[1]->isVisibleTo(&form));
  EXPECT_EQ(form.PictureLine[0]->palette().color(QPalette::Window),
            QColor(rgbFromLong(getDefaultColor(1))));
}

// The snapshot timer of the active window runs from a change of the plot
// until the snapshot is taken two ticks later, and not while nothing changes.
TEST_F(GraphWindow, SnapshotTimerRunsOnlyWhileASnapshotIsDue) {
  putRegular(0, day0(), 200, 10, [](int i) { return static_cast<float>(i % 17); });
  FormGraph form;
  form.show();
  form.core().chSetJob(0);
  QTimer* timer = form.Timer1;
  ASSERT_NE(timer, nullptr);
  const auto tick = [timer] { QMetaObject::invokeMethod(timer, "timeout"); };
  const auto settle = [&] {
    ASSERT_TRUE(timer->isActive());
    tick();
    EXPECT_EQ(form.core().SnapshotTicks, 1);
    EXPECT_TRUE(timer->isActive());
    tick();
    EXPECT_EQ(form.core().SnapshotTicks, -100);
    EXPECT_FALSE(timer->isActive());
  };

  form.setWindowActive(true);
  form.core().drawDataAt(0, 0);
  settle();
  // Every kind of change to the plot starts it again.
  form.core().gamenRefreshJob();
  settle();
  form.cursors().checkCursorOver(0);
  settle();
  int32_t start = 0;
  int32_t stop = 100;
  form.cursors().redrawCursorsInRange(start, stop);
  settle();

  // An inactive window's changes wait for it to become active again.
  form.setWindowActive(false);
  EXPECT_FALSE(timer->isActive());
  form.core().drawDataAt(0, 0);
  EXPECT_FALSE(timer->isActive());
  form.setWindowActive(true);
  settle();
  // Becoming active with the snapshot taken starts nothing.
  form.setWindowActive(false);
  form.setWindowActive(true);
  EXPECT_FALSE(timer->isActive());
}

}  // namespace
