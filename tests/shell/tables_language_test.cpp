/*
 * Checks the lookup tables, the display settings and the helpers that act on whole windows. The
 * tables and settings are globals filled by init functions, so each test calls the ones it needs
 * before reading, and the language comes before whatever takes text from it. Table tests compare
 * every row with a literal copy and, where there is a range check, try indexes just outside it.
 * The window tests build small widget trees and look at the fonts and enabled states left behind.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <cmath>

#include "app/shell/GraphRecords.h"
#include "app/shell/Language.h"
#include "app/shell/Tables.h"
#include "tests/shell/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// ---------------------------------------------------------------------------
// Shared tables

TEST(IntervalTable, CodeDisplayPositionAndSecondsForAllSixteenCodes) {
  struct Case {
    int code;
    int16_t seconds;
    int position;
    const char* label;
    int32_t stepSeconds;
  };
  // Code and display position differ: code 14 comes first at position 0, codes 0 to 13 sit one
  // place after their number, and 15 stays at 15. For one day the seconds table holds 10000, while
  // the step is the real 86400, too large for an int16_t.
  const Case cases[] = {
      {14, 1, 0, "1sec", 1},          {0, 2, 1, "2sec", 2},          {1, 5, 2, "5sec", 5},
      {2, 10, 3, "10sec", 10},        {3, 15, 4, "15sec", 15},       {4, 20, 5, "20sec", 20},
      {5, 30, 6, "30sec", 30},        {6, 60, 7, "1min", 60},        {7, 120, 8, "2min", 120},
      {8, 300, 9, "5min", 300},       {9, 600, 10, "10min", 600},    {10, 900, 11, "15min", 900},
      {11, 1200, 12, "20min", 1200},  {12, 1800, 13, "30min", 1800}, {13, 3600, 14, "60min", 3600},
      {15, 10000, 15, "1day", 86400},
  };
  initIntervalTable();
  initIntervalTable();  // filling again changes nothing
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code);
    EXPECT_TRUE(isIntervalCode(c.code));
    EXPECT_EQ(IntervalSeconds[c.code], c.seconds);
    EXPECT_EQ(intervalDisplayPos(c.code), c.position);
    // Checks the way back as well, so the two lookups stay inverse to each other for every code.
    EXPECT_EQ(intervalCodeAt(c.position), c.code);
    EXPECT_EQ(IntervalLabel[c.position], QString::fromLatin1(c.label));
    EXPECT_EQ(intervalStepSeconds(c.code), c.stepSeconds);
  }
  // Out-of-range input must yield -1 from each lookup, so callers have to test for it before using
  // the result as an index.
  for (int bad : {-1, 16, 100}) {
    EXPECT_FALSE(isIntervalCode(bad));
    EXPECT_EQ(intervalDisplayPos(bad), -1);
    EXPECT_EQ(intervalCodeAt(bad), -1);
    EXPECT_EQ(intervalStepSeconds(bad), -1);
  }
}

TEST(UnitTable, TextsIncludingTheTemperatureUnitsOfTheLanguage) {
  // The language has to be set first, because the two temperature entries take their text from it.
  initLanguage();
  initUnitTable();
  const char* const expected[UnitCount] = {"°C", "°F", "%rh", "V", "A", "", "mV", "mA", "klx"};
  for (int code = 0; code < UnitCount; ++code) {
    EXPECT_TRUE(isUnitCode(code));
    EXPECT_EQ(UnitStr[code], QString::fromUtf8(expected[code])) << code;
  }
  EXPECT_TRUE(UnitStr[5].isEmpty());
  EXPECT_FALSE(isUnitCode(-1));
  EXPECT_FALSE(isUnitCode(UnitCount));
}

TEST(DotTable, DecimalsCodesStepsAndPatterns) {
  struct Case {
    int16_t code;
    float step;
    const char* format;
  };
  // Code is the index plus one, and each row moves the decimal point one place: index 0 has step
  // 0.001 and three decimals, index 3 has step 1 and none.
  const Case expected[DotTableCount] = {
      {1, 0.001f, "0.000"}, {2, 0.01f, "00.00"}, {3, 0.1f, "000.0"}, {4, 1.0f, "0000"}};
  initDotTable();
  for (int i = 0; i < DotTableCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(isDotTableIndex(i));
    EXPECT_EQ(DotTable[i].Code, expected[i].code);
    EXPECT_EQ(DotTable[i].Step, expected[i].step);  // the Single nearest the step
    EXPECT_EQ(DotTable[i].Format, QString::fromLatin1(expected[i].format));
  }
  EXPECT_FALSE(isDotTableIndex(-1));
  EXPECT_FALSE(isDotTableIndex(DotTableCount));
}

TEST(AlarmAndNumberTables, Texts) {
  initAlarmJudgeTable();
  EXPECT_EQ(AlarmJudgeStr[0], "IN");
  EXPECT_EQ(AlarmJudgeStr[1], "HI");
  EXPECT_EQ(AlarmJudgeStr[2], "LO");
  // Judgement 3 is the combination of 1 and 2, and its text joins theirs.
  EXPECT_EQ(AlarmJudgeStr[3], "HI and LO");
  EXPECT_FALSE(isAlarmJudge(4));

  initNumberList();
  EXPECT_EQ(NumberStr[0], "0");
  EXPECT_EQ(NumberStr[7], "7");  // no leading zero
  EXPECT_EQ(NumberStr[10], "10");
  EXPECT_EQ(NumberStr[59], "59");
}

TEST(PreheatTable, LabelsNumbersCodesAndSeconds) {
  struct Case {
    const char* label;
    int16_t no, code, seconds;
  };
  // For the timed rows the code is 16 times the number, so number 3 gives 48; OFF has number -1
  // but code 112. The whole seconds of "0.5sec" are 0, the same as for OFF, so the two can be told
  // apart by number or code but not by seconds.
  const Case expected[PreheatCount] = {
      {"OFF", -1, 112, 0}, {"0.5sec", 0, 0, 0},  {"1sec", 1, 16, 1},   {"2sec", 2, 32, 2},
      {"5sec", 3, 48, 5},  {"10sec", 4, 64, 10}, {"30sec", 5, 80, 30}, {"60sec", 6, 96, 60}};
  initPreheatTable();
  for (int i = 0; i < PreheatCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PreheatLabel[i], QString::fromLatin1(expected[i].label));
    EXPECT_EQ(PreheatNo[i], expected[i].no);
    EXPECT_EQ(PreheatCode[i], expected[i].code);
    EXPECT_EQ(PreheatSeconds[i], expected[i].seconds);
  }
}

// ---------------------------------------------------------------------------
// Language and display set-up

TEST(UiSettings, FontsOffsetAndTwipsAfterStartUp) {
  initLanguage();  // as start-up does before the base font choice
  initUiSettings();
  EXPECT_EQ(EnglishMode, 1);
  EXPECT_EQ(ResIdOffset, 10000);
  EXPECT_EQ(TempUnitC, QStringLiteral("°C"));
  EXPECT_EQ(TempUnitF, QStringLiteral("°F"));
  EXPECT_EQ(RangeSep, "~");
  EXPECT_EQ(UiFontName, "MS Sans Serif");
  EXPECT_EQ(UiFontSize, 8);
  EXPECT_EQ(FixedFontName, "Courier New");
  EXPECT_EQ(GraphFontName, UiFontName);
  EXPECT_EQ(GraphFontSize, 7);
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Stops here without a screen, since the next lines dereference the pointer.
  ASSERT_NE(screen, nullptr);
  // An inch has 1440 twips, so a 96 dpi screen gives 15 per pixel and a 120 dpi screen 12.
  EXPECT_EQ(TwipsPerPixelX, std::nearbyint(1440.0 / screen->logicalDotsPerInchX()));
  EXPECT_EQ(TwipsPerPixelY, std::nearbyint(1440.0 / screen->logicalDotsPerInchY()));
}

TEST(UiSettings, EveryCallShowsTheGridAgain) {
  SavedGraphSettings.GridOn = 0;  // a loaded view with the grid off
  initUiSettings();               // a data-table window loads
  // On is stored as -1, not 1, so code that compares the flag with 1 would miss it.
  EXPECT_EQ(SavedGraphSettings.GridOn, -1);
}

TEST(FileExists, FilesOnlyAndErrorsCountAsMissing) {
  const QString root = testsupport::tempRoot();
  // Opening for writing is enough to create the file; it stays empty, and an empty file still
  // counts as existing.
  QFile file(root + "/present.txt");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  ASSERT_TRUE(QDir(root).mkdir("folder"));
  EXPECT_TRUE(fileExists(root + "/present.txt"));
  EXPECT_FALSE(fileExists(root + "/missing.txt"));
  EXPECT_FALSE(fileExists(root + "/folder"));
  EXPECT_FALSE(fileExists(""));
  // Uses a file as if it were a folder, so the lookup itself fails; that must read as missing too.
  EXPECT_FALSE(fileExists(root + "/present.txt/below"));
}

TEST(SetFormFont, EveryControlGetsTheControlFont) {
  initUiSettings();
  QWidget window;
  // The window owns its controls and deletes them when it leaves scope, so nothing here is freed
  // by hand.
  auto* label = new QLabel("x", &window);
  auto* button = new QPushButton("OK", &window);
  auto* box = new QLineEdit(&window);
  setFormFont(&window);
  for (QWidget* control :
       {static_cast<QWidget*>(label), static_cast<QWidget*>(button), static_cast<QWidget*>(box)}) {
    // family() returns the requested name rather than the font Qt substitutes, so this holds on
    // machines without that font.
    EXPECT_EQ(control->font().family(), "MS Sans Serif");
    EXPECT_EQ(control->font().pointSize(), 8);
  }
  setFormFont(nullptr);  // nothing to do, nothing breaks
}

// Controls that are hidden keep their enabled state; all others follow the
// flag, whether or not the window itself is on the screen yet.
void checkControlsEnabled(bool showWindow) {
  QWidget window;
  auto* shown = new QPushButton("a", &window);
  auto* hidden = new QPushButton("b", &window);
  auto* hiddenDisabled = new QPushButton("c", &window);
  auto* visibleAction = new QAction("d", &window);
  auto* hiddenAction = new QAction("e", &window);
  // Before the window is shown, isVisible() is false for all three buttons. Only the explicit
  // hide() separates these two from the first, so the helper under test cannot rely on visibility
  // alone.
  hidden->hide();
  hiddenDisabled->hide();
  // Each hidden button guards one direction: the enabled one would reveal a wrong disabling pass,
  // this one a wrong enabling pass.
  hiddenDisabled->setEnabled(false);
  hiddenAction->setVisible(false);
  if (showWindow) window.show();

  setControlsEnabled(&window, false);
  EXPECT_FALSE(shown->isEnabled());
  EXPECT_TRUE(hidden->isEnabled());
  EXPECT_FALSE(visibleAction->isEnabled());
  // A hidden action cannot be chosen anyway; shown again it is still enabled.
  hiddenAction->setVisible(true);
  EXPECT_TRUE(hiddenAction->isEnabled());

  // Runs on the state left by the disabling call, so the visible button and action must come back
  // on.
  setControlsEnabled(&window, true);
  EXPECT_TRUE(shown->isEnabled());
  EXPECT_FALSE(hiddenDisabled->isEnabled());
  EXPECT_TRUE(visibleAction->isEnabled());
}

TEST(SetControlsEnabled, HiddenControlsKeepTheirState) {
  {
    // The braces end each trace before the next begins, so a failure inside the helper names the
    // right run.
    SCOPED_TRACE("window shown");
    checkControlsEnabled(true);
  }
  {
    SCOPED_TRACE("window not shown yet");
    checkControlsEnabled(false);
  }
}

}  // namespace
