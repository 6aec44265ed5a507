/*
 * Builds the condition editor's controls at twip positions and provides guarded helpers for list
 * positions and typed whole numbers. The makers go through the shell's addControl or plainLabel
 * and fix the settings that controls of one kind share, so callers give only what differs. None of
 * the functions keeps state.
 */
#include "app/secondfamily/MoxxEditorSupport.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

#include "app/secondfamily/MoxxEditorValues.h"
#include "app/shell/FormLayout.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "platform/MessageBox.h"

namespace moxxeditor {

// Position -1 would clear a combo box's selection, so negative positions are ignored just like
// those past the end.
void setPosition(QComboBox* box, int position) {
  if (position >= 0 && position < box->count()) box->setCurrentIndex(position);
}

std::optional<int64_t> wholeNumber(const QString& text, int64_t low, int64_t high) {
  if (!isMoxxNumber(text)) return std::nullopt;
  const double v = std::nearbyint(moxxLeadingNumber(text));
  // The limits apply after rounding: with a high limit of 32767, 32767.4 passes as 32767, while
  // 32767.5 rounds to 32768 and is refused.
  if (!(v >= static_cast<double>(low) && v <= static_cast<double>(high))) return std::nullopt;
  return static_cast<int64_t>(v);
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, int left, int top,
                 int width, int height) {
  return addControl<QGroupBox>(parent, QString::fromLatin1(name), caption, left, top, width,
                               height);
}

QFrame* inner(QWidget* parent, const QString& name, int top, int height) {
  auto* f = addControl<QFrame>(parent, name, InnerLeft, top, InnerWidth, height);
  f->setFrameShape(QFrame::Box);
  return f;
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption, int left,
                     int top, int width) {
  return addControl<QRadioButton>(parent, name, caption, left, top, width, 300);
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top,
              int width, int height) {
  QLabel* l = plainLabel(parent, name, text);
  placeTwips(l, left, top, width, height);
  return l;
}

QLineEdit* textBox(QWidget* parent, const QString& name, int left, int top, int width,
                   int maxLength) {
  auto* box = addControl<QLineEdit>(parent, name, left, top, width, 315);
  limitTypedLength(box, maxLength);
  return box;
}

QComboBox* list(QWidget* parent, const QString& name, int left, int top, int width, bool editable) {
  auto* box = addControl<QComboBox>(parent, name, left, top, width, 300);
  if (editable) {
    box->setEditable(true);
    // Without this, pressing Enter would add the typed text to the list as a new entry.
    box->setInsertPolicy(QComboBox::NoInsert);
    // A number is typed digit by digit: the list never completes it (a
    // recent serial would fill in another logger's number, the first reserve
    // year would stand for the second one typed).
    box->setCompleter(nullptr);
  }
  return box;
}

}  // namespace moxxeditor
