#pragma once
// The window kit: twips to screen pixels by the screen's TwipsPerPixelX and
// TwipsPerPixelY, the program's control fonts, a window's controls made
// with their parent, object name, twips geometry and font in one call, and
// the hook through which a window's key filter sees what is typed into a list,
// and text boxes whose length limit holds for typing only.
#include <QFont>
#include <QString>
#include <QWidget>

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QObject;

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

// The frame of a fixed dialog in pixels: its border on each side and its
// caption bar above the inside.
inline constexpr int kDialogBorderPixels = 3;
inline constexpr int kDialogCaptionPixels = 19;

// Fixes a dialog's size from its outer width and height in twips, frame and
// caption included, as a window measures itself: the inside the controls
// were placed in is what the frame leaves of it.
void setOuterSizeTwips(QWidget* window, int width, int height);

// Lets the font names the windows are drawn for (the control, fixed-pitch
// and graph faces) stand for installed faces of the same character widths.
// Once per program; the control fonts below run it themselves.
void useMatchingFaces();

// The control font: UiFontName in UiFontSize points. Until start-up has chosen
// it (UiFontSize 0) a control keeps the face and size it inherits, unless the
// window names unsetPoints: then it shows UiFontName, even empty, in that size
// (the link windows name 9).
QFont uiFont(int unsetPoints = 0);
// The control font in the fixed-pitch face FixedFontName.
QFont uiFixedFont();

// Passed as a control's font: the control gets none of its own and shows the
// font of its parent.
struct InheritedFont {};
inline constexpr InheritedFont kInheritedFont{};

// The font a new control gets: the control font (uiFont()) unless the window
// passes a font of its own choice or kInheritedFont.
class ControlFont {
 public:
  ControlFont() = default;
  // Implicit, so that a window passes a QFont or kInheritedFont as it is.
  ControlFont(const QFont& font) : kind_(Kind::Given), font_(font) {}  // NOLINT
  ControlFont(InheritedFont) : kind_(Kind::Inherited) {}               // NOLINT
  void applyTo(QWidget* control) const;

 private:
  enum class Kind { Ui, Given, Inherited };
  Kind kind_ = Kind::Ui;
  QFont font_;
};

// Names a new control and gives it its font: what the calls below do after
// making the control, and what a window calls for a control whose constructor
// takes more than its parent (a scroll bar's orientation, a grid's size).
void nameControl(QWidget* control, const QString& name, const ControlFont& font);

// A new control of class W, child of parent, with the object name name and
// its font; a window that computes the control's place sets it itself.
template <class W>
W* addControl(QWidget* parent, const QString& name, const ControlFont& font = {}) {
  auto* control = new W(parent);
  nameControl(control, name, font);
  return control;
}

// The same with a text (a caption, a title) given to W's constructor.
template <class W>
W* addControl(QWidget* parent, const QString& name, const QString& text,
              const ControlFont& font = {}) {
  auto* control = new W(text, parent);
  nameControl(control, name, font);
  return control;
}

// A new control placed at left, top, width and height given in twips.
template <class W>
W* addControl(QWidget* parent, const QString& name, int left, int top, int width, int height,
              const ControlFont& font = {}) {
  W* control = addControl<W>(parent, name, font);
  placeTwips(control, left, top, width, height);
  return control;
}

// The same with a text.
template <class W>
W* addControl(QWidget* parent, const QString& name, const QString& text, int left, int top,
              int width, int height, const ControlFont& font = {}) {
  W* control = addControl<W>(parent, name, text, font);
  placeTwips(control, left, top, width, height);
  return control;
}

// A new label that shows its text as plain text, made as addControl makes
// one.
QLabel* plainLabel(QWidget* parent, const QString& name, const ControlFont& font = {});
QLabel* plainLabel(QWidget* parent, const QString& name, const QString& text,
                   const ControlFont& font = {});
QLabel* plainLabel(QWidget* parent, const QString& name, int left, int top, int width, int height,
                   const ControlFont& font = {});

// Keys typed into an editable list arrive at the list, which hands them on to
// its edit field directly, past the edit field's event filters; a key sent to
// the edit field itself (an input method, a script) passes only those. The
// watcher's eventFilter is installed on both, so it sees every key typed into
// the list once, whichever way the key came.
void watchTypedKeys(QComboBox* list, QObject* watcher);

// The key filter of an editable list that takes a date or time part, maxLen
// its longest typed text (4 for a year, 2 for the others): checkDigitKey with
// the list's text length and selection length. False drops the key.
bool filterDateKey(const QComboBox* list, int16_t key, int16_t maxLen);

// Puts every key typed into the list (made editable before) through
// filterDateKey. The list completes nothing inline: a completion selects the
// completed rest, which would refuse the next digit of a typed year.
void useDateKeyFilter(QComboBox* list, int16_t maxLen);

// A text box that takes at most limit typed characters (typing and pasting are
// cut there, as a maximum length cuts them). The toolkit's maximum length also
// cuts a text the program sets, which must show whole: a value written back
// into a box is read from it again. So the program writes with
// setLimitedText, which lets its text past the limit; while the box holds more
// than the limit, editing can shorten the text but typing cannot lengthen it.
// A paste leaves what typing its characters would leave: over a selection in
// such a box only its first character takes the selection's place.
void limitTypedLength(QLineEdit* box, int limit);
// Writes the program's own text into a box of limitTypedLength, whole. A box
// made without it keeps its maximum length as its typed limit.
void setLimitedText(QLineEdit* box, const QString& text);
