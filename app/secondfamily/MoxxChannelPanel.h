#pragma once
// One channel's panel of the condition editor: its use options and the
// inner frames for the range, the recording mode, the comment, the alarm
// limits and the scaling factors. CH1 and CH2 have the same panel; CH2 has
// a third use option (humidity), CH1 the designed limits 500 and 0.
#include <array>
#include <cstdint>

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
  int channel = 1;  // 1 or 2
  QGroupBox* conf = nullptr;
  QFrame* useFrame = nullptr;
  std::array<QRadioButton*, 3> use{};  // the third on CH2 only
  QFrame* line = nullptr;
  QFrame* rangeFrame = nullptr;
  QLabel* rangeLabel = nullptr;
  QComboBox* range = nullptr;
  QFrame* modeFrame = nullptr;
  QLabel* modeLabel = nullptr;
  QComboBox* mode = nullptr;
  QFrame* commentFrame = nullptr;
  QLabel* commentLabel = nullptr;
  QLineEdit* comment = nullptr;
  QFrame* alarmFrame = nullptr;
  QCheckBox* alarmOn = nullptr;
  QLabel* hiLabel = nullptr;
  QLineEdit* hi = nullptr;
  QLabel* loLabel = nullptr;
  QLineEdit* lo = nullptr;
  QFrame* scalingFrame = nullptr;
  QCheckBox* scalingOn = nullptr;
  std::array<QLabel*, 3> scalingLabels{};  // A, B and the formula
  std::array<QLineEdit*, 2> factors{};

  // The panel's frame in parent at left; its caption is "CH1設定" for CH1
  // and its designed name for CH2.
  void buildFrame(QWidget* parent, int channelNumber, int left);
  // The use options and inner frames inside the panel's frame.
  void buildControls();
  // The inner frames in the order the window's set-up takes their border.
  std::array<QFrame*, 6> innerFrames() const;
  // The boxes that take a number only: the limits, then the factors.
  std::array<QLineEdit*, 4> numberBoxes() const;

  // The limit boxes enabled exactly when the alarm is ticked; the factor
  // boxes exactly when the scaling is.
  void enableLimits();
  void enableFactors();
  // After a busy state: the limit and factor boxes follow their switches
  // again, whether or not their frame is shown.
  void restoreDependentEnables();

  // The record's limits and factors in their boxes; a pair whose code is
  // outside 0..3 leaves its box as it was.
  void showAlarmValues(const MoxxChannel& ch);
  void showScalingValues(const MoxxChannel& ch);
  // The scaling box takes ScaleOn (0 or 1; another value leaves it as it
  // was); the factor boxes are enabled when ScaleOn is not 0.
  void showScalingSwitch(const MoxxChannel& ch);

  // The comment, the scaling and the alarm into ch; without lowLimit the
  // lower limit stays 0. False when a value does not fit its 16-bit field.
  bool read(MoxxChannel& ch, bool lowLimit) const;
};
