// The graph window's dialogs, shown through the modal seam and answered by
// script: grid size, the typed date and time of the two move dialogs, moving
// the time axis and a cursor, the display range and the channel settings.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <cmath>
#include <functional>
#include <string>

#include "app/graph/ClassCursor.h"
#include "app/graph/FormGraph.h"
#include "app/graph/GraphDialogs.h"
#include "app/graph/GraphMenus.h"
#include "app/graph/GridSteps.h"
#include "app/shell/DateTime.h"
#include "app/shell/Format.h"
#include "app/shell/MainGlobals.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "tests/graph/GraphTestSupport.h"

namespace {

using graphtest::day0;
using graphtest::GraphFixture;
using graphtest::putRegular;

class GraphDialogs : public GraphFixture {
 protected:
  void SetUp() override {
    GraphFixture::SetUp();
    platform::setMessageBoxResponder([this](const platform::MessageBoxRequest& r) {
      messages << r.text;
      return platform::Answer::Ok;
    });
  }
  void TearDown() override {
    platform::setModalHandler(nullptr);
    platform::setMessageBoxResponder(nullptr);
    form.reset();
    GraphFixture::TearDown();
  }
  // A graph window over a day of data from 2024-05-06 10:20:30, 5 .. 10.
  void openGraph() {
    putRegular(2, day0() + makeTime(10, 20, 30), 601, 144,
               [](int i) { return 5.0f + 5.0f * (i % 2); });
    form = std::make_unique<FormGraph>(nullptr, QSize(900, 650));
    form->core().traces[2].Enabled = -1;
    form->core().chSetJob(0);
    form->core().autosetTYAxis();
  }
  // Each modal show runs the next script step with the dialog.
  void script(std::function<void(QDialog&)> step) {
    platform::setModalHandler([step](QDialog& d) {
      step(d);
      return d.result();
    });
  }
  static void click(QDialog& d, const char* name) {
    d.findChild<QPushButton*>(QString::fromLatin1(name))->click();
  }
  static void setDate(QDialog& d, const char* y, const char* mo, const char* day, const char* h,
                      const char* mi) {
    const char* const names[5] = {"cboYear", "cboMonth", "cboDay", "cboHour", "cboMinute"};
    const char* const texts[5] = {y, mo, day, h, mi};
    for (int i = 0; i < 5; ++i)
      d.findChild<QComboBox*>(QString::fromLatin1(names[i]))
          ->setEditText(QString::fromLatin1(texts[i]));
  }
  GraphView& v() { return form->core().view; }
  QStringList messages;
  std::unique_ptr<FormGraph> form;
};

TEST_F(GraphDialogs, GridSizeSliderPositionsAndSizes) {
  struct Step {
    int position;
    float size;
  };
  for (const Step s : {Step{0, 0.1f}, Step{5, 0.2f}, Step{10, 0.5f}, Step{15, 1.0f}, Step{20, 1.7f},
                       Step{21, 1.864f}}) {
    EXPECT_FLOAT_EQ(gridSizeOfPosition(s.position), s.size);
    EXPECT_EQ(positionOfGridSize(gridSizeOfPosition(s.position)), s.position);
  }
  for (int p = 0; p <= 21; ++p) EXPECT_EQ(positionOfGridSize(gridSizeOfPosition(p)), p);
  EXPECT_EQ(positionOfGridSize(1.949f), 22);

  openGraph();
  int opened = -1;
  script([&](QDialog& d) {
    auto* slider = d.findChild<QSlider*>(QStringLiteral("Slider1"));
    opened = slider->value();
    slider->setValue(0);
    click(d, "Command1");
  });
  form->menus().MenuGraphItem[11]->trigger();
  EXPECT_EQ(opened, 15);
  EXPECT_FLOAT_EQ(v().GridSize, 0.1f);

  // Cancel keeps the size; the value-span mark is still renewed.
  script([&](QDialog& d) {
    d.findChild<QSlider*>(QStringLiteral("Slider1"))->setValue(20);
    click(d, "Command2");
  });
  form->menus().MenuGraphYItem[0]->setChecked(false);
  form->menus().MenuGraphItem[11]->trigger();
  EXPECT_FLOAT_EQ(v().GridSize, 0.1f);
  getYGridStep(v());
  EXPECT_TRUE(form->menus().MenuGraphYItem[static_cast<size_t>(v().YGridStepNo)]->isChecked());

  // A stored size beyond the slider opens at its end and stays on OK.
  v().GridSize = 1.95f;
  script([&](QDialog& d) {
    opened = d.findChild<QSlider*>(QStringLiteral("Slider1"))->value();
    click(d, "Command1");
  });
  form->menus().MenuGraphItem[11]->trigger();
  EXPECT_EQ(opened, 21);
  EXPECT_FLOAT_EQ(v().GridSize, 1.95f);
}

TEST_F(GraphDialogs, TypedDatesAreCheckedInOrderAndClamped) {
  GraphStartDate = makeDate(2003, 1, 1) + makeTime(10, 20, 30);
  GraphStopDate = makeDate(2004, 12, 31);
  const QString year = QStringLiteral("Specify 'Year' using four digit number.");
  const QString range = QStringLiteral("Set 'Year' between 1999  - 2098.");
  const QString date =
      QStringLiteral("Error found in setting time scheduling.\nSet proper time scheduling.");
  struct Case {
    const char* y;
    const char* mo;
    const char* d;
    const char* h;
    const char* mi;
    QString refusal;
    int32_t t;
  };
  const int32_t last =
      static_cast<int32_t>(std::nearbyint((GraphStopDate - GraphStartDate) * 86400.0));
  const Case cases[] = {
      {"203", "1", "1", "0", "0", year, 0},
      {"20031", "1", "1", "0", "0", year, 0},
      {"1998", "1", "1", "0", "0", range, 0},
      {"2099", "13", "1", "0", "0", range, 0},
      {"20x3", "1", "1", "0", "0", range, 0},
      {"2003", "2", "30", "0", "0", date, 0},
      {"2003", "1", "1", "24", "0", date, 0},
      {"2003", "1", "1", "10", "", date, 0},
      {"2003", "1", "1", "10", "21", QString(), 30},
      {"1999", "1", "1", "0", "0", QString(), 0},
      {"2004", "2", "29", "10", "20", QString(), 424 * 86400 - 30},
      {"2098", "1", "1", "0", "0", QString(), last},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y + std::string(" ") + c.mo + " " + c.d);
    const TypedTime r = typedGraphTime(QString::fromLatin1(c.y), QString::fromLatin1(c.mo),
                                       QString::fromLatin1(c.d), QString::fromLatin1(c.h),
                                       QString::fromLatin1(c.mi));
    EXPECT_EQ(r.refusal, c.refusal);
    EXPECT_EQ(r.t.has_value(), c.refusal.isEmpty());
    if (r.t) {
      EXPECT_EQ(*r.t, c.t);
    }
  }
}

TEST_F(GraphDialogs, MoveTimeAxisByDateOrToACursor) {
  openGraph();
  // The boxes open at the graph's start; a refused year keeps the dialog.
  QString yearAtOpen;
  script([&](QDialog& d) {
    yearAtOpen = d.findChild<QComboBox*>(QStringLiteral("cboYear"))->currentText();
    EXPECT_EQ(d.findChild<QComboBox*>(QStringLiteral("cboYear"))->count(), 6);
    EXPECT_EQ(GraphDrawEnabled, 0);
    setDate(d, "24", "5", "6", "12", "0");
    click(d, "Command1");
    EXPECT_EQ(d.result(), 0);
    setDate(d, "2024", "5", "6", "12", "0");
    click(d, "Command1");
  });
  form->menus().MenuGraphItem[8]->trigger();
  EXPECT_EQ(yearAtOpen, QStringLiteral("2024"));
  EXPECT_EQ(messages, QStringList({"Specify 'Year' using four digit number."}));
  EXPECT_EQ(v().IndexTime, 12 * 3600 - (10 * 3600 + 20 * 60 + 30));
  EXPECT_EQ(GraphDrawEnabled, -1);
  EXPECT_TRUE(form->menus().MenuItemG->menuAction()->isEnabled());

  // To cursor B, with the date boxes disabled; a date past the end clamps.
  form->cursors().cursor(1).setTime(7200);
  script([&](QDialog& d) {
    d.findChild<QRadioButton*>(QStringLiteral("Option1(2)"))->click();
    EXPECT_FALSE(d.findChild<QComboBox*>(QStringLiteral("cboDay"))->isEnabled());
    click(d, "Command1");
  });
  form->menus().MenuGraphItem[8]->trigger();
  EXPECT_EQ(v().IndexTime, form->cursors().getCursorBTime());
  script([&](QDialog& d) {
    setDate(d, "2029", "1", "1", "0", "0");
    click(d, "Command1");
  });
  form->menus().MenuGraphItem[8]->trigger();
  EXPECT_EQ(v().IndexTime, v().MaxTime);
  // Cancel moves nothing and lets the graph draw again.
  script([&](QDialog& d) {
    setDate(d, "2024", "5", "6", "11", "0");
    click(d, "Command2");
  });
  form->menus().MenuGraphItem[8]->trigger();
  EXPECT_EQ(v().IndexTime, v().MaxTime);
  EXPECT_EQ(GraphDrawEnabled, -1);
}

TEST_F(GraphDialogs, MoveCursorByDialog) {
  openGraph();
  script([&](QDialog& d) {
    setDate(d, "2024", "5", "6", "12", "0");
    click(d, "Command1");
  });
  form->menus().MenuCurMoveItem[0]->trigger();
  // The first sample at or after 12:00 (samples every 144 s from 10:20:30).
  const int32_t typed = 12 * 3600 - (10 * 3600 + 20 * 60 + 30);
  EXPECT_EQ(form->cursors().getCursorATime(), (typed + 143) / 144 * 144);
  const int32_t b = form->cursors().getCursorBTime();
  script([&](QDialog& d) {
    setDate(d, "2024", "5", "6", "15", "0");
    click(d, "Command2");
  });
  form->menus().MenuCurMoveItem[1]->trigger();
  EXPECT_EQ(form->cursors().getCursorBTime(), b);
}

// Keys typed into a date box reach the box itself, not its edit field.
TEST_F(GraphDialogs, DateBoxesTakeTypedDigitsUpToTheirLength) {
  openGraph();
  const auto type = [](QDialog& d, const char* name, const char* keys) {
    auto* box = d.findChild<QComboBox*>(QString::fromLatin1(name));
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(keys));
    return box->currentText();
  };
  QStringList typed;
  script([&](QDialog& d) {
    typed << type(d, "cboYear", "2026a1b") << type(d, "cboYear", "202499")
          << type(d, "cboMonth", "1x23") << type(d, "cboMinute", "-7.5");
    click(d, "Command2");
  });
  form->menus().MenuGraphItem[8]->trigger();
  EXPECT_EQ(typed, QStringList({"2026", "2024", "12", "75"}));

  // A date typed key by key moves the cursor.
  script([&](QDialog& d) {
    type(d, "cboYear", "2024");
    type(d, "cboMonth", "5");
    type(d, "cboDay", "6");
    type(d, "cboHour", "1h2");
    type(d, "cboMinute", "00");
    click(d, "Command1");
  });
  form->menus().MenuCurMoveItem[0]->trigger();
  EXPECT_TRUE(messages.isEmpty());
  const int32_t at = 12 * 3600 - (10 * 3600 + 20 * 60 + 30);
  EXPECT_EQ(form->cursors().getCursorATime(), (at + 143) / 144 * 144);
}

TEST_F(GraphDialogs, DisplayRangeSetsTheStepForTheTypedSpanThenLimits) {
  openGraph();
  QString lower;
  QString upper;
  const auto entry = [&](const char* lo, const char* hi) {
    return [&, lo, hi](QDialog& d) {
      auto* a = d.findChild<QLineEdit*>(QStringLiteral("Text1(0)"));
      auto* b = d.findChild<QLineEdit*>(QStringLiteral("Text1(1)"));
      lower = a->text();
      upper = b->text();
      a->setText(QString::fromLatin1(lo));
      b->setText(QString::fromLatin1(hi));
      click(d, "Command1");
    };
  };
  // Equal values: refused, nothing changes.
  GraphView before = v();
  script(entry("3", "3"));
  form->menus().MenuGraphYItem0[1]->trigger();
  EXPECT_EQ(messages, QStringList({"Check the size relation of a setting value."}));
  EXPECT_EQ(v().YScale, before.YScale);
  // The boxes proposed the shown range, rounded down to tenths.
  form->core().checkYDispRange();
  EXPECT_EQ(lower, formatByDecimals(std::floor(v().starty * 10.0f) / 10.0f, 1));
  EXPECT_EQ(upper, formatByDecimals(std::floor(v().stopy * 10.0f) / 10.0f, 1));

  // Below the lower limit: the value grid step for the typed span is set
  // first, and the limits follow it; then the message with both limits, and
  // the dialog stays open with the limited lower value; OK again applies it.
  // (A wide grid leaves the plot fewer divisions than the typed span needs.)
  messages.clear();
  v().GridSize = 1.95f;
  before = v();
  const int16_t typedStep = getYStepIndex(8.0f - -491.0f);
  ASSERT_FALSE(form->menus().MenuGraphYItem[static_cast<size_t>(typedStep)]->isChecked());
  QString limitedLower;
  float lowest = 0.0f;
  float highest = 0.0f;
  bool stepSetWhileOpen = false;
  script([&](QDialog& d) {
    entry("-491", "8")(d);
    EXPECT_EQ(d.result(), 0);
    limitedLower = d.findChild<QLineEdit*>(QStringLiteral("Text1(0)"))->text();
    lowest = v().YMinGraph;
    highest = v().YMaxGraph;
    stepSetWhileOpen = form->menus().MenuGraphYItem[static_cast<size_t>(typedStep)]->isChecked();
    click(d, "Command1");
    EXPECT_EQ(d.result(), QDialog::Accepted);
  });
  form->menus().MenuGraphYItem0[1]->trigger();
  EXPECT_TRUE(stepSetWhileOpen);
  EXPECT_LT(lowest, before.YMinGraph);  // the limits of the new step
  ASSERT_EQ(messages.size(), 1);
  const QString named = formatByDecimals(lowest, -1);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Out of range Y axis.\n") + named));
  EXPECT_TRUE(messages[0].contains(formatByDecimals(highest, -1)));
  // The limit's text is longer than the 8 characters a user may type; the box
  // shows it whole, and the second OK applies exactly the limit named.
  ASSERT_GT(named.size(), 8);
  EXPECT_EQ(limitedLower, named);
  EXPECT_EQ(v().YPosition, lowest);

  // A range inside the limits: the value axis shows it, the time axis stays,
  // and both undo slots hold the final view.
  messages.clear();
  script(entry("6", "9"));
  form->menus().MenuGraphYItem0[1]->trigger();
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_FLOAT_EQ(v().YPosition, 6.0f);
  EXPECT_LE(v().ScaleHeight / v().YScale, 3.0f + 1e-4f);
  EXPECT_EQ(v().TimeScale, before.TimeScale);
  EXPECT_EQ(v().IndexTime, before.IndexTime);
  const GraphView after = v();
  form->core().popUndo();
  EXPECT_EQ(v().YScale, after.YScale);
  EXPECT_EQ(v().YPosition, after.YPosition);
}

// The boxes' 8 characters limit typing only: a limit written back longer
// stays whole, and while the box holds more than 8 characters typing cannot
// lengthen it; a text typed anew is cut at 8.
TEST_F(GraphDialogs, DisplayRangeBoxesLimitTypingNotTheLimitsWrittenBack) {
  openGraph();
  v().GridSize = 1.95f;
  QString written;
  QStringList typed;
  script([&](QDialog& d) {
    auto* lower = d.findChild<QLineEdit*>(QStringLiteral("Text1(0)"));
    lower->setText(QStringLiteral("-491"));
    d.findChild<QLineEdit*>(QStringLiteral("Text1(1)"))->setText(QStringLiteral("8"));
    click(d, "Command1");
    written = lower->text();
    lower->setFocus();
    lower->end(false);
    QTest::keyClicks(lower, QStringLiteral("1"));
    typed << lower->text();
    QTest::keyClick(lower, Qt::Key_Backspace);
    QTest::keyClicks(lower, QStringLiteral("1"));
    typed << lower->text();
    lower->selectAll();
    QTest::keyClicks(lower, QStringLiteral("-123456789"));
    typed << lower->text();
    click(d, "Command2");
  });
  form->menus().MenuGraphYItem0[1]->trigger();
  ASSERT_EQ(messages.size(), 1);
  ASSERT_GT(written.size(), 8);
  EXPECT_EQ(written, formatByDecimals(static_cast<float>(strToValue(written)), -1));
  EXPECT_EQ(typed, QStringList({written, written.chopped(1), QStringLiteral("-1234567")}));
}

TEST_F(GraphDialogs, ChannelSettingsRefuseQuotesAndLimitTheComment) {
  putRegular(0, day0(), 10, 60, [](int i) { return static_cast<float>(i); });
  openGraph();
  ChData[0]->SaveStatus = -1;
  ChData[2]->SaveStatus = -1;
  ChData[2]->Title = QStringLiteral("old");
  form->core().traces[0].Enabled = -1;

  // A quote: refused with the message, nothing stored, the dialog stays.
  script([&](QDialog& d) {
    auto* box = d.findChild<QLineEdit*>(QStringLiteral("TextCHTitle(2)"));
    EXPECT_EQ(box->text(), QStringLiteral("old"));
    EXPECT_EQ(box->maxLength(), 49);
    EXPECT_FALSE(d.findChild<QLineEdit*>(QStringLiteral("TextCHTitle(5)"))->isEnabled());
    EXPECT_FALSE(d.findChild<QCheckBox*>(QStringLiteral("Check1(5)"))->isEnabled());
    box->setText(QStringLiteral("say \"hi\""));
    click(d, "Command1");
    EXPECT_EQ(d.result(), 0);
    click(d, "Command2");
  });
  form->menus().MenuGraphItem[6]->trigger();
  EXPECT_EQ(messages, QStringList({"Cannot use the character of double quotation in comment."}));
  EXPECT_EQ(ChData[2]->Title, QStringLiteral("old"));
  EXPECT_EQ(ChData[2]->SaveStatus, -1);
  EXPECT_EQ(GraphDrawEnabled, -1);

  // OK: comments stored (cut to the file field's 49 bytes, a two-byte
  // character kept whole), every channel marked unsaved, shown flags and
  // bar mode taken.
  const QString longTitle = QString(48, QLatin1Char('a')) + QString::fromUtf8("\u3042");
  script([&](QDialog& d) {
    d.findChild<QLineEdit*>(QStringLiteral("TextCHTitle(2)"))->setText(longTitle);
    d.findChild<QCheckBox*>(QStringLiteral("Check1(0)"))->setChecked(false);
    d.findChild<QCheckBox*>(QStringLiteral("Check2(2)"))->setChecked(true);
    click(d, "Command1");
  });
  form->menus().MenuGraphItem[6]->trigger();
  EXPECT_EQ(ChData[2]->Title, QString(48, QLatin1Char('a')));
  EXPECT_EQ(ChData[0]->SaveStatus, 0);
  EXPECT_EQ(ChData[2]->SaveStatus, 0);
  EXPECT_EQ(form->core().traces[0].Enabled, 0);
  EXPECT_EQ(form->core().traces[2].Enabled, -1);
  EXPECT_EQ(form->core().traces[2].GraphMode, 1);
}

}  // namespace
