#include "app/shell/Language.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

#include "app/shell/FormLayout.h"
#include "app/shell/GraphRecords.h"

namespace {
// The base font choice; empty until initUiSettings makes it.
QString g_baseFontName;
int16_t g_baseFontSize = 0;
QString g_baseFixedFontName;

int16_t twipsPerPixel(qreal dotsPerInch) {
  if (dotsPerInch <= 0) return 15;
  return static_cast<int16_t>(std::nearbyint(1440.0 / dotsPerInch));
}
}  // namespace

void initLanguage() {
  EnglishMode = 1;
  TempUnitC = QStringLiteral("°C");
  TempUnitF = QStringLiteral("°F");
  RangeSep = QStringLiteral("~");
  UiFontName = g_baseFontName;
  FixedFontName = g_baseFixedFontName;
  UiFontSize = g_baseFontSize;
  GraphFontName = UiFontName;
  ResIdOffset = 10000;
  GraphFontSize = static_cast<int16_t>(UiFontSize - 1);
}

void initUiSettings() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    TwipsPerPixelX = twipsPerPixel(screen->logicalDotsPerInchX());
    TwipsPerPixelY = twipsPerPixel(screen->logicalDotsPerInchY());
  }
  g_baseFontName = QStringLiteral("MS Sans Serif");
  g_baseFontSize = 8;
  g_baseFixedFontName = QStringLiteral("Courier New");
  // The graph labels and the print listings name these faces directly.
  useMatchingFaces();
  // A control that takes no font of its own shows the windows' base font,
  // the one their layouts were drawn in, not the desktop's.
  QApplication::setFont(QFont(g_baseFontName, g_baseFontSize));
  initLanguage();
  SavedGraphSettings.GridOn = -1;
}

bool fileExists(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  return info.exists() && info.isFile();
}

void setFormFont(QWidget* window) {
  if (!window) return;
  // Each control keeps what it set of its font beyond face and size.
  const QFont font = uiFont();
  for (QWidget* control : window->findChildren<QWidget*>()) {
    const QFont own = control->font();
    QFont merged = font.resolve(own);
    merged.setResolveMask(font.resolveMask() | own.resolveMask());
    control->setFont(merged);
  }
}

void setControlsEnabled(QWidget* window, bool enabled) {
  if (!window) return;
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if (!control->isHidden()) control->setEnabled(enabled);
  }
  for (QAction* action : window->findChildren<QAction*>()) {
    if (action->isVisible()) action->setEnabled(enabled);
  }
}
