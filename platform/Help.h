#pragma once
// The seam through which the program shows its help file. Production opens
// the file with the desktop's default viewer when it exists (a missing file
// is silent); tests install a recorder.
#include <QString>
#include <functional>

namespace platform {

enum class HelpCommand {
  DisplayTopic,  // the file's default topic
  HelpContext,   // one numbered topic (context)
  CloseAll,      // close every help window the program opened
};

struct HelpRequest {
  HelpCommand command = HelpCommand::DisplayTopic;
  QString file;     // absolute path of the help file (empty for CloseAll)
  int context = 0;  // topic number for HelpContext
};

// Carries out a help request. The result is not reported: a missing file or
// a desktop without a viewer shows nothing.
void help(const HelpRequest& request);

using HelpResponder = std::function<void(const HelpRequest&)>;
// Replaces the real viewer; an empty responder restores it.
void setHelpResponder(HelpResponder responder);

}  // namespace platform
