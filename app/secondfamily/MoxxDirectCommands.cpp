/*
 * Runs one command for a logger whose serial was typed, with the window held busy meanwhile.
 * runMoxxDirectCommand asks the question, saves the time-out and status text, lets commandSteps do
 * the link work and then restores both, so commandSteps may return at any step. Answers are read
 * from the shared ReplyField, which has to be evaluated before the next line is sent. Setting the
 * clock also goes through the shared MoxxCond.
 */
#include "app/secondfamily/MoxxDirectCommands.h"

#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkGlobals.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/transport/UsbTransport.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/secondfamilycore/SerialCheck.h"
#include "app/shell/InputHelpers.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "platform/MessageBox.h"

namespace {

void show(StatusLine* status, const QString& text) {
  if (status) status->setText(text);
}

// What one command sends and says.
struct CommandTexts {
  QString progress;
  QString word;  // the command line before "0," and the serial
  QString done;
  QString failed;
};

// For Time the word only asks for the logger's state; the clock itself is set later by
// setMoxxClock. Its failure text stays empty because commandSteps never reads it on that path.
CommandTexts textsOf(MoxxDirectCommand which) {
  switch (which) {
    case MoxxDirectCommand::Start:
      return {QStringLiteral("測定開始コマンド送信中..."), QStringLiteral(":start 0,"),
              QStringLiteral("測定を開始しました。"),
              QStringLiteral("測定開始コマンドを送信しましたが、失敗しました。")};
    case MoxxDirectCommand::Stop:
      return {QStringLiteral("記録停止コマンド送信中..."), QStringLiteral(":stop 0,"),
              QStringLiteral("測定を停止しました。"),
              QStringLiteral("記録停止コマンドを送信しましたが、失敗しました。")};
    case MoxxDirectCommand::Time:
      break;
  }
  return {QStringLiteral("測定状態確認中..."), QStringLiteral(":status? 0,"),
          QStringLiteral("時計を設定しました。"), QString()};
}

// The steps between the set-up and the clean-up; every failure has shown its
// message when this returns.
void commandSteps(MoxxDirectCommand which, const QString& serialText, StatusLine* status) {
  LinkEngine& link = linkEngine();
  if (!link.OpenCommAndWakeUpVesk() || !identifyBase()) return;
  if (BaseKind != BaseKindWexa) {
    warnBox(noAdapterText());
    return;
  }
  setLinkTimeout(20);
  // Only a serial that passed this check goes into the line.
  if (const QString m = checkSerialNumber(serialText); !m.isEmpty()) {
    warnBox(m);
    return;
  }

  const CommandTexts texts = textsOf(which);
  show(status, texts.progress);
  if (!link.PrintAndLineInputVesk(texts.word + serialText)) {
    showNoResponse();
    return;
  }
  // This test comes before the answer is interpreted: an ERR reply to a start or stop would
  // otherwise be reported as a failed command, and one to the state question could pass as not
  // recording.
  if (isErrReply(ReplyField)) {
    showNoResponseMsg();
    return;
  }

  if (which != MoxxDirectCommand::Time) {
    if (ReplyField[0] == QLatin1String("OK")) {
      show(status, QString());
      noticeBox(texts.done);
    } else {
      noticeBox(texts.failed);
    }
    return;
  }

  if (ReplyField[1] == QLatin1String("1")) {
    noticeBox(
        QStringLiteral("指定された子機は、現在測定中です。\r\n測定中は、時計の設定を行えません。"));
    return;
  }
  show(status, QStringLiteral("時計設定中..."));
  // setMoxxClock takes the logger from a record, so the typed serial goes into the shared one
  // first. Nine digits reach at most 999999999, which fits the int.
  MoxxCond.Serial = serialText.toInt();
  if (setMoxxClock(MoxxCond)) {
    show(status, QString());
    noticeBox(texts.done);
  }
}

}  // namespace

void runMoxxDirectCommand(MoxxDirectCommand which, const QString& serialText, StatusLine* status,
                          const std::function<void(bool)>& setEditorBusy) {
  if (which == MoxxDirectCommand::Start && !askYesNoBox(QStringLiteral("記録を開始しますか？")))
    return;
  if (which == MoxxDirectCommand::Stop && !askYesNoBox(QStringLiteral("記録を停止しますか？")))
    return;

  setScreenBusy(0);
  if (setEditorBusy) setEditorBusy(false);
  const int16_t savedTimeout = getLinkTimeout();
  const QString savedStatus = status ? status->text() : QString();

  commandSteps(which, serialText, status);

  setLinkTimeout(savedTimeout);
  show(status, savedStatus);
  setScreenBusy(-1);
  if (setEditorBusy) setEditorBusy(true);
}
