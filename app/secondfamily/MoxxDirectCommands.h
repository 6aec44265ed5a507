#pragma once
// The condition editor's direct commands to one wireless logger through the
// adapter: start recording, stop recording, and set the logger's clock
// (refused while it records). Each asks first where it changes the
// recording, opens and identifies the line, checks the typed serial, sends
// one line and reports the answer; the link time-out, the status line, the
// pointer and the editor's controls are put back at the end. The port stays
// open.
//
// Messages carry the title AppTitle: a warning has the exclamation icon, a
// notice and a question none.
#include <QString>

#include <functional>

#include "app/secondfamily/MoxxCommands.h"

enum class MoxxDirectCommand { Start, Stop, Time };

// Runs one command for the logger whose serial the user typed. The question
// (Start/Stop), the link steps, the messages; setEditorBusy(false) before the
// run and setEditorBusy(true) after it; status is the window's status line
// (it may be null). Time writes the serial into MoxxCond.Serial once the
// logger has said it is not recording.
void runMoxxDirectCommand(MoxxDirectCommand which, const QString& serialText, StatusLine* status,
                          const std::function<void(bool)>& setEditorBusy);
