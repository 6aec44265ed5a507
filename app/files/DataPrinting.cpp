/*
 * Prints the chosen channels as a table of times and values, in one or two listings per command.
 * The command fills ChSelections with channels and sample spans, cuts it to the number of columns
 * the paper takes, shows the file job window, and repeats this for the channels left over. A
 * listing checks the spans first, then merges the channels into rows by time. ChSelections is
 * shared state that is rewritten between the two runs, so the original choice is kept aside. The
 * painter lives in a static document that outlasts a listing and has to be ended or dropped
 * explicitly.
 */
#include "app/files/DataPrinting.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>

#include <memory>
#include <vector>

#include "app/files/FileJob.h"
#include "app/files/FileUi.h"
#include "app/files/PrintLayout.h"
#include "app/files/TextExport.h"
#include "app/files/frmFileAccess.h"
#include "app/files/frmSelectSaveCh.h"
#include "app/shell/ChData.h"
#include "app/shell/ClassData.h"
#include "app/shell/Format.h"
#include "app/shell/GraphService.h"
#include "app/shell/Language.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/PrinterSetup.h"
#include "app/shell/ProgramMessages.h"
#include "app/shell/frmMain.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/Printer.h"

namespace {

// True when the latest listing stopped with an Esc request pending, false when it stopped for
// another reason, such as a channel without samples. printDataCommand reads it to decide on the
// second listing.
bool g_escCancelled = false;

frmFileAccess* window() { return frmFileAccess::current(); }

// Each round handles the pending events, so labels can repaint and a key press can reach
// CancelRequested while the listing keeps this thread busy.
void pumpEvents(int times = 1) {
  for (int i = 0; i < times; ++i) QCoreApplication::processEvents();
}

bool cancelRequested() {
  frmFileAccess* w = window();
  return w != nullptr && w->CancelRequested != 0;
}

void setLabel1(const QString& text) {
  if (frmFileAccess* w = window()) w->Label1->setText(text);
}

// The shared way out of a listing that stops early, by Esc or by a failed check. The label reads
// the same for both; only g_escCancelled tells them apart. The false result lets callers return it
// directly.
bool cancelListing() {
  g_escCancelled = cancelRequested();
  if (frmFileAccess* w = window()) {
    w->Label2->setText(QString());
    w->Label1->setText(QStringLiteral("Canceled processing."));
  }
  return false;
}

QString pageLabel(int pageNumber) { return QStringLiteral("Page  ") + QString::number(pageNumber); }

// The printer document of the print jobs: a painter on the printer of the
// run, open from the first listing until the job window ends it.
struct PrinterDocument {
  // Declared before surface, which is built on a pointer to it, so that the surface is destroyed
  // first.
  QPainter painter;
  std::unique_ptr<PainterListingSurface> surface;
};
PrinterDocument& document() {
  static PrinterDocument doc;
  return doc;
}

void dropPrinterDocument() {
  PrinterDocument& doc = document();
  abortPrinterDocument(doc.painter);
  doc.surface.reset();
}

}  // namespace

bool printerDocumentOpen() { return document().painter.isActive(); }

// Returns 0 for paper that is not accepted. Every other result is at least 10, so 16 slots never
// need more than two listings.
int channelsPerListing(int16_t orientation, int16_t paper) {
  if (!paperAccepted(paper)) return 0;
  if (orientation != OrientPortrait) return 16;
  if (paper == PaperB4) return 14;
  if (paper == PaperA3) return 16;
  return 10;
}

// Clears every chosen slot after the first c and returns the choice as it was, which
// chooseSecondListing needs later. With c = 10 and 12 slots chosen, the last two are cleared and
// dropped becomes true.
std::array<int16_t, 16> keepFirstListing(int c, bool& dropped) {
  std::array<int16_t, 16> saved{};
  dropped = false;
  int kept = 0;
  for (size_t i = 0; i < saved.size(); ++i) {
    saved[i] = ChSelections[i].Selected;
    if (ChSelections[i].Selected == 0) continue;
    if (kept < c) {
      ++kept;
    } else {
      ChSelections[i].Selected = 0;
      dropped = true;
    }
  }
  return saved;
}

// Swaps the first listing's channels for the leftovers. With c = 10 and slots 0 to 11 chosen, slot
// 10 is the 11th seen: slots 0 to 9 end up cleared, 10 and 11 are restored, and the result is
// true. With ten or fewer chosen, from stays 16, nothing is restored and the result is false.
bool chooseSecondListing(const std::array<int16_t, 16>& saved, int c) {
  int seen = 0;
  size_t from = saved.size();
  for (size_t i = 0; i < saved.size(); ++i) {
    if (saved[i] == 0) continue;
    ChSelections[i].Selected = 0;
    if (++seen == c + 1) {
      from = i;
      break;
    }
  }
  bool any = false;
  for (size_t i = from; i < saved.size(); ++i) {
    ChSelections[i].Selected = saved[i];
    if (saved[i] == -1) any = true;
  }
  return any;
}

bool PrintToTextFile2(ListingPrinter& out) {
  g_escCancelled = false;
  if (frmFileAccess* w = window()) w->Label2->setText(QStringLiteral("Press ESC key to cancel."));
  ListingSurface& surface = out.surface();
  const float pt = out.pxPerPt();
  surface.setFont(FixedFontName, UiFontSize - 1);
  PrintLayoutState& s = out.state;
  s.PrintScaleX = pt;
  s.PrintScaleY = pt;
  s.PrintLeft = printerPos(40.0 * pt);
  s.PrintTop = printerPos(30.0 * pt);
  s.PrintColWidth = printerPos(180.0 * pt);
  out.initPrintLayout();
  out.printPageNo();

  // The listed channels and their spans; a span outside the record, or one
  // that ends before it starts, has nothing to print.
  struct Listed {
    int slot;
    int32_t next;
    int32_t end;
  };
  std::vector<Listed> list;
  int32_t cells = 0;
  int32_t samples = 0;
  for (int j = 0; j < ChannelCount; ++j) {
    const ChSelection& sel = ChSelections[static_cast<size_t>(j)];
    if (sel.Selected != -1) continue;
    const ClassData* d = ChData[static_cast<size_t>(j)].get();
    // One unusable channel cancels the whole listing; it is not skipped.
    if (d == nullptr || d->DataNum < 1) return cancelListing();
    if (sel.FirstNo < 0 || sel.LastNo > d->LastDataNo || sel.FirstNo > sel.LastNo)
      return cancelListing();
    // The end is exclusive: FirstNo 0 and LastNo 99 give next 0 and end 100, which is 100 cells.
    // The cells size the progress bar, while samples counts the whole records for prepareTextData.
    list.push_back({j, sel.FirstNo, sel.LastNo + 1});
    cells += sel.LastNo - sel.FirstNo + 1;
    samples += d->DataNum;
  }
  if (list.empty()) return cancelListing();

  pumpEvents(2);
  if (!prepareTextData(static_cast<uint8_t>(list.size()), samples)) return cancelListing();

  setLabel1(QStringLiteral("Printing"));
  if (frmFileAccess* w = window()) {
    w->ProgressBar1->setMaximum(cells);
    w->ProgressBar1->setValue(0);
  }
  pumpEvents();
  if (cancelRequested()) return cancelListing();

  out.printLine(QStringLiteral("<<Channel information>>"));
  for (const Listed& c : list) {
    const TextChInfo& info = TextChInfos[static_cast<size_t>(c.slot)];
    out.printAtOffset(0, info.ChName);
    out.printAtOffset(5, QStringLiteral("Serial No.:") + info.SerialNoStr);
    out.printAtOffset(30, QStringLiteral("Comments:") + info.Title);
    out.printAtOffset(76, QStringLiteral("Unit:") + info.UnitText);
    out.printAtOffset(101, QStringLiteral("Interval:") + info.IntervalStr);
    out.nextPrintLine();
  }

  // The heading is 17 characters wide, like the date, space and time of a row, and each channel
  // adds 9. A change to either width must be made in the rows too.
  QString header = QStringLiteral("  Date     Time  ");
  for (const Listed& c : list)
    header += QStringLiteral("    ") +
              padRight(TextChInfos[static_cast<size_t>(c.slot)].ChName, 4) + QStringLiteral(" ");
  setLabel1(pageLabel(s.PrintPageCount + 1));
  pumpEvents(3);
  out.printLine(header);
  pumpEvents();
  if (cancelRequested()) return cancelListing();

  const TextSampleTables& tables = textTables();
  constexpr double tolerance = 1.0 / 864000.0;
  int32_t printed = 0;
  std::vector<bool> member(16, false);
  // Every pass leaves at least one member, since the front channel matches its own time or gives
  // way to another. At least one sample is therefore consumed per row, and the loop ends.
  while (!list.empty()) {
    // The row: the listed channels whose current sample shows the same
    // second as the earliest of them.
    std::fill(member.begin(), member.end(), false);
    double T = tables.SampleTimes(list.front().slot, list.front().next);
    double limit = T + tolerance;
    int64_t key = secondKey(T);
    for (const Listed& c : list) {
      const double t = tables.SampleTimes(c.slot, c.next);
      // A later sample waits for another row: with samples at 10:00:05 and 10:00:07, the second
      // channel stays blank in the first row.
      if (t > limit) continue;
      if (secondKey(t) == key) {
        member[static_cast<size_t>(c.slot)] = true;
      } else {
        // A sample of another second within the limit takes the row over. If the front is at
        // 10:00:10 and the next channel at 10:00:05, the row restarts at :05 and the front channel
        // keeps its sample for a later pass.
        std::fill(member.begin(), member.end(), false);
        member[static_cast<size_t>(c.slot)] = true;
        T = t;
        limit = t + tolerance;
        key = secondKey(t);
      }
    }

    QString row = padLeft(formatDate(T), 8) + QStringLiteral(" ") + padLeft(formatTime(T), 8);
    for (int j = 0; j < ChannelCount; ++j) {
      if (ChSelections[static_cast<size_t>(j)].Selected == 0) continue;
      // Also covers a channel whose span is used up: it has left the list but is still selected,
      // so its blank column keeps the others aligned.
      if (!member[static_cast<size_t>(j)]) {
        row += QString(9, QLatin1Char(' '));
        continue;
      }
      for (Listed& c : list) {
        if (c.slot != j) continue;
        row += QStringLiteral(" ") + padRight(tables.ValueTexts(j, c.next), 8);
        ++c.next;
        ++printed;
      }
    }

    if (s.PrintPageFull == -1) {
      setLabel1(pageLabel(s.PrintPageCount + 2));
      pumpEvents(3);
      out.printLine(header);
    }
    out.printLine(row);
    if (frmFileAccess* w = window()) {
      const int value = printed - 1;
      if (value >= w->ProgressBar1->minimum() && value <= w->ProgressBar1->maximum())
        w->ProgressBar1->setValue(value);
    }
    pumpEvents();
    if (cancelRequested()) return cancelListing();

    std::erase_if(list, [](const Listed& c) { return c.next >= c.end; });
  }
  closeJobFile();
  return true;
}

// Opens the document only when no painter is active, so a listing can continue one that is already
// open. A failure to open is thrown to the handler below, which drops the document, shows the
// message and returns false.
bool PrintToTextFile2() {
  PrinterDocument& doc = document();
  QPrinter& printer = currentPrinter();
  try {
    calcPrinterScale();
    if (!doc.painter.isActive()) {
      if (!doc.painter.begin(&printer)) throw std::runtime_error("The printer could not be opened");
      doc.surface = std::make_unique<PainterListingSurface>(&doc.painter);
    }
    ListingPrinter out(
        *doc.surface, [&printer] { return printer.newPage(); }, printableWidth(printer),
        printableHeight(printer), PrintPxPerPt);
    return PrintToTextFile2(out);
  } catch (const std::exception& error) {
    // Nothing of a failed listing is left half open on the printer.
    dropPrinterDocument();
    if (frmFileAccess* w = window()) {
      w->Label2->setText(QString());
      w->Label1->setText(QStringLiteral("Error occurred.") + QLatin1Char('\n') +
                         QString::fromUtf8(error.what()));
    }
    return false;
  }
}

void endPrinterDocument() {
  PrinterDocument& doc = document();
  if (doc.painter.isActive() && !doc.painter.end()) {
    if (frmFileAccess* w = window()) w->Label1->setText(QStringLiteral("Error occurred."));
  }
  // The surface goes even when the painter was not active, so a repeated call does no more than
  // this.
  doc.surface.reset();
}

namespace {

// The body shared by Print Data and the hidden Print item: the choice, the
// printer set-up, the paper check and one or two listings.
void printDataCommand(bool hiddenItem) {
  PrintRangeMode = 0;
  {
    frmSelectSaveCh dialog(frmMain::instance());
    dialog.NowPrintCHSelect = -1;
    platform::execModal(dialog);
  }
  if (PrintRangeMode == -1) return;
  // Mode 0 takes whole records. An empty slot gets the span 0 to 0 here, and the listing then
  // cancels on it.
  if (PrintRangeMode == 0) {
    for (int j = 0; j < ChannelCount; ++j) {
      ChSelection& sel = ChSelections[static_cast<size_t>(j)];
      if (sel.Selected != -1) continue;
      const ClassData* d = ChData[static_cast<size_t>(j)].get();
      sel.FirstNo = 0;
      sel.LastNo = d ? d->LastDataNo : 0;
    }
  } else {
    std::array<PrintSpan, 16> spans{};
    // The graph's spans replace the channel choice as well as the ranges, so the check for an
    // empty choice has to come after this.
    if (graphService().setPrintRange(spans)) {
      for (size_t j = 0; j < spans.size(); ++j) {
        ChSelections[j].Selected = spans[j].Selected;
        ChSelections[j].FirstNo = spans[j].FirstNo;
        ChSelections[j].LastNo = spans[j].LastNo;
      }
    }
  }
  if (!isChSelected()) {
    warnBox(QStringLiteral("Cannot find channel to print."));
    return;
  }
  if (!askPrinterSetup(frmMain::instance())) return;
  initUiSettings();
  const QPrinter& printer = currentPrinter();
  const int16_t paper = paperSizeCode(printer);
  const int c = channelsPerListing(orientationCode(printer), paper);
  if (c == 0) {
    warnBox(hiddenItem ? QStringLiteral("Use Letter, A4, A3 or B4 paper.")
                       : QStringLiteral("Use Letter, A4, A3 or B4 paper"));
    return;
  }
  bool dropped = false;
  const std::array<int16_t, 16> saved = keepFirstListing(c, dropped);
  // When the choice is split, Print Data runs FileJobPrintMore first and FileJobPrint second; the
  // hidden item runs them the other way round.
  FileJobMode = (dropped && !hiddenItem) ? FileJobPrintMore : FileJobPrint;
  // Reset here too, because a printer that fails to open ends the job before the listing's own
  // reset, and an old Esc would then suppress the second listing.
  g_escCancelled = false;
  showFileJobWindow(frmMain::instance());
  // Esc in the first listing cancels the second one too.
  const bool escaped = g_escCancelled;
  // The selection is switched even after Esc, since the call comes first in the condition. A first
  // listing that stopped for another reason still lets the second one run.
  if (chooseSecondListing(saved, c) && !escaped) {
    FileJobMode = hiddenItem ? FileJobPrintMore : FileJobPrint;
    showFileJobWindow(frmMain::instance());
  }
  if (escaped)
    for (ChSelection& sel : ChSelections) sel.Selected = 0;
  // The hidden item ends the document once more; for Print Data the job
  // window has ended it already, and this only makes sure nothing stays open.
  endPrinterDocument();
}

}  // namespace

// A graph window loaded just for this command is minimized during it and unloaded afterwards; one
// that was already loaded is left alone.
void mnuFilePrintDataSub() {
  const bool graphLoadedHere = ensureGraphLoaded();
  if (graphLoadedHere) graphService().minimizeGraph();
  printDataCommand(false);
  if (graphLoadedHere) graphService().unloadGraph();
}

void mnuFilePrintSub() { printDataCommand(true); }

void mnuFilePageSetupSub() { platform::printerSetupDialog(currentPrinter(), frmMain::instance()); }

void mnuFilePrintPreview_Click() {}
