#pragma once
// The program's start-up sequence and its command line, and the shut-down
// steps that undo it.
#include <QString>
#include <QStringList>

class frmMain;

// The command-line words as the platform split them, without the program's
// own path. Call it before the start-up: every word that is not a switch is a
// file name, and a relative one is made absolute here, against the working
// directory the user started the program in, before the start-up changes
// the current directory.
void setCommandLine(const QStringList& words);

// The command-line words, at most limit of them (the rest is dropped).
QStringList GetCommandLine(int limit = 10);

// Acts on one command-line word: the exact (case-sensitive) switches
// "/uninstall", "/color", "/color_cell_mode1" and "/color_cell_mode2";
// any other word is a measurement file, which the window opens once it is
// shown (frmMain::addStartFile).
void ExecCommandArg(frmMain& window, const QString& word);

enum class StartUpResult {
  Show,     // the start-up completed: show the window and run
  Refused,  // the start-up guard refused, or the USB library is missing: end at once
  Closed,   // a confirmed /uninstall closed the window: end
};

// The start-up sequence of the main window, in its fixed order. The window is
// not shown; on Show the caller shows it with showAfterLoad.
StartUpResult MDIForm_Load(frmMain& window);

// The program's exit status when the start-up ends without showing the
// window: a refusal is a failure (1), so that a script or desktop launcher
// that started a second copy sees it; a confirmed /uninstall is a success (0).
int startUpExitStatus(StartUpResult result);

// Window placement from the stored values (all in twips).
struct MainPlacement {
  int state = 0;  // 0 normal, 2 maximised
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};
MainPlacement placeMainWindow(int storedState, double storedLeft, double storedTop,
                              double storedWidth, double storedHeight, double screenWidth,
                              double screenHeight);
