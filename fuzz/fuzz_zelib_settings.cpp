// ZeLib's setting-file readers, each through its export. The first byte picks
// the reader (its value modulo 10), the rest is the file:
//   0 version-1 lowpower module     5 power XCH
//   1 version-1 power module        6 RS link
//   2 com file                      7 input I/O module and its channels
//   3 com file with its raw block   8 output I/O module and its channels
//     (the block file holds the     9 the record part by module type; the
//     same bytes)                     second byte is the type, the file follows
//   4 LAN file
// The records are heap blocks of exactly their documented sizes, so a read or
// write past a record is caught. What must hold: after a successful read, a
// write of what was read succeeds unless a text holds a line break, the file
// written reads back, and writing what was read back gives the same file. The
// record part writer leaves the whole file as its class's writer writes it.
#include <QDir>
#include <QFile>

#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "settinglib/ZeLib.h"

namespace {

constexpr int32_t kUnit = 1;
constexpr int32_t kModule = 2;

// The caller's records of one reader: each its own block of its own size.
struct Records {
  std::vector<std::unique_ptr<uint8_t[]>> blocks;
  std::vector<size_t> sizes;
  void add(size_t size) {
    blocks.emplace_back(new uint8_t[size]);
    std::memset(blocks.back().get(), 0, size);
    sizes.push_back(size);
  }
  void* at(size_t i) { return blocks[i].get(); }
  Records copy() const {
    Records c;
    for (size_t i = 0; i < blocks.size(); ++i) {
      c.add(sizes[i]);
      std::memcpy(c.blocks[i].get(), blocks[i].get(), sizes[i]);
    }
    return c;
  }
};

QString folder() { return fuzzsupport::root() + QStringLiteral("/zelib"); }

QString fileName(const char* name) { return folder() + QLatin1Char('/') + QLatin1String(name); }

void writeBytes(const QString& path, const uint8_t* data, size_t size) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    fuzzsupport::fail("cannot write the input");
  if (size != 0) file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
}

QByteArray readBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// One reader and its writer over the caller's records, and the file they use.
struct Reader {
  const char* file;
  void (*make)(Records&);
  int32_t (*read)(Records&);
  int32_t (*write)(Records&);
};

int32_t g_moduleType = 0;
constexpr int32_t kBlockLength = 64;

const Reader kReaders[] = {
    {"H0001_0002.txt", [](Records& r) { r.add(16), r.add(232); },
     [](Records& r) { return ReadSettingFileLowpower(kUnit, kModule, r.at(0), r.at(1)); },
     [](Records& r) { return WriteSettingFileLowpower(kUnit, kModule, r.at(0), r.at(1)); }},
    {"H0001_0002.txt", [](Records& r) { r.add(16), r.add(140); },
     [](Records& r) { return ReadSettingFilePower(kUnit, kModule, r.at(0), r.at(1)); },
     [](Records& r) { return WriteSettingFilePower(kUnit, kModule, r.at(0), r.at(1)); }},
    {"H0001_0000.txt", [](Records& r) { r.add(208); },
     [](Records& r) { return ReadSettingFileCom(kUnit, r.at(0)); },
     [](Records& r) { return WriteSettingFileCom(kUnit, r.at(0)); }},
    {"H0001_0000.txt", [](Records& r) { r.add(208), r.add(kBlockLength); },
     [](Records& r) { return ReadSettingFileComEx(kUnit, r.at(0), r.at(1), kBlockLength); },
     [](Records& r) { return WriteSettingFileComEx(kUnit, r.at(0), r.at(1), kBlockLength); }},
    {"H0001_lan.txt", [](Records& r) { r.add(108); },
     [](Records& r) { return ReadSettingFileLan(kUnit, r.at(0)); },
     [](Records& r) { return WriteSettingFileLan(kUnit, r.at(0)); }},
    {"H0001_0002.txt", [](Records& r) { r.add(16), r.add(440); },
     [](Records& r) { return ReadSettingFilePowerXCH(kUnit, kModule, r.at(0), r.at(1)); },
     [](Records& r) { return WriteSettingFilePowerXCH(kUnit, kModule, r.at(0), r.at(1)); }},
    {"H0001_0002.txt", [](Records& r) { r.add(16), r.add(240); },
     [](Records& r) { return ReadSettingFileRSLink(kUnit, kModule, r.at(0), r.at(1)); },
     [](Records& r) { return WriteSettingFileRSLink(kUnit, kModule, r.at(0), r.at(1)); }},
    {"H0001_0002.txt", [](Records& r) { r.add(16), r.add(48), r.add(8 * 52); },
     [](Records& r) { return ReadSettingFileSebe(kUnit, kModule, r.at(0), r.at(1), r.at(2)); },
     [](Records& r) { return WriteSettingFileSebe(kUnit, kModule, r.at(0), r.at(1), r.at(2)); }},
    {"H0001_0002.txt", [](Records& r) { r.add(16), r.add(48), r.add(8 * 80); },
     [](Records& r) { return ReadSettingFileSici(kUnit, kModule, r.at(0), r.at(1), r.at(2)); },
     [](Records& r) { return WriteSettingFileSici(kUnit, kModule, r.at(0), r.at(1), r.at(2)); }},
    {"H0001_0002.txt", [](Records& r) { r.add(16); },
     [](Records& r) { return ReadSettingFileRecord(kUnit, kModule, g_moduleType, r.at(0)); },
     [](Records& r) { return WriteSettingFileRecord(kUnit, kModule, g_moduleType, r.at(0)); }},
};

// The reader of kReaders that holds the record part of a module type.
size_t classOf(int32_t moduleType) {
  switch (moduleType) {
    case 5:
    case 6:
      return 1;
    case 10:
      return 7;
    case 11:
      return 8;
    case 12:
      return 6;
    case 13:
      return 5;
    default:
      return 0;
  }
}

// True when a line break stands in the text (the writers refuse such texts,
// and a reader may hand one over from a damaged file).
bool writerMayRefuse(const QByteArray& file) { return file.contains('\r'); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzzsupport::prepare();
  static const bool folderSet = [] {
    QDir().mkpath(folder());
    SetFolderName(folder().toLocal8Bit().constData());
    return true;
  }();
  (void)folderSet;

  const Reader& reader = kReaders[data[0] % 10];
  size_t skip = 1;
  if (data[0] % 10 == 9) {
    if (size < 2) return 0;
    g_moduleType = static_cast<int8_t>(data[1]);
    skip = 2;
  }
  const QString path = fileName(reader.file);
  QFile::remove(fileName("H0001_0000.bin"));
  writeBytes(path, data + skip, size - skip);
  if (data[0] % 10 == 3) writeBytes(fileName("H0001_0000.bin"), data + skip, size - skip);

  Records records;
  reader.make(records);
  if (reader.read(records) != 1) return 0;

  if (reader.write(records) != 1) {
    if (!writerMayRefuse(fuzzsupport::bytes(data + skip, size - skip)))
      fuzzsupport::fail("what was read cannot be written");
    return 0;
  }
  const QByteArray first = readBytes(path);
  if (data[0] % 10 == 9) {
    const Reader& fileClass = kReaders[classOf(g_moduleType)];
    Records whole;
    fileClass.make(whole);
    if (fileClass.read(whole) != 1 || fileClass.write(whole) != 1 || readBytes(path) != first)
      fuzzsupport::fail("the record part writer left the file in another form than its class's");
  }
  Records again = records.copy();
  if (reader.read(again) != 1) fuzzsupport::fail("the file written cannot be read");
  if (reader.write(again) != 1) fuzzsupport::fail("what was read back cannot be written");
  if (readBytes(path) != first) fuzzsupport::fail("writing what was read back changed the file");
  return 0;
}
