#include "platform/Printer.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/Modal.h"

namespace platform {

namespace {
PrinterQueueProvider& queueProvider() {
  static PrinterQueueProvider provider;
  return provider;
}
PrinterSetupResponder& setupResponder() {
  static PrinterSetupResponder responder;
  return responder;
}
std::optional<bool>& pdfOffered() {
  static std::optional<bool> offered;
  return offered;
}
}  // namespace

QStringList printerQueues() {
  if (queueProvider()) return queueProvider()();
  return QPrinterInfo::availablePrinterNames();
}

void setPrinterQueueProvider(PrinterQueueProvider provider) {
  queueProvider() = std::move(provider);
}

bool pdfPrinterOffered() { return pdfOffered().value_or(true); }

void setPdfPrinterOffered(std::optional<bool> offered) { pdfOffered() = offered; }

bool printerInstalled() { return pdfPrinterOffered() || !printerQueues().isEmpty(); }

bool printerSetupDialog(QPrinter& printer, QWidget* owner) {
  if (setupResponder()) return setupResponder()(printer);
  QPrintDialog dialog(&printer, owner);
  // The PDF file is offered whether or not a queue is set up, which is why
  // pdfPrinterOffered counts it as a printer.
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setWindowTitle(QStringLiteral("Print Setup"));
  return execModal(dialog) == QDialog::Accepted;
}

void setPrinterSetupResponder(PrinterSetupResponder responder) {
  setupResponder() = std::move(responder);
}

}  // namespace platform
