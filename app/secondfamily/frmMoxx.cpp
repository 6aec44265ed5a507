#include "app/secondfamily/frmMoxx.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "app/secondfamily/MoxxCommands.h"
#include "app/secondfamily/core/SecondFamilyGlobals.h"
#include "platform/Modal.h"

frmMoxx::frmMoxx(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmMoxx"));
  setModal(true);
  adapterMode_ = frmWexa_status;
}

frmMoxx::~frmMoxx() = default;

bool frmMoxx::eventFilter(QObject* watched, QEvent* event) {
  return QDialog::eventFilter(watched, event);
}

void frmMoxx::keyPressEvent(QKeyEvent* event) {
  // No close box: Esc does not close the window either.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

void frmMoxx::closeEvent(QCloseEvent* event) { event->ignore(); }

void frmMoxx::reject() {}

int32_t showMoxxEditor(QWidget* owner) {
  frmMoxx window(owner);
  platform::execModal(window);
  return MoxxCond.Serial;
}
