#include <QApplication>

#include <cstdio>

#include "app/shell/AppTitle.h"
#include "app/shell/frmMain.h"
#include "platform/MessageBox.h"

int main(int argc, char** argv) {
  const QByteArray platformName = qgetenv("QT_QPA_PLATFORM");
  if (platformName.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    std::fprintf(stderr,
                 "QvVurie needs a graphical display: set DISPLAY (for example run it under "
                 "xvfb-run) or QT_QPA_PLATFORM.\n");
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(AppTitle);
  platform::setDefaultTitle(AppTitle);
  frmMain window;
  window.show();
  return app.exec();
}
