#pragma once
// The seam to the system's printers: whether any printer queue is set up, and
// the printer set-up dialog on a QPrinter. Production asks the print system
// and shows a QPrintDialog (which always offers printing to a PDF file);
// tests install a list of queues and a responder that sets the printer up.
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

// Shows the printer set-up dialog for printer, owned by owner; true when the
// person confirmed it (the printer then carries the choice).
bool printerSetupDialog(QPrinter& printer, QWidget* owner);
using PrinterSetupResponder = std::function<bool(QPrinter&)>;
// Replaces the dialog; an empty responder restores it.
void setPrinterSetupResponder(PrinterSetupResponder responder);

}  // namespace platform
