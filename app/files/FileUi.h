#pragma once
// Small helpers shared by the windows of the file subsystem: twips to screen
// pixels (the shared conversion under short names), and the shared fonts.
#include <QFont>
#include <QString>
#include <QWidget>

#include "app/shell/FormLayout.h"
#include "app/shell/Language.h"

namespace files_ui {

// A control's twips geometry in pixels, as every window converts it.
inline int pxX(int twips) { return twipsToPixelsX(twips); }
inline int pxY(int twips) { return twipsToPixelsY(twips); }
using ::placeTwips;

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
