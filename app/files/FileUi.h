#pragma once
// Small helpers shared by the windows of the file subsystem: twips to screen
// pixels, placing a control by its twips, and the shared fonts.
#include <QFont>
#include <QString>
#include <QWidget>

#include "app/shell/Language.h"

namespace files_ui {

inline int pxX(int twips) {
  const int tpp = TwipsPerPixelX > 0 ? TwipsPerPixelX : 15;
  return (twips + tpp / 2) / tpp;
}
inline int pxY(int twips) {
  const int tpp = TwipsPerPixelY > 0 ? TwipsPerPixelY : 15;
  return (twips + tpp / 2) / tpp;
}

// Places a control at a place and size given in twips.
inline void placeTwips(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(pxX(left), pxY(top), pxX(width), pxY(height));
}

// The control font (UiFontName in UiFontSize), or another face in that size.
inline void setUiFont(QWidget* w, const QString& face = UiFontName) {
  QFont font = w->font();
  if (!face.isEmpty()) font.setFamily(face);
  if (UiFontSize > 0) font.setPointSize(UiFontSize);
  w->setFont(font);
}

// The CR LF that joins the lines of a message.
inline const QString CrLf = QStringLiteral("\r\n");

}  // namespace files_ui
