#pragma once
// The program's help file and the three ways the main window uses it.
#include <QString>

// The help file's name (a read-only resource in the program folder).
inline constexpr const char* HelpFileName = "QvVurie.chm";

// Absolute path of the help file in the program folder.
QString helpFilePath();

// Shows the help file's default topic (first run, and the graph window's
// Help > Contents).
void showHelpTopic();
// Shows the help file at context 2 (the main window's Help > Contents).
void showHelpContents();
// Closes every help window the program opened (at exit).
void closeAllHelp();
