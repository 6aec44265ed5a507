#pragma once
// Language and display globals, and small procedures shared by windows.
#include <QString>

#include <cstdint>

class QWidget;

extern int16_t EnglishMode;
extern int16_t ResIdOffset;
extern QString TempUnitC;
extern QString TempUnitF;
extern QString RangeSep;
extern QString UiFontName;
extern int16_t UiFontSize;
extern QString FixedFontName;
extern QString GraphFontName;
extern int16_t GraphFontSize;
extern int16_t TwipsPerPixelX;
extern int16_t TwipsPerPixelY;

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
