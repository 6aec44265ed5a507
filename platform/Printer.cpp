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
}  // namespace

QStringList printerQueues() {
  if (queueProvider()) return queueProvider()();
  return QPrinterInfo::availablePrinterNames();
}

void setPrinterQueueProvider(PrinterQueueProvider provider) {
  queueProvider() = std::move(provider);
}

bool printerSetupDialog(QPrinter& printer, QWidget* owner) {
  if (setupResponder()) return setupResponder()(printer);
  QPrintDialog dialog(&printer, owner);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setWindowTitle(QStringLiteral("Print Setup"));
  return execModal(dialog) == QDialog::Accepted;
}

void setPrinterSetupResponder(PrinterSetupResponder responder) {
  setupResponder() = std::move(responder);
}

}  // namespace platform
