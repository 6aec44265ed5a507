#pragma once
// Where the program finds its own files and where it writes per-user files.
#include <QString>

namespace platform {

// The folder that holds the running executable (read-only resources).
QString programFolder();

// The per-user data folder ($XDG_DATA_HOME/Telvyra, default
// ~/.local/share/Telvyra). It plays the program folder's part for every file
// the program writes beside itself. Made when missing.
QString dataFolder();

// The per-user configuration folder ($XDG_CONFIG_HOME, default ~/.config).
QString configFolder();

// Absolute path of a shared library of ours, found from the program's own
// folder: <program folder>/../lib/<file>, else <program folder>/<file>.
QString libraryPath(const QString& fileName);

}  // namespace platform
