#pragma once
// The load-from-base dialog: one row per listed channel of the unit's
// memory (at most 32), up to 16 of them ticked, each with a destination
// channel CH1 to CH16; the start button downloads the ticked rows one after
// the other through the link window and reports the outcome in
// LoadFromVeskResult.
#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class frmLoadFromVesk : public QDialog {
  Q_OBJECT

 public:
  explicit frmLoadFromVesk(QWidget* owner = nullptr);

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QGroupBox* frmChInfo = nullptr;
  std::array<QLabel*, 5> lblChInfo{};
  std::array<QCheckBox*, 32> chkInputCh{};
  std::array<QComboBox*, 32> cboOutputCh{};
  QPushButton* cmdLoadStart = nullptr;
  QPushButton* cmdLoadCancel = nullptr;
  QPushButton* Command1 = nullptr;

  int16_t TickedCount = 0;
  bool Loading = false;

  void cmdLoadStart_Click();
  void cmdLoadCancel_Click();
  void Command1_Click();
  // The information lines for row r (the pointer over its check box).
  void showRowInfo(int r);
  // The information lines without values (the pointer over the window).
  void clearRowInfo();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Form_Load();
  void fillRows();
  void chkInputCh_Click(int index);
  void Form_Unload();
  void setButtonsEnabled(bool enabled);

  bool InClick = false;
  bool unloaded_ = false;
};
