#include <QApplication>
#include <QStringList>

#include <cstdio>

#include "app/files/FileCommands.h"
#include "app/graph/GraphWindowHost.h"
#include "app/link/ui/LinkServices.h"
#include "app/processing/ProcessingWindows.h"
#include "app/secondfamily/frmAskSerial.h"
#include "app/setup/frmStart.h"
#include "app/shell/AppIcon.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/StartUp.h"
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
  setProgramIcon();
  platform::setDefaultTitle(AppTitle);

  // The command line as the platform split it, read before anything changes
  // the current directory.
  QStringList words = QApplication::arguments();
  if (!words.isEmpty()) words.removeFirst();
  setCommandLine(words);

  // Each module installs the services it provides to the others, once; the
  // order does not matter.
  installLinkServices();
  installAskSerialWindow();
  installGraphServices();
  installConditionWindow();
  installProcessingWindows();
  installFileServices();

  frmMain window;
  acceptFileDrops(&window);
  const StartUpResult started = MDIForm_Load(window);
  if (started != StartUpResult::Show) return startUpExitStatus(started);
  window.showAfterLoad();
  return app.exec();
}
