/*
 * Answers whether there is a printer and lets the user set one up. The queue list and the set-up
 * step can each be replaced through a process-wide function; when that is empty, Qt's printer list
 * or print dialog is used. printerInstalled combines the PDF flag with the queue list.
 */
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
bool& pdfOffered() {
  static bool offered = true;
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

void setPdfPrinterOffered(bool offered) { pdfOffered() = offered; }

// While the PDF file is offered, the queues are not asked for at all.
bool printerInstalled() { return pdfOffered() || !printerQueues().isEmpty(); }

bool printerSetupDialog(QPrinter& printer, QWidget* owner) {
  if (setupResponder()) return setupResponder()(printer);
  QPrintDialog dialog(&printer, owner);
  // The PDF file is offered whether or not a queue is set up, which is why
  // printerInstalled counts it as a printer.
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setWindowTitle(QStringLiteral("Print Setup"));
  // Goes through execModal, so an installed modal handler receives this dialog too when no set-up
  // responder is present.
  return execModal(dialog) == QDialog::Accepted;
}

void setPrinterSetupResponder(PrinterSetupResponder responder) {
  setupResponder() = std::move(responder);
}

}  // namespace platform
