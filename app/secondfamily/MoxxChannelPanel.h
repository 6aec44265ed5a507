#pragma once
// One channel's panel of the condition editor: its use options and the
// inner frames for the range, the recording mode, the comment, the alarm
// limits and the scaling factors. CH1 and CH2 have the same panel; CH2 has
// a third use option (humidity), CH1 the designed limits 500 and 0.
//
// The window holds the controls under their own names (fraCh1Conf,
// cboCh2Range, ...); a panel refers to those of one channel, so that one
// piece of code builds and serves both. It lives no longer than the window.
#include <array>
#include <cstdint>
#include <span>

#include "app/secondfamilycore/MoxxRecords.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

struct MoxxChannelPanel {
  int channel;  // 1 or 2
  QGroupBox*& conf;
  QFrame*& useFrame;
  std::span<QRadioButton*> use;  // two on CH1, three on CH2 (humidity)
  QFrame*& line;
  QFrame*& rangeFrame;
  QLabel*& rangeLabel;
  QComboBox*& range;
  QFrame*& modeFrame;
  QLabel*& modeLabel;
  QComboBox*& mode;
  QFrame*& commentFrame;
  QLabel*& commentLabel;
  QLineEdit*& comment;
  QFrame*& alarmFrame;
  QCheckBox*& alarmOn;
  QLabel*& hiLabel;
  QLineEdit*& hi;
  QLabel*& loLabel;
  QLineEdit*& lo;
  QFrame*& scalingFrame;
  QCheckBox*& scalingOn;
  // The scaling labels of both panels, numbered across them: A, B and the
  // formula of CH1 at 0..2, of CH2 at 3..5.
  std::array<QLabel*, 6>& scalingLabels;
  std::array<QLineEdit*, 2>& factors;

  // The panel's frame in parent at left; its caption is "CH1設定" for CH1
  // and its designed name for CH2.
  void buildFrame(QWidget* parent, int left) const;
  // The use options and inner frames inside the panel's frame.
  void buildControls() const;
  // The inner frames in the order the window's set-up takes their border.
  std::array<QFrame*, 6> innerFrames() const;
  // The boxes that take a number only: the limits, then the factors.
  std::array<QLineEdit*, 4> numberBoxes() const;

  // The limit boxes enabled exactly when the alarm is ticked; the factor
  // boxes exactly when the scaling is.
  void enableLimits() const;
  void enableFactors() const;
  // After a busy state: the limit and factor boxes follow their switches
  // again, whether or not their frame is shown.
  void restoreDependentEnables() const;

  // The record's limits and factors in their boxes; a pair whose code is
  // outside 0..3 leaves its box as it was.
  void showAlarmValues(const MoxxChannel& ch) const;
  void showScalingValues(const MoxxChannel& ch) const;
  // The scaling box takes ScaleOn (0 or 1; another value leaves it as it
  // was); the factor boxes are enabled when ScaleOn is not 0.
  void showScalingSwitch(const MoxxChannel& ch) const;

  // The comment, the scaling and the alarm into ch; without lowLimit the
  // lower limit stays 0. False when a value does not fit its 16-bit field.
  bool read(MoxxChannel& ch, bool lowLimit) const;
};
