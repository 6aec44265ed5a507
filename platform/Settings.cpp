#include "platform/Settings.h"

#include <QSettings>

#include "platform/Folders.h"

namespace platform {

QString settingsFile(const QString& appName) {
  return configFolder() + QStringLiteral("/Telvyra/") + appName + QStringLiteral(".ini");
}

QString getSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
  QSettings settings(settingsFile(appName), QSettings::IniFormat);
  settings.beginGroup(section);
  const QVariant value = settings.value(key);
  if (!value.isValid()) return defaultValue;
  return value.toString();
}

void saveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value) {
  QSettings settings(settingsFile(appName), QSettings::IniFormat);
  settings.beginGroup(section);
  settings.setValue(key, value);
  settings.endGroup();
  settings.sync();
}

void deleteSetting(const QString& appName, const QString& section) {
  QSettings settings(settingsFile(appName), QSettings::IniFormat);
  settings.remove(section);
  settings.sync();
}

}  // namespace platform
