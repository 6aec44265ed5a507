#pragma once
// The load and order dialog: maps source channels (the channels of a file
// being loaded, or the occupied slots for a reorder) onto destination slots.
// It only records the choice in ChSelections (and, when loading, which file
// record each chosen box offered in LoadSourceRecord); LoadChDialogMode
// chooses the mode. All three are globals of FilesGlobals.h.
#include <array>
#include <cstdint>

#include "app/files/FilesGlobals.h"
#include "app/shell/ButtonClosedDialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class frmSelectLoadCh : public ButtonClosedDialog {
  Q_OBJECT
 public:
  explicit frmSelectLoadCh(QWidget* owner = nullptr);

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QGroupBox* frmChInfo = nullptr;
  // lblChInfo(1) to (3): comment, serial number, unit.
  std::array<QLabel*, 3> lblChInfo{};
  std::array<QCheckBox*, 16> chkInputCh{};
  std::array<QComboBox*, 16> cboOutputCh{};
  QPushButton* cmdLoadStart = nullptr;
  QPushButton* cmdLoadCancel = nullptr;

  // The source record offered at each box (load mode), 20 for none; 0 for
  // every box in order mode.
  std::array<uint8_t, 16> SourceOfBox{};

  void cmdLoadStart_Click();
  void cmdLoadCancel_Click();
  // The information of the source under the mouse at box n; -1: the dialog's
  // background (bare prefixes).
  void showSourceInfo(int n);
  void updateStartButton();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Form_Load();
  void fillLoadSources();
  void fillOrderSources();
  void setInfoCaptions();
};
