#pragma once
// The seam to the system's printers: whether the person has a printer at
// all, and the printer set-up dialog on a QPrinter. Production asks the print
// system for its queues and shows a QPrintDialog, which always offers
// printing to a PDF file; tests install a list of queues, can take the PDF
// file away, and install a responder that sets the printer up.
#include <QStringList>

#include <functional>

class QPrinter;
class QWidget;

namespace platform {

// The names of the printer queues the system lists.
QStringList printerQueues();
using PrinterQueueProvider = std::function<QStringList()>;
// Replaces the system's list; an empty provider restores it.
void setPrinterQueueProvider(PrinterQueueProvider provider);

// Whether the set-up dialog offers printing to a PDF file, a printer that
// needs no queue. Production: always (printerSetupDialog turns that choice
// on). setPdfPrinterOffered(false) plays a system without it; true restores
// production.
void setPdfPrinterOffered(bool offered);

// True when there is a printer to print to: a queue of the print system, or
// the PDF file of the set-up dialog.
bool printerInstalled();

// Shows the printer set-up dialog for printer, owned by owner; true when the
// person confirmed it (the printer then carries the choice).
bool printerSetupDialog(QPrinter& printer, QWidget* owner);
using PrinterSetupResponder = std::function<bool(QPrinter&)>;
// Replaces the dialog; an empty responder restores it.
void setPrinterSetupResponder(PrinterSetupResponder responder);

}  // namespace platform
