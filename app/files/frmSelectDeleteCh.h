#pragma once
// The delete dialog: which of the occupied slots to empty. It only records
// the choice in the Selected column of ChSelections when it closes.
#include <array>

#include "app/shell/ButtonClosedDialog.h"

class QCheckBox;
class QLabel;
class QPushButton;

class frmSelectDeleteCh : public ButtonClosedDialog {
  Q_OBJECT
 public:
  explicit frmSelectDeleteCh(QWidget* owner = nullptr);

  QLabel* Label1 = nullptr;
  std::array<QCheckBox*, 16> chkCh{};
  QPushButton* cmdCheckAll = nullptr;
  QPushButton* cmdClearAll = nullptr;
  QPushButton* cmdOk = nullptr;
  QPushButton* cmdCancel = nullptr;

  void cmdCheckAll_Click();
  void cmdClearAll_Click();
  void cmdOk_Click();
  void cmdCancel_Click();
  // Enables "Execute deleting" while any box is checked.
  void updateOkButton();
};
