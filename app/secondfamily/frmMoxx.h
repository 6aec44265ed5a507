#pragma once
// The condition editor of one wireless logger of the second family (models
// Mazo, Mebu, Mipo, Motu, Muvi): the logger's channel layout per model, the
// typed values as the family's mantissa and decimals pairs, the checks before
// a record is kept or sent, the record file per serial, the recent serials and
// the direct commands to the logger through the adapter.
//
// It works in one of two modes, chosen when it opens: the adapter window's
// dialog for adding (MoxxCond.Serial 0) or configuring (the logger's serial)
// a logger while frmWexa_status is true, standalone otherwise. The record
// goes back to the adapter window through MoxxCond (Serial -1 when the user
// cancelled).
#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

#include "app/secondfamily/MoxxChannelPanel.h"
#include "app/secondfamilycore/MoxxRecords.h"
#include "app/shell/StartMethodPanel.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class StatusLine;
enum class MoxxDirectCommand;

class frmMoxx : public QDialog, public StartMethodPanel {
  Q_OBJECT

 public:
  explicit frmMoxx(QWidget* owner = nullptr);
  ~frmMoxx() override;

  // Left panel.
  QLineEdit* txtBackGround = nullptr;
  QGroupBox* fraSerial = nullptr;
  QComboBox* cboSerial = nullptr;
  QPushButton* cmdLoad = nullptr;
  QGroupBox* fraKind = nullptr;
  QComboBox* cboKind = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdSend = nullptr;
  QGroupBox* fraCommand = nullptr;
  QPushButton* cmdStart = nullptr;
  QPushButton* cmdStop = nullptr;
  QPushButton* cmdTime = nullptr;
  QPushButton* cmdCancel = nullptr;

  // The logger's settings.
  QGroupBox* fraComment = nullptr;
  QLineEdit* txtDispComment = nullptr;
  QGroupBox* fraInterval = nullptr;
  QComboBox* cboInterval = nullptr;
  QGroupBox* fraRecordingMethod = nullptr;
  std::array<QRadioButton*, 2> optRecordingMethod{};
  // The start control: StartMethodPanel's controls.
  QGroupBox* fraDisp = nullptr;
  std::array<QRadioButton*, 3> optDisp{};

  // CH1 panel; its inner frames have no border.
  QGroupBox* fraCh1Conf = nullptr;
  QFrame* fraCh1Use = nullptr;
  std::array<QRadioButton*, 2> optCh1Use{};
  QFrame* Line2 = nullptr;
  QFrame* fraCh1Range = nullptr;
  QLabel* lblCh1Range = nullptr;
  QComboBox* cboCh1Range = nullptr;
  QFrame* fraCh1Mode = nullptr;
  QLabel* lblCh1Mode = nullptr;
  QComboBox* cboCh1Mode = nullptr;
  QFrame* fraCh1Comment = nullptr;
  QLabel* lblCh1Comment = nullptr;
  QLineEdit* txtCh1Comment = nullptr;
  QFrame* fraCh1Alarm = nullptr;
  QCheckBox* chkCh1AlarmOn = nullptr;
  QLabel* lblCH1Hi = nullptr;
  QLineEdit* txtCh1Hi = nullptr;
  QLabel* lblCh1Lo = nullptr;
  QLineEdit* txtCh1Lo = nullptr;
  QFrame* fraCh1Scaling = nullptr;
  QCheckBox* chkCh1Scaling = nullptr;
  std::array<QLineEdit*, 2> txtCh1Scaling{};
  // The filter list of Mipo, in CH1's panel.
  QFrame* fraFilter = nullptr;
  QLabel* lblFilter = nullptr;
  QComboBox* cboFilter = nullptr;

  // CH2 panel.
  QGroupBox* fraCh2Conf = nullptr;
  QFrame* fraCh2Use = nullptr;
  std::array<QRadioButton*, 3> optCh2Use{};
  QFrame* Line3 = nullptr;
  QFrame* fraCh2Range = nullptr;
  QLabel* lblCh2Range = nullptr;
  QComboBox* cboCh2Range = nullptr;
  QFrame* fraCh2Mode = nullptr;
  QLabel* lblCh2Mode = nullptr;
  QComboBox* cboCh2Mode = nullptr;
  QFrame* fraCh2Comment = nullptr;
  QLabel* lblCh2Comment = nullptr;
  QLineEdit* txtCh2Comment = nullptr;
  QFrame* fraCh2Alarm = nullptr;
  QCheckBox* chkCh2AlarmOn = nullptr;
  QLabel* lblCh2Hi = nullptr;
  QLineEdit* txtCh2Hi = nullptr;
  QLabel* lblCh2Lo = nullptr;
  QLineEdit* txtCh2Lo = nullptr;
  QFrame* fraCh2Scaling = nullptr;
  QCheckBox* chkCh2Scaling = nullptr;
  std::array<QLineEdit*, 2> txtCh2Scaling{};

  // The scaling labels of both panels: A, B and the formula of CH1, then CH2.
  std::array<QLabel*, 6> lblScaling{};
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;  // the status line

  // True in adapter mode (frmWexa_status was set when the window opened).
  bool adapterMode() const { return adapterMode_; }

  // The buttons.
  void cmdLoad_Click();
  void cmdSend_Click();
  void cmdStart_Click();
  void cmdStop_Click();
  void cmdTime_Click();
  void cmdCancel_Click();
  void cmdAdd_Click();

  // Events that code and tests raise as the user's actions would.
  void cboKind_DropDown();
  void cboKind_Click();
  void cboInterval_Click();
  void cboSerial_Click();
  void optCh1Use_Click();
  void optCh2Use_Click();
  void optStart_Click();
  void chkAlarm_Click();
  void chkScaling_Click();
  void txtDispComment_LostFocus();
  // The key filters of the serial list and the number boxes: true when the
  // key (its character code) may enter the box. The schedule lists filter
  // their own keys (StartMethodPanel).
  bool keyAllowed(QWidget* box, int key);

  // The layout of the channel panels.
  void layoutForModel(int16_t model, int16_t ch1Use, int16_t ch2Use);
  void showCh1Frames(bool visible, int16_t model);
  void showCh2Frames(bool visible, int16_t model);
  void setUseCaptions(int16_t model);
  void fillRangeLists(int16_t model);
  void fillModeLists(int16_t model);

  // Record and controls.
  void showMoxxCondition();
  void showAlarmValues();
  void showScalingValues();
  void fillReserveDateLists();
  // The controls into a copy of record; record takes the copy only when every
  // field could be read. False otherwise: silently for a value whose digits
  // do not fit its 16-bit field, with a message for a serial or reserve time
  // that is no number.
  bool readMoxxControls(MoxxCondition& record);
  bool validateMoxxEditor();
  bool checkAlarmLimits();
  // The range test of the scaling boxes. The checks before a save or send
  // leave it out: a factor may be any value its field holds.
  bool checkScalingFactors();
  void normalizeDispComment();
  // Keeps MoxxCond in its logger's record file; false when it could not.
  bool saveEditedCondition();
  void setReserveTimeEnabled(bool flag);
  void setEditorBusy(bool flag);
  void restoreDependentEnables();
  void fillEditorSerialList();
  void fillIntervalList(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void buildControls();
  void Form_Load();
  int16_t currentModel() const;
  void selectOption(QRadioButton* option);
  void setChecked(QCheckBox* box, bool ticked);
  void runDirectCommand(MoxxDirectCommand which);
  // The controls of channel 1 or 2, as the panel's code works on them.
  MoxxChannelPanel channelPanel(int channel);

  bool adapterMode_ = false;
  bool LoadingForm = false;
  bool ShowingRecord = false;
  bool modelGuard_ = false;
  bool intervalGuard_ = false;
  std::unique_ptr<StatusLine> status_;
};

// Shows the editor modally over owner (through execModal) and returns
// MoxxCond.Serial afterwards: -1 when the user cancelled in adapter mode, the
// added or configured logger's serial after its record was accepted.
int32_t showMoxxEditor(QWidget* owner);
