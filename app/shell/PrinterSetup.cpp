/*
 * Makes one QPrinter on first use, holds it in a function-local static, and derives from its page
 * layout the scale, printable size and codes that printouts read. The set-up dialog changes that
 * same object, so a choice lasts until the holder is emptied. Callers run calcPrinterScale after a
 * new set-up, because PrintPxPerPt is a stored copy that does not follow the printer by itself.
 */
#include "app/shell/PrinterSetup.h"

#include <QCoreApplication>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <memory>

#include "app/shell/MainGlobals.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"

namespace {
std::unique_ptr<QPrinter>& printerHolder() {
  static std::unique_ptr<QPrinter> printer;
  return printer;
}
}  // namespace

QPrinter& currentPrinter() {
  auto& p = printerHolder();
  if (!p) {
    p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The printer goes while the application still has its print plugin.
    static bool once = false;
    // The holder can be emptied and filled again, yet the routine is registered once. It looks the
    // holder up when it runs, so it drops whichever printer is there by then.
    if (!once) {
      once = true;
      qAddPostRoutine([] { printerHolder().reset(); });
    }
  }
  return *p;
}

// Only exactly -1 turns on alwaysColor, while any nonzero alwaysMonochrome counts, and colour wins
// over monochrome: (-1, -1, false) gives 2, (0, 1, true) gives 1.
int32_t colorModeFor(int16_t alwaysColor, int16_t alwaysMonochrome, bool printerColor) {
  if (alwaysColor == -1) return 2;
  if (alwaysMonochrome != 0) return 1;
  return printerColor ? 2 : 1;
}

bool askPrinterSetup(QWidget* owner) {
  bool confirmed = false;
  try {
    if (!platform::printerInstalled()) {
      platform::messageBox(QStringLiteral("Printer is not installed."), platform::Buttons::Ok,
                           platform::Icon::Information);
    } else {
      QPrinter& printer = currentPrinter();
      if (platform::printerSetupDialog(printer, owner)) {
        PrintColorMode = colorModeFor(AlwaysColorPrint, AlwaysMonochromePrint,
                                      printer.colorMode() == QPrinter::Color);
        confirmed = true;
      }
    }
  } catch (const std::exception&) {
    // An exception counts as an unconfirmed dialog, so callers have one failure result to handle.
    confirmed = false;
  }
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  return confirmed;
}

void abortPrinterDocument(QPainter& painter) {
  if (!painter.isActive()) return;
  QPrinter& printer = currentPrinter();
  // The abort comes before the end, since ending the painter first would finish the document as a
  // normal job. The file is removed last, once the painter has let go of it.
  printer.abort();
  painter.end();
  // A file printer cannot take its pages back: the file goes.
  const QString file = printer.outputFileName();
  if (!file.isEmpty()) QFile::remove(file);
}

int32_t printableWidth(const QPrinter& printer) {
  return printer.pageLayout().paintRectPixels(printer.resolution()).width();
}
int32_t printableHeight(const QPrinter& printer) {
  return printer.pageLayout().paintRectPixels(printer.resolution()).height();
}

float printerPxPerPt(const QPrinter& printer) {
  const double points = printer.pageLayout().paintRectPoints().width();
  // A page with no printable width would divide by zero, so the nominal scale stands in: 600 dots
  // per inch over 72 points gives about 8.33.
  if (points <= 0) return static_cast<float>(printer.resolution() / 72.0);
  return static_cast<float>(printableWidth(printer) / points);
}

void calcPrinterScale() { PrintPxPerPt = printerPxPerPt(currentPrinter()); }

int16_t paperSizeCode(const QPrinter& printer) {
  switch (printer.pageLayout().pageSize().id()) {
    case QPageSize::Letter:
      return PaperLetter;
    case QPageSize::Legal:
      return PaperLegal;
    case QPageSize::A3:
      return PaperA3;
    case QPageSize::A4:
      return PaperA4;
    // The system's B4 and the Japanese B4 are both offered as B4.
    case QPageSize::B4:
    case QPageSize::JisB4:
      return PaperB4;
    case QPageSize::A5:
      return 11;
    case QPageSize::B5:
    case QPageSize::JisB5:
      return 13;
    case QPageSize::Tabloid:
      return 3;
    case QPageSize::Executive:
      return 7;
    case QPageSize::Custom:
      return PaperUser;
    default:
      // Code 0 fails paperAccepted, so an unlisted size is refused like Legal, which has a code.
      return 0;
  }
}

int16_t orientationCode(const QPrinter& printer) {
  return printer.pageLayout().orientation() == QPageLayout::Portrait ? OrientPortrait
                                                                     : OrientLandscape;
}

bool paperAccepted(int16_t paper) {
  return paper == PaperLetter || paper == PaperA4 || paper == PaperA3 || paper == PaperB4;
}

QString padRight(const QString& text, int16_t width) {
  // Keeps the blank count from going negative; "12.5" in width 7 gets three blanks in front.
  if (width < text.size()) return text;
  return QString(width - text.size(), QLatin1Char(' ')) + text;
}

QString padLeft(const QString& text, int16_t width) {
  if (width < text.size()) return text;
  return text + QString(width - text.size(), QLatin1Char(' '));
}

void dropCurrentPrinter() { printerHolder().reset(); }
