/*
 * Passes each box to platform::messageBox with AppTitle as its title, so callers choose only text
 * and icon; askYesNoBox turns the answer into a bool.
 */
#include "app/shell/ProgramMessages.h"

#include "app/shell/MainGlobals.h"

void warnBox(const QString& text, platform::Icon icon) {
  platform::messageBox(text, platform::Buttons::Ok, icon, 0, AppTitle);
}

void noticeBox(const QString& text) {
  platform::messageBox(text, platform::Buttons::Ok, platform::Icon::None, 0, AppTitle);
}

bool askYesNoBox(const QString& text, platform::Icon icon) {
  return platform::messageBox(text, platform::Buttons::YesNo, icon, 0, AppTitle) ==
         platform::Answer::Yes;
}
