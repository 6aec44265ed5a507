#pragma once
// The save and print choice dialog: which channels to save or print, the
// file kind and text delimiter of a save, the start-time alignment of a text
// save, and the print range. It writes its answers into globals of
// FilesGlobals.h (SaveKind, TextDelimiter, PrintRangeMode, ArrangeStartTime,
// StandardCh, StandardChMap, ForceZeroSeconds) and into ChSelections.
#include <array>
#include <cstdint>

#include "app/files/FilesGlobals.h"
#include "app/shell/ButtonClosedDialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frmSelectSaveCh : public ButtonClosedDialog {
  Q_OBJECT
 public:
  explicit frmSelectSaveCh(QWidget* owner = nullptr);
  ~frmSelectSaveCh() override;

  // -1 print mode, 0 save mode; set by the caller before it shows the dialog.
  int16_t NowPrintCHSelect = 0;

  QGroupBox* frmSelectCh = nullptr;
  std::array<QCheckBox*, 16> chkCh{};
  QGroupBox* frmSelectKind = nullptr;
  std::array<QCheckBox*, 2> chkKind{};
  std::array<QRadioButton*, 3> optTextKind{};
  QCheckBox* chkTime = nullptr;
  QLabel* lblStdCh = nullptr;
  QComboBox* Combo1 = nullptr;
  QCheckBox* chk00s = nullptr;
  QGroupBox* Frame1 = nullptr;
  std::array<QRadioButton*, 2> Option1{};
  QPushButton* cmdOk = nullptr;
  QPushButton* cmdCancel = nullptr;

  void chkKind_Click(int i);
  void optTextKind_Click(int i);
  void chkTime_Click();
  void Option1_Click();
  // The layout of the mode (runs on every paint).
  void Form_Paint();
  void cmdOk_Click();
  void cmdCancel_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Form_Load();
  void refreshKindControls();
  void finish(int result);

  bool refreshing_ = false;
};
