#include "platform/Settings.h"

#include <QSettings>

#include "platform/Folders.h"
#include "platform/RegularFile.h"

namespace platform {

namespace {
// QSettings reads the whole file with an ordinary open before it reads or
// writes a value. Something other than a regular file under the name (a
// named pipe would hold the program there for ever) is left alone: its
// values read as missing and nothing is written to it.
bool storeUsable(const QString& file) { return !existsButNotRegular(file); }
}  // namespace

QString settingsFile(const QString& appName) {
  return configFolder() + QStringLiteral("/Telvyra/") + appName + QStringLiteral(".ini");
}

QString getSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
  if (!storeUsable(settingsFile(appName))) return defaultValue;
  QSettings settings(settingsFile(appName), QSettings::IniFormat);
  settings.beginGroup(section);
  const QVariant value = settings.value(key);
  if (!value.isValid()) return defaultValue;
  return value.toString();
}

void saveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value) {
  if (!storeUsable(settingsFile(appName))) return;
  QSettings settings(settingsFile(appName), QSettings::IniFormat);
  settings.beginGroup(section);
  settings.setValue(key, value);
  settings.endGroup();
  settings.sync();
}

void deleteSetting(const QString& appName, const QString& section) {
  if (!storeUsable(settingsFile(appName))) return;
  QSettings settings(settingsFile(appName), QSettings::IniFormat);
  settings.remove(section);
  settings.sync();
}

}  // namespace platform
