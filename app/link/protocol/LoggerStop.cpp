/*
 * Asks the logger on the base for its state and, once the user agrees, stops it so that other work
 * can go on. Each query leaves its answer in the shared ReplyStr, so a reply has to be tested
 * before the next command is sent. Both checks ask ":sensor?" first and enter the stop sequence
 * only when a logger is present. Failures are reported where they occur, and callers only pass the
 * result on.
 */
#include "app/link/protocol/LoggerStop.h"

#include <QString>

#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "platform/MessageBox.h"

int16_t stopLoggerIfRunning() {
  LinkEngine& link = linkEngine();
  if (!link.PrintAndInputVesk(QStringLiteral(":status?"))) {
    showNoResponse();
    return LoggerStopError;
  }
  QString question;
  if (ReplyStr == QLatin1String("0")) return LoggerWasIdle;
  if (ReplyStr == QLatin1String("3")) {
    question = QStringLiteral(
        "Before loading data, measurement must be canceled.\r\n"
        "To cancel measurement, select YES.");
  } else if (ReplyStr == QLatin1String("5")) {
    question = QStringLiteral(
        "Before loading data, time scheduling must be canceled.\r\n"
        "To cancel time scheduling, select YES.");
  } else {
    showTransferError();
    return LoggerStopError;
  }
  if (platform::messageBox(question, platform::Buttons::YesNo, platform::Icon::None, 1, AppTitle) !=
      platform::Answer::Yes)
    return LoggerKeptRunning;
  // Comes after the question, which can stay open for any length of time, and before ":stop" is
  // sent. A false result ends here without a further message.
  if (!checkLoggerPlaced()) return LoggerStopError;
  // An answer other than "OK" counts the same as no answer.
  if (!link.PrintAndInputVesk(QStringLiteral(":stop")) || ReplyStr != QLatin1String("OK")) {
    showNoResponse();
    return LoggerStopError;
  }
  return LoggerStopped;
}

int16_t checkLoggerState() {
  if (!linkEngine().PrintAndInputVesk(QStringLiteral(":sensor?"))) {
    showNoResponse();
    return LoggerStateFailed;
  }
  if (ReplyStr == QLatin1String("0")) return LoggerStateNone;
  switch (stopLoggerIfRunning()) {
    case LoggerWasIdle:
    case LoggerStopped:
      return LoggerStateReady;
    case LoggerKeptRunning:
      return LoggerStateKept;
    default:
      return LoggerStateFailed;
  }
}

bool prepareBaseLogger() {
  const QString placeLogger =
      QStringLiteral("Open LOGGER interval setting window and place LOGGER on COMMUNICATION BASE.");
  if (!linkEngine().PrintAndInputVesk(QStringLiteral(":sensor?"))) {
    showNoResponse();
    return false;
  }
  if (ReplyStr == QLatin1String("0")) {
    warnBox(placeLogger);
    return false;
  }
  const int16_t state = stopLoggerIfRunning();
  if (state == LoggerKeptRunning || state == LoggerStopError) return false;
  if (!detectLoggerType()) return false;
  if (LoggerType == 0) {
    warnBox(placeLogger);
    return false;
  }
  // Types 2 to 8 and 10 are refused on a BaseKindVesk base; type 9, for example, passes.
  const bool functionKind = (LoggerType >= 2 && LoggerType <= 8) || LoggerType == 10;
  if (functionKind && BaseKind == BaseKindVesk) {
    warnBox(QStringLiteral("Use Vosa or Vuri to load Lagi, Lezo, Liku, Lomi measurement value."));
    return false;
  }
  return true;
}
