#include "app/shell/StartUp.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

#include "app/shell/ChData.h"
#include "app/shell/FormLayout.h"
#include "app/shell/Help.h"
#include "app/shell/IniFile.h"
#include "app/shell/Language.h"
#include "app/shell/LinkService.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/RegistryValues.h"
#include "app/shell/SettingsFolder.h"
#include "app/shell/StartupGuard.h"
#include "app/shell/Tables.h"
#include "app/shell/frmMain.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"

namespace {

QStringList g_commandLine;

const QString kUninstall = QStringLiteral("/uninstall");
const QString kColor = QStringLiteral("/color");
const QString kColorCellMode1 = QStringLiteral("/color_cell_mode1");
const QString kColorCellMode2 = QStringLiteral("/color_cell_mode2");

bool isSwitch(const QString& word) {
  return word == kUninstall || word == kColor || word == kColorCellMode1 || word == kColorCellMode2;
}

// The screen's size in twips.
void screenSizeTwips(double& width, double& height) {
  QSize pixels(1024, 768);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) pixels = screen->geometry().size();
  width = double(pixels.width()) * TwipsPerPixelX;
  height = double(pixels.height()) * TwipsPerPixelY;
}

}  // namespace

void setCommandLine(const QStringList& words) {
  g_commandLine.clear();
  const QDir here = QDir::current();
  for (const QString& word : words) {
    if (word.isEmpty()) continue;
    if (isSwitch(word) || QDir::isAbsolutePath(word)) {
      g_commandLine.append(word);
    } else {
      g_commandLine.append(QDir::cleanPath(here.absoluteFilePath(word)));
    }
  }
}

QStringList GetCommandLine(int limit) {
  if (limit < 0) limit = 0;
  return g_commandLine.mid(0, limit);
}

void ExecCommandArg(frmMain& window, const QString& word) {
  if (word == kUninstall) {
    const platform::Answer answer =
        platform::messageBox(QStringLiteral("Do you eliminate the information of ") + AppTitle +
                                 QStringLiteral(" from Registry?"),
                             platform::Buttons::OkCancel, platform::Icon::Exclamation, 0, AppTitle);
    if (answer != platform::Answer::Ok) return;
    deleteRegistryValues();
    platform::messageBox(QStringLiteral("The elimination work of Registry completed."),
                         platform::Buttons::Ok, platform::Icon::None, 0, AppTitle);
    window.UninstallExit = true;
  } else if (word == kColor) {
    AlwaysColorPrint = -1;
  } else if (word == kColorCellMode1) {
    TableColorMode = 1;
  } else if (word == kColorCellMode2) {
    TableColorMode = 2;
  } else {
    window.addStartFile(word);
  }
}

MainPlacement placeMainWindow(int storedState, double storedLeft, double storedTop,
                              double storedWidth, double storedHeight, double screenWidth,
                              double screenHeight) {
  MainPlacement p;
  // A window closed minimised opens normal.
  p.state = storedState == 2 ? 2 : 0;
  p.left = storedLeft;
  p.top = storedTop;
  if (storedState == 1 || p.state == 2) {
    p.width = 0.9 * screenWidth;
    p.height = 0.9 * screenHeight;
  } else {
    p.width = storedWidth > screenWidth ? 0.9 * screenWidth : storedWidth;
    p.height = storedHeight > screenHeight ? 0.9 * screenHeight : storedHeight;
  }
  return p;
}

int startUpExitStatus(StartUpResult result) { return result == StartUpResult::Refused ? 1 : 0; }

StartUpResult MDIForm_Load(frmMain& w) {
  // Title, and the program folder as the current directory (command-line
  // file names were made absolute before, see setCommandLine).
  AppTitle = QStringLiteral("Telvyra");
  w.setWindowTitle(AppTitle);
  QDir::setCurrent(platform::programFolder());
  // English texts.
  initLanguage();
  // The start-up guard: nothing is read or opened before it lets the program run.
  if (!checkStartup()) return StartUpResult::Refused;
  // The Settings folder.
  initSettingsPaths();
  if (!checkSettingsFolderExist()) makeSettingsFolder();
  // The first run has no settings file.
  w.IniExists = fileExists(IniFilePath);
  // Display set-up, shared tables, menu captions.
  initUiSettings();
  initRecordingTables();
  setMenuCaptions(w.menus());
  // Window state, position and size.
  double screenWidth = 0;
  double screenHeight = 0;
  screenSizeTwips(screenWidth, screenHeight);
  const MainWindowValues stored =
      readMainWindowValues(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  const MainPlacement place =
      placeMainWindow(stored.WindowState, stored.MainLeft, stored.MainTop, stored.MainWidth,
                      stored.MainHeight, screenWidth, screenHeight);
  w.startState = place.state;
  w.move(roundTwipsToPixelsX(place.left), roundTwipsToPixelsY(place.top));
  w.resize(std::max(1, roundTwipsToPixelsX(place.width)),
           std::max(1, roundTwipsToPixelsY(place.height)));
  // Port and folders.
  CommPortNo = readCommPortValue();
  readPathValues();
  // The port at start-up: USB on the first run and for a value that names no
  // port. The first run's choice is stored like a choice from the menu, so
  // that the next run keeps it.
  if (!w.IniExists) {
    CommPortNo = CommPortUsb;
    writeCommPortValue(CommPortNo);
  }
  if ((CommPortNo < 0 || CommPortNo > 5) && CommPortNo != CommPortUsb) CommPortNo = CommPortUsb;
  w.setPortCheck(CommPortNo);
  // The hidden link window.
  AutoStartLoad = 0;
  LinkService& link = linkService();
  link.loadLinkWindow();
  // The serial port; a port that fails stays closed until the next
  // communication command opens it.
  if (CommPortNo != CommPortUsb) link.openCommPort(CommPortNo);
  // The USB library, whatever port is selected.
  ForceCommClose = 0;
  // Without the library the program cannot work; the start-up stops here and
  // releases what it has opened.
  if (!link.startUsb()) {
    link.closeCommPort();
    link.unloadLinkWindow();
    return StartUpResult::Refused;
  }
  // Tables start uncoloured unless the command line asks otherwise.
  TableColorMode = 0;
  w.UninstallExit = false;
  // The command line: switches act now, files open once the window shows.
  for (const QString& word : GetCommandLine(10)) {
    ExecCommandArg(w, word);
    if (w.UninstallExit) {
      if (w.close()) return StartUpResult::Closed;
      return StartUpResult::Show;
    }
  }
  // The first run opens the help file.
  if (!w.IniExists) showHelpTopic();
  // The entries this build does not offer.
  hideStartupEntries(w.menus());
  // The settings file: read, or written with the defaults on the first run.
  PrinterSetting = -1;
  if (w.IniExists) {
    readIniFile();
  } else {
    writeIniFile();
  }
  return StartUpResult::Show;
}

// ---- Closing ----

bool frmMain::MDIForm_QueryUnload() {
  QString list;
  for (int ch = 0; ch < ChannelCount; ++ch) {
    const ClassData* data = ChData[static_cast<size_t>(ch)].get();
    if (data != nullptr && data->SaveStatus == 0) list += QStringLiteral("CH%1, ").arg(ch + 1);
  }
  if (list.isEmpty()) return true;
  list.chop(2);
  const QString crlf = QStringLiteral("\r\n");
  const platform::Answer answer = platform::messageBox(
      QStringLiteral("The following channel data is not saved in file.") + crlf + crlf + list +
          crlf + crlf + QStringLiteral("Do you want to exit now?"),
      platform::Buttons::YesNo, platform::Icon::Exclamation, 1, AppTitle);
  return answer == platform::Answer::Yes;
}

void frmMain::writeExitValues() {
  MainWindowValues values;
  if (isMinimized()) {
    values.WindowState = 1;
  } else {
    values.WindowState = isMaximized() ? 2 : 0;
  }
  values.MainLeft = static_cast<float>(double(pos().x()) * TwipsPerPixelX);
  values.MainTop = static_cast<float>(double(pos().y()) * TwipsPerPixelY);
  values.MainWidth = static_cast<float>(double(width()) * TwipsPerPixelX);
  values.MainHeight = static_cast<float>(double(height()) * TwipsPerPixelY);
  writeMainWindowValues(values);
}

void frmMain::MDIForm_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  if (!UninstallExit) {
    writeExitValues();
    writePathValues();
    writeIniFile();
    closeAllHelp();
  }
  ForceCommClose = -1;
  LinkService& link = linkService();
  if (CommPortNo != CommPortUsb) link.closeCommPort();
  link.endUsb();
  link.unloadLinkWindow();
}
