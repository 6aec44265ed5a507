// The readout grid of the graph window: the cursor columns and labels, the
// Max, Min and Ave columns over the whole record and between the cursors,
// showing and hiding a channel from its row, the in-place comment editor and
// the colour palette.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "app/graph/ClassCursor.h"
#include "app/graph/FormGraph.h"
#include "app/graph/FormSelectColor.h"
#include "app/graph/GraphReadoutCells.h"
#include "app/graph/GraphReadoutGrid.h"
#include "app/graph/PixelMath.h"
#include "app/shell/FormLayout.h"
#include "app/shell/SampleValues.h"
#include "tests/graph/GraphTestSupport.h"
#include "tests/support/ScriptedDialogs.h"

// Readable failure output for texts.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

using graphtest::countColor;
using graphtest::day0;
using graphtest::GraphFixture;
using graphtest::putChannel;
using graphtest::putRegular;

// Text of grid row r (1..16), column c.
QString cell(FormGraph& form, int r, int c) {
  const QTableWidgetItem* item = form.CurDataTable->item(r - 1, c);
  return item ? item->text() : QString();
}

void key(QWidget* target, int k, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &release);
}

void type(QWidget* target, const QString& text) {
  for (QChar c : text) key(target, 0, QString(c));
}

void mouse(QWidget* target, QEvent::Type type, QPoint at) {
  QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

// A click (or a double click) on cell (r, c) of the grid, r counted from 1.
void clickCell(FormGraph& form, int r, int c, bool twice = false) {
  QTableWidget* grid = form.CurDataTable;
  const QPoint at = grid->visualRect(grid->model()->index(r - 1, c)).center();
  mouse(grid->viewport(), QEvent::MouseButtonPress, at);
  mouse(grid->viewport(), QEvent::MouseButtonRelease, at);
  if (twice) {
    mouse(grid->viewport(), QEvent::MouseButtonDblClick, at);
    mouse(grid->viewport(), QEvent::MouseButtonRelease, at);
  }
}

QString stat(const char* when, const QString& value) {
  return formatStatCell(when[0] ? QString::fromLatin1(when) + u' ' : QString(), value);
}

class Readout : public GraphFixture {
 protected:
  void TearDown() override {
    EXPECT_EQ(testsupport::dialogs().pending(), 0u);
    GraphFixture::TearDown();
  }
};

TEST_F(Readout, CursorColumnsShowValuesStarsAndBlanks) {
  std::vector<float> values;
  for (int i = 0; i < 11; ++i) values.push_back(1.5f * static_cast<float>(i));
  values[5] = OverValue;
  values[6] = ErrorValue;
  values[7] = MinusOverValue;
  std::vector<int32_t> seconds;
  for (int i = 0; i < 11; ++i) seconds.push_back(10 * i);
  putChannel(0, day0(), seconds, values);
  putRegular(2, day0(), 8, 15, [](int i) { return 100.0f + static_cast<float>(i); });
  putRegular(5, day0(), 11, 10, [](int) { return 7.0f; });
  FormGraph form;
  form.show();
  form.core().traces[5].Enabled = 0;
  form.core().chSetJob(0);
  GraphCursors& cursors = form.cursors();

  struct Case {
    int32_t a;
    int32_t b;
    std::vector<std::vector<QString>> rows;  // CH1, CH3, CH6: values at A and B
  };
  const std::vector<Case> cases = {
      {30, 40, {{"4.500", "6.000"}, {"102.000", "*"}, {"", ""}}},
      {50, 60, {{"OVER", "ERROR"}, {"*", "104.000"}, {"", ""}}},
      {70, 45, {{"-OVER", "*"}, {"*", "103.000"}, {"", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    cursors.moveCursorTo(c.a, 0);
    cursors.moveCursorTo(c.b, 1);
    ASSERT_EQ(cursors.getCursorATime(), c.a);
    ASSERT_EQ(cursors.getCursorBTime(), c.b);
    for (int r = 1; r <= 3; ++r) {
      EXPECT_EQ(cell(form, r, 3), c.rows[static_cast<size_t>(r - 1)][0]) << "row " << r;
      EXPECT_EQ(cell(form, r, 4), c.rows[static_cast<size_t>(r - 1)][1]) << "row " << r;
    }
    EXPECT_TRUE(cell(form, 4, 3).isEmpty());
  }
  EXPECT_EQ(form.LabelCursor[0]->text(), "24/05/06 00:01:10");
  EXPECT_EQ(form.LabelCursor[1]->text(), "24/05/06 00:00:45");
  // A longer time text never pushes the statistics box off its place.
  EXPECT_GE(form.CheckStatMode->x(), form.LabelCursor[1]->x() + form.LabelCursor[1]->width());
}

TEST_F(Readout, StatisticsOverTheRecordAndBetweenTheCursors) {
  const float E = ErrorValue;
  // CH1 every 10 s; CH2 every 60 s (the cursors stand in one of its gaps);
  // CH3 starts after the cursors; CH4 only ERROR between them; CH5 hidden;
  // CH6 counts its own seconds from 1000 while its samples start at the
  // graph's origin.
  putChannel(0, day0(), {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
             {4, 7, 1, 8, 8, 3, E, 2, 6, 5, 0});
  putChannel(1, day0(), {0, 60, 120}, {2, 6, 4});
  putChannel(2, day0(), {200, 210}, {1, 2});
  putChannel(3, day0(), {0, 10, 20, 30, 40, 50, 60, 70}, {5, E, E, E, E, E, E, 5});
  putRegular(4, day0(), 5, 10, [](int) { return 1.0f; });
  ClassData& own = putRegular(5, day0(), 11, 10, [](int i) { return static_cast<float>(i); });
  for (int i = 0; i < 11; ++i) own.setDataX(i, 1000 + 10 * i);
  FormGraph form;
  form.show();
  form.core().traces[4].Enabled = 0;
  form.core().chSetJob(0);
  form.cursors().moveCursorTo(50, 0);  // A after B: the span is ordered
  form.cursors().moveCursorTo(20, 1);

  struct Row {
    std::vector<QString> whole;
    std::vector<QString> between;
  };
  const QString none = QStringLiteral("*");
  const std::vector<Row> rows = {
      {{stat("24/05/06 00:00:30", "8.000"), stat("24/05/06 00:01:40", "0.000"), "4.400"},
       {stat("24/05/06 00:00:30", "8.000"), stat("24/05/06 00:00:20", "1.000"), "5.000"}},
      {{stat("24/05/06 00:01:00", "6.000"), stat("24/05/06 00:00:00", "2.000"), "4.000"},
       {stat("24/05/06 00:01:00", "6.000"), stat("24/05/06 00:00:00", "2.000"), "4.000"}},
      {{stat("24/05/06 00:03:30", "2.000"), stat("24/05/06 00:03:20", "1.000"), "1.500"},
       {none, none, none}},
      {{stat("24/05/06 00:00:00", "5.000"), stat("24/05/06 00:00:00", "5.000"), "5.000"},
       {stat("", "ERROR"), stat("", "ERROR"), "-"}},
      {{"", "", ""}, {"", "", ""}},
      {{stat("24/05/06 00:01:40", "10.000"), stat("24/05/06 00:00:00", "0.000"), "5.000"},
       {stat("24/05/06 00:00:50", "5.000"), stat("24/05/06 00:00:20", "2.000"), "3.500"}},
  };
  for (bool between : {false, true}) {
    if (between) form.CheckStatMode->click();
    for (size_t r = 0; r < rows.size(); ++r) {
      SCOPED_TRACE(testing::Message() << "row " << r + 1 << (between ? " between" : " whole"));
      const std::vector<QString>& want = between ? rows[r].between : rows[r].whole;
      for (int c = 0; c < 3; ++c) EXPECT_EQ(cell(form, static_cast<int>(r) + 1, 5 + c), want[c]);
    }
  }
  EXPECT_EQ(cell(form, 1, 5).size(), 27);
  EXPECT_TRUE(cell(form, 7, 5).isEmpty());
}

TEST_F(Readout, CursorScrollBarsMoveTheCursorsAndRefreshTheReadout) {
  putRegular(0, day0(), 30, 10, [](int i) { return static_cast<float>(i); });
  FormGraph form;
  form.show();
  form.resize(1000, 700);
  form.CheckStatMode->click();
  // The right arrow of A's bar: the next sample time, its value, its label,
  // the statistics between the cursors, and the bar at the cursor's pixel.
  form.HScrollA->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  GraphCursors& cursors = form.cursors();
  EXPECT_EQ(cursors.getCursorATime(), 10);
  EXPECT_EQ(form.LabelCursor[0]->text(), "24/05/06 00:00:10");
  EXPECT_EQ(cell(form, 1, 3), "1.000");
  EXPECT_EQ(cell(form, 1, 4), "0.000");
  EXPECT_EQ(cell(form, 1, 5), stat("24/05/06 00:00:10", "1.000"));
  const GraphView& v = form.core().view;
  const int expected = graphmath::toInteger(v.fTimeAxis(10) / static_cast<double>(v.ScaleWidth) *
                                            form.HScrollA->maximum());
  EXPECT_EQ(form.HScrollA->value(), expected);
  EXPECT_EQ(cursors.cursor(0).CursorX, v.fTimeAxis(10));
  // Dragging B's thumb to the bar's end puts B at the last sample on view.
  form.HScrollB->setSliderDown(true);
  form.HScrollB->setValue(form.HScrollB->maximum());
  form.HScrollB->setSliderDown(false);
  EXPECT_EQ(cursors.getCursorBTime(),
            std::min(290, v.infTimeAxis(static_cast<int32_t>(v.ScaleWidth))));
  EXPECT_EQ(cell(form, 1, 4), QString::number(cursors.getCursorBTime() / 10) + ".000");
}

TEST_F(Readout, DoubleClickOnAValueCentresTheValueAxisOnTheChannel) {
  putRegular(0, day0(), 30, 10, [](int i) { return static_cast<float>((i * 37) % 101); });
  putRegular(1, day0(), 30, 10, [](int i) { return 80.0f + static_cast<float>(i % 3) * 10.0f; });
  putRegular(2, day0(), 30, 10, [](int) { return 5.0f; });
  FormGraph form;
  form.show();
  form.resize(1000, 700);
  GraphCore& core = form.core();
  core.traces[2].Enabled = 0;
  core.chSetJob(0);
  core.autosetTYAxis();
  int32_t keepT = KeepMarker;
  float keepY = static_cast<float>(KeepMarker);
  int32_t keepSpan = KeepMarker;
  float height = 20.0f;
  core.setWave(keepT, keepY, keepSpan, height);
  const GraphView& v = core.view;
  const float span = v.infYAxis(0) - v.YPosition;
  ASSERT_GT(std::fabs(v.YPosition + span / 2.0f - 90.0f), 1.0f);
  // CH2 runs from 80 to 100: its middle comes to the plot's middle.
  clickCell(form, 2, 5, true);
  EXPECT_FLOAT_EQ(v.infYAxis(0) - v.YPosition, span);
  EXPECT_NEAR(v.YPosition + span / 2.0f, 90.0f, 0.01f);
  // On the hidden CH3 nothing happens.
  const float before = v.YPosition;
  clickCell(form, 3, 6, true);
  EXPECT_EQ(v.YPosition, before);
}

TEST_F(Readout, StatisticsCellIsTwentySevenCharactersWithTheValueAtItsRight) {
  EXPECT_EQ(formatStatCell("24/05/06 00:00:30 ", "888.8E-88"), "24/05/06 00:00:30 888.8E-88");
  EXPECT_EQ(formatStatCell("24/05/06 00:00:30 ", "1.000"), "24/05/06 00:00:30     1.000");
  EXPECT_EQ(formatStatCell("24/05/06 00:00:30 ", "-1234.5678E-9"),
            "24/05/06 00:00:30 -1234.5678E-9");
  EXPECT_EQ(formatStatCell("", "ERROR"), QString(22, u' ') + "ERROR");
}

TEST_F(Readout, RowsBeyondTheChannelsAreBoundedToTheSixteenSlots) {
  for (int ch : {1, 4, 9}) putRegular(ch, day0(), 5, 10, [](int) { return 1.0f; });
  EXPECT_EQ(rowToChannel(0), 1);
  EXPECT_EQ(rowToChannel(2), 9);
  for (int n : {3, 15, 16, 300, -1}) EXPECT_EQ(rowToChannel(n), 16) << n;
  EXPECT_FALSE(channelExists(16));
  EXPECT_FALSE(channelExists(-1));

  FormGraph form;
  form.show();
  form.resize(1000, 700);
  std::vector<int16_t> before;
  for (const ClassGraph& t : form.core().traces) before.push_back(t.Enabled);
  clickCell(form, 5, 0);  // a row without a channel
  std::vector<int16_t> after;
  for (const ClassGraph& t : form.core().traces) after.push_back(t.Enabled);
  EXPECT_EQ(after, before);
  form.readoutGrid().swatchClick(7);  // a swatch of no channel opens nothing it could act on
  EXPECT_EQ(testsupport::dialogs().modalCount(), 1);
  form.CurDataTable->setCurrentCell(6, 1);
  key(form.CurDataTable, Qt::Key_Return);
  EXPECT_TRUE(form.Text1->isHidden());

  // The channel column of row 2 hides CH5 and shows it again with its swatch.
  clickCell(form, 2, 0);
  EXPECT_EQ(form.core().traces[4].Enabled, 0);
  EXPECT_FALSE(form.PictureLine[1]->isVisibleTo(&form));
  EXPECT_TRUE(cell(form, 2, 3).isEmpty());
  clickCell(form, 2, 0);
  EXPECT_EQ(form.core().traces[4].Enabled, -1);
  EXPECT_TRUE(form.PictureLine[1]->isVisibleTo(&form));
  EXPECT_EQ(cell(form, 2, 3), "1.000");
}

TEST_F(Readout, CommentEditorStoresOnEnterKeepsOnEscAndRefusesAQuote) {
  putRegular(0, day0(), 5, 10, [](int) { return 1.0f; }).Title = "first";
  putRegular(3, day0(), 5, 10, [](int) { return 1.0f; }).Title = "second";
  for (auto& slot : ChData)
    if (slot) slot->SaveStatus = 1;
  FormGraph form;
  form.show();
  QTableWidget* grid = form.CurDataTable;
  QLineEdit* editor = form.Text1;

  // Enter on a cell of another column opens nothing.
  grid->setCurrentCell(0, 3);
  key(grid, Qt::Key_Return);
  EXPECT_TRUE(editor->isHidden());

  // Enter on the comment opens the editor over it with the text selected;
  // typing and Enter store it, mark the channel unsaved and go one row down.
  grid->setCurrentCell(0, 1);
  key(grid, Qt::Key_Return);
  ASSERT_FALSE(editor->isHidden());
  EXPECT_EQ(editor->text(), "first");
  EXPECT_EQ(editor->selectedText(), "first");
  const QRect cellRect = grid->visualRect(grid->model()->index(0, 1));
  EXPECT_EQ(editor->pos(), grid->viewport()->mapTo(&form, cellRect.topLeft()));
  type(editor, "renamed");
  key(editor, Qt::Key_Return);
  EXPECT_TRUE(editor->isHidden());
  EXPECT_EQ(ChData[0]->Title, "renamed");
  EXPECT_EQ(ChData[0]->SaveStatus, 0);
  EXPECT_EQ(cell(form, 1, 1), "renamed");
  EXPECT_EQ(grid->currentRow(), 1);

  // Esc leaves the comment as it was.
  key(grid, Qt::Key_Return);
  ASSERT_FALSE(editor->isHidden());
  type(editor, "zzz");
  key(editor, Qt::Key_Escape);
  EXPECT_TRUE(editor->isHidden());
  EXPECT_EQ(ChData[3]->Title, "second");
  EXPECT_EQ(ChData[3]->SaveStatus, 1);
  EXPECT_EQ(cell(form, 2, 1), "second");

  // A double quote is refused with the message; the comment stays.
  key(grid, Qt::Key_Return);
  type(editor, "a\"b");
  key(editor, Qt::Key_Up);
  EXPECT_TRUE(editor->isHidden());
  EXPECT_EQ(ChData[3]->Title, "second");
  EXPECT_EQ(testsupport::dialogs().boxTexts(),
            QStringList{"Cannot use the character of double quotation in comment."});
  EXPECT_EQ(grid->currentRow(), 0);

  // A double click on a comment opens the editor; a click on the window
  // stores what was typed.
  clickCell(form, 2, 1, true);
  ASSERT_FALSE(editor->isHidden());
  type(editor, "third");
  mouse(&form, QEvent::MouseButtonPress, QPoint(2, 2));
  EXPECT_TRUE(editor->isHidden());
  EXPECT_EQ(ChData[3]->Title, "third");
}

TEST_F(Readout, PaletteChoiceRecoloursTheTraceAndIsStored) {
  putRegular(0, day0(), 30, 10, [](int) { return 1.0f; });
  putRegular(2, day0(), 30, 10, [](int i) { return static_cast<float>(i % 5); });
  FormGraph form;
  form.show();
  form.resize(1000, 700);
  GraphCore& core = form.core();
  const int32_t olive = 0x00C0C0;
  const QRgb oliveRgb = rgbFromLong(olive);
  ASSERT_EQ(countColor(core.surfaces.plot, oliveRgb), 0);
  ASSERT_TRUE(form.PictureLine[1]->isVisibleTo(&form));

  // Closed without a choice: nothing changes.
  testsupport::dialogs().onModal([](QDialog& d) {
    d.reject();
    return static_cast<int>(QDialog::Rejected);
  });
  mouse(form.PictureLine[1], QEvent::MouseButtonPress, QPoint(1, 1));
  EXPECT_EQ(core.traces[2].Color, getDefaultColor(2));

  // The seventh field (olive) chosen for row 2's swatch: CH3's trace.
  int fields = 0;
  testsupport::dialogs().onModal([&](QDialog& d) {
    auto* palette = qobject_cast<FormSelectColor*>(&d);
    EXPECT_NE(palette, nullptr);
    if (!palette) return static_cast<int>(QDialog::Rejected);
    EXPECT_EQ(palette->SelectColor, -1);
    // Beside the swatch, and 800 twips clear of the screen's bottom.
    const QPoint swatch = form.PictureLine[1]->mapToGlobal(QPoint(0, 0));
    const int limit =
        form.screen()->geometry().bottom() + 1 - palette->height() - roundTwipsToPixelsY(800);
    EXPECT_EQ(palette->pos(),
              QPoint(swatch.x() + roundTwipsToPixelsX(400), std::min(swatch.y(), limit)));
    fields = static_cast<int>(palette->findChildren<QWidget*>().size());
    mouse(palette->Picture1[6], QEvent::MouseButtonPress, QPoint(1, 1));
    return d.result();
  });
  mouse(form.PictureLine[1], QEvent::MouseButtonPress, QPoint(1, 1));
  EXPECT_EQ(fields, 18);
  EXPECT_EQ(core.traces[2].Color, olive);
  EXPECT_EQ(core.traces[0].Color, getDefaultColor(0));
  EXPECT_EQ(form.PictureLine[1]->palette().color(QPalette::Window), QColor(oliveRgb));
  EXPECT_GT(countColor(core.surfaces.plot, oliveRgb), 0);
  core.saveGraphSettings();
  EXPECT_EQ(GraphChSettings[2].Color, olive);
}

TEST_F(Readout, PaletteClosedWithoutAChoiceAnswersNoChoiceAndLetsTheGraphDraw) {
  FormSelectColor palette;
  EXPECT_EQ(palette.SelectColor, -1);
  EXPECT_EQ(palette.size(), QSize(roundTwipsToPixelsX(885), roundTwipsToPixelsY(1650)));
  EXPECT_EQ(palette.Picture1[17]->geometry(),
            QRect(roundTwipsToPixelsX(600), roundTwipsToPixelsY(1320), roundTwipsToPixelsX(200),
                  roundTwipsToPixelsY(200)));
  GraphDrawEnabled = 0;
  palette.reject();
  EXPECT_EQ(palette.SelectColor, FormSelectColor::NoChoice);
  EXPECT_EQ(GraphDrawEnabled, -1);
  FormSelectColor chosen;
  chosen.pictureClick(13);
  EXPECT_EQ(chosen.SelectColor, 0xFF0000);
  EXPECT_EQ(chosen.ColorChosen, -1);
  chosen.reject();
  EXPECT_EQ(chosen.SelectColor, 0xFF0000);
}

}  // namespace
