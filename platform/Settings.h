#pragma once
// Per-user settings, the program's "registry": one INI file per application
// name in the user's configuration folder, values grouped by section. When
// something other than a regular file stands under that name, or a file far
// larger than any store of values, every value reads as missing and nothing
// is written; a write-protected file is read but never written.
#include <QString>

namespace platform {

// Path of the INI file that holds the settings of an application name.
QString settingsFile(const QString& appName);

// The stored text of a key, or the default when the key is missing.
QString getSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void saveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value);
// Removes one section with all its keys.
void deleteSetting(const QString& appName, const QString& section);

}  // namespace platform
