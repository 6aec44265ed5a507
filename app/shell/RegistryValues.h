#pragma once
// The per-user values of the main window, the port and the last folders and
// file names, kept under the program title in the section "Settings".
#include <QString>

#include <cstdint>

#include "app/shell/MainGlobals.h"

namespace RegistryKey {
inline const QString Section = QStringLiteral("Settings");
inline const QString WindowState = QStringLiteral("WindowState");
inline const QString MainLeft = QStringLiteral("MainLeft");
inline const QString MainTop = QStringLiteral("MainTop");
inline const QString MainWidth = QStringLiteral("MainWidth");
inline const QString MainHeight = QStringLiteral("MainHeight");
inline const QString Com = QStringLiteral("com");
inline const QString SavePath = QStringLiteral("SavePath");
inline const QString SaveFileName = QStringLiteral("SaveFileName");
inline const QString LoadPath = QStringLiteral("LoadPath");
inline const QString LoadFileName = QStringLiteral("LoadFileName");
}  // namespace RegistryKey

// The main window's stored state (0 normal, 1 minimised, 2 maximised) and
// position and size in twips.
struct MainWindowValues {
  int16_t WindowState = 0;
  float MainLeft = 0;
  float MainTop = 0;
  float MainWidth = 0;
  float MainHeight = 0;
};

// Reads the window values; a value that is missing, or that holds no number,
// takes its default, computed from the screen's size in twips.
MainWindowValues readMainWindowValues(float screenWidth, float screenHeight);
// Writes MainLeft, MainTop, MainWidth, MainHeight and then WindowState. A
// minimised window (state 1) writes nothing, so the values stored before stay.
void writeMainWindowValues(const MainWindowValues& values);

// The stored port (CommPortNo: 0..5 = COM1..COM6, 100 = USB), default 0; a
// value that holds no Integer gives the default too.
int16_t readCommPortValue();
// Stores the port at once, as its decimal text.
void writeCommPortValue(int16_t commPortNo);

// Sets SavePath, SaveFileName, LoadPath and LoadFileName from the stored
// values (defaults: the data folder, "test.txt", the data folder, "test.rqb").
void readPathValues();
// Stores SaveFileName then SavePath when SaveFileName is not empty, and
// LoadFileName then LoadPath when LoadFileName is not empty.
void writePathValues();

// Removes the whole section with every value (the /uninstall switch).
void deleteRegistryValues();
