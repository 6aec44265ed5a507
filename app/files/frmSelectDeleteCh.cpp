/*
 * Offers one check box for each of the 16 channel slots and passes the choice on through the
 * shared ChSelections table. ChData decides which boxes can be used: a slot without data has its
 * box disabled. Each change of a box runs updateOkButton, so the execute button follows the boxes
 * whether the user or a button changed them. Closing with OK writes the choice, while Cancel
 * clears it; the deleting itself is left to the code that reads the table.
 */
#include "app/files/frmSelectDeleteCh.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "app/files/FileJob.h"
#include "app/shell/ChData.h"
#include "app/shell/FormLayout.h"
#include "app/shell/MainGlobals.h"

frmSelectDeleteCh::frmSelectDeleteCh(QWidget* owner) : ButtonClosedDialog(owner) {
  setObjectName(QStringLiteral("frmSelectDeleteCh"));
  setModal(true);
  setFixedSize(twipsToPixelsX(4080), twipsToPixelsY(3045));
  setWindowTitle(QStringLiteral("Delete channel"));

  Label1 = plainLabel(this, QStringLiteral("Label1"), 120, 120, 3732, 372);
  Label1->setText(QStringLiteral("Select channel to be deleted."));
  for (int i = 0; i < 16; ++i) {
    // The boxes run down four columns of four. Box 6, captioned CH7, is in column 1, row 2, at 240
    // + 960 = 1200 across and 600 + 720 = 1320 down.
    auto* box = addControl<QCheckBox>(this, QStringLiteral("chkCh%1").arg(i),
                                      QStringLiteral("CH%1").arg(i + 1), 240 + 960 * (i / 4),
                                      600 + 360 * (i % 4), 840, 300, kInheritedFont);
    chkCh[static_cast<size_t>(i)] = box;
    // A change made by the buttons counts as a click too.
    connect(box, &QCheckBox::toggled, this, [this] { updateOkButton(); });
  }
  // The two selection buttons take the control face in the dialog's own size.
  QFont selectionFont = font();
  if (!UiFontName.isEmpty()) selectionFont.setFamily(UiFontName);
  cmdCheckAll =
      addControl<QPushButton>(this, QStringLiteral("cmdCheckAll"), QStringLiteral("Select all"),
                              360, 2040, 1335, 375, selectionFont);
  cmdClearAll =
      addControl<QPushButton>(this, QStringLiteral("cmdClearAll"), QStringLiteral("Clear all"),
                              2280, 2040, 1335, 375, selectionFont);
  cmdOk = addControl<QPushButton>(this, QStringLiteral("cmdOk"), QStringLiteral("Execute deleting"),
                                  360, 2520, 1332, 372);
  cmdCancel = addControl<QPushButton>(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"),
                                      2280, 2520, 1332, 372);
  connect(cmdCheckAll, &QPushButton::clicked, this, [this] { cmdCheckAll_Click(); });
  connect(cmdClearAll, &QPushButton::clicked, this, [this] { cmdClearAll_Click(); });
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

  for (int i = 0; i < 16; ++i) {
    QCheckBox* box = chkCh[static_cast<size_t>(i)];
    box->setChecked(false);
    box->setEnabled(ChData[static_cast<size_t>(i)] != nullptr);
  }
  // Needed because unchecking a box that is already unchecked sends no toggled signal; without
  // this call the execute button would start enabled.
  updateOkButton();
}

void frmSelectDeleteCh::updateOkButton() {
  bool any = false;
  for (const QCheckBox* box : chkCh) any = any || box->isChecked();
  cmdOk->setEnabled(any);
}

// Setting a check from code works on disabled boxes too, so the slots without data have to be
// skipped here or they would be selected for deletion.
void frmSelectDeleteCh::cmdCheckAll_Click() {
  for (int i = 0; i < 16; ++i) {
    if (ChData[static_cast<size_t>(i)] != nullptr) chkCh[static_cast<size_t>(i)]->setChecked(true);
  }
}

void frmSelectDeleteCh::cmdClearAll_Click() {
  for (int i = 0; i < 16; ++i) {
    if (ChData[static_cast<size_t>(i)] != nullptr) chkCh[static_cast<size_t>(i)]->setChecked(false);
  }
}

void frmSelectDeleteCh::cmdOk_Click() {
  // All 16 entries are written, so nothing from an earlier selection survives. Selected uses -1
  // for chosen and 0 for not chosen.
  for (int i = 0; i < 16; ++i)
    ChSelections[static_cast<size_t>(i)].Selected =
        chkCh[static_cast<size_t>(i)]->isChecked() ? -1 : 0;
  finish(QDialog::Accepted);
}

void frmSelectDeleteCh::cmdCancel_Click() {
  // The table is shared with other dialogs, so a cancelled choice must not leave channels marked
  // for a later job.
  for (ChSelection& s : ChSelections) s.Selected = 0;
  finish(QDialog::Rejected);
}
