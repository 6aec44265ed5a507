/*
 * Sends one command at a time through the link engine and turns silence into a shown warning plus
 * a NoReply exception, so a reader can be a plain run of queries that stops at the first
 * unanswered one.
 */
#include "app/link/protocol/InfoQueries.h"

#include "app/link/protocol/LinkEngine.h"
#include "app/link/protocol/LinkGlobals.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/link/transport/LineTransport.h"

namespace inforeaders {

QString askLine(const QString& command) {
  if (!linkEngine().PrintAndInputVesk(command)) {
    showNoResponse();
    throw NoReply{};
  }
  return ReplyStr;
}

void askFields(const QString& command) {
  if (!linkEngine().PrintAndLineInputVesk(command)) {
    showNoResponse();
    throw NoReply{};
  }
}

QString askTextLine(const QString& command) {
  QString text;
  if (!linkEngine().RS_PrintVesk(command) || !readCommTextLine(text)) {
    showNoResponse();
    throw NoReply{};
  }
  return text;
}

}  // namespace inforeaders
