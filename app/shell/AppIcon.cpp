/*
 * Builds a fresh icon from the embedded PNG on each call.
 */
#include "app/shell/AppIcon.h"

#include <QApplication>

QIcon programIcon() {
  QIcon icon;
  icon.addFile(QStringLiteral(":/telvyra/telvyra.png"), QSize(64, 64));
  return icon;
}

void setProgramIcon() { QApplication::setWindowIcon(programIcon()); }
