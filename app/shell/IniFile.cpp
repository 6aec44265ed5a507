#include "app/shell/IniFile.h"

#include <QBuffer>

#include "app/shell/Format.h"
#include "platform/Folders.h"
#include "platform/RegularFile.h"
#include "platform/SafeSave.h"

namespace {

constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;

const QString kPrinterSection = QStringLiteral("[PrinterSetting]");
const QString kScalingSection = QStringLiteral("[ScalingSetting]");
const QString kEnable = QStringLiteral("Enable");

// The file the program writes is eight short lines; a file larger than this
// is none of ours and reads as one that cannot be opened.
constexpr qint64 kIniMaxBytes = 64 * 1024;

int16_t flagOf(bool on) { return on ? kTrue : kFalse; }

const char* valueWord(int16_t flag) { return flag != 0 ? "Enable" : "Disable"; }

// One line of the file, its fields split as every comma-separated line of the
// program is.
struct IniLine {
  CsvFields fields;
  const QString& key() const { return fields[0]; }
  const QString& value() const { return fields[1]; }
  bool isSectionHeader() const { return key().startsWith(QLatin1Char('[')); }
};

// Reads lines one at a time; false at the end of the file or on a read error.
class IniLineReader {
 public:
  explicit IniLineReader(QIODevice& file) : file_(file) {}
  bool next(IniLine& line) {
    if (file_.atEnd()) return false;
    QByteArray bytes = file_.readLine();
    if (bytes.endsWith('\n')) bytes.chop(1);
    if (bytes.endsWith('\r')) bytes.chop(1);
    // Keys, headers and value words are ASCII; other bytes never match them,
    // and a comma is never part of a two-byte character.
    QString text = QString::fromLatin1(bytes);
    splitCsv(text, line.fields);
    return true;
  }

 private:
  QIODevice& file_;
};

void applyPrinterLine(const IniLine& line) {
  const bool enabled = line.value() == kEnable;
  if (line.key() == QLatin1String("PrinterSetting")) {
    PrinterSetting = flagOf(enabled);
  } else if (line.key() == QLatin1String("AlwaysColorPrint")) {
    AlwaysColorPrint = flagOf(enabled);
    if (enabled) AlwaysMonochromePrint = kFalse;
  } else if (line.key() == QLatin1String("AlwaysMonochromePrint")) {
    AlwaysMonochromePrint = flagOf(enabled && AlwaysColorPrint == kFalse);
  }
}

void applyScalingLine(const IniLine& line) {
  if (line.key() == QLatin1String("ScaleDPCustom")) ScaleDPCustom = flagOf(line.value() == kEnable);
}

}  // namespace

void initSettingsPaths() {
  SettingsPath = platform::dataFolder() + QStringLiteral("/Settings");
  IniFilePath = SettingsPath + QStringLiteral("/qv.ini");
}

void readIniFile() {
  PrinterSetting = kFalse;
  AlwaysColorPrint = kFalse;
  AlwaysMonochromePrint = kFalse;
  ScaleDPCustom = kFalse;

  // Something other than a regular file under the name (a named pipe could
  // hold the start-up for ever), or a file far larger than ours, counts as a
  // file that cannot be opened.
  QByteArray bytes;
  QString error;
  if (platform::readRegularFile(IniFilePath, kIniMaxBytes, bytes, error) !=
      platform::RegularRead::Read)
    return;
  QBuffer file(&bytes);
  file.open(QIODevice::ReadOnly);
  IniLineReader reader(file);
  IniLine line;
  bool haveLine = reader.next(line);
  while (haveLine) {
    // Pass over everything up to a section header.
    while (haveLine && !line.isSectionHeader()) haveLine = reader.next(line);
    if (!haveLine) break;
    const QString section = line.key();
    // The section's lines run up to the end or the next header, which the
    // loop then takes as its own.
    while ((haveLine = reader.next(line)) && !line.isSectionHeader()) {
      if (section == kPrinterSection)
        applyPrinterLine(line);
      else if (section == kScalingSection)
        applyScalingLine(line);
    }
  }
}

void writeIniFile() {
  QByteArray text;
  text += "[PrinterSetting]\r\n";
  text += QByteArray("PrinterSetting,") + valueWord(PrinterSetting) + "\r\n";
  text += QByteArray("AlwaysColorPrint,") + valueWord(AlwaysColorPrint) + "\r\n";
  text += QByteArray("AlwaysMonochromePrint,") + valueWord(AlwaysMonochromePrint) + "\r\n";
  text += "\r\n";
  text += "[ScalingSetting]\r\n";
  text += QByteArray("ScaleDPCustom,") + valueWord(ScaleDPCustom) + "\r\n";
  text += "\r\n";

  // Through a temporary file renamed over the old one: a failed write leaves
  // the previous file whole instead of half a file, and a write-protected
  // file is not replaced.
  platform::saveWhole(IniFilePath, text);
}
