#include "platform/Settings.h"

#include <QFileInfo>
#include <QSettings>

#include "platform/Folders.h"
#include "platform/RegularFile.h"
#include "platform/SafeSave.h"

namespace platform {

namespace {
// QSettings reads the whole file with an ordinary open before it reads or
// writes a value. Something other than a regular file under the name (a
// named pipe would hold the program there for ever), or a file far larger
// than the few values kept here (it would all be read into memory), is left
// alone: its values read as missing and nothing is written to it.
constexpr qint64 kStoreMaxBytes = 1024 * 1024;

bool storeUsable(const QString& file) {
  return !existsButNotRegular(file) && QFileInfo(file).size() <= kStoreMaxBytes;
}

// A write replaces the file, which would go past a write protection.
bool storeWritable(const QString& file) { return storeUsable(file) && mayReplace(file); }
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
  if (!storeWritable(settingsFile(appName))) return;
  QSettings settings(settingsFile(appName), QSettings::IniFormat);
  settings.beginGroup(section);
  settings.setValue(key, value);
  settings.endGroup();
  settings.sync();
}

void deleteSetting(const QString& appName, const QString& section) {
  if (!storeWritable(settingsFile(appName))) return;
  QSettings settings(settingsFile(appName), QSettings::IniFormat);
  settings.remove(section);
  settings.sync();
}

}  // namespace platform
