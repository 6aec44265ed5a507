/*
 * Replaces the registrations of a Wexa adapter in a fixed order over the link: the record files
 * are checked, the adapter is identified and set up, its old entries are cleared, and each logger
 * is sent as a model command followed by a condition command. prepareWexa leaves the firmware
 * number in WexaFirmVer, and registerWexaLogger decides from it what an old adapter can take, so
 * prepareWexa has to run first. A failing step returns false or WexaRegisterFailed, which ends the
 * run.
 */
#include "app/secondfamily/WexaRegistration.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkGlobals.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/protocol/ReplyNumbers.h"
#include "app/link/transport/UsbTransport.h"
#include "app/secondfamilycore/MoxxCommandText.h"
#include "app/secondfamilycore/SecondFamilyFiles.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/secondfamilycore/SerialCheck.h"
#include "app/secondfamilycore/WexaSlots.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "platform/MessageBox.h"

namespace {

// The status line is optional: with nullptr the sequence runs without progress texts.
void show(StatusLine* status, const QString& text) {
  if (status) status->setText(text);
}

bool oldFirmware() { return WexaFirmVer < WexaNewFirmware; }

// A line command to the adapter that must be answered "OK"; false after its
// message.
bool adapterCommand(const QString& command) {
  // No reply and a wrong reply get different messages. The comparison is exact, so a reply with
  // anything besides "OK" counts as a failure.
  if (!linkEngine().PrintAndInputVesk(command)) {
    showNoResponse();
    return false;
  }
  if (ReplyStr == QLatin1String("OK")) return true;
  warnBox(wexaCommFailedText());
  return false;
}

// A reply field as a whole number; nothing when it is none.
std::optional<int32_t> wholeField(const QString& text) {
  return replyWhole(text, INT32_MIN, INT32_MAX);
}

// The logger's record file, read and checked; false (with a message when a
// value does not fit its command) when it cannot go to the adapter.
bool readCheckedRecord(int32_t serial, MoxxCondition& record) {
  // A file that cannot be loaded gives false without a message from here.
  if (!loadMoxxCondition(serial, record)) return false;
  if (const QString m = checkSetFields(record); !m.isEmpty()) {
    warnBox(m);
    return false;
  }
  return true;
}

}  // namespace

QString wexaCommFailedText() { return QStringLiteral("Wexaとの通信に失敗しました。"); }

QString wexaSerialMismatchText() {
  return QStringLiteral("Wexaのシリアル番号が設定内容と異なります。");
}

bool registerWexaLoggers(WexaRegistry& registry, StatusLine* status) {
  // Every logger's record file is read and checked before the adapter is
  // touched: a missing or bad file must not leave the adapter with its
  // registrations cleared.
  WexaRegistry listed = registry;
  // The compaction works on a copy, so the caller's registry is still unchanged when a check here
  // or prepareWexa fails.
  const int16_t listedCount = compactWexaSlots(listed);
  for (int16_t i = 0; i < listedCount; ++i) {
    MoxxCondition record;
    if (!readCheckedRecord(listed.LoggerSerial[static_cast<size_t>(i)], record)) return false;
  }

  if (!prepareWexa(registry, status)) return false;
  show(status, QStringLiteral("子機登録削除中..."));
  if (!clearWexaRegistrations()) return false;

  show(status, QStringLiteral("子機登録中..."));
  const int16_t count = compactWexaSlots(registry);
  std::vector<int32_t> refused;
  std::vector<int32_t> emptied;
  for (int16_t i = 0; i < count; ++i) {
    const int32_t serial = registry.LoggerSerial[static_cast<size_t>(i)];
    // Refused loggers and emptied comments do not stop the loop; they are collected so that each
    // kind gets one message at the end. A failed logger returns at once, without those messages.
    switch (registerWexaLogger(serial)) {
      case WexaRegisterFailed:
        return false;
      case WexaNotRegistered:
        refused.push_back(serial);
        break;
      case WexaCommentEmptied:
        emptied.push_back(serial);
        break;
      default:
        break;
    }
  }
  if (!refused.empty()) showRegisterResult(refused, RegisterResultRefused);
  if (!emptied.empty()) showRegisterResult(emptied, RegisterResultCommentEmptied);
  return true;
}

bool prepareWexa(const WexaRegistry& registry, StatusLine* status) {
  // Tested before the link is opened: channel 0 or 41 ends here and nothing is sent.
  if (registry.Channel < 1 || registry.Channel > 40) {
    warnBox(QStringLiteral("Wexa の無線CH %1 が範囲 1～40 を外れています。").arg(registry.Channel));
    return false;
  }
  const ScopedLinkTimeout timeout(2);
  LinkEngine& link = linkEngine();
  if (!link.OpenCommAndWakeUpVesk() || !identifyBase()) return false;
  if (BaseKind != BaseKindWexa) {
    warnBox(noAdapterText());
    return false;
  }

  show(status, QStringLiteral("シリアル番号確認中..."));
  if (!link.PrintAndLineInputVesk(QStringLiteral("*idn?"))) {
    showNoResponse();
    return false;
  }
  // A field that is no whole number gives an empty optional, which is unequal to any serial, so it
  // counts as a mismatch too.
  if (wholeField(ReplyField[4]) != registry.Serial) {
    warnBox(wexaSerialMismatchText());
    return false;
  }
  // Stored once the serial has matched, so that a different adapter does not change the number
  // oldFirmware tests.
  WexaFirmVer = wexaFirmwareNumber(ReplyField[3]);

  show(status, QStringLiteral("動作モード設定中..."));
  if (!link.PrintAndLineInputVesk(QStringLiteral(":system:func?"))) {
    showNoResponse();
    return false;
  }
  // Changing the working mode takes the adapter a while; so may its clock
  // right after.
  if (wholeField(ReplyField[0]) != 2) setLinkTimeout(15);
  // Sent even when the adapter already reports mode 2, because the record's wireless channel goes
  // with the same command.
  if (!adapterCommand(QStringLiteral(":system:func 2,20,") + QString::number(registry.Channel)))
    return false;

  show(status, QStringLiteral("時計設定中..."));
  return setWexaClock();
}

bool clearWexaRegistrations() {
  const ScopedLinkTimeout timeout(2);
  if (!linkEngine().PrintAndInputVesk(QStringLiteral(":reg?"))) {
    showNoResponse();
    return false;
  }
  // The reply is rounded and held within 0..32: a reported 40 clears 32 entries, a negative number
  // clears none.
  const std::optional<double> reported = replyNumber(ReplyStr);
  if (!reported) {
    warnBox(wexaCommFailedText());
    return false;
  }
  // The count drives the clear commands: no more than the adapter can hold.
  const int count = static_cast<int>(
      std::clamp(std::nearbyint(*reported), 0.0, static_cast<double>(WexaMaxRegistrations)));
  // With 3 registrations the commands clear 2, 1 and 0. Going down, the numbers still to be
  // cleared stay valid whether or not the adapter renumbers after a deletion.
  for (int n = count - 1; n >= 0; --n) {
    if (!adapterCommand(QStringLiteral(":reg:clear ") + QString::number(n))) return false;
  }
  return true;
}

int16_t registerWexaLogger(int32_t loggerSerial) {
  MoxxCondition record;
  if (!readCheckedRecord(loggerSerial, record)) return WexaRegisterFailed;
  // Old firmware takes models 20 and 21; for another model this returns before any command goes
  // out, and the run continues with the next logger.
  if (oldFirmware() && record.Model != 20 && record.Model != 21) return WexaNotRegistered;
  bool emptied = false;
  if (oldFirmware() && hasHalfWidthKana(record.DispComment)) {
    // Blanks the comment in this local record alone; the saved file keeps its text.
    record.DispComment = makeFixedText(QString(), MoxxDispCommentWidth);
    emptied = true;
  }
  if (!adapterCommand(QStringLiteral(":reg:model ") + wexaModelText(record.Model) +
                      QLatin1Char(',') + serialText9(record.Serial) + QLatin1Char(',') +
                      fixedTextValue(record.DispComment)))
    return WexaRegisterFailed;
  // The condition is read from the file once more; a file that went away
  // meanwhile sends nothing.
  const QString set = buildRegSetCommand(record.Serial);
  if (set.isEmpty() || !adapterCommand(set)) return WexaRegisterFailed;
  return emptied ? WexaCommentEmptied : WexaRegistered;
}

QString buildRegSetCommand(int32_t loggerSerial) {
  MoxxCondition record;
  // The check is repeated because the file is read anew. An empty result stands for failure, which
  // the caller tests before sending.
  if (!loadMoxxCondition(loggerSerial, record) || !checkSetFields(record).isEmpty())
    return QString();
  return QStringLiteral(":reg:set ") + buildSetParams(record);
}

QString registerResultText(std::span<const int32_t> serials, int16_t kind) {
  QString text = QStringLiteral("Wexaのファームウェアのバージョンが古いため、\r\n");
  if (kind == RegisterResultRefused)
    text += QStringLiteral("次のシリアル番号の子機を登録できませんでした。");
  else if (kind == RegisterResultCommentEmptied)
    text +=
        QStringLiteral("次のシリアル番号の子機の[表示コメント]は\r\n空白 に変換して送信しました。");
  text += QStringLiteral("\r\n\r\n");
  // At most 32 serials are listed, and a 0 ends the list early: 5, 0, 7 shows only 5.
  const size_t shown = std::min(serials.size(), static_cast<size_t>(WexaMaxRegistrations));
  for (size_t i = 0; i < shown && serials[i] != 0; ++i)
    text += QStringLiteral("   　・") + serialText9(serials[i]) + QStringLiteral("\r\n");
  return text;
}

void showRegisterResult(std::span<const int32_t> serials, int16_t kind) {
  warnBox(registerResultText(serials, kind));
}
