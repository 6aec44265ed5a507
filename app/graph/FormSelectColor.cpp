/*
 * Shows a popup grid of colour fields and turns one left click into the chosen colour. A press
 * reaches the fields' event filter, which stores the colour, marks the choice as made and accepts
 * the dialog. Escape or losing the activation goes through reject instead, which records that
 * nothing was chosen.
 */
#include "app/graph/FormSelectColor.h"

#include <QEvent>
#include <QMouseEvent>

#include "app/graph/GraphGlobals.h"
#include "app/shell/FormLayout.h"
#include "app/shell/GraphRecordIO.h"

FormSelectColor::FormSelectColor(QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint) {
  // A popup: without caption or taskbar entry, and a click anywhere outside
  // it closes it, which counts as no choice.
  setObjectName(QStringLiteral("FormSelectColor"));
  setFixedSize(roundTwipsToPixelsX(885), roundTwipsToPixelsY(1650));
  constexpr std::array<int, 3> lefts{120, 360, 600};
  constexpr std::array<int, 6> tops{120, 360, 600, 840, 1080, 1320};
  for (size_t k = 0; k < Picture1.size(); ++k) {
    auto* field = new QWidget(this);
    field->setObjectName(QStringLiteral("Picture1_%1").arg(k));
    // Fields fill row by row, three to a row: k = 4 gives column 1 and row 1, so 360 twips from
    // the left and from the top.
    field->setGeometry(roundTwipsToPixelsX(lefts[k % 3]), roundTwipsToPixelsY(tops[k / 3]),
                       roundTwipsToPixelsX(200), roundTwipsToPixelsY(200));
    field->setAutoFillBackground(true);
    QPalette pal = field->palette();
    pal.setColor(QPalette::Window, QColor(rgbFromLong(Colors[k])));
    field->setPalette(pal);
    field->installEventFilter(this);
    Picture1[k] = field;
  }
}

FormSelectColor::~FormSelectColor() { SelectColor = NoChoice; }

void FormSelectColor::pictureClick(int k) {
  if (k < 0 || k >= static_cast<int>(Colors.size())) return;
  SelectColor = Colors[static_cast<size_t>(k)];
  // Set before hide(), since hiding can deactivate the window and event() would reject while this
  // is still 0.
  ColorChosen = -1;
  hide();
  accept();
}

void FormSelectColor::closeWithoutChoice() {
  GraphDrawEnabled = -1;
  SelectColor = NoChoice;
}

bool FormSelectColor::event(QEvent* event) {
  // A click elsewhere takes the activation away: the palette closes without
  // a choice.
  if (event->type() == QEvent::WindowDeactivate && ColorChosen == 0 && isVisible()) {
    reject();
  }
  return QDialog::event(event);
}

bool FormSelectColor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      for (size_t k = 0; k < Picture1.size(); ++k)
        if (watched == Picture1[k]) {
          pictureClick(static_cast<int>(k));
          // Consumes the press, so it goes no further to the field.
          return true;
        }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FormSelectColor::reject() {
  // A colour already picked must survive a late reject, so only an undecided close resets it.
  if (ColorChosen == 0) closeWithoutChoice();
  QDialog::reject();
}
