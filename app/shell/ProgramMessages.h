#pragma once
// The program's plain message boxes under its own title: a warning, a notice
// and a yes-or-no question. Every box goes through the platform's one seam.
#include <QString>

#include "platform/MessageBox.h"

// OK with the exclamation mark, or the icon given.
void warnBox(const QString& text, platform::Icon icon = platform::Icon::Exclamation);
// OK without an icon.
void noticeBox(const QString& text);
// Yes and No; true for Yes.
bool askYesNoBox(const QString& text, platform::Icon icon = platform::Icon::None);
