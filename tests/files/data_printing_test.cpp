// Data printing: the padding helpers, the colour mode, the line layout
// engine, the listing of small fixtures on a recording surface, the batches
// by paper and orientation, Esc and failures in the job window, and real
// PDF files through the printer of the run.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>

#include "app/files/DataPrinting.h"
#include "app/files/FileCommands.h"
#include "app/files/PrintLayout.h"
#include "app/files/TextExport.h"
#include "app/shell/PrinterSetup.h"
#include "platform/Printer.h"
#include "tests/files/FilesFixture.h"
#include "tests/support/PdfTools.h"
#include "tests/support/Services.h"

namespace {

// Builds a sample time as a day count: the seconds are added as a fraction of the 86400 in a day,
// so 30 s adds about 0.000347. The date is fixed at 5 March 2024, which is what lets rows() find
// the value rows by their "24/03/05".
double at(int hour, int minute, int second) {
  return makeDate(2024, 3, 5) + makeTime(hour, minute, 0) + second / 86400.0;
}

// One text of a recorded listing with its pixel position. The defaulted equality lets whole
// vectors be compared, so a test checks the order of the output as well as its places and wording.
struct Printed {
  int32_t x;
  int32_t y;
  QString text;
  bool operator==(const Printed&) const = default;
};
// Found by GoogleTest through the argument's namespace, so it has to stay in the same namespace as
// Printed. It makes a failed comparison show places and texts instead of raw bytes.
void PrintTo(const Printed& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ", \"" << p.text.toStdString() << "\")";
}

// Records the listing: every text at its place, each character 6 pixels
// wide and every text 10 pixels high.
class RecordingListing : public ListingSurface {
 public:
  // Keeps only the last font set, so a test that reads it after the listing sees the font in force
  // at the end.
  void setFont(const QString& family, int pointSize) override {
    font = family;
    size = pointSize;
  }
  int textHeight(const QString&) const override { return 10; }
  // The fixed metrics make the expected places computable by hand. "Page  1" has 7 characters, so
  // it is 42 pixels wide; drawn at x 548 it ends at 590, 10 pixels short of a 600 pixel page.
  int textWidth(const QString& t) const override { return 6 * static_cast<int>(t.size()); }
  void text(int32_t x, int32_t y, const QString& t) override { texts.push_back({x, y, t}); }
  std::vector<Printed> texts;
  QString font;
  int size = 0;
};

// Fixture that replaces the process-wide printer hooks: the list of queues, the offer of a PDF
// printer and the answer to the set-up dialog. Tests install what they need and TearDown puts the
// hooks back, since they would otherwise leak into later tests.
class DataPrinting : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    // One made-up queue lets the check for a printer pass on a machine that has none. Tests about
    // a missing printer override it.
    platform::setPrinterQueueProvider([] { return QStringList{QStringLiteral("queue")}; });
  }
  void TearDown() override {
    // An empty provider brings back the real list of queues, and an empty responder takes away the
    // scripted answer, which may hold a pointer to a finished test's local counter.
    platform::setPrinterQueueProvider({});
    platform::setPdfPrinterOffered(true);
    platform::setPrinterSetupResponder({});
    FilesTest::TearDown();
  }

  // Lists the chosen slots (all their data) on a recording page of
  // 600 x 800 pixels at one pixel per point.
  static bool listOnRecorder(RecordingListing& surface, const std::vector<int>& chosen,
                             int* pages = nullptr, int32_t height = 800) {
    // Selects the whole range of a slot, from sample 0 to its last one. The slot must already hold
    // channel data, because the last number is read from it.
    for (const int s : chosen) {
      ChSelection& sel = ChSelections[static_cast<size_t>(s)];
      sel.Selected = -1;
      sel.FirstNo = 0;
      sel.LastNo = ChData[static_cast<size_t>(s)]->LastDataNo;
    }
    // The listing is run here without the command and its job window, so the job mode is set by
    // hand.
    FileJobMode = FileJobPrint;
    // Counts the page turns. The comma expression in the callback below adds one and then returns
    // true, which tells the listing that the new page is there.
    int newPages = 0;
    ListingPrinter out(
        surface, [&] { return ++newPages, true; }, 600, height, 1.0f);
    const bool done = PrintToTextFile2(out);
    // The first page is never announced through the callback, so the page count is one more than
    // the turns: one turn means 2 pages. It is stored even when the listing fails.
    if (pages) *pages = newPages + 1;
    return done;
  }

  // The value rows of a recorded listing: every text that starts with the
  // date.
  static QStringList rows(const RecordingListing& surface) {
    // Headings, page numbers and column headers start differently and drop out, which leaves the
    // value rows in the order they were drawn. This works for samples timed with at().
    QStringList out;
    for (const Printed& p : surface.texts)
      if (p.text.startsWith(QStringLiteral("24/03/05"))) out << p.text;
    return out;
  }

  // The printer of the run set up as a PDF file of the paper and
  // orientation by the next set-up dialog.
  static void choosePdf(const QString& path, QPageSize::PageSizeId paper,
                        QPageLayout::Orientation orientation, int* dialogs = nullptr) {
    // Everything is captured by copy, so the responder stays valid after this function returns.
    // The copied counter pointer still refers to the caller's variable, which must live as long as
    // dialogs can open. The responder answers each set-up dialog until another one replaces it.
    platform::setPrinterSetupResponder([=](QPrinter& printer) {
      if (dialogs) ++*dialogs;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(path);
      printer.setPageSize(QPageSize(paper));
      printer.setPageOrientation(orientation);
      return true;
    });
  }

  // A print-mode choice dialog answered with OK (all data, the ticks as
  // they are).
  static platform::ModalHandler okChoice() {
    return [](QDialog& dialog) {
      // The cast to a reference throws if a different dialog opens at this point, so a wrong order
      // of windows cannot pass unnoticed.
      auto& box = dynamic_cast<frmSelectSaveCh&>(dialog);
      box.cmdOk_Click();
      return box.result();
    };
  }
};

// The width is a minimum: a text that is already as long or longer comes back uncut, and a
// negative width changes nothing. padRight puts the spaces in front, so "abc" at width 5 becomes "
// abc"; padLeft puts them behind.
TEST_F(DataPrinting, PaddingToAFixedWidth) {
  struct Case {
    const char* text;
    int16_t width;
    const char* right;
    const char* left;
  };
  const Case cases[] = {
      {"abc", 5, "  abc", "abc  "}, {"abc", 3, "abc", "abc"},  {"abc", 2, "abc", "abc"},
      {"", 2, "  ", "  "},          {"abc", -1, "abc", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(padRight(QString::fromLatin1(c.text), c.width), QString::fromLatin1(c.right));
    EXPECT_EQ(padLeft(QString::fromLatin1(c.text), c.width), QString::fromLatin1(c.left));
  }
}

TEST_F(DataPrinting, ColourModeFromTheSettingsAndThePrinter) {
  struct Case {
    int16_t color;
    int16_t mono;
    bool printerColor;
    int32_t mode;
  };
  // The colour setting wins over the monochrome one, and the printer's own ability counts only
  // when both are 0. Any non-zero value means set, so 1 works like -1. Mode 2 is the result for
  // colour and 1 for monochrome: {0, 0, true} gives 2 and {0, 0, false} gives 1.
  const Case cases[] = {
      {-1, 0, false, 2}, {-1, -1, false, 2}, {0, -1, true, 1}, {0, 1, true, 1},
      {0, 0, true, 2},   {0, 0, false, 1},   {1, 0, true, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(colorModeFor(c.color, c.mono, c.printerColor), c.mode)
        << c.color << " " << c.mono << " " << c.printerColor;

  // The set-up applies it; a cancelled dialog keeps the mode.
  AlwaysColorPrint = 0;
  AlwaysMonochromePrint = -1;
  platform::setPrinterSetupResponder([](QPrinter&) { return true; });
  ASSERT_TRUE(askPrinterSetup(nullptr));
  EXPECT_EQ(PrintColorMode, 1);
  // With both settings off, an accepted dialog on a colour printer would give mode 2. The 1
  // expected after the cancelled dialog is therefore the value left by the accepted one before it.
  AlwaysMonochromePrint = 0;
  platform::setPrinterSetupResponder([](QPrinter&) { return false; });
  EXPECT_FALSE(askPrinterSetup(nullptr));
  EXPECT_EQ(PrintColorMode, 1);
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
}

TEST_F(DataPrinting, TheSetUpOpensOnThePdfPrinterAndNotWithoutAnyPrinter) {
  // No queue, but the set-up's PDF file is a printer: no message, the dialog.
  platform::setPrinterQueueProvider([] { return QStringList{}; });
  // Counts the set-up dialogs through the responder, which stays installed for all three calls.
  // The count must stand still when there is no printer and rise again once a queue appears.
  int dialogs = 0;
  choosePdf(tempFile("none.pdf"), QPageSize::A4, QPageLayout::Portrait, &dialogs);
  EXPECT_TRUE(askPrinterSetup(nullptr));
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
  EXPECT_EQ(dialogs, 1);

  // No printer at all: the message, false, and no dialog.
  platform::setPdfPrinterOffered(false);
  EXPECT_FALSE(askPrinterSetup(nullptr));
  ASSERT_EQ(testsupport::dialogs().boxTexts(), QStringList{"Printer is not installed."});
  EXPECT_EQ(testsupport::dialogs().boxes()[0].icon, platform::Icon::Information);
  EXPECT_EQ(dialogs, 1);

  // A queue alone is a printer too.
  platform::setPrinterQueueProvider([] { return QStringList{QStringLiteral("queue")}; });
  EXPECT_TRUE(askPrinterSetup(nullptr));
  EXPECT_EQ(dialogs, 2);
  // The single message is the one from the call without a printer; neither successful call added
  // another.
  EXPECT_EQ(testsupport::dialogs().boxes().size(), 1u);
}

TEST_F(DataPrinting, LineLayoutColumnsPagesAndPageNumbers) {
  RecordingListing surface;
  int newPages = 0;
  // 200 pixels high: lines of 11 pixels from 30 down, 40 left at the
  // bottom: lines 0 to 11 on a page.
  ListingPrinter out(
      surface, [&] { return ++newPages, true; }, 600, 200, 1.0f);
  // The layout values have to be in place before initPrintLayout, which works out the line height
  // and the lines per page from them.
  out.state.PrintScaleY = 1.0f;
  out.state.PrintLeft = 40;
  out.state.PrintTop = 30;
  out.state.PrintColWidth = 180;
  out.initPrintLayout();
  EXPECT_EQ(out.state.PrintLineHeight, 11);
  EXPECT_EQ(out.state.PrintLinesPerCol, 11);
  out.printPageNo();
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(out.state.PrintPageFull, 0) << i;
    out.printLine(QString::number(i));
  }
  // The twelfth line only marks the page as full. The turn waits until something more is printed,
  // so a listing that ends exactly at the bottom leaves no empty page behind it.
  EXPECT_EQ(out.state.PrintPageFull, -1);
  EXPECT_EQ(newPages, 0);
  out.printLine(QStringLiteral("next"));
  EXPECT_EQ(newPages, 1);
  EXPECT_EQ(out.state.PrintPageFull, 0);
  // The offset counts characters: 3 of 6 pixels from the left edge at 40 give x 58. The call stays
  // on its line, so nextPrintLine is needed before "after" can land one line lower, at y 52.
  out.printAtOffset(3, QStringLiteral("a long text that runs on"));
  out.nextPrintLine();
  out.printLine(QStringLiteral("after"));

  const std::vector<Printed> expected = {
      {548, 14, "Page  1"}, {40, 30, "0"},
      {40, 41, "1"},        {40, 52, "2"},
      {40, 63, "3"},        {40, 74, "4"},
      {40, 85, "5"},        {40, 96, "6"},
      {40, 107, "7"},       {40, 118, "8"},
      {40, 129, "9"},       {40, 140, "10"},
      {40, 151, "11"},      {548, 14, "Page  2"},
      {40, 30, "next"},     {58, 41, "a long text that runs on"},
      {40, 52, "after"},
  };
  EXPECT_EQ(surface.texts, expected);
}

TEST_F(DataPrinting, ListingOfOneChannel) {
  // Three samples 60 s apart, with 6 as the matching interval code. The last one is the
  // under-range marker, which has to print as "-OVER" in the same nine-character field as a
  // number.
  channel(0, {1, 2, MinusOverValue}, 60, 6, at(10, 20, 30));
  RecordingListing surface;
  ASSERT_TRUE(listOnRecorder(surface, {0}));
  EXPECT_EQ(surface.font, FixedFontName);
  EXPECT_EQ(surface.size, UiFontSize - 1);
  const QString unit = TextChInfos[0].UnitText;
  // The parts of the channel line stand at fixed character offsets from x 40: 5, 30, 76 and 101
  // characters of 6 pixels give 70, 220, 496 and 646. The column header and the value rows are
  // each drawn as one text of 26 characters.
  const std::vector<Printed> expected = {
      {548, 14, "Page  1"},
      {40, 30, "<<Channel information>>"},
      {40, 41, "CH1"},
      {70, 41, "Serial No.:52D81234"},
      {220, 41, "Comments:Room 1"},
      {496, 41, "Unit:" + unit},
      {646, 41, "Interval:" + TextChInfos[0].IntervalStr},
      {40, 52, "  Date     Time       CH1 "},
      {40, 63, "24/03/05 10:20:30      1.0"},
      {40, 74, "24/03/05 10:21:30      2.0"},
      {40, 85, "24/03/05 10:22:30    -OVER"},
  };
  EXPECT_EQ(surface.texts, expected);
  // The date and time part of the header is as wide as "24/03/05 10:20:30", so the nine-character
  // channel fields that follow line up under their names.
  EXPECT_EQ(QStringLiteral("  Date     Time  ").size(), 17);
}

// A row stands for one shown second. The listing takes the earliest second that still has a
// sample, prints the values of the channels that have one there and leaves the others blank.
TEST_F(DataPrinting, RowsMergeByTheShownSecond) {
  struct Case {
    const char* name;
    std::function<void()> channels;
    QStringList rows;
  };
  // A channel without a sample still takes its nine characters, or the values of later channels
  // would slide into its column.
  const QString blank(9, QLatin1Char(' '));
  const std::vector<Case> cases = {
      {"1 s beside 2 s from the same second",
       [] {
         // Channel 1 has samples at seconds 0 and 2 only, so the rows at seconds 1 and 3 carry its
         // blank field.
         channel(0, {1, 2, 3, 4}, 1, 14, at(10, 0, 0));
         channel(1, {5, 6}, 2, 0, at(10, 0, 0));
       },
       {"24/03/05 10:00:00      1.0      5.0", "24/03/05 10:00:01      2.0" + blank,
        "24/03/05 10:00:02      3.0      6.0", "24/03/05 10:00:03      4.0" + blank}},
      {"the later channel's earlier sample starts its own row",
       [] {
         // Channel 0 has samples at seconds 0 and 2, channel 1 at 1 and 2. Second 1 gets a row
         // that channel 0 has no part in, and at second 2 both meet again.
         channel(0, {1, 2}, 2, 0, at(10, 0, 0));
         channel(1, {5, 6}, 1, 14, at(10, 0, 1));
       },
       {"24/03/05 10:00:00      1.0" + blank, "24/03/05 10:00:01" + blank + "      5.0",
        "24/03/05 10:00:02      2.0      6.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the channels and choices of the previous case. The case's data is built by a function
    // for this reason: it has to be made after the reset.
    resetGlobals();
    c.channels();
    RecordingListing surface;
    ASSERT_TRUE(listOnRecorder(surface, {0, 1}));
    EXPECT_EQ(rows(surface), c.rows);
  }
}

TEST_F(DataPrinting, AFullPageStartsTheNextWithTheHeader) {
  std::vector<float> values;
  for (int i = 0; i < 10; ++i) values.push_back(static_cast<float>(i));
  channel(0, values, 60, 6, at(10, 0, 0));
  RecordingListing surface;
  int pages = 0;
  // 200 pixels: lines 0 to 11 per page; page 1 has the information block
  // (3 lines) and 9 rows, page 2 the header and the last row.
  ASSERT_TRUE(listOnRecorder(surface, {0}, &pages, 200));
  EXPECT_EQ(pages, 2);
  // Guards the step back from the end below, which would be undefined on a shorter list.
  ASSERT_GE(surface.texts.size(), 3u);
  const std::vector<Printed> tail(surface.texts.end() - 3, surface.texts.end());
  // The continued page repeats the column header but not the channel information. The tenth
  // sample, value 9 taken nine minutes after 10:00:00, is the one row left for it.
  const std::vector<Printed> expected = {{548, 14, "Page  2"},
                                         {40, 30, "  Date     Time       CH1 "},
                                         {40, 41, "24/03/05 10:09:00      9.0"}};
  EXPECT_EQ(tail, expected);
}

TEST_F(DataPrinting, ChannelsPerListingAndTheTwoBatches) {
  struct Case {
    int16_t orientation;
    int16_t paper;
    int channels;
  };
  // The limit follows the width of the paper: a row of 10 channels is 17 + 10 * 9 = 107
  // characters, one of 14 is 143. It stops at 16, the number of slots. A paper that cannot be used
  // gives 0 instead of a limit.
  const Case cases[] = {
      {OrientPortrait, PaperLetter, 10},
      {OrientPortrait, PaperA4, 10},
      {OrientPortrait, PaperB4, 14},
      {OrientPortrait, PaperA3, 16},
      {OrientLandscape, PaperLetter, 16},
      {OrientLandscape, PaperA4, 16},
      {OrientLandscape, PaperB4, 16},
      {OrientLandscape, PaperA3, 16},
      {OrientPortrait, PaperLegal, 0},
      {OrientLandscape, PaperUser, 0},
      {OrientPortrait, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(channelsPerListing(c.orientation, c.paper), c.channels)
        << c.orientation << " " << c.paper;

  // Twelve chosen of the sixteen (slots 1 and 5 and 9 and 13 not).
  for (int s = 0; s < 16; ++s)
    ChSelections[static_cast<size_t>(s)].Selected = (s % 4 == 1) ? 0 : -1;
  bool dropped = false;
  // Keeps the first ten chosen channels, clears the rest and returns the whole choice as it was.
  // The second batch can only be worked out from that saved copy, as the selections themselves
  // have been cut.
  const auto saved = keepFirstListing(10, dropped);
  EXPECT_TRUE(dropped);
  std::vector<int> first;
  for (int s = 0; s < 16; ++s)
    if (ChSelections[static_cast<size_t>(s)].Selected == -1) first.push_back(s);
  // The limit counts chosen channels, not slots. Four slots are left out, so the tenth chosen one
  // is slot 12, and slots 14 and 15 remain for the second listing.
  EXPECT_EQ(first, (std::vector<int>{0, 2, 3, 4, 6, 7, 8, 10, 11, 12}));
  ASSERT_TRUE(chooseSecondListing(saved, 10));
  std::vector<int> second;
  for (int s = 0; s < 16; ++s)
    if (ChSelections[static_cast<size_t>(s)].Selected == -1) second.push_back(s);
  EXPECT_EQ(second, (std::vector<int>{14, 15}));

  // All in the first listing: nothing is left for a second.
  for (int s = 0; s < 16; ++s) ChSelections[static_cast<size_t>(s)].Selected = s < 12 ? -1 : 0;
  // The flag is still true from the call above, so the check that follows also shows that it is
  // set back when nothing is dropped.
  const auto all = keepFirstListing(16, dropped);
  EXPECT_FALSE(dropped);
  EXPECT_FALSE(chooseSecondListing(all, 16));
  // When there is no second listing the call still clears the selections, so nothing stays chosen
  // after the last batch.
  for (const ChSelection& sel : ChSelections) EXPECT_EQ(sel.Selected, 0);
}

TEST_F(DataPrinting, PaperAndOrientationCodesOfThePrinter) {
  struct Case {
    QPageSize paper;
    int16_t code;
    bool accepted;
  };
  // Both B4 sizes share one code. Having a code does not make a paper usable: Legal, A5 and a
  // custom size are recognised and still refused, while a size without a code gives 0. ExactMatch
  // keeps Qt from replacing the custom size by a standard one close to it.
  const std::vector<Case> cases = {
      {QPageSize(QPageSize::Letter), PaperLetter, true},
      {QPageSize(QPageSize::A4), PaperA4, true},
      {QPageSize(QPageSize::A3), PaperA3, true},
      {QPageSize(QPageSize::B4), PaperB4, true},
      {QPageSize(QPageSize::JisB4), PaperB4, true},
      {QPageSize(QPageSize::Legal), PaperLegal, false},
      {QPageSize(QPageSize::A5), 11, false},
      {QPageSize(QSizeF(100, 150), QPageSize::Millimeter, "own", QPageSize::ExactMatch), PaperUser,
       false},
      {QPageSize(QPageSize::Envelope10), 0, false},
  };
  QPrinter printer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper.name().toStdString());
    printer.setPageSize(c.paper);
    EXPECT_EQ(paperSizeCode(printer), c.code);
    EXPECT_EQ(paperAccepted(paperSizeCode(printer)), c.accepted);
  }
  printer.setPageOrientation(QPageLayout::Portrait);
  EXPECT_EQ(orientationCode(printer), OrientPortrait);
  printer.setPageOrientation(QPageLayout::Landscape);
  EXPECT_EQ(orientationCode(printer), OrientLandscape);
}

TEST_F(DataPrinting, TwelveChannelsByPaperThroughTheCommand) {
  struct Case {
    QPageSize::PageSizeId paper;
    QPageLayout::Orientation orientation;
    std::vector<int16_t> jobs;  // job modes of the job windows
    QStringList labels;
  };
  // Portrait Letter takes ten channels, so twelve need two jobs: the first runs in the mode that
  // says more follows, the second in the normal one. The other two papers take all twelve in a
  // single job.
  const std::vector<Case> cases = {
      {QPageSize::Letter,
       QPageLayout::Portrait,
       {FileJobPrintMore, FileJobPrint},
       {"", "Printing completed."}},
      {QPageSize::Letter, QPageLayout::Landscape, {FileJobPrint}, {"Printing completed."}},
      {QPageSize::A3, QPageLayout::Portrait, {FileJobPrint}, {"Printing completed."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QPageSize::name(c.paper).toStdString() +
                 (c.orientation == QPageLayout::Portrait ? " portrait" : " landscape"));
    resetGlobals();
    testsupport::dialogs().clear();
    for (int s = 0; s < 12; ++s) channel(s, {1, 2}, 60, 6, at(10, 0, 0));
    choosePdf(tempFile("twelve.pdf"), c.paper, c.orientation);
    // The handlers are used up in the order they are added, one for each dialog, so the choice
    // dialog's has to come before those of the job windows.
    testsupport::dialogs().onModal(okChoice());
    std::vector<int16_t> jobs;
    QStringList labels;
    std::vector<std::vector<int>> listed;
    for (size_t k = 0; k < c.jobs.size(); ++k) {
      testsupport::dialogs().onModal([&](QDialog& dialog) {
        // The mode and the selections are noted before the job runs, because the command changes
        // both between the two listings.
        jobs.push_back(FileJobMode);
        std::vector<int> chosenNow;
        for (int s = 0; s < 16; ++s)
          if (ChSelections[static_cast<size_t>(s)].Selected == -1) chosenNow.push_back(s);
        listed.push_back(chosenNow);
        QString label;
        // Builds the usual job window handler and runs it at once on this dialog, so the test can
        // look at the state before and after the job.
        const int result = runJobWindow(&label)(dialog);
        // The closing message is checked only for the last job; one with more to follow is noted
        // as an empty text.
        labels << (FileJobMode == FileJobPrintMore ? QString() : label);
        return result;
      });
    }
    mnuFilePrintDataSub();
    EXPECT_EQ(jobs, c.jobs);
    EXPECT_EQ(labels, c.labels);
    // A handler left over would mean that fewer job windows opened than the case expects.
    EXPECT_EQ(testsupport::dialogs().pending(), 0u);
    if (c.jobs.size() == 2) {
      EXPECT_EQ(listed[0], (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
      EXPECT_EQ(listed[1], (std::vector<int>{10, 11}));
    } else {
      EXPECT_EQ(listed[0].size(), 12u);
    }
    // The choice left behind is the last listing's.
    for (int s = 0; s < 16; ++s)
      EXPECT_EQ(ChSelections[static_cast<size_t>(s)].Selected,
                c.jobs.size() == 2 && s >= 10 && s < 12 ? -1 : 0)
          << s;
  }
}

TEST_F(DataPrinting, EscInTheFirstListingCancelsTheSecond) {
  for (int s = 0; s < 12; ++s) channel(s, {1, 2}, 60, 6, at(10, 0, 0));
  choosePdf(tempFile("esc.pdf"), QPageSize::Letter, QPageLayout::Portrait);
  testsupport::dialogs().onModal(okChoice());
  QString label;
  // The extra function gets the job window and sets its cancel flag, as Esc does. No handler is
  // added for a second job window, since none may open.
  testsupport::dialogs().onModal(
      runJobWindow(&label, [](frmFileAccess& window) { window.CancelRequested = -1; }));
  // The counter runs on through the test, so the dialogs of this command are the difference.
  const int before = testsupport::dialogs().modalCount();
  mnuFilePrintDataSub();
  EXPECT_EQ(label, "Canceled processing.");
  // The choice dialog and the first job window only.
  EXPECT_EQ(testsupport::dialogs().modalCount() - before, 2);
  for (const ChSelection& sel : ChSelections) EXPECT_EQ(sel.Selected, 0);
}

// The graph window as the command sees it: visible, with its cursors'
// span for the shown channels.
class SpanGraph : public QuietGraphService {
 public:
  bool isGraphLoaded() override { return true; }
  bool isGraphVisible() override { return true; }
  // Hands out the prepared spans and reports success, which makes the graph's answer the choice of
  // channels and samples to print.
  bool setPrintRange(std::array<PrintSpan, 16>& spans) override {
    spans = given;
    return true;
  }
  // All zero at first, so a channel takes no part until a test fills its entry with the chosen
  // flag -1 and its first and last sample number.
  std::array<PrintSpan, 16> given{};
};

TEST_F(DataPrinting, BetweenTheCursorsTheGraphChoosesChannelsAndSpans) {
  if (!testsupport::pdfToolsThere()) GTEST_SKIP() << "pdftotext and pdftoppm are not installed";
  channel(0, {1, 2, 3, 4}, 60, 6, at(10, 0, 0));
  channel(1, {11, 12, 13, 14}, 60, 6, at(10, 0, 0));
  SpanGraph graph;
  // Sample numbers start at 0, so 1 to 2 are the values 12 and 13, taken at 10:01:00 and 10:02:00.
  graph.given[1] = {-1, 1, 2};  // CH2 from its second to its third sample
  // Declared after the graph so that it is destroyed first: the service is taken out while the
  // object it points to still exists.
  testsupport::ScopedService<GraphService> installed(installGraphService, &graph);
  const QString path = tempFile("between.pdf");
  choosePdf(path, QPageSize::A4, QPageLayout::Portrait);
  // CH1 stays ticked in the dialog; the graph's choice replaces the ticks.
  testsupport::dialogs().onModal([](QDialog& dialog) {
    auto& box = dynamic_cast<frmSelectSaveCh&>(dialog);
    // Setting the button is followed by a direct call of its click handler, and both come before
    // OK so that the range mode is in place when the dialog is accepted.
    box.Option1[1]->setChecked(true);
    box.Option1_Click();
    box.cmdOk_Click();
    return box.result();
  });
  QString label;
  testsupport::dialogs().onModal(runJobWindow(&label));
  mnuFilePrintDataSub();
  ASSERT_EQ(label, "Printing completed.");
  EXPECT_EQ(PrintRangeMode, 1);
  const QString text = testsupport::pdfText(path);
  EXPECT_FALSE(text.contains(QRegularExpression("CH1 +Serial"))) << text.toStdString();
  // CH2 following directly on the time shows that CH1 has no column, not even an empty one.
  EXPECT_TRUE(text.contains(QRegularExpression("Time +CH2")));
  QStringList rows;
  // Runs of spaces are reduced to one, because the spacing in text taken from a PDF need not match
  // the padding of the listing.
  for (const QString& line : text.split(QLatin1Char('\n')))
    if (line.startsWith("24/03/05")) rows << line.simplified();
  EXPECT_EQ(rows, (QStringList{"24/03/05 10:01:00 12.0", "24/03/05 10:02:00 13.0"}));
}

TEST_F(DataPrinting, RefusedPaperNoChannelAndNoPrinter) {
  channel(0, {1, 2}, 60, 6, at(10, 0, 0));
  for (const QPageSize::PageSizeId paper : {QPageSize::Legal, QPageSize::A5}) {
    // Resets the recorded messages and the dialog count, so the checks below see this paper alone.
    testsupport::dialogs().clear();
    choosePdf(tempFile("refused.pdf"), paper, QPageLayout::Portrait);
    testsupport::dialogs().onModal(okChoice());
    mnuFilePrintDataSub();
    EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{"Use Letter, A4, A3 or B4 paper"});
    // The one dialog is the choice of channels: the paper is refused before a job window opens,
    // and so no file is begun.
    EXPECT_EQ(testsupport::dialogs().modalCount(), 1);
  }
  EXPECT_FALSE(QFile::exists(tempFile("refused.pdf")));

  // The hidden Print item says it with a full stop.
  testsupport::dialogs().clear();
  choosePdf(tempFile("refused.pdf"), QPageSize::Legal, QPageLayout::Portrait);
  testsupport::dialogs().onModal(okChoice());
  mnuFilePrintSub();
  EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{"Use Letter, A4, A3 or B4 paper."});

  // No box ticked.
  testsupport::dialogs().clear();
  testsupport::dialogs().onModal([](QDialog& dialog) {
    auto& box = dynamic_cast<frmSelectSaveCh&>(dialog);
    // Slot 0 is the one channel with data, so clearing its box leaves nothing to print.
    box.chkCh[0]->setChecked(false);
    box.cmdOk_Click();
    return box.result();
  });
  mnuFilePrintDataSub();
  EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{"Cannot find channel to print."});

  // No printer at all: its one message after the choice, no job, no file.
  testsupport::dialogs().clear();
  platform::setPrinterQueueProvider([] { return QStringList{}; });
  platform::setPdfPrinterOffered(false);
  // The responder would accept a set-up dialog and name this file. That the file does not exist at
  // the end shows the command stopped before printing.
  choosePdf(tempFile("none.pdf"), QPageSize::A4, QPageLayout::Portrait);
  testsupport::dialogs().onModal(okChoice());
  mnuFilePrintDataSub();
  EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{"Printer is not installed."});
  EXPECT_EQ(testsupport::dialogs().modalCount(), 1);
  EXPECT_FALSE(QFile::exists(tempFile("none.pdf")));
}

TEST_F(DataPrinting, AFailedListingDropsThePrinterDocument) {
  // The reference is kept so that the test can break the interval code and later repair it on the
  // same channel.
  ClassData& d = channel(0, {1, 2}, 60, 6, at(10, 0, 0));
  d.IntervalNo = 99;  // a code outside its table fails the preparation
  choosePdf(tempFile("failed.pdf"), QPageSize::A4, QPageLayout::Portrait);
  testsupport::dialogs().onModal(okChoice());
  QString label;
  bool openInside = false;
  testsupport::dialogs().onModal([&](QDialog& dialog) {
    const int result = runJobWindow(&label)(dialog);
    // Read after the job has ended but before the command goes on, which shows that the document
    // is dropped while the job window is still being handled and not by a later step of the
    // command.
    openInside = printerDocumentOpen();
    return result;
  });
  mnuFilePrintDataSub();
  EXPECT_TRUE(label.startsWith("Error occurred.")) << label.toStdString();
  EXPECT_FALSE(openInside);
  EXPECT_FALSE(printerDocumentOpen());
  EXPECT_FALSE(QFile::exists(tempFile("failed.pdf")));

  // The next print starts a fresh document and comes out whole.
  d.IntervalNo = 6;
  const QString path = tempFile("after.pdf");
  choosePdf(path, QPageSize::A4, QPageLayout::Portrait);
  testsupport::dialogs().onModal(okChoice());
  testsupport::dialogs().onModal(runJobWindow(&label));
  mnuFilePrintDataSub();
  EXPECT_EQ(label, "Printing completed.");
  EXPECT_TRUE(QFile::exists(path));
}

TEST_F(DataPrinting, ARealPdfOfAListing) {
  if (!testsupport::pdfToolsThere()) GTEST_SKIP() << "pdftotext and pdftoppm are not installed";
  channel(0, {1.5f, 2.5f, 3.5f}, 60, 6, at(10, 20, 30));
  // Two minutes between samples against one for CH1, from the same start, so CH3 has values at
  // 10:20:30 and 10:22:30 and none at 10:21:30.
  channel(2, {7, 8}, 120, 7, at(10, 20, 30));
  const QString path = tempFile("listing.pdf");
  choosePdf(path, QPageSize::A4, QPageLayout::Portrait);
  testsupport::dialogs().onModal(okChoice());
  QString label;
  testsupport::dialogs().onModal(runJobWindow(&label));
  mnuFilePrintDataSub();
  ASSERT_EQ(label, "Printing completed.");
  // The patterns allow any number of spaces between columns, as the extracted text need not keep
  // the exact padding.
  const QString text = testsupport::pdfText(path);
  EXPECT_TRUE(text.contains(QRegularExpression("Page +1\\n"))) << text.toStdString();
  EXPECT_TRUE(text.contains("<<Channel information>>"));
  EXPECT_TRUE(text.contains("Serial No.:52D81234"));
  EXPECT_TRUE(text.contains("Comments:Room 3"));
  EXPECT_TRUE(text.contains(QRegularExpression("Date +Time +CH1 +CH3")));
  EXPECT_TRUE(text.contains(QRegularExpression("24/03/05 10:20:30 +1\\.5 +7\\.0")));
  // Only white space may follow 2.5 up to the line end, which proves that CH3's field is empty in
  // this row and that its next value was not moved up.
  EXPECT_TRUE(text.contains(QRegularExpression("24/03/05 10:21:30 +2\\.5\\s*\\n")));
  EXPECT_TRUE(text.contains(QRegularExpression("24/03/05 10:22:30 +3\\.5 +8\\.0")));
  EXPECT_EQ(testsupport::pdfPageCount(path), 1);
}

}  // namespace
