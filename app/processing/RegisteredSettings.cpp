#include "app/processing/RegisteredSettings.h"

#include <cmath>
#include <limits>
#include <vector>

#include "app/shell/Format.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/ProgramMessages.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "platform/SafeSave.h"

namespace {

// False after a read of an existing file that stopped at a fault: the file
// then holds entries the lists lack, and writing the lists would lose them.
bool g_fileMayBeWritten = true;

const QString kTitle = QStringLiteral("Title");

// The largest file the writer makes: eleven entries in each of the five
// lists, each with a name and a unit of up to a line box's 32767 characters
// (two bytes each in a double-byte code page) and its numbers, and the
// sections' other lines. A larger file is none the program wrote, and its
// read takes the path of a faulty one instead of all the memory it asks for.
constexpr qint64 kScaleIniMaxBytes = 5 * RegSlotCount * (2 * 2 * 32767 + 256) + 4096;

// ---- Writing ----

// A number as the file holds it: the shortest text that reads back as the
// same Single, "-" before a negative one and a blank before any other.
QByteArray numberText(float value) {
  if (value == 0.0f || !std::isfinite(value)) value = 0.0f;  // no "-0", nothing unreadable
  return formatByDecimals(value, -1).toLatin1();
}
// In a "Title" line a number also has a blank after it.
QByteArray field(float value) { return numberText(value) + ' '; }
QByteArray field(int16_t count) {
  return (count < 0 ? QByteArray() : QByteArray(" ")) + QByteArray::number(count) + ' ';
}
QByteArray field(const QString& text) { return platform::toCodePage(text); }

template <class... Fields>
QByteArray titleLine(const QString& name, const Fields&... fields) {
  QByteArray line = "Title," + platform::toCodePage(name);
  ((line += ',' + field(fields)), ...);
  return line + "\r\n";
}

// ---- Reading ----

// One line of the file split at its commas.
struct Line {
  CsvFields f;
  bool isHeader() const { return f[0].startsWith(QLatin1Char('[')); }
};

class LineSource {
 public:
  explicit LineSource(const QByteArray& bytes) {
    qsizetype start = 0;
    while (start < bytes.size()) {
      qsizetype end = bytes.indexOf('\n', start);
      if (end < 0) end = bytes.size();
      QByteArray line = bytes.mid(start, end - start);
      if (line.endsWith('\r')) line.chop(1);
      lines_.push_back(std::move(line));
      start = end + 1;
    }
  }
  // The next line into line; false at the end of the file.
  bool next(Line& line) {
    if (pos_ >= lines_.size()) return false;
    QString text = platform::fromCodePage(lines_[pos_++]);
    splitCsv(text, line.f);
    return true;
  }

 private:
  std::vector<QByteArray> lines_;
  size_t pos_ = 0;
};

// A fault that ends the reading.
struct ReadFault {};

float singleOf(const QString& text) {
  const double v = readLeadingNumber(text);
  if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) throw ReadFault{};
  return static_cast<float>(v);
}

int16_t countOf(const QString& text) {
  const double v = std::nearbyint(readLeadingNumber(text));
  if (!(v >= -32768.0 && v <= 32767.0)) throw ReadFault{};
  return static_cast<int16_t>(v);
}

// Each parse reads a whole "Title" line before anything is stored, so a
// fault leaves the slot as it was.
ScaleEntry parseScale(const CsvFields& f) { return {f[1], singleOf(f[2]), singleOf(f[3]), f[4]}; }
Scale2Entry parseScale2(const CsvFields& f) {
  return {f[1], singleOf(f[2]), singleOf(f[3]), singleOf(f[4]), singleOf(f[5]), f[6]};
}
OFEntry parseOF(const CsvFields& f) {
  return {f[1],           singleOf(f[2]), countOf(f[3]), singleOf(f[4]),
          singleOf(f[5]), countOf(f[6]),  singleOf(f[7])};
}
PowerEntry parsePower(const CsvFields& f) { return {f[1], singleOf(f[2]), singleOf(f[3]), f[4]}; }
Power3PEntry parsePower3P(const CsvFields& f) {
  return {f[1], singleOf(f[2]), singleOf(f[3]), singleOf(f[4]), f[5]};
}

// How a section ended: at the end of the file, at a section header (in
// line), or at another line (eleven entries or all matches read).
enum class SectionEnd { FileEnd, Header, Other };

template <class Entry, class Parse>
SectionEnd readList(LineSource& src, Line& line, RegList<Entry>& list, Parse parse) {
  int n = 0;
  while (n < RegSlotCount) {
    if (!src.next(line)) return SectionEnd::FileEnd;
    if (line.isHeader()) return SectionEnd::Header;
    if (line.f[0] != kTitle) continue;
    Entry entry = parse(line.f);
    // A hand-edited line without a name would leave a gap in the list.
    if (entry.Name.isEmpty()) continue;
    list[static_cast<size_t>(n++)] = std::move(entry);
  }
  return SectionEnd::Other;
}

struct Setting {
  const char* key;
  float* value;
};

template <size_t N>
SectionEnd readValues(LineSource& src, Line& line, const std::array<Setting, N>& settings,
                      int wanted) {
  int matches = 0;
  while (matches < wanted) {
    if (!src.next(line)) return SectionEnd::FileEnd;
    if (line.isHeader()) return SectionEnd::Header;
    for (const Setting& s : settings) {
      if (line.f[0] == QLatin1String(s.key)) {
        *s.value = singleOf(line.f[1]);
        ++matches;
        break;
      }
    }
  }
  return SectionEnd::Other;
}

SectionEnd readSection(LineSource& src, Line& line) {
  const QString name = line.f[0];
  if (name == QLatin1String("[SCALE]")) return readList(src, line, ScaleList, parseScale);
  if (name == QLatin1String("[SCALE2]")) return readList(src, line, Scale2List, parseScale2);
  if (name == QLatin1String("[OF]")) return readList(src, line, OFList, parseOF);
  if (name == QLatin1String("[POWER]")) return readList(src, line, PowerList, parsePower);
  if (name == QLatin1String("[POWER3P]")) return readList(src, line, Power3PList, parsePower3P);
  if (name == QLatin1String("[CHARGE]")) {
    const std::array<Setting, 3> charge{
        {{"Charge", &ChargeRate}, {"Voltage", &ChargeVoltage}, {"Power Rate", &ChargePowerFactor}}};
    return readValues(src, line, charge, 4);
  }
  if (name == QLatin1String("[OPERATE]")) {
    // Two matches are asked for though the section has one key: the section
    // runs to the next header or the end of the file.
    const std::array<Setting, 1> operate{{{"Threshold", &OperateThreshold}}};
    return readValues(src, line, operate, 2);
  }
  if (!src.next(line)) return SectionEnd::FileEnd;
  return line.isHeader() ? SectionEnd::Header : SectionEnd::Other;
}

// Reads every section; a ReadFault ends it where it stands.
void readAll(LineSource& src) {
  Line line;
  bool have = src.next(line);
  while (have) {
    if (!line.isHeader()) {
      have = src.next(line);
      continue;
    }
    // A section that stops at another line leaves the reading passing over
    // lines up to the next header, as at the start.
    have = readSection(src, line) != SectionEnd::FileEnd;
  }
}

}  // namespace

QString scaleIniPath() { return platform::dataFolder() + QStringLiteral("/scale.ini"); }

void LoadGraphIniFile() {
  // Only a regular file is read: a named pipe or a device under the name
  // would hold the program in the read, or fill its memory.
  QByteArray bytes;
  QString error;
  const platform::RegularRead read =
      platform::readRegularFile(scaleIniPath(), kScaleIniMaxBytes, bytes, error);
  if (read == platform::RegularRead::Missing) {
    g_fileMayBeWritten = true;
    return;
  }
  bool clean = read == platform::RegularRead::Read;
  if (clean) {
    LineSource src(bytes);
    try {
      readAll(src);
    } catch (const ReadFault&) {
      clean = false;
    }
  }
  g_fileMayBeWritten = clean;
  if (!clean) {
    platform::messageBox(QStringLiteral("Cannot read the processing settings file (scale.ini).") +
                             QStringLiteral("\r\n") +
                             QStringLiteral("The file is kept as it is, and changes to the "
                                            "registrations are not saved in it."),
                         platform::Buttons::Ok, platform::Icon::Exclamation, 0, AppTitle);
  }
}

QByteArray scaleIniText() {
  QByteArray text = "[SCALE]\r\n";
  for (const ScaleEntry& e : ScaleList) {
    if (!e.Name.isEmpty()) text += titleLine(e.Name, e.A, e.B, e.Unit);
  }
  text += "\r\n[SCALE2]\r\n";
  for (const Scale2Entry& e : Scale2List) {
    if (!e.Name.isEmpty()) text += titleLine(e.Name, e.X1, e.Y1, e.X2, e.Y2, e.Unit);
  }
  text += "\r\n[OF]\r\n";
  for (const OFEntry& e : OFList) {
    if (!e.Name.isEmpty()) {
      text += titleLine(e.Name, e.UpperThreshold, e.UpperCount, e.UpperValue, e.LowerThreshold,
                        e.LowerCount, e.LowerValue);
    }
  }
  text += "\r\n[POWER]\r\n";
  for (const PowerEntry& e : PowerList) {
    if (!e.Name.isEmpty()) text += titleLine(e.Name, e.Voltage, e.PowerFactor, e.Unit);
  }
  text += "\r\n[POWER3P]\r\n";
  for (const Power3PEntry& e : Power3PList) {
    if (!e.Name.isEmpty()) text += titleLine(e.Name, e.Voltage1, e.Voltage2, e.PowerFactor, e.Unit);
  }
  text += "\r\n[CHARGE]\r\n";
  text += "Charge," + numberText(ChargeRate) + "\r\n";
  text += "Voltage," + numberText(ChargeVoltage) + "\r\n";
  text += "Power Rate," + numberText(ChargePowerFactor) + "\r\n";
  text += "\r\n[OPERATE]\r\n";
  text += "Threshold," + numberText(OperateThreshold) + "\r\n";
  return text;
}

void SaveGraphIniFile() {
  if (!g_fileMayBeWritten) return;
  platform::saveWhole(scaleIniPath(), scaleIniText());
}

void forgetScaleIniReadFault() { g_fileMayBeWritten = true; }

bool checkRegistration(const QString& name, int16_t regCount, const QString& unit) {
  auto refuse = [](const QString& text) {
    noticeBox(text);
    return false;
  };
  // A line break (a pasted text may hold one) would split the entry's line
  // in the file, and the entry would come back cut after a restart.
  auto hasLineBreak = [](const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
  };
  if (name.isEmpty()) return refuse(QStringLiteral("Enter registration name."));
  if (name.contains(QLatin1Char(',')))
    return refuse(QStringLiteral("Cannot use comma (,) in registration."));
  if (hasLineBreak(name) || hasLineBreak(unit))
    return refuse(QStringLiteral("Cannot use line break in registration."));
  if (regCount >= 0 && regCount < RegWindowLimit) return true;
  return refuse(QStringLiteral("Cannot register.  Registration is full."));
}
