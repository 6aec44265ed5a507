#include "platform/Help.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {
namespace {
HelpResponder& responderStore() {
  static HelpResponder responder;
  return responder;
}
}  // namespace

void help(const HelpRequest& request) {
  if (responderStore()) {
    responderStore()(request);
    return;
  }
  switch (request.command) {
    case HelpCommand::DisplayTopic:
    case HelpCommand::HelpContext: {
      // The desktop viewer has no notion of numbered topics: it shows the file.
      const QFileInfo info(request.file);
      if (!info.exists() || !info.isFile()) return;
      QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
      return;
    }
    case HelpCommand::CloseAll:
      // A viewer started by the desktop is a program of its own; the user
      // closes it.
      return;
  }
}

void setHelpResponder(HelpResponder responder) { responderStore() = std::move(responder); }

}  // namespace platform
