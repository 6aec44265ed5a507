#pragma once
// Small helpers shared by the windows and jobs of the file subsystem.
#include <QString>

namespace files_ui {

// The CR LF that joins the lines of a message.
inline const QString CrLf = QStringLiteral("\r\n");

}  // namespace files_ui
