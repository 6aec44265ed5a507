#include "app/shell/frmMain.h"

#include <QMdiArea>

#include "app/shell/AppTitle.h"

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(AppTitle);
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName(QStringLiteral("mdiArea"));
  setCentralWidget(mdi_);
  resize(800, 600);
}
