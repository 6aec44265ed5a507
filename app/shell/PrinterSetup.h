#pragma once
// The printer services that the data listing and the graph printout share:
// the one printer of the run with its set-up dialog and the colour mode the
// printouts use, the printer's pixels per point, the paper and orientation
// codes the printouts check, and the padding of fixed-pitch text. The set-up
// lives for the run of the program; nothing of it is written to disk.
#include <QString>

#include <cstdint>

#include "app/shell/MainGlobals.h"

class QPainter;
class QPrinter;
class QWidget;

// Paper codes of the printouts (the printer driver's numbering).
inline constexpr int16_t PaperLetter = 1;
inline constexpr int16_t PaperLegal = 5;
inline constexpr int16_t PaperA3 = 8;
inline constexpr int16_t PaperA4 = 9;
inline constexpr int16_t PaperB4 = 12;
inline constexpr int16_t PaperUser = 256;
// Orientation codes: 1 portrait, 2 landscape.
inline constexpr int16_t OrientPortrait = 1;
inline constexpr int16_t OrientLandscape = 2;

// The printer of the run: the one that the set-up dialog chose last, in
// printer pixels at its own resolution.
QPrinter& currentPrinter();

// When there is no printer at all (no queue and no PDF file), says so
// ("Printer is not installed.") and returns false without a dialog;
// otherwise shows the set-up dialog. True when it was confirmed;
// PrintColorMode then follows the two settings and the printer. Pending
// events run three times before it returns.
bool askPrinterSetup(QWidget* owner);
// The colour mode from the settings AlwaysColorPrint and
// AlwaysMonochromePrint and whether the printer prints in colour.
int32_t colorModeFor(int16_t alwaysColor, int16_t alwaysMonochrome, bool printerColor);

// Drops the document that painter has begun on the printer of the run: the
// print job is aborted, and a PDF file begun for it is removed, so that no
// half document comes out. Nothing when the painter is not active.
void abortPrinterDocument(QPainter& painter);

// Sets PrintPxPerPt from the printable width in pixels and in points.
void calcPrinterScale();
float printerPxPerPt(const QPrinter& printer);
// The printable area in printer pixels.
int32_t printableWidth(const QPrinter& printer);
int32_t printableHeight(const QPrinter& printer);

// The paper code of the printer's page size: the codes above, A5 11, B5 13,
// Tabloid 3, Executive 7; 256 for a size of its own; 0 for any other size.
int16_t paperSizeCode(const QPrinter& printer);
int16_t orientationCode(const QPrinter& printer);
// True for Letter, A4, A3 and B4, the papers the printouts are laid out for.
bool paperAccepted(int16_t paper);

// Text right-aligned in a field of width characters (blanks in front);
// unchanged when it is wider. padLeft: the blanks after it.
QString padRight(const QString& text, int16_t width);
QString padLeft(const QString& text, int16_t width);

// Forgets the printer of the run, so that the next currentPrinter makes a
// fresh one with no choice of the set-up dialog. Part of resetShellState.
void dropCurrentPrinter();
