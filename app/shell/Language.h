#pragma once
// Setting the language and display globals (MainGlobals.h), and small
// procedures shared by windows.
#include <QString>

#include <cstdint>

#include "app/shell/MainGlobals.h"

class QWidget;

// Sets the language globals from the base font choice made by initUiSettings
// (empty until that has run).
void initLanguage();
// Reads the screen's twips per pixel, makes the base font choice, calls
// initLanguage and shows the grid of the saved graph view.
void initUiSettings();

// True when a file matches the path; an error while testing counts as not found.
bool fileExists(const QString& path);
// Gives every control of the window the control font.
void setFormFont(QWidget* window);
// Enables or disables every control (and menu entry) of the window that is
// not hidden; hidden ones keep their state.
void setControlsEnabled(QWidget* window, bool enabled);
