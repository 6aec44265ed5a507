#pragma once
// The serial-number prompt of a direct download from a wireless logger of
// the second family: asks for the logger's nine-digit serial number, reads
// its recording header and channel comments through the adapter, fills the
// download records and remembers the serial in the recent list. MoxxCond's
// Serial is non-zero afterwards only when the read succeeded.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class frmAskSerial : public QDialog {
  Q_OBJECT

 public:
  explicit frmAskSerial(QWidget* owner = nullptr);

  QLabel* Label1 = nullptr;
  QComboBox* cboSerial = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* cmdOk = nullptr;
  QPushButton* cmdCancel = nullptr;

  void cmdOk_Click();
  void cmdCancel_Click();
  // The key filter of the serial field: true when the key may enter it.
  bool cboSerial_KeyPress(int key);
  bool submitSerial();
  void fillSerialCombo();
  void showLoggerPreview();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void cboSerial_Change();
  bool reading_ = false;
};

// Reads the header and both channel comments of the logger MoxxCond.Serial
// through the adapter and fills the download records; false on failure
// (only the no-response and no-data cases show a message here).
bool readLoggerHeader();

// Installs what the second family provides: the ask-serial window service,
// through which the logger download command shows this prompt. Run once at
// start-up.
void installAskSerialWindow();
