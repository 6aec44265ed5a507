// The data-table window: paging through the samples with only the visible
// rows, captions, the information panel and the colouring of minimum and
// maximum rows.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

#include <set>
#include <stdexcept>
#include <utility>

#include "app/files/FileCommands.h"
#include "app/files/frmTable.h"
#include "app/shell/FormLayout.h"
#include "app/shell/frmMain.h"
#include "tests/files/FilesFixture.h"

namespace {

// Fixture for the table tests. A test fills a slot with putChannel, opens its window with
// openTable at a known number of data rows, then reads the grid through cell, background and
// foreground. Grid row 0 holds the headings, so at scroll position v grid row r shows sample
// number v + r, which is index v + r - 1 in the channel.
class DataTable : public FilesTest {
 protected:
  // Opens the table of slot ch with room for exactly `dataRows` data rows.
  frmTable& openTable(int16_t ch, int dataRows) {
    showTableForm(ch);
    frmTable* t = TableForms[static_cast<size_t>(ch)];
    // A fatal assertion cannot return the reference: a window that did not
    // open fails this test through the exception instead of crashing them all.
    if (t == nullptr) throw std::runtime_error("the slot's table window did not open");
    setDataRows(*t, dataRows);
    return *t;
  }
  static void setDataRows(frmTable& t, int dataRows) {
    const int rowPx = t.MSFlexGrid1->verticalHeader()->defaultSectionSize();
    // Room for the headings and dataRows rows, with half a row to spare so that a few pixels more
    // or less neither add nor drop a row. For 20 data rows this is 21.5 row heights, and the form
    // then reports rows() as 21.
    t.resize(t.width(), t.MSFlexGrid1->y() + 10 + rowPx * (dataRows + 1) + rowPx / 2);
  }
  // A cell without an item and a cell with an empty text both read as an empty string, so a check
  // for "" does not tell them apart.
  static QString cell(const frmTable& t, int row, int column) {
    const QTableWidgetItem* item = t.MSFlexGrid1->item(row, column);
    return item ? item->text() : QString();
  }
  // Column 3 holds the values, and its colours show the minimum and maximum. Unlike cell, this
  // needs an item to be there, so call it for filled rows.
  static QColor background(const frmTable& t, int row) {
    return t.MSFlexGrid1->item(row, 3)->background().color();
  }
  static QColor foreground(const frmTable& t, int row) {
    return t.MSFlexGrid1->item(row, 3)->foreground().color();
  }
  // Value cells whose colours were written, as grid rows.
  struct ColourWrites {
    std::set<int> rows;
    QMetaObject::Connection connection;
  };
  // The slot keeps a reference to writes. The table can outlive a local ColourWrites, so the
  // caller has to disconnect before writes goes out of scope.
  static void watchColours(frmTable& t, ColourWrites& writes) {
    writes.connection = QObject::connect(
        t.MSFlexGrid1->model(), &QAbstractItemModel::dataChanged,
        [&writes](const QModelIndex& from, const QModelIndex&, const QList<int>& roles) {
          // Scrolling changes the texts as well, and those changes arrive here with other roles,
          // so the role test keeps them out of the set.
          if (from.column() == 3 &&
              (roles.contains(Qt::BackgroundRole) || roles.contains(Qt::ForegroundRole)))
            writes.rows.insert(from.row());
        });
  }
};

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);

TEST_F(DataTable, PagesThroughAFullChannelHoldingOnlyTheVisibleRows) {
  putChannel(0, MaxDataCount, [](int i) { return float(i) / 10.0f; });
  frmTable& t = openTable(0, 20);
  EXPECT_EQ(t.rows(), 21);
  // 32000 samples less the 20 that fit on a page give the last scroll position.
  EXPECT_EQ(t.VScrollTable->maximum(), 31980);
  EXPECT_EQ(t.VScrollTable->pageStep(), 20);
  EXPECT_EQ(cell(t, 0, 0), "No.");
  EXPECT_EQ(cell(t, 0, 3), "Value");
  EXPECT_EQ(cell(t, 1, 0), "1");
  EXPECT_EQ(cell(t, 2, 1), "03/05/2024");
  EXPECT_EQ(cell(t, 2, 2), "10:21:30");
  EXPECT_EQ(cell(t, 2, 3), "0.1");
  // At the end row 1 shows 31980 + 1 and row 20 shows 31980 + 20, the last sample, so the final
  // page is full.
  t.VScrollTable->setValue(31980);
  EXPECT_EQ(cell(t, 1, 0), "31981");
  EXPECT_EQ(cell(t, 20, 0), "32000");
  t.VScrollTable->setValue(100);
  EXPECT_EQ(cell(t, 1, 0), "101");
}

TEST_F(DataTable, AShortChannelLeavesTheRowsAfterItEmpty) {
  ClassData& c = putChannel(0, 5, [](int i) { return float(i); });
  c.setDataY(3, OverValue);
  c.setDataY(4, MinusOverValue);
  frmTable& t = openTable(0, 20);
  // Five samples fit into 20 rows, so there is nothing to scroll. The bar still has a range up to
  // 1, and moving it there must leave sample 1 in row 1.
  EXPECT_EQ(t.VScrollTable->maximum(), 1);
  EXPECT_EQ(t.VScrollTable->pageStep(), 32767);
  t.VScrollTable->setValue(1);
  EXPECT_EQ(cell(t, 1, 0), "1");
  // Index 3 is in grid row 4 and index 4 in row 5. Over-range values show as words, and from row 6
  // on there is no sample to show.
  EXPECT_EQ(cell(t, 4, 3), "OVER");
  EXPECT_EQ(cell(t, 5, 3), "-OVER");
  EXPECT_EQ(cell(t, 6, 0), "");
  EXPECT_EQ(cell(t, 20, 3), "");
}

TEST_F(DataTable, AWindowTooShortForARowShowsTheHeadingsOnly) {
  putChannel(0, 50, [](int i) { return float(i); });
  frmTable& t = openTable(0, 10);
  // With 12 pixels below the grid's top no data row fits. The row count stops at 1 instead of 0,
  // which keeps the headings.
  t.resize(t.width(), t.MSFlexGrid1->y() + 12);
  EXPECT_EQ(t.rows(), 1);
  EXPECT_EQ(cell(t, 0, 0), "No.");
}

TEST_F(DataTable, CaptionsCarryTheShortenedComment) {
  ClassData& c = putChannel(2, 50, [](int i) { return float(i); });
  c.Title = "A comment thirty characters xx";
  frmTable& t = openTable(2, 10);
  // The comment has 30 characters; the first 20 are kept and three dots follow. The caption has
  // blanks around the colon when the window opens and none after RedrawAllCHData.
  EXPECT_EQ(t.windowTitle(), "CH 3 : A comment thirty cha...");
  RedrawAllCHData();
  EXPECT_EQ(t.windowTitle(), "CH 3:A comment thirty cha...");
  frmTable& empty = openTable(11, 10);
  EXPECT_EQ(empty.windowTitle(), "CH 12 : ");
}

TEST_F(DataTable, RefreshAfterALoadScrollsToTheEndAndAReReadKeepsThePlace) {
  ClassData& c = putChannel(0, 100, [](int i) { return float(i); });
  frmTable& t = openTable(0, 10);
  t.VScrollTable->setValue(30);
  // A value changed in place shows once the module's service re-reads the
  // open tables, at the place they stand.
  installFileServices();
  c.setDataY(30, 12.5f);
  // The grid holds texts, not references to samples: index 30, in row 1 at position 30, still
  // reads 30.0 until the tables are read again.
  EXPECT_EQ(cell(t, 1, 3), "30.0");
  refreshAllTables();
  EXPECT_EQ(cell(t, 1, 0), "31");
  EXPECT_EQ(cell(t, 1, 3), "12.5");
  RedrawAllCHData();
  // RedrawAllCHData gives up the place and goes to the last page: 100 - 10 = 90, so row 10 shows
  // sample 100.
  EXPECT_EQ(t.VScrollTable->value(), 90);
  EXPECT_EQ(cell(t, 10, 0), "100");
  // A closed window is left closed.
  t.close();
  // The form is still used after close(), so this test relies on closing not destroying it at
  // once.
  EXPECT_FALSE(t.DispNow());
  RedrawAllCHData();
}

TEST_F(DataTable, InformationPanelFollowsTheChannelKind) {
  ClassData& c = putChannel(0, 100, [](int i) { return float(i); });
  c.SerialNoStr = "52D81234";
  c.SensorKind = 2;
  c.AlarmDp = 1;
  c.AlarmHiStr = "30.0";
  c.AlarmLoStr = "5.0";
  c.AlarmJudge = 1;
  // The labels are filled when the window opens. Later changes to c reach them through
  // dispMeasData, which is why a call follows each change below.
  frmTable& t = openTable(0, 10);
  EXPECT_EQ(t.Frame1->title(), "Channel information");
  EXPECT_EQ(t.Label1[0]->text(), "Serial number : 52D81234");
  EXPECT_EQ(t.Label1[1]->text(), "Unit : " + UnitStr[0]);
  EXPECT_EQ(t.Label1[2]->text(), "Data number :  100");
  EXPECT_EQ(t.Label2[1]->text(), "  Upper : 30.0 ,Lower : 5.0");
  EXPECT_EQ(t.Label2[2]->text(), "Result : HI");
  EXPECT_FALSE(t.Label2[0]->isHidden());

  // A result beyond the table (as a file may hold it) shows no text.
  c.AlarmJudge = 4;
  t.dispMeasData();
  EXPECT_EQ(t.Label2[2]->text(), "Result : ");

  c.SensorKind = 5;
  t.dispMeasData();
  // Kind 5 shows the upper limit alone, although the channel still holds a lower one.
  EXPECT_EQ(t.Label2[1]->text(), "  Upper : 30.0");

  // With AlarmDp at -1 the limits and the result become dashes, even though the limit texts are
  // still in the channel.
  c.AlarmDp = -1;
  t.dispMeasData();
  EXPECT_EQ(t.Label2[0]->text(), "Alarm limit");
  EXPECT_EQ(t.Label2[1]->text(), "  Upper : ----- ,Lower : -----");
  EXPECT_EQ(t.Label2[2]->text(), "Result : ---------");

  // A channel without samples keeps the blank where the sign goes.
  putChannel(2, 0, [](int) { return 0.0f; });
  EXPECT_EQ(openTable(2, 10).Label1[2]->text(), "Data number :  0");

  // A kind without alarms has the plain layout: a shorter panel.
  const int alarmPanel = t.Frame1->height();
  // A slot with no channel is not the same as a channel with no samples: its count shows dashes
  // instead of 0.
  ChData[1] = nullptr;
  frmTable& empty = openTable(1, 10);
  EXPECT_EQ(empty.Label1[0]->text(), "Serial number : ------------");
  EXPECT_EQ(empty.Label1[1]->text(), "Unit : ----");
  EXPECT_EQ(empty.Label1[2]->text(), "Data number : -----");
  EXPECT_EQ(empty.Label2[2]->text(), "Result : ---------");
  EXPECT_TRUE(empty.Label2[0]->isHidden());
  EXPECT_LT(empty.Frame1->height(), alarmPanel);
}

TEST_F(DataTable, CellColoursFollowTheMarksAndOnlyChangedCellsAreWritten) {
  TableColorMode = 2;
  // Indexes 2 and 6 are the minima and 150 is the one maximum. At position 0 the page shows
  // indexes 0 to 19, so the minima are in rows 3 and 7 and the maximum is out of sight: MinMarked
  // is set and MaxMarked is not.
  putChannel(0, 200, [](int i) { return i == 2 || i == 6 ? 1.0f : i == 150 ? 50.0f : 10.0f; });
  frmTable& t = openTable(0, 20);
  EXPECT_EQ(background(t, 3), kBlue);
  EXPECT_EQ(foreground(t, 3), kWhite);
  EXPECT_EQ(background(t, 7), kBlue);
  EXPECT_NE(background(t, 2), kBlue);
  EXPECT_TRUE(t.MinMarked);
  EXPECT_FALSE(t.MaxMarked);

  ColourWrites writes;
  watchColours(t, writes);
  t.VScrollTable->setValue(1);
  // One sample down, the minima move to rows 2 and 6, and rows 3 and 7 go back to the palette's
  // colours. The other rows get new texts but no colour writes.
  EXPECT_EQ(writes.rows, (std::set<int>{2, 3, 6, 7}));
  EXPECT_EQ(background(t, 2), kBlue);
  EXPECT_EQ(background(t, 6), kBlue);
  EXPECT_EQ(background(t, 3), t.MSFlexGrid1->palette().base().color());
  EXPECT_EQ(foreground(t, 7), t.MSFlexGrid1->palette().text().color());

  // From the start again, then four samples down: the second minimum moves
  // into row 3, which keeps its colour without being written.
  t.VScrollTable->setValue(0);
  // Going back to position 0 writes colours too, so the set is emptied before the step that is
  // measured.
  writes.rows.clear();
  t.VScrollTable->setValue(4);
  // At position 4 index 2 has left the page and index 6 is in row 3, so row 7 alone has to change.
  EXPECT_EQ(writes.rows, (std::set<int>{7}));
  EXPECT_EQ(background(t, 3), kBlue);

  // Scrolled to the maximum: red.
  t.VScrollTable->setValue(140);
  // Index 150 at position 140 is in row 150 - 140 + 1 = 11.
  EXPECT_EQ(background(t, 11), kRed);
  EXPECT_TRUE(t.MaxMarked);
  QObject::disconnect(writes.connection);
}

TEST_F(DataTable, TextColourModeAndAFlatChannel) {
  TableColorMode = 1;
  ClassData& c = putChannel(0, 30, [](int) { return 20.0f; });
  c.MeasureDot = 2;  // one decimal
  frmTable& t = openTable(0, 10);
  for (int r = 1; r <= 10; ++r) {
    SCOPED_TRACE(r);
    // In a flat channel each sample is both minimum and maximum, and the minimum wins. The marks
    // count from 0 at the first data row, hence r - 1. Mode 1 colours the text and leaves the
    // background alone.
    EXPECT_EQ(foreground(t, r), kBlue);
    EXPECT_EQ(t.MinMarks[static_cast<size_t>(r - 1)], true);
    EXPECT_EQ(t.MaxMarks[static_cast<size_t>(r - 1)], false);
  }
  EXPECT_NE(background(t, 1), kBlue);
}

TEST_F(DataTable, SpecialValuesTakePartInTheMarksButOverDoesNot) {
  TableColorMode = 2;
  ClassData& c = putChannel(0, 30, [](int i) { return float(i % 7); });
  c.setDataY(1, MinusOverValue);
  c.setDataY(2, ErrorValue);
  c.setDataY(3, OverValue);
  c.setTimeData();
  frmTable& t = openTable(0, 10);
  // Mark k belongs to grid row k + 1. Here -OVER is the minimum and ERROR the maximum, while OVER
  // at index 3 gets neither mark.
  EXPECT_TRUE(t.MinMarks[1]);
  EXPECT_TRUE(t.MaxMarks[2]);
  EXPECT_FALSE(t.MinMarks[3] || t.MaxMarks[3]);
  EXPECT_EQ(cell(t, 3, 3), "ERROR");
}

TEST_F(DataTable, ReopeningAClosedWindowStartsAfresh) {
  putChannel(4, 30, [](int i) { return float(i); });
  showTableForm(4);
  // A QPointer turns null if closing leads to the old form's deletion. The comparison below holds
  // in both cases, since the slot then points to a new form.
  QPointer<frmTable> first = TableForms[4];
  first->close();
  showTableForm(4);
  ASSERT_TRUE(TableForms[4]);
  EXPECT_NE(TableForms[4].data(), first.data());
  EXPECT_TRUE(TableForms[4]->DispNow());
  EXPECT_EQ(TableForms[4]->ChNo(), 4);
  mnuDataAllUnloadSub();
  for (const auto& form : TableForms) EXPECT_FALSE(form);
}

// The grid holds only the visible rows, yet the keys, the wheel and the scroll
// bar move through every sample as in a table of all rows.
class DataTableNavigation : public DataTable {
 protected:
  static constexpr int kSamples = 300;
  void SetUp() override {
    DataTable::SetUp();
    putChannel(0, kSamples, [](int i) { return float(i); });
  }
  // This is one more than the scroll bar's value; an empty row 1 gives 0.
  static int firstShown(const frmTable& t) { return cell(t, 1, 0).toInt(); }
  // The sample number in the grid's current row; empty when no row is current.
  static QString currentNumber(const frmTable& t) {
    const int row = t.MSFlexGrid1->currentRow();
    return row >= 1 ? cell(t, row, 0) : QString();
  }
  static void press(frmTable& t, Qt::Key key, int times = 1,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    for (int i = 0; i < times; ++i) QTest::keyClick(t.MSFlexGrid1, key, modifiers);
  }
  // A negative delta moves down through the samples, and 120 is one notch of a usual wheel. The
  // event goes straight to w, so for the grid pass its viewport, where a scroll area takes wheel
  // events.
  static void wheel(QWidget* w, int delta) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
  }
  static int horizontalShift(const frmTable& t) {
    return t.MSFlexGrid1->horizontalScrollBar()->value();
  }
};

TEST_F(DataTableNavigation, ArrowKeysScrollWhenTheCurrentRowReachesAnEdge) {
  frmTable& t = openTable(0, 10);
  EXPECT_EQ(currentNumber(t), "1");
  press(t, Qt::Key_Down, 9);
  EXPECT_EQ(t.MSFlexGrid1->currentRow(), 10);
  EXPECT_EQ(currentNumber(t), "10");
  EXPECT_EQ(firstShown(t), 1);
  // The current row is already the last one, so each press moves the page by one sample: row 10
  // then shows 10 + 5 = 15 and row 1 shows 15 - 9 = 6.
  press(t, Qt::Key_Down, 5);
  EXPECT_EQ(t.MSFlexGrid1->currentRow(), 10);
  EXPECT_EQ(currentNumber(t), "15");
  EXPECT_EQ(firstShown(t), 6);
  EXPECT_EQ(t.VScrollTable->value(), 5);
  EXPECT_EQ(t.rows(), 11);

  press(t, Qt::Key_Up, 9);
  EXPECT_EQ(t.MSFlexGrid1->currentRow(), 1);
  EXPECT_EQ(firstShown(t), 6);
  // From sample 6 four presses reach 2, and the first one with Shift reaches 1. The other three
  // have nowhere to go and must leave the position at 0.
  press(t, Qt::Key_Up, 4);
  press(t, Qt::Key_Up, 4, Qt::ShiftModifier);
  EXPECT_EQ(currentNumber(t), "1");
  EXPECT_EQ(firstShown(t), 1);
  EXPECT_EQ(t.VScrollTable->value(), 0);
}

TEST_F(DataTableNavigation, ColouringDoesNotMoveTheCurrentRow) {
  TableColorMode = 2;
  // This replaces the channel from SetUp before the window opens. The minima are samples 1, 5, 9
  // and so on, so moving from sample 4 to 12 scrolls the page by two and recolours cells on the
  // way.
  putChannel(0, kSamples, [](int i) { return i % 4 == 0 ? 1.0f : 10.0f; });
  frmTable& t = openTable(0, 10);
  press(t, Qt::Key_Down, 3);
  EXPECT_EQ(t.MSFlexGrid1->currentRow(), 4);
  press(t, Qt::Key_Down, 8);
  EXPECT_EQ(t.MSFlexGrid1->currentRow(), 10);
  EXPECT_EQ(currentNumber(t), "12");
  // Painting the minima on the way did not take the current cell along.
  EXPECT_EQ(cell(t, 3, 0), "5");
  EXPECT_EQ(background(t, 3), kBlue);
}

TEST_F(DataTableNavigation, PageKeysReachTheLastAndTheFirstRow) {
  frmTable& t = openTable(0, 10);
  press(t, Qt::Key_PageDown);
  EXPECT_EQ(currentNumber(t), "11");
  EXPECT_GT(firstShown(t), 1);
  // Forty pages of ten are more than 300 samples need, so the surplus presses show that the end is
  // a stop.
  press(t, Qt::Key_PageDown, 40);
  EXPECT_EQ(currentNumber(t), "300");
  EXPECT_EQ(cell(t, 10, 0), "300");
  EXPECT_EQ(t.VScrollTable->value(), t.VScrollTable->maximum());
  press(t, Qt::Key_PageUp, 40);
  EXPECT_EQ(currentNumber(t), "1");
  EXPECT_EQ(firstShown(t), 1);
  EXPECT_EQ(t.rows(), 11);
}

TEST_F(DataTableNavigation, CtrlEndAndCtrlHomeKeepTheNumbersWhole) {
  frmTable& t = openTable(0, 10);
  press(t, Qt::Key_Right);
  press(t, Qt::Key_End, 1, Qt::ControlModifier);
  EXPECT_EQ(currentNumber(t), "300");
  EXPECT_EQ(cell(t, 10, 0), "300");
  // In a plain QTableWidget Ctrl+End also goes to the last column, which can shift the columns
  // sideways. Here the row changes while the current column stays short of the value column 3.
  EXPECT_EQ(t.MSFlexGrid1->currentColumn(), 2);
  EXPECT_EQ(horizontalShift(t), 0);
  EXPECT_EQ(t.MSFlexGrid1->columnViewportPosition(0), 0);

  // End alone goes to the last column of the row: nothing shifts either.
  press(t, Qt::Key_End);
  EXPECT_EQ(horizontalShift(t), 0);
  EXPECT_EQ(currentNumber(t), "300");

  press(t, Qt::Key_Home, 1, Qt::ControlModifier);
  EXPECT_EQ(currentNumber(t), "1");
  EXPECT_EQ(firstShown(t), 1);
  EXPECT_EQ(horizontalShift(t), 0);
}

TEST_F(DataTableNavigation, TheWheelAndTheScrollBarScrollTheRows) {
  frmTable& t = openTable(0, 10);
  wheel(t.MSFlexGrid1->viewport(), -120);
  const int afterWheel = firstShown(t);
  EXPECT_GT(afterWheel, 1);
  EXPECT_EQ(t.VScrollTable->value(), afterWheel - 1);
  wheel(t.MSFlexGrid1->viewport(), 120);
  EXPECT_EQ(firstShown(t), 1);
  // The current sample stays where it was when the wheel turns it out of
  // sight; the next key brings it back.
  wheel(t.MSFlexGrid1->viewport(), -240);
  // Sample 1 is still the current one, though no grid row is. Down therefore goes to sample 2 and
  // scrolls until it is in the first row.
  EXPECT_EQ(currentNumber(t), "");
  press(t, Qt::Key_Down);
  EXPECT_EQ(currentNumber(t), "2");
  EXPECT_EQ(firstShown(t), 2);

  wheel(t.VScrollTable, -120);
  EXPECT_GT(firstShown(t), 1);
  // The bar has to be back at 0 for the click below: its handle is then at the top, and a point
  // three quarters down lies under it. One page is ten rows, so sample 11 comes first.
  t.VScrollTable->setValue(0);

  // A click on the bar under its handle pages down.
  const QPoint trough(t.VScrollTable->width() / 2, t.VScrollTable->height() * 3 / 4);
  QTest::mouseClick(t.VScrollTable, Qt::LeftButton, Qt::NoModifier, trough);
  EXPECT_EQ(firstShown(t), 11);
}

}  // namespace

namespace {

TEST_F(DataTable, TablesOpenAsChildrenOfTheMainWindow) {
  frmMain window;
  putChannel(0, 30, [](int i) { return float(i); });
  putChannel(2, 30, [](int i) { return float(i); });
  mnuDataAllLoadSub();
  // The list counts open tables, not slots: children[1] is the table of slot 2, whose menu item is
  // checked below.
  const QList<QMdiSubWindow*> children = window.mdiArea()->subWindowList();
  ASSERT_EQ(children.size(), 2);
  EXPECT_EQ(children[0]->widget(), TableForms[0].data());
  EXPECT_FALSE(children[0]->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(children[0]->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_GE(TableForms[0]->height(), twipsToPixelsY(6330) - 40);
  EXPECT_EQ(TableForms[0]->width(), twipsToPixelsX(4500));
  // Disabled by hand, so that the check after close() shows the closing itself enabling the item.
  window.menus().mnuDataList[2]->setEnabled(false);
  children[1]->close();
  EXPECT_TRUE(window.menus().mnuDataList[2]->isEnabled());
  mnuDataAllUnloadSub();
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.mdiArea()->subWindowList().isEmpty());
}

TEST_F(DataTable, TheGridWidensAndGainsRowsWithTheWindow) {
  frmMain window;
  window.resize(1200, 900);
  window.show();
  putChannel(0, 300, [](int i) { return float(i); });
  // openTable is left out here because it resizes the form itself, while this test changes the
  // size through the subwindow around it.
  showTableForm(0);
  frmTable& t = *TableForms[0];
  auto* sub = qobject_cast<QMdiSubWindow*>(t.parentWidget());
  ASSERT_NE(sub, nullptr);
  const int width = t.width();
  const int gridWidth = t.MSFlexGrid1->width();
  const int barLeft = t.VScrollTable->x();
  const int rows = t.rows();

  sub->resize(sub->width() + 200, sub->height() + 150);
  EXPECT_EQ(t.width(), width + 200);
  EXPECT_EQ(t.MSFlexGrid1->width(), gridWidth + 200);
  EXPECT_EQ(t.Frame1->width(), t.MSFlexGrid1->width());
  EXPECT_EQ(t.VScrollTable->x(), barLeft + 200);
  EXPECT_GT(t.rows(), rows);
  // More rows than before but fewer than the samples: the larger grid still holds the visible rows
  // alone.
  EXPECT_LT(t.rows(), 300);
  EXPECT_EQ(t.MSFlexGrid1->horizontalScrollBar()->value(), 0);
  // The added rows are filled.
  EXPECT_EQ(t.MSFlexGrid1->item(t.rows() - 1, 0)->text(), QString::number(t.rows() - 1));
}

}  // namespace
