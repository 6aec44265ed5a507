/*
 * Reads and writes the program's settings as text in one section under AppTitle, through readValue
 * and writeValue. Numbers pass through storedNumber, which rejects unusable text, and then a range
 * check for their type, so a damaged entry costs only that entry its value. The path functions
 * work on the shared globals SavePath, SaveFileName, LoadPath and LoadFileName, so readPathValues
 * overwrites whatever these held.
 */
#include "app/shell/RegistryValues.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>

#include "app/shell/MainGlobals.h"
#include "platform/Folders.h"
#include "platform/Settings.h"

namespace {

QString readValue(const QString& key) {
  return platform::getSetting(AppTitle, RegistryKey::Section, key);
}

void writeValue(const QString& key, const QString& value) {
  platform::saveSetting(AppTitle, RegistryKey::Section, key, value);
}

// Stored numbers use "." whatever the locale. A missing value, or one that
// holds no finite number, gives nullopt.
std::optional<double> storedNumber(const QString& key) {
  const QString text = readValue(key);
  // Null means missing here; an empty text goes on and fails the conversion instead.
  if (text.isNull()) return std::nullopt;
  bool ok = false;
  const double value = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

float readSingle(const QString& key, double defaultValue) {
  const std::optional<double> value = storedNumber(key);
  // A finite double can still exceed the float range, as 1e39 does; it takes the default before
  // the cast.
  const double chosen =
      value && std::fabs(*value) <= std::numeric_limits<float>::max() ? *value : defaultValue;
  return static_cast<float>(chosen);
}

int16_t readInteger(const QString& key, int16_t defaultValue) {
  const std::optional<double> value = storedNumber(key);
  if (!value) return defaultValue;
  // Rounds before the range check, so 32767.4 is kept as 32767 while 32767.5 becomes 32768 and
  // gives the default. In the usual rounding mode halves go to the even number: 2.5 gives 2.
  const double rounded = std::nearbyint(*value);
  if (rounded < std::numeric_limits<int16_t>::min() ||
      rounded > std::numeric_limits<int16_t>::max())
    return defaultValue;
  return static_cast<int16_t>(rounded);
}

// QString::number writes "." in any locale, which storedNumber expects. Seven significant digits
// turn 12345.678 into "12345.68", so a value may come back slightly changed.
QString singleText(float value) { return QString::number(static_cast<double>(value), 'g', 7); }

QString readText(const QString& key, const QString& defaultValue) {
  const QString text = readValue(key);
  // A stored text that is empty but not null is kept and does not take the default.
  return text.isNull() ? defaultValue : text;
}

}  // namespace

MainWindowValues readMainWindowValues(float screenWidth, float screenHeight) {
  MainWindowValues values;
  values.WindowState = readInteger(RegistryKey::WindowState, 0);
  values.MainLeft = readSingle(RegistryKey::MainLeft, 0.05 * screenHeight);
  values.MainTop = readSingle(RegistryKey::MainTop, 0.02 * screenHeight);
  values.MainWidth = readSingle(RegistryKey::MainWidth, 0.9 * screenWidth);
  values.MainHeight = readSingle(RegistryKey::MainHeight, 0.9 * screenHeight);
  return values;
}

void writeMainWindowValues(const MainWindowValues& values) {
  if (values.WindowState == 1) return;
  writeValue(RegistryKey::MainLeft, singleText(values.MainLeft));
  writeValue(RegistryKey::MainTop, singleText(values.MainTop));
  writeValue(RegistryKey::MainWidth, singleText(values.MainWidth));
  writeValue(RegistryKey::MainHeight, singleText(values.MainHeight));
  writeValue(RegistryKey::WindowState, QString::number(values.WindowState));
}

int16_t readCommPortValue() { return readInteger(RegistryKey::Com, 0); }

void writeCommPortValue(int16_t commPortNo) {
  writeValue(RegistryKey::Com, QString::number(commPortNo));
}

void readPathValues() {
  const QString folder = platform::dataFolder();
  SavePath = readText(RegistryKey::SavePath, folder);
  SaveFileName = readText(RegistryKey::SaveFileName, QStringLiteral("test.txt"));
  LoadPath = readText(RegistryKey::LoadPath, folder);
  LoadFileName = readText(RegistryKey::LoadFileName, QStringLiteral("test.rqb"));
}

void writePathValues() {
  // The name decides for its folder too, so an empty name leaves the earlier pair together instead
  // of joining a new folder to an old name.
  if (!SaveFileName.isEmpty()) {
    writeValue(RegistryKey::SaveFileName, SaveFileName);
    writeValue(RegistryKey::SavePath, SavePath);
  }
  if (!LoadFileName.isEmpty()) {
    writeValue(RegistryKey::LoadFileName, LoadFileName);
    writeValue(RegistryKey::LoadPath, LoadPath);
  }
}

void deleteRegistryValues() { platform::deleteSetting(AppTitle, RegistryKey::Section); }
