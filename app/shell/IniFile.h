#pragma once
// The settings file qv.ini in the Settings folder, and its four option flags
// (true = -1, false = 0). The flags and the paths are globals of
// MainGlobals.h.
#include <QString>

#include <cstdint>

#include "app/shell/MainGlobals.h"

// Sets SettingsPath and IniFilePath. It makes no folder.
void initSettingsPaths();

// Sets the four flags from qv.ini: all false first, then what the file says.
// A file that cannot be read leaves what was read so far; nothing is shown.
void readIniFile();

// Writes the four flags to qv.ini, replacing the file only once the new text
// is complete. A failure (no Settings folder, not writable) is silent.
void writeIniFile();
