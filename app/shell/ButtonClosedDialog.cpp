/*
 * Gates reject() and window close requests on one flag, which finish() sets.
 */
#include "app/shell/ButtonClosedDialog.h"

#include <QCloseEvent>

ButtonClosedDialog::ButtonClosedDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {}

void ButtonClosedDialog::reject() {
  if (closing_) QDialog::reject();
}

void ButtonClosedDialog::finish(int result) {
  // Set first, so that a close event raised by done() is accepted.
  closing_ = true;
  done(result);
}

void ButtonClosedDialog::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
  } else {
    event->ignore();
  }
}
