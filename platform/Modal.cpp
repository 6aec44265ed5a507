/*
 * Runs a dialog through one process-wide handler when setModalHandler has installed one, and
 * through the dialog's own exec otherwise.
 */
#include "platform/Modal.h"

#include <QDialog>

namespace platform {
namespace {
ModalHandler& handlerStore() {
  static ModalHandler handler;
  return handler;
}
}  // namespace

int execModal(QDialog& dialog) {
  if (handlerStore()) return handlerStore()(dialog);
  return dialog.exec();
}

void setModalHandler(ModalHandler handler) { handlerStore() = std::move(handler); }

}  // namespace platform
