#include "app/shell/FormLayout.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "app/shell/InputHelpers.h"
#include "app/shell/Language.h"

namespace {

int unit(int16_t twipsPerPixel) { return twipsPerPixel > 0 ? twipsPerPixel : 15; }

int roundPixels(double twips, int16_t twipsPerPixel) {
  const double pixels = twips / unit(twipsPerPixel);
  if (!std::isfinite(pixels)) return 0;
  return static_cast<int>(std::nearbyint(std::clamp(pixels, -100000.0, 100000.0)));
}

// The face in the control font's size; a face or a size not chosen yet is
// left to what the control inherits.
QFont chosenFont(const QString& face) {
  useMatchingFaces();
  QFont font;
  if (!face.isEmpty()) font.setFamily(face);
  if (UiFontSize > 0) font.setPointSize(UiFontSize);
  return font;
}

int16_t length16(qsizetype n) { return static_cast<int16_t>(std::min<qsizetype>(n, 32767)); }

// Drops the key presses of a date list that filterDateKey refuses; a child
// of the list, so it lives as long as the list does.
class DateKeyFilter : public QObject {
 public:
  DateKeyFilter(QComboBox* list, int16_t maxLen) : QObject(list), list_(list), maxLen_(maxLen) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    if (typed.isEmpty()) return false;
    // A character beyond the 16-bit key range is no control key.
    const auto key = static_cast<int16_t>(std::min<int>(typed.at(0).unicode(), 0x7FFF));
    return !filterDateKey(list_, key, maxLen_);
  }

 private:
  QComboBox* list_;
  int16_t maxLen_;
};

}  // namespace

void useMatchingFaces() {
  static const bool installed = [] {
    // The windows' twips sizes were drawn for these faces' character widths;
    // where a face is not installed, one of the same widths stands in for it,
    // and Japanese texts take a proportional Gothic face.
    const QString sans = QStringLiteral("Liberation Sans");
    const QString mono = QStringLiteral("Liberation Mono");
    const QString gothic = QStringLiteral("IPAPGothic");
    const QString fixedGothic = QStringLiteral("IPAGothic");
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {sans, gothic});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {sans, gothic});
    QFont::insertSubstitutions(QStringLiteral("Courier New"), {mono, fixedGothic});
    return true;
  }();
  (void)installed;
}

int twipsToPixelsX(int twips) { return twips / unit(TwipsPerPixelX); }
int twipsToPixelsY(int twips) { return twips / unit(TwipsPerPixelY); }

int roundTwipsToPixelsX(double twips) { return roundPixels(twips, TwipsPerPixelX); }
int roundTwipsToPixelsY(double twips) { return roundPixels(twips, TwipsPerPixelY); }

void placeTwips(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width),
                 twipsToPixelsY(height));
}

void setOuterSizeTwips(QWidget* window, int width, int height) {
  window->setFixedSize(
      std::max(1, twipsToPixelsX(width) - 2 * kDialogBorderPixels),
      std::max(1, twipsToPixelsY(height) - 2 * kDialogBorderPixels - kDialogCaptionPixels));
}

QFont uiFont(int unsetPoints) {
  useMatchingFaces();
  if (unsetPoints > 0) return QFont(UiFontName, UiFontSize > 0 ? UiFontSize : unsetPoints);
  return chosenFont(UiFontName);
}

QFont uiFixedFont() { return chosenFont(FixedFontName); }

void ControlFont::applyTo(QWidget* control) const {
  switch (kind_) {
    case Kind::Ui:
      control->setFont(uiFont());
      break;
    case Kind::Given:
      control->setFont(font_);
      break;
    case Kind::Inherited:
      break;
  }
}

void nameControl(QWidget* control, const QString& name, const ControlFont& font) {
  control->setObjectName(name);
  font.applyTo(control);
}

QLabel* plainLabel(QWidget* parent, const QString& name, const ControlFont& font) {
  auto* label = addControl<QLabel>(parent, name, font);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLabel* plainLabel(QWidget* parent, const QString& name, const QString& text,
                   const ControlFont& font) {
  auto* label = addControl<QLabel>(parent, name, text, font);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLabel* plainLabel(QWidget* parent, const QString& name, int left, int top, int width, int height,
                   const ControlFont& font) {
  QLabel* label = plainLabel(parent, name, font);
  placeTwips(label, left, top, width, height);
  return label;
}

void watchTypedKeys(QComboBox* list, QObject* watcher) {
  list->installEventFilter(watcher);
  if (QLineEdit* edit = list->lineEdit()) edit->installEventFilter(watcher);
}

bool filterDateKey(const QComboBox* list, int16_t key, int16_t maxLen) {
  const QLineEdit* edit = list->lineEdit();
  if (!edit) return true;
  return checkDigitKey(key, length16(edit->text().size()), maxLen,
                       length16(edit->selectedText().size()));
}

void useDateKeyFilter(QComboBox* list, int16_t maxLen) {
  if (list->lineEdit()) list->setCompleter(nullptr);
  watchTypedKeys(list, new DateKeyFilter(list, maxLen));
}

namespace {

// The typed limit of a box of limitTypedLength, kept on the box itself.
constexpr char kTypedLimit[] = "typedLengthLimit";

int typedLimit(const QLineEdit* box) { return box->property(kTypedLimit).toInt(); }

// The maximum length that holds text and still keeps typing within limit.
int fittingMaxLength(int limit, qsizetype textLength) {
  return static_cast<int>(std::max<qsizetype>(limit, textLength));
}

// What a box held before its next edit: its length and the length of the
// selection that the edit replaces.
struct EditStart {
  qsizetype length = 0;
  qsizetype selected = 0;
};

// The longest text an edit may leave, as typing leaves it: the first typed
// character takes the selection's place and the next ones go in only while
// the text is shorter than the limit, so a box that holds more than its
// limit grows by no more than that one character over a selection.
qsizetype typedCap(int limit, const EditStart& start) {
  const qsizetype kept = start.length - start.selected;
  return std::max<qsizetype>(limit, kept + std::min<qsizetype>(start.selected, 1));
}

}  // namespace

void limitTypedLength(QLineEdit* box, int limit) {
  const bool known = box->property(kTypedLimit).isValid();
  box->setProperty(kTypedLimit, limit);
  box->setMaxLength(limit);
  if (known) return;
  auto start = std::make_shared<EditStart>();
  const auto note = [box, start] {
    start->length = box->text().size();
    start->selected = box->selectedText().size();
  };
  note();
  QObject::connect(box, &QLineEdit::selectionChanged, box, note);
  QObject::connect(box, &QLineEdit::cursorPositionChanged, box, note);
  QObject::connect(box, &QLineEdit::textChanged, box, note);
  QObject::connect(box, &QLineEdit::textEdited, box, [box, start] {
    const int limit = typedLimit(box);
    int cursor = box->cursorPosition();
    const bool modified = box->isModified();
    // The maximum length stops an insertion only at the length the box had:
    // a paste over a selection fills the selection's place up to there. What
    // typing would not have put in, the end of the pasted text, is dropped.
    const qsizetype cap = typedCap(limit, *start);
    if (box->text().size() > cap) {
      const qsizetype excess = box->text().size() - cap;
      const qsizetype from = std::max<qsizetype>(0, cursor - excess);
      box->setText(box->text().remove(from, excess));
      cursor = static_cast<int>(from);
    }
    // An edit that shortens a text longer than the limit takes the maximum
    // down with it, so the next typed character cannot lengthen it again.
    // A new maximum or a cut sets the text again, which puts the cursor at
    // the end and marks the box unmodified: both are put back.
    const int fit = fittingMaxLength(limit, box->text().size());
    if (fit < box->maxLength()) box->setMaxLength(fit);
    box->setCursorPosition(cursor);
    box->setModified(modified);
  });
}

void setLimitedText(QLineEdit* box, const QString& text) {
  if (!box->property(kTypedLimit).isValid()) limitTypedLength(box, box->maxLength());
  const int fit = fittingMaxLength(typedLimit(box), text.size());
  // Raised before the text goes in, lowered after it: neither step cuts the
  // text the box holds at that moment.
  if (fit > box->maxLength()) box->setMaxLength(fit);
  box->setText(text);
  if (fit < box->maxLength()) box->setMaxLength(fit);
}
