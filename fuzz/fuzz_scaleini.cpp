// The processing settings file (scale.ini) as the processing windows read it
// at start-up. What must hold: after a file was read to its end, what the
// program writes is the settings' text and reads back to the same settings;
// a faulty file is reported once and is then never written over.
#include <QFile>

#include "app/processing/ProcessingGlobals.h"
#include "app/processing/RegisteredSettings.h"
#include "fuzz/FuzzSupport.h"

namespace {

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  testsupport::ScriptedDialogs& dialogs = fuzzsupport::prepare();
  resetProcessingState();
  const QString path = scaleIniPath();
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      fuzzsupport::fail("cannot write the input");
    if (size != 0) file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  LoadGraphIniFile();
  if (dialogs.boxes().size() > 1) fuzzsupport::fail("a faulty file reported more than once");
  if (!dialogs.boxes().empty()) {
    SaveGraphIniFile();
    if (fileBytes(path) != fuzzsupport::bytes(data, size))
      fuzzsupport::fail("a faulty file was written over");
    return 0;
  }

  // A clean read: what is written reads back to the same text.
  SaveGraphIniFile();
  const QByteArray written = fileBytes(path);
  if (written != scaleIniText()) fuzzsupport::fail("the file written is not the settings' text");
  resetProcessingState();
  LoadGraphIniFile();
  if (!dialogs.boxes().empty()) fuzzsupport::fail("the file written cannot be read");
  if (scaleIniText() != written)
    fuzzsupport::fail("the settings changed through a write and a read");
  return 0;
}
