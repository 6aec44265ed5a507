/*
 * Builds a small modal dialog entirely in code: a titled group with two check boxes, a note under
 * each, and a row of two buttons. The constructor creates the widgets and layouts first, has
 * Form_Load fill in the texts, and only then sizes and places the window. The buttons end the
 * dialog through accept() or reject(), so a caller learns the choice from the dialog's result.
 */
#include "app/shell/frmOption.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/FormLayout.h"
#include "app/shell/MainGlobals.h"
#include "platform/MessageBox.h"

// Qt::CustomizeWindowHint drops the default title bar controls, so only the title itself is asked
// for, with no close button.
frmOption::frmOption(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmOption"));
  setWindowTitle(QStringLiteral("Option"));
  setModal(true);

  // A laid-out window in the style's font: its controls take no control font.
  fraPrinterSetting =
      addControl<QGroupBox>(this, QStringLiteral("fraPrinterSetting"), kInheritedFont);
  chkNotSavePrinterSetting = addControl<QCheckBox>(
      fraPrinterSetting, QStringLiteral("chkNotSavePrinterSetting"), kInheritedFont);
  lblNotSavePrinterSetting =
      plainLabel(fraPrinterSetting, QStringLiteral("lblNotSavePrinterSetting"), kInheritedFont);
  chkAlwaysColorPrint = addControl<QCheckBox>(
      fraPrinterSetting, QStringLiteral("chkAlwaysColorPrint"), kInheritedFont);
  lblAlwaysColorPrint =
      plainLabel(fraPrinterSetting, QStringLiteral("lblAlwaysColorPrint"), kInheritedFont);
  for (QLabel* note : {lblNotSavePrinterSetting, lblAlwaysColorPrint}) {
    note->setStyleSheet(QStringLiteral("color: blue;"));
    // The left margin of 20 indents each note beneath its check box; the 6 below sets it apart
    // from what follows.
    note->setContentsMargins(20, 0, 0, 6);
  }

  auto* frame = new QVBoxLayout(fraPrinterSetting);
  frame->addWidget(chkNotSavePrinterSetting);
  frame->addWidget(lblNotSavePrinterSetting);
  frame->addWidget(chkAlwaysColorPrint);
  frame->addWidget(lblAlwaysColorPrint);

  cmdSave = addControl<QPushButton>(this, QStringLiteral("cmdSave"), kInheritedFont);
  cmdCancel = addControl<QPushButton>(this, QStringLiteral("cmdCancel"), kInheritedFont);
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

  // Made without a parent: layout->addLayout() below takes ownership of it.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdSave);
  buttons->addWidget(cmdCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fraPrinterSetting);
  layout->addLayout(buttons);
  // Holds the dialog at its layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Must come before adjustSize(), since the size depends on the texts.
  Form_Load();

  adjustSize();
  // window() is used because the owner may be a nested widget. An owner frame at (100, 100) of 800
  // x 600 has its centre at (499, 399); a 300 x 200 dialog, centre (149, 99), then moves to (350,
  // 300). Without an owner no position is set here.
  if (owner) {
    const QRect area = owner->window()->frameGeometry();
    move(area.center() - rect().center());
  }
}

void frmOption::Form_Load() {
  fraPrinterSetting->setTitle(QStringLiteral("Settings of graph printing"));
  chkNotSavePrinterSetting->setText(QStringLiteral("Do not set up the printer"));
  lblNotSavePrinterSetting->setText(
      QStringLiteral("Printing uses the printer set as the system's default printer.") +
      QStringLiteral("\r\n") +
      QStringLiteral("The program neither selects nor sets up a printer."));
  chkAlwaysColorPrint->setText(QStringLiteral("Always print in colour"));
  lblAlwaysColorPrint->setText(
      QStringLiteral("Prints in colour whatever the printer's settings are."));
  cmdSave->setText(QStringLiteral("Save"));
  cmdCancel->setText(QStringLiteral("Cancel"));
}

void frmOption::cmdSave_Click() {
  platform::messageBox(QStringLiteral("A setup was saved."), platform::Buttons::Ok,
                       platform::Icon::Information, 0, AppTitle);
  accept();
}

// Escape also ends in QDialog's reject(), so it gives the same result as this button.
void frmOption::cmdCancel_Click() { reject(); }
