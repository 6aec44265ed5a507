#include "app/secondfamilycore/SerialLists.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <optional>

#include "app/shell/IniFile.h"
#include "platform/CodePage.h"
#include "platform/RegularFile.h"
#include "platform/SafeSave.h"

namespace {

QString listPath(const QString& fileName) { return SettingsPath + QLatin1Char('/') + fileName; }

// The largest list: its lines, each with the text of a line box (at most
// 32767 characters, two bytes each in a double-byte code page) and CR LF. A
// larger file is no list of ours and reads as one that cannot be read.
constexpr qint64 kListMaxBytes = qint64(SerialListMaxLines) * (2 * 32767 + 2);

// The first `limit` lines of a list file, as a line reader splits them: at CR
// LF, a lone CR or a lone LF; a last line without a line end counts.
// Nothing when the file cannot be opened or read, or is not a regular file (a
// named pipe or a device there would hold the program or fill its memory).
std::optional<QStringList> readLines(const QString& path, int limit) {
  QByteArray bytes;
  QString error;
  if (platform::readRegularFile(path, kListMaxBytes, bytes, error) != platform::RegularRead::Read)
    return std::nullopt;
  QStringList lines;
  qsizetype start = 0;
  qsizetype i = 0;
  const qsizetype n = bytes.size();
  while (i < n && lines.size() < limit) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines << platform::fromCodePage(bytes.mid(start, i - start));
      if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
      start = ++i;
      continue;
    }
    ++i;
  }
  if (lines.size() < limit && start < n) lines << platform::fromCodePage(bytes.mid(start));
  return lines;
}

}  // namespace

void pushSerialList(const QString& text, const QString& fileName) {
  const QString path = listPath(fileName);
  QStringList old;
  if (QFile::exists(path)) {
    const std::optional<QStringList> lines = readLines(path, SerialListMaxLines);
    if (!lines) return;
    old = *lines;
  }
  QByteArray out = platform::toCodePage(text) + "\r\n";
  for (qsizetype i = 0; i < old.size() && i < SerialListMaxLines - 1; ++i) {
    if (old[i].compare(text, Qt::CaseInsensitive) == 0) continue;
    out += platform::toCodePage(old[i]) + "\r\n";
  }
  platform::saveWhole(path, out);
}

bool readSerialList(const QString& fileName, std::span<QString> entries) {
  const std::optional<QStringList> lines = readLines(listPath(fileName), SerialListMaxLines);
  if (!lines) return false;
  if (static_cast<size_t>(lines->size()) > entries.size()) return false;
  for (qsizetype i = 0; i < lines->size(); ++i) entries[static_cast<size_t>(i)] = (*lines)[i];
  return true;
}

QString readSerialListLine(int index, const QString& fileName) {
  if (index < 0 || index >= SerialListMaxLines) return QString();
  const std::optional<QStringList> lines = readLines(listPath(fileName), SerialListMaxLines);
  if (!lines || index >= lines->size()) return QString();
  return (*lines)[index];
}
