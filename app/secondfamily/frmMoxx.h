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
#include <span>

#include "app/secondfamily/MoxxChannelPanel.h"
#include "app/secondfamilycore/MoxxRecords.h"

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

class frmMoxx : public QDialog {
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
  QGroupBox* fraStartMethod = nullptr;
  QRadioButton* optStartNon = nullptr;
  QRadioButton* optStartNow = nullptr;
  QRadioButton* optStartReserve = nullptr;
  QLabel* lblReserveTime = nullptr;
  QComboBox* cboYear = nullptr;
  QComboBox* cboMonth = nullptr;
  QComboBox* cboDay = nullptr;
  QComboBox* cboHour = nullptr;
  QComboBox* cboMinute = nullptr;
  QLabel* lblYear = nullptr;
  QLabel* lblMonth = nullptr;
  QLabel* lblDay = nullptr;
  QLabel* lblHour = nullptr;
  QLabel* lblMinute = nullptr;
  QGroupBox* fraDisp = nullptr;
  std::array<QRadioButton*, 3> optDisp{};

 private:
  // The channel panels; the names below are their controls.
  MoxxChannelPanel ch1_;
  MoxxChannelPanel ch2_;

 public:
  // CH1 panel; its inner frames have no border.
  QGroupBox*& fraCh1Conf = ch1_.conf;
  QFrame*& fraCh1Use = ch1_.useFrame;
  std::span<QRadioButton* const, 2> optCh1Use{ch1_.use.data(), 2};
  QFrame*& Line2 = ch1_.line;
  QFrame*& fraCh1Range = ch1_.rangeFrame;
  QLabel*& lblCh1Range = ch1_.rangeLabel;
  QComboBox*& cboCh1Range = ch1_.range;
  QFrame*& fraCh1Mode = ch1_.modeFrame;
  QLabel*& lblCh1Mode = ch1_.modeLabel;
  QComboBox*& cboCh1Mode = ch1_.mode;
  QFrame*& fraCh1Comment = ch1_.commentFrame;
  QLabel*& lblCh1Comment = ch1_.commentLabel;
  QLineEdit*& txtCh1Comment = ch1_.comment;
  QFrame*& fraCh1Alarm = ch1_.alarmFrame;
  QCheckBox*& chkCh1AlarmOn = ch1_.alarmOn;
  QLabel*& lblCH1Hi = ch1_.hiLabel;
  QLineEdit*& txtCh1Hi = ch1_.hi;
  QLabel*& lblCh1Lo = ch1_.loLabel;
  QLineEdit*& txtCh1Lo = ch1_.lo;
  QFrame*& fraCh1Scaling = ch1_.scalingFrame;
  QCheckBox*& chkCh1Scaling = ch1_.scalingOn;
  std::array<QLineEdit*, 2>& txtCh1Scaling = ch1_.factors;
  // The filter list of Mipo, in CH1's panel.
  QFrame* fraFilter = nullptr;
  QLabel* lblFilter = nullptr;
  QComboBox* cboFilter = nullptr;

  // CH2 panel.
  QGroupBox*& fraCh2Conf = ch2_.conf;
  QFrame*& fraCh2Use = ch2_.useFrame;
  std::span<QRadioButton* const, 3> optCh2Use{ch2_.use.data(), 3};
  QFrame*& Line3 = ch2_.line;
  QFrame*& fraCh2Range = ch2_.rangeFrame;
  QLabel*& lblCh2Range = ch2_.rangeLabel;
  QComboBox*& cboCh2Range = ch2_.range;
  QFrame*& fraCh2Mode = ch2_.modeFrame;
  QLabel*& lblCh2Mode = ch2_.modeLabel;
  QComboBox*& cboCh2Mode = ch2_.mode;
  QFrame*& fraCh2Comment = ch2_.commentFrame;
  QLabel*& lblCh2Comment = ch2_.commentLabel;
  QLineEdit*& txtCh2Comment = ch2_.comment;
  QFrame*& fraCh2Alarm = ch2_.alarmFrame;
  QCheckBox*& chkCh2AlarmOn = ch2_.alarmOn;
  QLabel*& lblCh2Hi = ch2_.hiLabel;
  QLineEdit*& txtCh2Hi = ch2_.hi;
  QLabel*& lblCh2Lo = ch2_.loLabel;
  QLineEdit*& txtCh2Lo = ch2_.lo;
  QFrame*& fraCh2Scaling = ch2_.scalingFrame;
  QCheckBox*& chkCh2Scaling = ch2_.scalingOn;
  std::array<QLineEdit*, 2>& txtCh2Scaling = ch2_.factors;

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
  // The key filters: true when the key (its character code) may enter the box.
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
