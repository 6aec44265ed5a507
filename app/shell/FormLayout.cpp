#include "app/shell/FormLayout.h"

#include <QLabel>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>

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
  QFont font;
  if (!face.isEmpty()) font.setFamily(face);
  if (UiFontSize > 0) font.setPointSize(UiFontSize);
  return font;
}

}  // namespace

int twipsToPixelsX(int twips) { return twips / unit(TwipsPerPixelX); }
int twipsToPixelsY(int twips) { return twips / unit(TwipsPerPixelY); }

int roundTwipsToPixelsX(double twips) { return roundPixels(twips, TwipsPerPixelX); }
int roundTwipsToPixelsY(double twips) { return roundPixels(twips, TwipsPerPixelY); }

void placeTwips(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width),
                 twipsToPixelsY(height));
}

QFont uiFont(int unsetPoints) {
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
