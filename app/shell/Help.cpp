/*
 * Turns each help action into one request to the platform's help layer.
 */
#include "app/shell/Help.h"

#include <QDir>

#include "platform/Folders.h"
#include "platform/Help.h"

// Resolved against the program folder, so the working directory plays no part.
QString helpFilePath() {
  return QDir(platform::programFolder()).absoluteFilePath(QString::fromLatin1(HelpFileName));
}

void showHelpTopic() { platform::help({platform::HelpCommand::DisplayTopic, helpFilePath(), 0}); }

void showHelpContents() { platform::help({platform::HelpCommand::HelpContext, helpFilePath(), 2}); }

void closeAllHelp() { platform::help({platform::HelpCommand::CloseAll, QString(), 0}); }
