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

}  // namespace

int twipsToPixelsX(int twips) { return twips / unit(TwipsPerPixelX); }
int twipsToPixelsY(int twips) { return twips / unit(TwipsPerPixelY); }

int roundTwipsToPixelsX(double twips) { return roundPixels(twips, TwipsPerPixelX); }
int roundTwipsToPixelsY(double twips) { return roundPixels(twips, TwipsPerPixelY); }

void placeTwips(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width),
                 twipsToPixelsY(height));
}

QLabel* plainLabel(QWidget* parent, const QString& name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  return label;
}
