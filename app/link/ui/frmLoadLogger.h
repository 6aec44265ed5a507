#pragma once
// The load-from-logger window: reads the logger's channel information (on
// the base, or the wireless logger chosen before through the adapter), shows
// comment, serial number and units, proposes destination channels for the
// logger's CH1 and CH2, keeps the logger awake every 10 seconds while the
// user decides, and downloads the chosen channels through the link window.
// The outcome goes to LoadFromLoggerResult.
#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace platform {
class ClockTimer;
}

class frmLoadFromLogger : public QDialog {
  Q_OBJECT

 public:
  explicit frmLoadFromLogger(QWidget* owner = nullptr);
  ~frmLoadFromLogger() override;

  // False when the window closed itself while it opened (the port could
  // not be opened or the channel information not read); it is not shown then.
  bool opened() const { return opened_; }

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QGroupBox* frnChInfo = nullptr;
  // Indexes 1, 2, 5 and 6 are used: comment, serial number, CH1 unit, CH2 unit.
  std::array<QLabel*, 7> lblChInfo{};
  std::array<QCheckBox*, 2> chkInputCh{};
  std::array<QComboBox*, 2> cboOutputCh{};
  QPushButton* cmdLoadStart = nullptr;
  QPushButton* cmdLoadCancel = nullptr;
  platform::ClockTimer* Timer1 = nullptr;  // keep-alive, 10 s

  void cmdLoadStart_Click();
  void cmdLoadCancel_Click();
  void Timer1_Timer();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool Form_Load();
  void proposeDestinations();
  void setButtonsEnabled(bool enabled);
  // One download in a fresh link window; true when it stored its channels.
  bool downloadOnce();

  bool opened_ = false;
};

// The keep-alive interval of the window, in milliseconds.
inline constexpr int KeepAliveIntervalMs = 10000;
