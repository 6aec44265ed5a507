// The program's settings as the start-up reads them. The first byte picks the
// file, the rest is its content:
//   even  qv.ini in the Settings folder (the four option flags)
//   odd   the per-user settings file (window placement, port, folders)
// What must hold: every flag is true (-1) or false (0), colour and monochrome
// printing are never both forced, and the flags survive a write and a read;
// the window values are finite numbers whose placement gives a size in
// pixels, and the stored port is an Integer.
#include <QDir>
#include <QFile>

#include <cmath>

#include "app/shell/FormLayout.h"
#include "app/shell/IniFile.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/RegistryValues.h"
#include "app/shell/StartUp.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Settings.h"

namespace {

void writeFile(const QString& path, const uint8_t* data, size_t size) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    fuzzsupport::fail("cannot write the input");
  if (size != 0) file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
}

bool isFlag(int16_t v) { return v == 0 || v == -1; }

void checkOptionFlags() {
  initSettingsPaths();
  readIniFile();
  const int16_t flags[4] = {PrinterSetting, AlwaysColorPrint, AlwaysMonochromePrint, ScaleDPCustom};
  for (const int16_t f : flags)
    if (!isFlag(f)) fuzzsupport::fail("an option flag that is neither true nor false");
  if (AlwaysColorPrint != 0 && AlwaysMonochromePrint != 0)
    fuzzsupport::fail("colour and monochrome printing both forced");
  writeIniFile();
  PrinterSetting = AlwaysColorPrint = AlwaysMonochromePrint = ScaleDPCustom = 7;
  readIniFile();
  const int16_t again[4] = {PrinterSetting, AlwaysColorPrint, AlwaysMonochromePrint, ScaleDPCustom};
  for (int i = 0; i < 4; ++i)
    if (again[i] != flags[i])
      fuzzsupport::fail("an option flag changed through a write and a read");
}

void checkStoredValues() {
  const float screenWidth = 19200.0f;
  const float screenHeight = 14400.0f;
  const MainWindowValues v = readMainWindowValues(screenWidth, screenHeight);
  for (const float f : {v.MainLeft, v.MainTop, v.MainWidth, v.MainHeight})
    if (!std::isfinite(f)) fuzzsupport::fail("a window value that is no finite number");
  const MainPlacement p = placeMainWindow(v.WindowState, v.MainLeft, v.MainTop, v.MainWidth,
                                          v.MainHeight, screenWidth, screenHeight);
  if (p.state != 0 && p.state != 2)
    fuzzsupport::fail("a window state that is neither normal nor maximised");
  (void)roundTwipsToPixelsX(p.left);
  (void)roundTwipsToPixelsY(p.top);
  (void)roundTwipsToPixelsX(p.width);
  (void)roundTwipsToPixelsY(p.height);
  (void)readCommPortValue();
  readPathValues();
  if (SaveFileName.isNull() || LoadFileName.isNull())
    fuzzsupport::fail("a file name without a value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzzsupport::prepare();
  resetShellState();
  AppTitle = QStringLiteral("Telvyra");
  if ((data[0] & 1) == 0) {
    initSettingsPaths();
    writeFile(IniFilePath, data + 1, size - 1);
    checkOptionFlags();
  } else {
    writeFile(platform::settingsFile(AppTitle), data + 1, size - 1);
    checkStoredValues();
  }
  return 0;
}
