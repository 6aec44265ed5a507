#pragma once
// The seam through which the program shows its own modal windows. Production
// runs the dialog's event loop (exec); tests install a handler that is given
// the dialog, can fill its controls and press its buttons, and returns the
// dialog's result.
#include <functional>

class QDialog;

namespace platform {

// Shows a dialog modally and returns its result (QDialog::Accepted, Rejected
// or the value given to done()).
int execModal(QDialog& dialog);

using ModalHandler = std::function<int(QDialog&)>;
// Replaces exec for every modal window; an empty handler restores exec.
void setModalHandler(ModalHandler handler);

}  // namespace platform
