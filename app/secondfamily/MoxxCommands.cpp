/*
 * Sends a recording condition to a logger through an adapter, one command after another, and
 * reports failures in message boxes. sendMoxxCondition checks the values, runs sendSteps under its
 * own time-out, then restores the status line and drains the link. The steps identify adapter and
 * logger, stop a recording if the user agrees, and write comments, scaling, clock and finally the
 * condition; the first failure ends the sequence. Replies are read from the shared ReplyStr and
 * ReplyField, so each must be examined before the next command goes out.
 */
#include "app/secondfamily/MoxxCommands.h"

#include <QLabel>

#include <exception>

#include "app/link/protocol/CommandSteps.h"
#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkGlobals.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/protocol/ReplyNumbers.h"
#include "app/link/transport/LineTransport.h"
#include "app/link/transport/UsbTransport.h"
#include "app/secondfamilycore/MoxxCommandText.h"
#include "app/secondfamilycore/SerialCheck.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "platform/MessageBox.h"

namespace {

// The status line is optional; without one the steps run the same but show no progress texts.
void show(StatusLine* status, const QString& text) {
  if (status) status->setText(text);
}

bool isOk() { return ReplyStr == QLatin1String("OK"); }

// The logger's answer to its model, state and stop commands; false after the
// message of a logger or adapter that did not answer.
bool askLogger(const QString& command) {
  // On true the reply's fields stay in ReplyField for the caller to read. A failed exchange and a
  // reply marked as an error get different messages.
  if (!linkEngine().PrintAndLineInputVesk(command)) {
    showNoResponse();
    return false;
  }
  if (isErrReply(ReplyField)) {
    showNoResponseMsg();
    return false;
  }
  return true;
}

// Sends a clock command; a missing reply or one other than OK is shown.
bool sendClock(const QString& command, const QString& failure) {
  if (!linkEngine().PrintAndInputVesk(command)) {
    showNoResponse();
    return false;
  }
  if (isOk()) return true;
  warnBox(failure);
  return false;
}

// One channel comment, written character by character; its "OK" read after.
bool sendComment(const QString& s9, int channel, const QString& field) {
  // channel counts from 0, so CH1 is sent as 0 and CH2 as 1. The chain below stops at the first
  // failure, so no reply is awaited for a line that was not written. The message is left to the
  // caller.
  const QString line = QStringLiteral(":comment 0,") + s9 + QStringLiteral(",%1,").arg(channel) +
                       fixedTextValue(field);
  return writeCommLineByChar(line) && linkEngine().InputStrFromVesk() && isOk();
}

// The state question before a recording is stopped; true on Yes.
bool confirmStop(const QString& state, const MoxxCondition& record) {
  // The caller passes only "1" or "2", so the second text stands for "2", a logger waiting for its
  // reserved start.
  const QString name = state == QLatin1String("1") ? QStringLiteral("記録中")
                                                   : QStringLiteral("予約スタート待ち状態");
  // The start mode of the record about to be sent picks the warning: 0 says that recording stops,
  // any other value that the recorded data will be lost.
  const QString lost = record.StartMode == 0
                           ? QStringLiteral("設定を送信すると、記録は停止します。")
                           : QStringLiteral("設定を送信すると、記録中のデータは失われます。");
  const QString text = QStringLiteral("指定された子機は現在") + name +
                       QStringLiteral("です。\r\n\r\n") + lost +
                       QStringLiteral("\r\n設定を送信していいですか？");
  return platform::messageBox(text, platform::Buttons::YesNo, platform::Icon::Exclamation, 0,
                              AppTitle) == platform::Answer::Yes;
}

// The steps of sendMoxxCondition between its set-up and its clean-up.
bool sendSteps(MoxxCondition& record, StatusLine* status) {
  LinkEngine& link = linkEngine();
  if (!link.OpenCommAndWakeUpVesk() || !identifyBase()) return false;
  if (BaseKind != BaseKindWexa) {
    warnBox(noAdapterText());
    return false;
  }
  // Replaces the 5 that sendMoxxCondition set, which covered opening the line and identifying the
  // adapter.
  setLinkTimeout(20);
  const QString s9 = serialText9(record.Serial);

  show(status, QStringLiteral("機種確認中..."));
  if (!askLogger(QStringLiteral(":idn? 0,") + s9)) return false;
  // The logger names its model by the family's model code.
  if (replyInteger(ReplyField[0]) != record.Model || record.Model < 20 || record.Model > 24) {
    warnBox(QStringLiteral("機種の設定が間違っています。"));
    return false;
  }

  show(status, QStringLiteral("状態確認中..."));
  if (!askLogger(QStringLiteral(":status? 0,") + s9)) return false;
  const QString state = ReplyField[1];
  // Only questions have gone to the logger so far, so answering No leaves it as it was. State "0"
  // needs no stop, and any other text counts as a bad answer.
  if (state == QLatin1String("1") || state == QLatin1String("2")) {
    if (!confirmStop(state, record)) return false;
    show(status, QStringLiteral("記録停止中..."));
    if (!link.PrintAndInputVesk(QStringLiteral(":stop 0,") + s9)) {
      showNoResponse();
      return false;
    }
    if (!isOk()) {
      warnBox(loggerFailedText());
      return false;
    }
  } else if (state != QLatin1String("0")) {
    showNoResponseMsg();
    return false;
  }

  show(status, QStringLiteral("コメント設定中..."));
  // Usage 2 skips CH1's comment and usage 1 skips CH2's; 0 sends both. If the first fails, the
  // second is not sent.
  if ((record.ChUsage != 2 && !sendComment(s9, 0, record.Ch[0].Comment)) ||
      (record.ChUsage != 1 && !sendComment(s9, 1, record.Ch[1].Comment))) {
    warnBox(commErrorText());
    return false;
  }

  // One scaled channel is enough to send the command, but model 20 never gets it. checkSendFields
  // repeats this condition; change both together, or scale values go out unchecked.
  if (record.Model != 20 && (record.Ch[0].ScaleOn == 1 || record.Ch[1].ScaleOn == 1)) {
    if (!link.PrintAndInputVesk(buildScaleCommand(record))) {
      showNoResponse();
      return false;
    }
    if (!isOk()) {
      warnBox(QStringLiteral("子機との通信に失敗しました"));
      return false;
    }
  }

  show(status, QStringLiteral("時計設定中..."));
  // sendClock has already named the clock that failed; this second message says that the whole
  // operation stops.
  if (!setMoxxClock(record)) {
    warnBox(commErrorText());
    return false;
  }

  show(status, QStringLiteral("測定条件設定中..."));
  // Goes last, when comments, scaling and clock are in place. A failure here does not undo what
  // was written before.
  if (!link.PrintAndInputVesk(buildSetCommand(record))) {
    showNoResponse();
    return false;
  }
  if (!isOk()) {
    warnBox(loggerFailedText());
    return false;
  }
  return true;
}

// The record's values that the send puts on the line; "" when they fit.
QString checkSendFields(const MoxxCondition& record) {
  // Each check runs only while the text is still empty, so the user sees the first complaint
  // alone.
  QString m = checkSetFields(record);
  if (m.isEmpty()) m = checkCommentFields(record);
  if (m.isEmpty() && record.Model != 20 && (record.Ch[0].ScaleOn == 1 || record.Ch[1].ScaleOn == 1))
    m = checkScaleFields(record);
  return m;
}

}  // namespace

QString LabelStatusLine::text() const { return label_ ? label_->text() : QString(); }

void LabelStatusLine::setText(const QString& text) {
  if (label_) label_->setText(text);
}

QString noAdapterText() { return QStringLiteral("Wexaが接続されていません。"); }

QString commErrorText() {
  return QStringLiteral("通信時にエラーが発生しました。\r\n処理を中止します。");
}

QString loggerFailedText() { return QStringLiteral("子機との通信に失敗しました。"); }

bool sendMoxxCondition(MoxxCondition& record, StatusLine* status) {
  // A value that does not fit its command is refused before the logger is
  // touched, not half-way through the sequence.
  if (const QString m = checkSendFields(record); !m.isEmpty()) {
    warnBox(m);
    return false;
  }
  // Taken before the steps overwrite the line, so that the caller's text can be put back
  // afterwards.
  const QString savedStatus = status ? status->text() : QString();
  bool ok = false;
  {
    // The inner block keeps the time-out object alive until the link has been drained.
    const ScopedLinkTimeout timeout(5);
    try {
      ok = sendSteps(record, status);
    } catch (const std::exception&) {
      // An exception ends like an ordinary failed step, so the status line is still restored and
      // the link drained.
      warnBox(commErrorText());
      ok = false;
    }
    if (status) status->setText(savedStatus);
    drainLink();
  }
  return ok;
}

QString getPcTimeStr(int16_t yearForm) { return moxxTimeText(linkNow(), yearForm); }

bool setWexaClock() {
  return sendClock(QStringLiteral(":system:time ") + getPcTimeStr(3),
                   QStringLiteral("Failed to set clock in COMMUNICATION BASE."));
}

bool setMoxxClock(const MoxxCondition& record) {
  // The adapter's clock goes first, and if that fails the logger's is left alone. Each command
  // asks for the time anew, so the logger does not get the adapter's slightly older text.
  if (!setWexaClock()) return false;
  return sendClock(
      QStringLiteral(":time ,0,") + serialText9(record.Serial) + QLatin1Char(',') + getPcTimeStr(3),
      QStringLiteral("Failed to set clock in LOGGER."));
}

bool isErrReply(const ReplyFieldArray& fields) {
  // The mark may stand anywhere in the first field but must be in capitals: "ERR 5" matches, "err"
  // does not.
  return fields[0].contains(QLatin1String("ERR"), Qt::CaseSensitive);
}

void showNoResponseMsg() { warnBox(QStringLiteral(" No response from Mazo or Mebu.")); }
