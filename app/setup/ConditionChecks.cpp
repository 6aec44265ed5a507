// The checks of a send: the scheduled time, the interval against the tab,
// the channels, the alarm limits (formatted and written back into their
// boxes) and the preheat time, in a fixed order; the first failure warns
// once and nothing reaches the device.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "app/setup/frmStart.h"
#include "app/shell/InputHelpers.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/Tables.h"
#include "platform/MessageBox.h"

namespace {

const QString AlarmWarning =
    QStringLiteral("Error found in alarm value setting.\r\nSet proper alarm value.");
const QString ChannelWarning = QStringLiteral("Select measurement channel.");

// Returns false so that a check can warn and leave in one statement.
bool fail(const QString& text) {
  platform::messageBox(text, platform::Buttons::Ok, platform::Icon::Exclamation, 0, AppTitle);
  return false;
}

// One channel's limits after "Change alarm value" was ticked: both texts
// must read as numbers; with "Activate alarm" ticked they are formatted by
// `format` and go back into their boxes, otherwise the alarm is switched off.
template <class Format>
bool checkChannelAlarm(LoxxChannelCondition& ch, QLineEdit* hiBox, QLineEdit* loBox,
                       const QCheckBox* on, Format format) {
  // Both boxes are read even when the alarm is about to be switched off, so a number beyond the
  // double range fails here too. Text without a number passes and counts as 0.
  if (!isValueText(hiBox->text()) || !isValueText(loBox->text())) return false;
  if (!on->isChecked()) {
    // sendLeakCondition looks for this -1 to send its fixed alarm-off line. The limit texts and
    // values keep what they held.
    ch.AlarmCode = -1;
    return true;
  }
  ch.AlarmHiText = hiBox->text();
  ch.AlarmLoText = loBox->text();
  const int16_t code = format(ch.AlarmHiText, ch.AlarmLoText);
  // A refused pair leaves AlarmCode, AlarmHi and AlarmLo at their earlier values; the two text
  // fields already hold what was typed.
  if (code == -1) return false;
  ch.AlarmCode = code;
  // The numbers are read back from the formatted texts so that record, box and command agree:
  // 12.345 typed on a clamp channel becomes 12.35 in all three.
  ch.AlarmHi = singleValue(ch.AlarmHiText);
  ch.AlarmLo = singleValue(ch.AlarmLoText);
  hiBox->setText(ch.AlarmHiText);
  loBox->setText(ch.AlarmLoText);
  return !(ch.AlarmHi < ch.AlarmLo);
}

}  // namespace

// Checks a channel when its change box is ticked, whether or not the channel itself is used. A
// failure on channel 1 ends the check before channel 2's boxes are touched.
bool frmStart::checkClampAlarms() {
  LoxxCondition& c = LoxxCondition_;
  if (chkCh1Alarm->isChecked() &&
      !checkChannelAlarm(c.ClampCh1, txtCh1Hi, txtCh1Lo, chkCh1AlarmOn, formatClampAlarm))
    return false;
  if (!chkCh2Alarm->isChecked()) return true;
  return checkChannelAlarm(c.ClampCh2, txtCh2Hi, txtCh2Lo, chkCh2AlarmOn, formatClampAlarm);
}

bool frmStart::checkLeakAlarms() {
  LoxxCondition& c = LoxxCondition_;
  LoxxChannelCondition* channels[2] = {&c.LeakCh1, &c.LeakCh2};
  for (size_t i = 0; i < 2; ++i) {
    LoxxChannelCondition& ch = *channels[i];
    if (ch.AlarmChange != 1) continue;
    // The leak formatter needs the channel's range, which checkChannelAlarm does not pass on, so
    // the lambda carries it: range 0 admits limits up to 100, any other up to 1000.
    const int16_t range = ch.Range;
    auto format = [range](QString& hi, QString& lo) { return formatLeakAlarm(hi, lo, range); };
    if (!checkChannelAlarm(ch, txtLikuHi[i], txtLikuLo[i], chkLikuAlarmOn[i], format)) return false;
  }
  return true;
}

// This alarm has an upper limit alone, so it does not go through checkChannelAlarm, which wants a
// pair of boxes.
bool frmStart::checkPulseAlarm() {
  LoxxCondition& c = LoxxCondition_;
  if (!chkLomiAlarm->isChecked()) return true;
  if (!isValueText(txtLomiHi->text())) return false;
  if (chkLomiAlarmOn->isChecked()) {
    c.PulseAlarmHiText = txtLomiHi->text();
    if (formatPulseAlarm(c.PulseAlarmHiText) == -1) return false;
    // The code for no decimals, the same value formatPulseAlarm returns on success.
    c.PulseAlarmCode = 3;
    c.PulseAlarmHi = singleValue(c.PulseAlarmHiText);
    txtLomiHi->setText(c.PulseAlarmHiText);
  } else {
    c.PulseAlarmCode = -1;
  }
  return true;
}

// Needs LoxxCondition_ freshly read from the controls. The alarm checks write formatted texts and
// codes into that record, and the send sequences use them, so a send must not skip this step.
bool frmStart::validateCondition() {
  const LoxxCondition& c = LoxxCondition_;
  const int16_t mode = c.Mode;
  if (!checkScheduleDate(this)) return false;
  if (mode == ModeClamp) {
    if (c.ClampCh1.Used == 0 && c.ClampCh2.Used == 0) return fail(ChannelWarning);
    if (!checkClampAlarms()) return fail(AlarmWarning);
  }
  if (mode != ModePulse && mode != ModeVosaVuri && c.IntervalCode == 15)
    return fail(
        QStringLiteral("'1 day' is able to be set up with interval setting in Lomi or "
                       "Vosa, Vuri. \r\nChoose another interval setting."));
  if (mode == ModeLapzLype || mode == ModeVesk) {
    if (c.IntervalCode == 14)
      return fail(
          QStringLiteral("'1 sec' is not able to be set up with interval setting in "
                         "Lapz-Lufa or Vesk. \r\nChoose another interval setting."));
    // The start type is demanded for Vesk alone, so the other mode of this branch leaves here.
    if (mode == ModeLapzLype) return true;
    if (c.StartType == StartNotSet)
      return fail(
          QStringLiteral("Select 'Quick start' or 'Start time scheduling' in the case of "
                         "Vesk."));
  }
  if (mode == ModeLeak) {
    // The alarms come before the channel test, so the limit boxes may already be reformatted when
    // a missing channel is reported.
    if (!checkLeakAlarms()) return fail(AlarmWarning);
    if (c.LeakCh1.Used == 0 && c.LeakCh2.Used == 0) return fail(ChannelWarning);
    // Fast measurement wants CH1 by itself: used flags 1 and 0 pass, while 0 and 1 or 1 and 1 are
    // refused.
    if (c.LeakSpeed == LeakSpeedFast && (c.LeakCh1.Used == 0 || c.LeakCh2.Used == 1))
      return fail(QStringLiteral(
          "Only CH1 can measure, in the case that the setting of measurement speed is 0.2 "
          "seconds.\r\nPlease change the setting of measurement speed or measurement CH."));
  }
  if (mode == ModePulse && !checkPulseAlarm()) return fail(AlarmWarning);
  if (mode != ModePreheat) return true;
  const int preheat = cboLyroPreheat->currentIndex();
  // An index of 0 or less, or one past the table, has no preheat time to compare; the test also
  // keeps the table access below in range.
  if (preheat <= 0 || preheat >= PreheatCount) return true;
  if (!isIntervalCode(c.IntervalCode)) return true;
  // The preheat time must be strictly shorter than the interval: 10 seconds of preheat with a 10
  // second interval is refused.
  if (PreheatSeconds[static_cast<size_t>(preheat)] >=
      IntervalSeconds[static_cast<size_t>(c.IntervalCode)])
    return fail(QStringLiteral(
        "Error found in preheat value setting.\r\nSet proper preheat value or interval value."));
  return true;
}
