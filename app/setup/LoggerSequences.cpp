// The command sequences that send the checked conditions to the logger on
// the base (tabs 1 to 7): the interval and method, the comment, the model's
// own settings and, last, the start command. Every command must be answered
// "OK"; the first other answer stops the sequence, so that a logger never
// gets its start command after a setting it refused.
#include <QCheckBox>
#include <QComboBox>

#include <algorithm>

#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkGlobals.h"
#include "app/link/transport/LineTransport.h"
#include "app/setup/frmStart.h"
#include "app/shell/MainGlobals.h"

namespace {

// The fixed waits of the exchange with the logger, in milliseconds.
constexpr int StartWaitMs = 1000;
// Used on the USB link alone, between sending ":adjust_end" and reading its answer.
constexpr int UsbAdjustWaitMs = 1000;
constexpr int ResetWaitMs = 4500;

// Looks at the shared ReplyStr, so it must be asked straight after the exchange it judges.
bool replyIsOk() { return ReplyStr == QLatin1String("OK"); }

}  // namespace

bool frmStart::sendStep(const QString& line) {
  // The reply is judged only when the exchange succeeded; otherwise an "OK" left from the command
  // before could pass for this one.
  return linkEngine().PrintAndInputVesk(line) && replyIsOk();
}

bool frmStart::sendCommentStep(const QString& line) {
  // The comment is written character by character, so writing and reading the answer are separate
  // calls here, while sendStep has both in one.
  return writeCommLineByChar(line) && linkEngine().InputStrFromVesk() && replyIsOk();
}

bool frmStart::sendAdjustEndStep() {
  LinkEngine& link = linkEngine();
  // Writing and reading are split to make room for the USB wait between them.
  if (!link.RS_PrintVesk(QStringLiteral(":adjust_end"))) return false;
  if (CommPortNo == CommPortUsb) waitOnTimer1(UsbAdjustWaitMs);
  return link.InputStrFromVesk() && replyIsOk();
}

bool frmStart::sendLoggerCondition() {
  const LoxxCondition& c = LoxxCondition_;
  // Sets the plain interval. For some loggers the model part sends a second sample line with a
  // larger code, which must come after this one.
  if (!sendStep(sampleLine(c.IntervalCode))) return false;
  if (!sendStep(stopModeLine(c.RecMethod))) return false;
  // Without a comment change no comment command is sent.
  if (c.CommentChange && !sendCommentStep(commentLine(commentForDevice(c.CommentText))))
    return false;
  if (!sendModelPart()) return false;
  return sendStartPart();
}

bool frmStart::sendModelPart() {
  switch (LoxxCondition_.Mode) {
    case ModeClamp:
      return sendClampCondition();
    case ModeAcVoltage:
      return sendStep(averageLine(LoxxCondition_.AcAve));
    case ModeLeak:
      return sendLeakCondition();
    case ModePulse:
      return sendPulseCondition();
    case ModeLux:
      return sendLuxCondition();
    case ModePreheat:
      return sendPreheatCondition();
    // The first tab has no settings of its own, so there is nothing to send and the sequence goes
    // on to the start.
    default:
      return true;
  }
}

bool frmStart::sendClampCondition() {
  const LoxxCondition& c = LoxxCondition_;
  if (!sendStep(averageLine(c.ClampAve))) return false;
  if (!sendStep(dispRangeLine(c.ClampCh1.Range, c.ClampCh2.Range))) return false;
  // The alarm boxes of the window decide, as they did when they were checked.
  const struct {
    int ch;
    const QCheckBox* change;
    const QCheckBox* on;
    // A reference into LoxxCondition_, so the rows use the texts and codes that checkClampAlarms
    // stored there.
    const LoxxChannelCondition& cond;
  } rows[2] = {{1, chkCh1Alarm, chkCh1AlarmOn, c.ClampCh1},
               {2, chkCh2Alarm, chkCh2AlarmOn, c.ClampCh2}};
  for (const auto& r : rows) {
    if (!r.change->isChecked()) continue;
    // An unticked change box sends nothing for that channel. A ticked one sends either the
    // formatted limits or, with the alarm off, a fixed line ending in -1.
    const QString line =
        r.on->isChecked() ? hiloLine(r.ch, r.cond.AlarmHiText, r.cond.AlarmLoText, r.cond.AlarmCode)
                          : QStringLiteral(":cl:ch%1_hilo 500,0,-1").arg(r.ch);
    if (!sendStep(line)) return false;
  }
  return sendStep(channelLine(c.ClampCh1.Used, c.ClampCh2.Used));
}

bool frmStart::sendLeakCondition() {
  const LoxxCondition& c = LoxxCondition_;
  if (!sendStep(averageLine(c.LeakMode))) return false;
  // Type 4 takes the speed inside the sample code: fast (16) with interval code 3 sends 19,
  // replacing the 3 sent at the start. The other type this tab admits, 6, gets the speed as a
  // separate 1 or 0.
  const QString speed = LoggerType == 4
                            ? sampleLine(c.LeakSpeed + c.IntervalCode)
                            : QStringLiteral(":eeprom 7dc0,") +
                                  (c.LeakSpeed != 0 ? QStringLiteral("1") : QStringLiteral("0"));
  if (!sendStep(speed)) return false;
  if (!sendStep(dispRangeLine(c.LeakCh1.Range, c.LeakCh2.Range))) return false;
  const LoxxChannelCondition* channels[2] = {&c.LeakCh1, &c.LeakCh2};
  for (int i = 0; i < 2; ++i) {
    const LoxxChannelCondition& ch = *channels[i];
    if (ch.AlarmChange != 1) continue;
    // Here the record decides instead of the check box: checkLeakAlarms has stored -1 when the
    // alarm was not activated.
    const QString line = ch.AlarmCode == -1
                             ? QStringLiteral(":cl:ch%1_hilo 1000,0,-1").arg(i + 1)
                             : hiloLine(i + 1, ch.AlarmHiText, ch.AlarmLoText, ch.AlarmCode);
    if (!sendStep(line)) return false;
  }
  return sendStep(channelLine(c.LeakCh1.Used, c.LeakCh2.Used));
}

// The order is fixed by the reset in the middle: the filter is written and the adjustment closed
// before it, while the clocks and alarm limits follow it.
bool frmStart::sendPulseCondition() {
  const LoxxCondition& c = LoxxCondition_;
  if (!sendStep(QStringLiteral(":EEPROM 7fb6,") + signedArg(c.PulseFilter))) return false;
  if (!sendAdjustEndStep()) return false;
  if (!sendStep(QStringLiteral(":reset"))) return false;
  // Gives the logger 4.5 seconds after the reset before the next command.
  waitOnTimer1(ResetWaitMs);
  // The clocks were already set before the send, but they are set once more after the reset, ahead
  // of any start time.
  if (!setClocks(true)) return false;
  if (c.PulseAlarmChange != 1) return true;
  // There is a single upper limit, so the lower one goes out as 0: "0013" with code 3 gives
  // ":cl:ch1_hilo 0013,0, 3".
  const QString line = c.PulseAlarmCode == -1
                           ? QStringLiteral(":cl:ch1_hilo 1000,0,-1")
                           : QStringLiteral(":cl:ch1_hilo ") +
                                 dropDecimalPoint(c.PulseAlarmHiText) + QStringLiteral(",0,") +
                                 signedArg(c.PulseAlarmCode);
  if (!sendStep(line)) return false;
  // When the alarm was changed, channel 2 gets the alarm-off line whichever way channel 1 was set.
  return sendStep(QStringLiteral(":cl:ch2_hilo 1000,0,-1"));
}

bool frmStart::sendLuxCondition() {
  // The one range of the tab is sent for both channels.
  return sendStep(dispRangeLine(LoxxCondition_.LuxRange, LoxxCondition_.LuxRange));
}

bool frmStart::sendPreheatCondition() {
  const LoxxCondition& c = LoxxCondition_;
  if (LoggerType == 90) {
    // A combo box without a selection reports -1, which the clamp turns into entry 0; the upper
    // bound keeps the index inside the table.
    const int shown = std::clamp(cboLyroPreheat->currentIndex(), 0, PreheatCount - 1);
    // Type 90 takes the preheat time as part of the sample code, so this replaces the earlier
    // sample line and no range is sent.
    return sendStep(sampleLine(PreheatCode[static_cast<size_t>(shown)] + c.IntervalCode));
  }
  // With preheat off the stored value is -1, and it is sent as it stands.
  if (!sendStep(QStringLiteral(":eeprom 7dc0, ") + signedArg(c.PreheatTime))) return false;
  return sendStep(dispRangeLine(c.PreheatRange, c.PreheatRange));
}

bool frmStart::sendStartPart() {
  const LoxxCondition& c = LoxxCondition_;
  switch (c.StartType) {
    case StartNotSet:
      // Nothing is sent, and this counts as success: the settings are in place but no start
      // command follows.
      return true;
    case StartQuick:
      // Leaves the logger a second after the last setting before it is told to start.
      waitOnTimer1(StartWaitMs);
      return sendStep(QStringLiteral(":start"));
    default:
      // A scheduled start sends the date and time that validateCondition let through.
      return sendStep(startTimeLine(c));
  }
}
