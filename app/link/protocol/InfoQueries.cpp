#include "app/link/protocol/InfoQueries.h"

#include "app/link/protocol/LinkMessages.h"
#include "app/link/transport/SerialPort.h"
#include "app/link/ui/frmConnectVesk.h"

namespace inforeaders {

QString askLine(const QString& command) {
  if (!linkWindow().PrintAndInputVesk(command)) {
    showNoResponse();
    throw NoReply{};
  }
  return ReplyStr;
}

void askFields(const QString& command) {
  if (!linkWindow().PrintAndLineInputVesk(command)) {
    showNoResponse();
    throw NoReply{};
  }
}

QString askTextLine(const QString& command) {
  QString text;
  if (!linkWindow().RS_PrintVesk(command) || !readCommTextLine(text)) {
    showNoResponse();
    throw NoReply{};
  }
  return text;
}

}  // namespace inforeaders
