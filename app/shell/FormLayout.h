#pragma once
// Twips to screen pixels by the screen's TwipsPerPixelX and TwipsPerPixelY,
// and small helpers for building a window's controls from twips geometry.
class QLabel;
class QString;
class QWidget;

// A control's twips geometry in pixels: the whole part, as the forms runtime
// converts a control's place and size. A unit that is not positive counts as 15.
int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);

// A twips measure held as a number (a stored window place, a computed size) in
// pixels: rounded, halves to even, and kept within +-100000 (0 when not finite).
int roundTwipsToPixelsX(double twips);
int roundTwipsToPixelsY(double twips);

// Places a control at left, top, width and height given in twips.
void placeTwips(QWidget* w, int left, int top, int width, int height);

// A new label of parent with the object name name that shows its text as plain
// text.
QLabel* plainLabel(QWidget* parent, const QString& name);
