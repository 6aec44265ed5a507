/*
 * Finds out whether the logger on the base is free for the next step and, if the user agrees, ends
 * what it is running. checkLoggerState asks for a logger first and calls stopLoggerIfRunning only
 * when the answer is not "0". Both send their queries through the link window and read the answer
 * from the shared ReplyStr, so a reply has to be judged before the next query goes out.
 */
#include "app/link/LoggerStop.h"

#include <QString>

#include "app/link/Identification.h"
#include "app/link/LinkMessages.h"
#include "app/link/frmConnectVesk.h"
#include "app/shell/MainGlobals.h"
#include "platform/MessageBox.h"

int16_t stopLoggerIfRunning() {
  frmConnectVesk& link = linkWindow();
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
  // The question can stay open for any length of time, so the logger's place is checked after the
  // answer and before the stop. Only the reply "OK" counts as stopped.
  if (!checkLoggerPlaced()) return LoggerStopError;
  if (!link.PrintAndInputVesk(QStringLiteral(":stop")) || ReplyStr != QLatin1String("OK")) {
    showNoResponse();
    return LoggerStopError;
  }
  return LoggerStopped;
}

int16_t checkLoggerState() {
  if (!linkWindow().PrintAndInputVesk(QStringLiteral(":sensor?"))) {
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
