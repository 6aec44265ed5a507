/*
 * Tests for the Settings folder and creates it; creation needs SettingsPath to be filled first.
 */
#include "app/shell/SettingsFolder.h"

#include <QDir>
#include <QFileInfo>

#include "app/shell/IniFile.h"
#include "platform/Folders.h"

bool checkSettingsFolderExist() {
  return QFileInfo::exists(platform::dataFolder() + QStringLiteral("/Settings"));
}

bool makeSettingsFolder() {
  if (SettingsPath.isEmpty()) return false;
  // mkdir makes one level only, so the parent must exist; an existing folder gives false.
  return QDir().mkdir(SettingsPath);
}
