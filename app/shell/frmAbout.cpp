/*
 * Builds a modal box of labels and one button, sizes it to its contents, centres it on its owner
 * and takes over its keyboard handling. The constructor first creates the controls, then installs
 * the dialog as event filter on them. Keys aimed at a control therefore reach handleKey through
 * eventFilter, and keys aimed at the dialog itself reach it through the two key overrides.
 * Clicking OK accepts the dialog, and the keys that confirm go through that same click.
 */
#include "app/shell/frmAbout.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/shell/FormLayout.h"
#include "app/shell/MainGlobals.h"

#ifndef TELVYRA_VERSION_MAJOR
// Used only when the build defines no number of its own; each of the three falls back separately.
#define TELVYRA_VERSION_MAJOR 1
#endif
#ifndef TELVYRA_VERSION_MINOR
#define TELVYRA_VERSION_MINOR 0
#endif
#ifndef TELVYRA_VERSION_PATCH
#define TELVYRA_VERSION_PATCH 0
#endif

QString versionText(int major, int minor, int revision) {
  // Two is a minimum width: 5 becomes 05, 12 stays 12 and 120 is written in full.
  QString text = QStringLiteral("Version %1.%2").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
  if (revision != 0) text += QStringLiteral(".%1").arg(revision);
  return text;
}

int programVersionMajor() { return TELVYRA_VERSION_MAJOR; }
int programVersionMinor() { return TELVYRA_VERSION_MINOR; }
int programVersionRevision() { return TELVYRA_VERSION_PATCH; }

frmAbout::frmAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("Version information"));
  setModal(true);

  // A laid-out box in the style's font: its controls take no control font.
  auto* picture = addControl<QLabel>(this, QStringLiteral("picIcon"), kInheritedFont);
  QIcon icon = QApplication::windowIcon();
  if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_ComputerIcon);
  picture->setPixmap(icon.pixmap(32, 32));
  picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  lblAppName = plainLabel(this, QStringLiteral("lblAppName"), AppTitle, kInheritedFont);
  QFont titleFont = lblAppName->font();
  titleFont.setBold(true);
  // A 10-point style font gives a 14-point title.
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
  lblAppName->setFont(titleFont);

  lblVersion = plainLabel(
      this, QStringLiteral("lblVersion"),
      versionText(programVersionMajor(), programVersionMinor(), programVersionRevision()),
      kInheritedFont);

  auto* text = new QVBoxLayout;
  text->addWidget(lblAppName);
  text->addWidget(lblVersion);
  text->addSpacing(10);
  const char* notices[] = {
      "Copyright (C) the Telvyra authors. All rights reserved.",
      "This program is protected by copyright law.",
      "It is provided as is, without warranty of any kind.",
      "Use it only with the loggers and bases it was made for.",
  };
  // Numbers the object names from lblNotice1 to lblNotice4.
  int line = 1;
  for (const char* notice : notices) {
    text->addWidget(plainLabel(this, QStringLiteral("lblNotice%1").arg(line++),
                               QString::fromLatin1(notice), kInheritedFont));
  }

  cmdOK =
      addControl<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), kInheritedFont);
  cmdOK->setDefault(true);
  cmdOK->setAutoDefault(true);
  cmdOK->setMinimumWidth(90);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

  auto* top = new QHBoxLayout;
  top->addWidget(picture, 0, Qt::AlignTop);
  top->addSpacing(12);
  top->addLayout(text, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addSpacing(12);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Has to come after the last control is made: a widget added later would get its keys
  // unfiltered.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  // Centred on the owner.
  adjustSize();
  // The size must be final here, since half of it is subtracted: a 400 by 200 box on a centre of
  // (500, 400) moves to (301, 301). Without an owner no position is set.
  if (owner) {
    const QRect area = owner->window()->frameGeometry();
    move(area.center() - rect().center());
  }
}

// True means the key is used up. The cast is valid because the callers pass only key presses and
// releases.
bool frmAbout::handleKey(QEvent* event) {
  const auto* key = static_cast<QKeyEvent*>(event);
  if (event->type() == QEvent::KeyPress) {
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        cmdOK->click();
        return true;
      case Qt::Key_Escape:
        // Esc is the cancel key of OK: it presses it.
        cmdOK->click();
        return true;
      default:
        // Space ends here too, so it does not press a focused OK.
        return true;
    }
  }
  if (event->type() == QEvent::KeyRelease) {
    if (key->key() == Qt::Key_Escape) reject();
    return true;
  }
  return false;
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
      event->type() == QEvent::ShortcutOverride) {
    // Accepting this event makes Qt deliver the key as an ordinary KeyPress, which then comes
    // through this filter to handleKey.
    if (event->type() == QEvent::ShortcutOverride) {
      // Keep every key inside the box: no shortcut of another window fires.
      event->accept();
      return true;
    }
    return handleKey(event);
  }
  return QDialog::eventFilter(watched, event);
}

// The base class is not called, so QDialog's own Enter and Esc handling does not run in addition.
void frmAbout::keyPressEvent(QKeyEvent* event) { handleKey(event); }
void frmAbout::keyReleaseEvent(QKeyEvent* event) { handleKey(event); }
