// The printed graph: the page geometry in points (portrait and landscape),
// the tables with their places, texts and colours, the choice of samples
// between the cursors for the data listing, the paper refusal and the error
// path, no printer at all, and a real PDF through the printer of the run.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRectF>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

#include "app/graph/ClassCursor.h"
#include "app/graph/FormGraph.h"
#include "app/graph/GraphMenus.h"
#include "app/graph/GraphPrinting.h"
#include "app/shell/PrinterSetup.h"
#include "app/shell/SampleValues.h"
#include "platform/Printer.h"
#include "tests/graph/GraphTestSupport.h"
#include "tests/graph/RecordingPrintSurface.h"
#include "tests/support/PdfTools.h"
#include "tests/support/ScriptedDialogs.h"

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

using graphtest::day0;
using graphtest::GraphFixture;
using graphtest::putChannel;
using graphtest::putRegular;
using graphtest::RecordingPrintSurface;

class GraphPrinting : public GraphFixture {
 protected:
  void SetUp() override {
    GraphFixture::SetUp();
    platform::setPrinterQueueProvider([] { return QStringList{QStringLiteral("queue")}; });
  }
  void TearDown() override {
    platform::setPrinterQueueProvider({});
    platform::setPdfPrinterOffered(true);
    platform::setPrinterSetupResponder({});
    GraphFixture::TearDown();
  }

  // CH1 every 10 s, CH2 (hidden) every 10 s, CH3 every 20 s; cursor A at
  // 30 s (no CH3 sample there), cursor B at 40 s.
  static void threeChannels(FormGraph& form) {
    putRegular(0, day0(), 11, 10, [](int i) { return 1.0f + static_cast<float>(i); });
    putRegular(1, day0(), 11, 10, [](int) { return 5.0f; });
    putRegular(2, day0(), 6, 20, [](int i) { return 20.0f + static_cast<float>(i); });
    ChData[0]->Title = QStringLiteral("Boiler room");
    showChannels(form);
    form.core().traces[1].Enabled = 0;
    form.core().chSetJob(0);
    form.cursors().moveCursorTo(30, 0);
    form.cursors().moveCursorTo(40, 1);
  }

  // Shows the window with every occupied slot's trace on, the graph's time
  // origin at day0.
  static void showChannels(FormGraph& form) {
    form.show();
    for (int16_t ch = 0; ch < 16; ++ch) form.core().initGraphCh(ch, 0);
    form.core().chSetJob(0);
  }

  static const graphtest::PrintedText* find(const RecordingPrintSurface& s, const QString& text) {
    for (const auto& t : s.texts)
      if (t.text == text) return &t;
    return nullptr;
  }

  static void choosePdf(const QString& path, QPageSize::PageSizeId paper,
                        QPageLayout::Orientation orientation, int dpi = 0) {
    platform::setPrinterSetupResponder([=](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(path);
      printer.setPageSize(QPageSize(paper));
      printer.setPageOrientation(orientation);
      if (dpi > 0) printer.setResolution(dpi);
      return true;
    });
  }
};

TEST_F(GraphPrinting, PageGeometryInPoints) {
  struct Case {
    bool portrait;
    float pt;
    int32_t W, H;
    GraphPageGeometry g;
  };
  // A plot picture of 500 x 300 pixels on A4 at 1 and at 2 printer pixels
  // per point.
  const Case cases[] = {
      {true, 1.0f, 595, 842, {70, 470, 30, 390, 0.96f, 1.10666668f, 75, 430, 554, 761}},
      {false, 1.0f, 842, 595, {100, 240, 40, 190, 1.394f, 1.05f, 85, 230, 781, 544}},
      {true, 2.0f, 1190, 1684, {140, 940, 60, 780, 1.92f, 2.21333337f, 150, 860, 1108, 1522}},
      {false, 2.0f, 1684, 1190, {200, 480, 80, 380, 2.788f, 2.1f, 170, 460, 1561, 1088}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.portrait) + " " + std::to_string(c.pt));
    const GraphPageGeometry g = graphPageGeometry(c.portrait, c.W, c.H, 500, 300, c.pt);
    EXPECT_EQ(g.rightReserve, c.g.rightReserve);
    EXPECT_EQ(g.bottomReserve, c.g.bottomReserve);
    EXPECT_EQ(g.PrintLeft, c.g.PrintLeft);
    EXPECT_EQ(g.PrintTop, c.g.PrintTop);
    EXPECT_FLOAT_EQ(g.PrintScaleX, c.g.PrintScaleX);
    EXPECT_FLOAT_EQ(g.PrintScaleY, c.g.PrintScaleY);
    EXPECT_EQ(g.plotLeft, c.g.plotLeft);
    EXPECT_EQ(g.plotTop, c.g.plotTop);
    EXPECT_EQ(g.plotRight, c.g.plotRight);
    EXPECT_EQ(g.plotBottom, c.g.plotBottom);
  }
  // Beyond the 16-bit range of printer pixels.
  EXPECT_THROW(graphPageGeometry(true, 40000, 60000, 500, 300, 100.0f), std::overflow_error);
}

TEST_F(GraphPrinting, CellTextsFitTheirRoom) {
  RecordingPrintSurface s;  // 6 pixels a character
  struct Case {
    double room;
    const char* printed;
  };
  const Case cases[] = {
      {60, "ABCDEFGHIJ"},  // exactly fits
      {59, "ABCDEF..."},   // the first candidate that reaches 59 - 6
      {30, "A..."},        // limit 24
      {24, "..."},         // limit 18: "..." alone reaches it
      {6, ""},             // no room left for anything
  };
  for (const Case& c : cases)
    EXPECT_EQ(fitCellText(s, QStringLiteral("ABCDEFGHIJ"), c.room), QString::fromLatin1(c.printed))
        << c.room;
}

TEST_F(GraphPrinting, TablesPortraitAndLandscape) {
  FormGraph form;
  threeChannels(form);
  // Row 3 of the readout grid is CH3's (CH2 is hidden but keeps its row).
  form.CurDataTable->setItem(2, 5, new QTableWidgetItem(QStringLiteral("MAXROW3")));

  struct Case {
    bool portrait;
    int32_t colorMode;
    int32_t cursorLeft;  // printer pixels, at 2 per point
    int32_t cursorTop;
  };
  for (const Case& c : {Case{true, 2, 80, 460}, Case{false, 1, 776, 80}}) {
    SCOPED_TRACE(c.portrait);
    RecordingPrintSurface s;
    printGraphPage(form, s, c.portrait, c.portrait ? 1190 : 1684, c.portrait ? 1684 : 1190, 2.0f,
                   c.colorMode);
    // Channel information: header on the 20-pt row's second line, the shown
    // channels in consecutive 10-pt rows.
    const auto* header = find(s, QStringLiteral("Comment"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->x, (16 + 2) * 2 + 80);
    EXPECT_EQ(header->y, (10 + 2) * 2 + 80);
    std::vector<graphtest::PrintedText> numbers;
    for (const auto& t : s.texts)
      if (t.text == "  1" || t.text == "  2" || t.text == "  3") numbers.push_back(t);
    ASSERT_EQ(numbers.size(), 4u);  // CH1 and CH3 in each table
    const int32_t c1 = c.colorMode == 2 ? form.core().traces[0].Color : 0;
    const int32_t c3 = c.colorMode == 2 ? form.core().traces[2].Color : 0;
    EXPECT_EQ(numbers[0].text, "  1");
    EXPECT_EQ(numbers[0].y, 2 * 2 + 120);
    EXPECT_EQ(numbers[0].color, c1);
    EXPECT_EQ(numbers[1].text, "  3");
    EXPECT_EQ(numbers[1].y, 12 * 2 + 120);
    EXPECT_EQ(numbers[1].color, c3);
    const auto* comment = find(s, QStringLiteral("Boiler room"));
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->color, 0);

    // Cursor values: below (portrait) or beside (landscape).
    EXPECT_EQ(numbers[2].x, c.cursorLeft + 4);
    EXPECT_EQ(numbers[2].y, c.cursorTop + 40 + 4);
    EXPECT_EQ(numbers[3].y, c.cursorTop + 40 + 24);
    const auto* a = find(s, QStringLiteral("A 00:00:30"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, c.cursorLeft + (16 + 2) * 2);
    EXPECT_EQ(a->y, c.cursorTop + (10 + 2) * 2);
    const auto* date = find(s, QStringLiteral("  24/05/06"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->y, c.cursorTop + 2 * 2);
    // CH3 has no sample at cursor A.
    const auto* star = find(s, QStringLiteral("      *   "));
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->y, numbers[3].y);
    const auto* max = find(s, QStringLiteral("MAXROW3"));
    ASSERT_NE(max, nullptr);
    EXPECT_EQ(max->y, numbers[3].y);
    EXPECT_EQ(max->x, c.cursorLeft + (16 + 42 + 42 + 2) * 2);

    // The four masks and the plot's frame.
    EXPECT_EQ(s.boxes, 4);
    const GraphPageGeometry g =
        graphPageGeometry(c.portrait, c.portrait ? 1190 : 1684, c.portrait ? 1684 : 1190,
                          static_cast<int32_t>(form.core().view.ScaleWidth),
                          static_cast<int32_t>(form.core().view.ScaleHeight), 2.0f);
    const auto hasLine = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
      return std::any_of(s.lines.begin(), s.lines.end(), [&](const graphtest::PrintedLine& l) {
        return l.x0 == x0 && l.y0 == y0 && l.x1 == x1 && l.y1 == y1 && l.color == 0;
      });
    };
    EXPECT_TRUE(hasLine(g.plotLeft, g.plotBottom, g.plotRight, g.plotBottom));
    EXPECT_TRUE(hasLine(g.plotRight, g.plotTop, g.plotRight, g.plotBottom));
  }
}

TEST_F(GraphPrinting, PrintRangeBetweenTheCursors) {
  FormGraph form;
  std::array<PrintSpan, 16> spans{};
  EXPECT_FALSE(setPrintRange(form, spans));  // not visible

  putRegular(0, day0(), 11, 10, [](int) { return 1.0f; });  // 0..100 every 10 s
  putRegular(1, day0(), 11, 10, [](int) { return 2.0f; });  // hidden
  putChannel(2, day0(), {200, 210}, {3.0f, 4.0f});          // after the span
  putRegular(3, day0(), 6, 20, [](int) { return 5.0f; });   // 0..100 every 20 s
  showChannels(form);
  form.core().traces[1].Enabled = 0;
  // B left of A: the span runs from B to A.
  form.cursors().moveCursorTo(70, 0);
  form.cursors().moveCursorTo(30, 1);
  ASSERT_EQ(form.cursors().getCursorATime(), 70);
  ASSERT_EQ(form.cursors().getCursorBTime(), 30);
  for (PrintSpan& s : spans) s.Selected = -1;
  ASSERT_TRUE(setPrintRange(form, spans));
  struct Expect {
    int16_t selected;
    int32_t first;
    int32_t last;
  };
  const Expect expected[] = {
      {-1, 3, 7},  // 30 s to 70 s
      {0, 0, 0},   // hidden
      {0, 0, 0},   // no sample in the span
      {-1, 2, 3},  // 40 s to 60 s: the last sample at or before 70 s
  };
  for (int ch = 0; ch < 4; ++ch) {
    SCOPED_TRACE(ch);
    EXPECT_EQ(spans[static_cast<size_t>(ch)].Selected, expected[ch].selected);
    EXPECT_EQ(spans[static_cast<size_t>(ch)].FirstNo, expected[ch].first);
    EXPECT_EQ(spans[static_cast<size_t>(ch)].LastNo, expected[ch].last);
  }
  for (int ch = 4; ch < 16; ++ch) EXPECT_EQ(spans[static_cast<size_t>(ch)].Selected, 0);
}

TEST_F(GraphPrinting, RefusedPaperAFailedPageAndNoPrinter) {
  FormGraph form;
  threeChannels(form);
  const QString path = testsupport::tempRoot() + "/graph.pdf";
  choosePdf(path, QPageSize::Legal, QPageLayout::Portrait);
  printGraphJob(form);
  EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{"Use Letter, A4, A3 or B4 paper."});
  EXPECT_FALSE(QFile::exists(path));

  // A resolution at which the page lies beyond the 16-bit range of printer
  // positions: the error is reported and nothing half printed is left.
  testsupport::dialogs().clear();
  choosePdf(path, QPageSize::A3, QPageLayout::Portrait, 12000);
  printGraphJob(form);
  ASSERT_EQ(testsupport::dialogs().boxes().size(), 1u);
  EXPECT_TRUE(testsupport::dialogs().boxTexts()[0].startsWith(
      QStringLiteral("エラーが発生しました\r\n\r\n")));
  EXPECT_FALSE(QFile::exists(path));

  // No printer at all: its one message and nothing printed.
  testsupport::dialogs().clear();
  platform::setPrinterQueueProvider([] { return QStringList{}; });
  platform::setPdfPrinterOffered(false);
  choosePdf(path, QPageSize::A4, QPageLayout::Portrait);
  printGraphJob(form);
  EXPECT_EQ(testsupport::dialogs().boxTexts(), QStringList{"Printer is not installed."});
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(GraphPrinting, ARealPdfInColourAndInBlack) {
  if (!testsupport::pdfToolsThere()) GTEST_SKIP() << "pdftotext and pdftoppm are not installed";
  FormGraph form;
  threeChannels(form);
  int coloured[2] = {0, 0};
  for (int mono = 0; mono < 2; ++mono) {
    SCOPED_TRACE(mono);
    AlwaysMonochromePrint = static_cast<int16_t>(mono ? -1 : 0);
    const QString path = testsupport::tempRoot() + QStringLiteral("/graph%1.pdf").arg(mono);
    choosePdf(path, QPageSize::A4, QPageLayout::Landscape);
    printGraphJob(form);
    EXPECT_TRUE(testsupport::dialogs().boxes().empty());
    const QString text = testsupport::pdfText(path);
    for (const char* word :
         {"Comment", "Serial", "StartTime", "StopTime", "DataNum.", "Boiler room", "Max", "Min",
          "Ave", "Unit", "A 00:00:30", "B 00:00:40"})
      EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << "\n" << text.toStdString();
    EXPECT_EQ(testsupport::pdfPageCount(path), 1);
    // The plot (from 230 pt down on a landscape page) carries the traces.
    const QImage page = testsupport::pdfPage(path, 300);
    ASSERT_FALSE(page.isNull());
    const int top = 230 * 300 / 72;
    for (int y = top; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QColor p = page.pixelColor(x, y);
        const int spread =
            std::max({p.red(), p.green(), p.blue()}) - std::min({p.red(), p.green(), p.blue()});
        if (spread > 60) ++coloured[mono];
      }
  }
  EXPECT_GT(coloured[0], 50);
  EXPECT_EQ(coloured[1], 0);
}

// A trace that leaves the plot downwards (a -OVER sample) leaves no ink on
// the paper outside the plot: none under the time labels down to the paper's
// edge, none right of the plot.
TEST_F(GraphPrinting, ATraceOffThePlotStaysInsideItOnPaper) {
  if (!testsupport::pdfToolsThere()) GTEST_SKIP() << "pdftotext and pdftoppm are not installed";
  FormGraph form;
  putRegular(0, day0(), 11, 10, [](int i) { return i == 5 ? MinusOverValue : 1.0f + i; });
  showChannels(form);
  form.core().traces[0].Color = 0;  // prints black and thickest
  for (const bool portrait : {false, true}) {
    SCOPED_TRACE(portrait);
    const QString path = testsupport::tempRoot() + QStringLiteral("/off%1.pdf").arg(portrait);
    choosePdf(path, QPageSize::A4, portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    printGraphJob(form);
    ASSERT_TRUE(testsupport::dialogs().boxes().empty());

    // The plot's edges on the page, in points.
    QPrinter& printer = currentPrinter();
    const GraphPageGeometry g =
        graphPageGeometry(portrait, printableWidth(printer), printableHeight(printer),
                          static_cast<int32_t>(form.core().view.ScaleWidth),
                          static_cast<int32_t>(form.core().view.ScaleHeight), PrintPxPerPt);
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
    const double plotLeft = area.left() + g.plotLeft / PrintPxPerPt;
    const double plotRight = area.left() + g.plotRight / PrintPxPerPt;
    const double plotTop = area.top() + g.plotTop / PrintPxPerPt;
    const double plotBottom = area.top() + g.plotBottom / PrintPxPerPt;

    constexpr int dpi = 150;
    const QImage page = testsupport::pdfPage(path, dpi);
    ASSERT_FALSE(page.isNull());
    const auto px = [](double points) { return static_cast<int>(std::ceil(points * dpi / 72.0)); };
    const auto inkIn = [&](QRect box) {
      box = box.intersected(page.rect());
      int n = 0;
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
          const QColor c = page.pixelColor(x, y);
          if (std::min({c.red(), c.green(), c.blue()}) < 200) ++n;
        }
      return n;
    };
    // The plot is drawn; the time labels take 40 points under it.
    EXPECT_GT(inkIn(QRect(QPoint(px(plotLeft) + 2, px(plotTop) + 2),
                          QPoint(px(plotRight) - 2, px(plotBottom) - 2))),
              0);
    EXPECT_EQ(inkIn(QRect(QPoint(0, px(plotBottom + 40.0)), QPoint(page.width(), page.height()))),
              0);
    EXPECT_EQ(
        inkIn(QRect(QPoint(px(plotRight + 3.0), px(plotTop)), QPoint(page.width(), page.height()))),
        0);
  }
}

TEST_F(GraphPrinting, TheWindowsPrintGraphItemPrintsItsPage) {
  FormGraph form;
  threeChannels(form);
  const QString path = testsupport::tempRoot() + QStringLiteral("/fromMenu.pdf");
  choosePdf(path, QPageSize::A4, QPageLayout::Portrait);
  QAction* item = form.menus().mnuFilePrintGraph;
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  item->trigger();
  EXPECT_TRUE(testsupport::dialogs().boxes().empty());
  ASSERT_TRUE(QFileInfo::exists(path));
  if (testsupport::pdfToolsThere()) {
    EXPECT_EQ(testsupport::pdfPageCount(path), 1);
    EXPECT_TRUE(testsupport::pdfText(path).contains(QStringLiteral("Boiler room")));
  }
}

}  // namespace
