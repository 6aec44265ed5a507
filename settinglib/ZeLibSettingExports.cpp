// The setting-file exports: version-1 and version-2 readers and writers, the
// record part by module type, and removal.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "ZeLib.h"
#include "ZeLibFileOpen.h"
#include "ZeLibFrame.h"
#include "ZeLibRecords.h"
#include "ZeLibSettingFile.h"
#include "ZeLibTextFile.h"

using namespace zelib;

namespace {

// Picks the extension pair for the helpers below, so the proper file and its temporary copy run
// through the same code and differ in name only.
enum class Copy : uint8_t { Proper, Temporary };

const char* textExtension(Copy copy) { return copy == Copy::Proper ? kExtText : kExtTextTemp; }
const char* blockExtension(Copy copy) { return copy == Copy::Proper ? kExtBlock : kExtBlockTemp; }

uint8_t* bytes(void* p) { return static_cast<uint8_t*>(p); }
const uint8_t* bytes(const void* p) { return static_cast<const uint8_t*>(p); }

bool allGiven(std::initializer_list<const void*> pointers) {
  for (const void* p : pointers)
    if (p == nullptr) return false;
  return true;
}

// A module's file: read into / written from the record part and the
// parameter records (the channels of an I/O module following them).
int32_t readModule(FileClass fileClass, Copy copy, int32_t unit, int32_t module, void* record,
                   void* params, void* channels = nullptr) {
  const FileLayout& layout = layoutOf(fileClass);
  // A layout has one size per record: two for the record part and the parameters, ten for an I/O
  // class with its head and eight channels. More than two therefore means that channels must be
  // given; for the other classes that pointer is not looked at.
  const bool io = layout.recordSizes.size() > 2;
  if (!allGiven({record, params}) || (io && channels == nullptr)) return 0;
  FileName name;
  if (!buildSettingFileName(name, unit, module, textExtension(copy))) return 0;
  // The order of this table is fixed by the layout: index 0 is the record part, 1 the parameters
  // or the I/O head, and the channels follow. Each line of the layout picks its record by that
  // index, so a swapped entry would send fields to the wrong buffer.
  std::vector<uint8_t*> records = {bytes(record), bytes(params)};
  // The channels lie end to end in one buffer, so channel i - 2 starts at its size times that
  // number. For input channels of 52 bytes, i = 4 gives offset 104; the buffer must hold 8 * 52 =
  // 416 bytes, or 8 * 80 = 640 for output channels.
  for (size_t i = 2; i < layout.recordSizes.size(); ++i)
    records.push_back(bytes(channels) + layout.recordSizes[i] * (i - 2));
  // Fields go straight into the caller's buffers line by line. A result of 0 from here can leave
  // them partly filled, so they should not be used as a set.
  return readFile(name, layout, records.data()) ? 1 : 0;
}

int32_t writeModule(FileClass fileClass, Copy copy, int32_t unit, int32_t module,
                    const void* record, const void* params, const void* channels = nullptr) {
  const FileLayout& layout = layoutOf(fileClass);
  const bool io = layout.recordSizes.size() > 2;
  if (!allGiven({record, params}) || (io && channels == nullptr)) return 0;
  FileName name;
  if (!buildSettingFileName(name, unit, module, textExtension(copy))) return 0;
  std::vector<const uint8_t*> records = {bytes(record), bytes(params)};
  for (size_t i = 2; i < layout.recordSizes.size(); ++i)
    records.push_back(bytes(channels) + layout.recordSizes[i] * (i - 2));
  return writeFile(name, layout, records.data()) ? 1 : 0;
}

// The com text file of a unit (module number 0).
bool readCom(Copy copy, int32_t unit, void* comParam) {
  FileName name;
  if (comParam == nullptr || !buildSettingFileName(name, unit, 0, textExtension(copy)))
    return false;
  // The com layout has a single record and no record part, so its parameters stand at index 0
  // here, not at index 1 as in a module file.
  uint8_t* const records[] = {bytes(comParam)};
  return readFile(name, layoutOf(FileClass::Com), records);
}

bool writeCom(Copy copy, int32_t unit, const void* comParam) {
  FileName name;
  if (comParam == nullptr || !buildSettingFileName(name, unit, 0, textExtension(copy)))
    return false;
  const uint8_t* const records[] = {bytes(comParam)};
  return writeFile(name, layoutOf(FileClass::Com), records);
}

// The com record's raw block: the smaller of length and the file's size is
// read into the zeroed buffer; an empty or unreadable file fails.
bool readBlock(Copy copy, int32_t unit, void* block, int32_t length) {
  FileName name;
  // A negative length has to be refused before the casts below, where it would turn into a huge
  // size_t. Failing here or at the open leaves the caller's block as it was.
  if (block == nullptr || length < 0 || !buildSettingFileName(name, unit, 0, blockExtension(copy)))
    return false;
  std::FILE* file = openRegularForReading(name);
  if (file == nullptr) return false;
  // Clearing the full length first gives a short file a zero tail: 10 bytes read into a block of
  // 16 leave bytes 10 to 15 at 0.
  std::memset(block, 0, static_cast<size_t>(length));
  struct stat info;
  bool ok = false;
  // The size is taken from the open stream, not from the name, so it belongs to the same file that
  // is read even if the name is replaced meanwhile.
  if (::fstat(fileno(file), &info) == 0) {
    const size_t size = static_cast<size_t>(info.st_size);
    const size_t wanted = size < static_cast<size_t>(length) ? size : static_cast<size_t>(length);
    // A length of 0 also ends as a failure, because wanted is then 0. A file longer than the block
    // is no failure: only its first length bytes are read.
    ok = wanted > 0 && std::fread(block, 1, wanted, file) == wanted;
  }
  std::fclose(file);
  return ok;
}

bool writeBlock(Copy copy, int32_t unit, const void* block, int32_t length) {
  FileName name;
  // Unlike readBlock this takes a null block when length is 0; the view built from it is then
  // valid and empty. With a positive length the view would describe bytes that are not there, so a
  // null block is refused.
  if (length < 0 || (block == nullptr && length > 0) ||
      !buildSettingFileName(name, unit, 0, blockExtension(copy)))
    return false;
  return replaceFile(
      name, std::string_view(static_cast<const char*>(block), static_cast<size_t>(length)));
}

int32_t readComEx(Copy copy, int32_t unit, void* comParam, void* block, int32_t length) {
  // Both parts are done whatever the other gives.
  const bool text = readCom(copy, unit, comParam);
  const bool raw = readBlock(copy, unit, block, length);
  return text && raw ? 1 : 0;
}

int32_t writeComEx(Copy copy, int32_t unit, const void* comParam, const void* block,
                   int32_t length) {
  // The calls are kept in two statements because joining them with && would skip the block
  // whenever the text fails. The two files are replaced one after the other, so a result of 0 may
  // leave one new and one old.
  const bool text = writeCom(copy, unit, comParam);
  const bool raw = writeBlock(copy, unit, block, length);
  return text && raw ? 1 : 0;
}

int32_t readLan(Copy copy, int32_t unit, void* lanParam) {
  FileName name;
  if (lanParam == nullptr || !buildLanFileName(name, unit, textExtension(copy))) return 0;
  uint8_t* const records[] = {bytes(lanParam)};
  return readFile(name, layoutOf(FileClass::Lan), records) ? 1 : 0;
}

int32_t writeLan(Copy copy, int32_t unit, const void* lanParam) {
  FileName name;
  if (lanParam == nullptr || !buildLanFileName(name, unit, textExtension(copy))) return 0;
  const uint8_t* const records[] = {bytes(lanParam)};
  return writeFile(name, layoutOf(FileClass::Lan), records) ? 1 : 0;
}

// The file class that holds the record part of a module type. Types 5 and 6
// are both power meters whose records the initialisers build as PowerParam,
// so both take the power file; every other type without a file class of its
// own is read as lowpower.
FileClass recordClassOf(int32_t moduleType) {
  switch (moduleType) {
    case MODULE_POWER_METER:
    case MODULE_POWER_METER_01:
      return FileClass::Power;
    case MODULE_IO_INPUT:
      return FileClass::IoInput;
    case MODULE_IO_OUTPUT:
      return FileClass::IoOutput;
    case MODULE_RS_LINK:
      return FileClass::RsLink;
    case MODULE_POWER_XCH:
      return FileClass::PowerXch;
    // An unknown type is not refused here; the file's fixed lines decide. A version-2 file read as
    // lowpower fails on its first line, while a power file passes the shared record part and fails
    // only at the [lowpower parameter class] title.
    default:
      return FileClass::Lowpower;
  }
}

// Scratch parameter records large enough for every class.
struct Scratch {
  uint8_t params[xch::kSize] = {};
  // Sized for the larger channel: 8 * 80 = 640 bytes, of which input channels use 416.
  uint8_t channels[io::kChannelCount * outch::kSize] = {};
  // The entries point into this object's own buffers, so a copy of a Scratch would still point
  // into the first one. Entries beyond the layout's records stay null.
  uint8_t* records[2 + io::kChannelCount] = {};
  explicit Scratch(const FileLayout& layout, uint8_t* record) {
    // The caller's record part is only borrowed and has to outlive the Scratch. Index 0 is right
    // for classes with a record part; recordClassOf does not return Com or Lan, whose parameters
    // stand there instead.
    records[0] = record;
    records[1] = params;
    for (size_t i = 2; i < layout.recordSizes.size(); ++i)
      records[i] = channels + layout.recordSizes[i] * (i - 2);
  }
};
static_assert(xch::kSize >= rs::kSize && xch::kSize >= low::kSize && xch::kSize >= pwr::kSize);

int32_t removeFile(const FileName& name) { return ::unlink(name) == 0 ? 1 : 0; }

int32_t removeModule(Copy copy, int32_t unit, int32_t module) {
  FileName name;
  if (!buildSettingFileName(name, unit, module, textExtension(copy))) return 0;
  return removeFile(name);
}

int32_t removeCom(Copy copy, int32_t unit) {
  FileName text, block, lanFile;
  // All three names are built before the first file is touched, so a unit that cannot be named
  // removes nothing.
  const bool named = buildSettingFileName(text, unit, 0, textExtension(copy)) &&
                     buildSettingFileName(block, unit, 0, blockExtension(copy)) &&
                     buildLanFileName(lanFile, unit, textExtension(copy));
  if (!named) return 0;
  // All three are tried; the result is the com text and block files'.
  const int32_t first = removeFile(text);
  const int32_t second = removeFile(block);
  removeFile(lanFile);
  // A unit without a LAN file can still give 1. When the text is removed but there is no block
  // file the result is 0, though the text is gone.
  return first == 1 && second == 1 ? 1 : 0;
}

}  // namespace

// The four exports of a module file: read and write, of the proper file and
// of its temporary copy, each named as ZeLib.h declares it. The parts after
// the record are the parameter record and, for an I/O module, its channels.
#define ZELIB_MODULE_FILE_EXPORTS(Name, fileClass)                                                 \
  ZELIB_API int32_t ReadSettingFile##Name(int32_t unit, int32_t module, void* record,              \
                                          void* params) {                                          \
    return readModule(fileClass, Copy::Proper, unit, module, record, params);                      \
  }                                                                                                \
  ZELIB_API int32_t ReadSettingFile##Name##Temp(int32_t unit, int32_t module, void* record,        \
                                                void* params) {                                    \
    return readModule(fileClass, Copy::Temporary, unit, module, record, params);                   \
  }                                                                                                \
  ZELIB_API int32_t WriteSettingFile##Name(int32_t unit, int32_t module, const void* record,       \
                                           const void* params) {                                   \
    return writeModule(fileClass, Copy::Proper, unit, module, record, params);                     \
  }                                                                                                \
  ZELIB_API int32_t WriteSettingFile##Name##Temp(int32_t unit, int32_t module, const void* record, \
                                                 const void* params) {                             \
    return writeModule(fileClass, Copy::Temporary, unit, module, record, params);                  \
  }

// The head takes the place of the parameters at index 1, and the channels come as one extra buffer
// of eight consecutive records. Name is pasted into the function names: Sebe gives
// ReadSettingFileSebe, ReadSettingFileSebeTemp and the two writers to match.
#define ZELIB_IO_MODULE_FILE_EXPORTS(Name, fileClass)                                              \
  ZELIB_API int32_t ReadSettingFile##Name(int32_t unit, int32_t module, void* record,              \
                                          void* ioHead, void* channels) {                          \
    return readModule(fileClass, Copy::Proper, unit, module, record, ioHead, channels);            \
  }                                                                                                \
  ZELIB_API int32_t ReadSettingFile##Name##Temp(int32_t unit, int32_t module, void* record,        \
                                                void* ioHead, void* channels) {                    \
    return readModule(fileClass, Copy::Temporary, unit, module, record, ioHead, channels);         \
  }                                                                                                \
  ZELIB_API int32_t WriteSettingFile##Name(int32_t unit, int32_t module, const void* record,       \
                                           const void* ioHead, const void* channels) {             \
    return writeModule(fileClass, Copy::Proper, unit, module, record, ioHead, channels);           \
  }                                                                                                \
  ZELIB_API int32_t WriteSettingFile##Name##Temp(int32_t unit, int32_t module, const void* record, \
                                                 const void* ioHead, const void* channels) {       \
    return writeModule(fileClass, Copy::Temporary, unit, module, record, ioHead, channels);        \
  }

// --- Version 1 -------------------------------------------------------------

ZELIB_MODULE_FILE_EXPORTS(Lowpower, FileClass::Lowpower)
ZELIB_MODULE_FILE_EXPORTS(Power, FileClass::Power)
ZELIB_API int32_t ReadSettingFileCom(int32_t unit, void* comParam) {
  return readCom(Copy::Proper, unit, comParam) ? 1 : 0;
}
ZELIB_API int32_t ReadSettingFileComTemp(int32_t unit, void* comParam) {
  return readCom(Copy::Temporary, unit, comParam) ? 1 : 0;
}
ZELIB_API int32_t WriteSettingFileCom(int32_t unit, const void* comParam) {
  return writeCom(Copy::Proper, unit, comParam) ? 1 : 0;
}
ZELIB_API int32_t WriteSettingFileComTemp(int32_t unit, const void* comParam) {
  return writeCom(Copy::Temporary, unit, comParam) ? 1 : 0;
}
ZELIB_API int32_t ReadSettingFileComEx(int32_t unit, void* comParam, void* block, int32_t length) {
  return readComEx(Copy::Proper, unit, comParam, block, length);
}
ZELIB_API int32_t ReadSettingFileComTempEx(int32_t unit, void* comParam, void* block,
                                           int32_t length) {
  return readComEx(Copy::Temporary, unit, comParam, block, length);
}
ZELIB_API int32_t WriteSettingFileComEx(int32_t unit, const void* comParam, const void* block,
                                        int32_t length) {
  return writeComEx(Copy::Proper, unit, comParam, block, length);
}
ZELIB_API int32_t WriteSettingFileComTempEx(int32_t unit, const void* comParam, const void* block,
                                            int32_t length) {
  return writeComEx(Copy::Temporary, unit, comParam, block, length);
}

// --- Version 2 -------------------------------------------------------------

ZELIB_API int32_t ReadSettingFileLan(int32_t unit, void* lanParam) {
  return readLan(Copy::Proper, unit, lanParam);
}
ZELIB_API int32_t ReadSettingFileLanTemp(int32_t unit, void* lanParam) {
  return readLan(Copy::Temporary, unit, lanParam);
}
ZELIB_API int32_t WriteSettingFileLan(int32_t unit, const void* lanParam) {
  return writeLan(Copy::Proper, unit, lanParam);
}
ZELIB_API int32_t WriteSettingFileLanTemp(int32_t unit, const void* lanParam) {
  return writeLan(Copy::Temporary, unit, lanParam);
}
ZELIB_MODULE_FILE_EXPORTS(PowerXCH, FileClass::PowerXch)
ZELIB_MODULE_FILE_EXPORTS(RSLink, FileClass::RsLink)
ZELIB_IO_MODULE_FILE_EXPORTS(Sebe, FileClass::IoInput)
ZELIB_IO_MODULE_FILE_EXPORTS(Sici, FileClass::IoOutput)

// --- Record part by module type, removal -----------------------------------

ZELIB_API int32_t ReadSettingFileRecord(int32_t unit, int32_t module, int32_t moduleType,
                                        void* record) {
  if (record == nullptr) return 0;
  const FileLayout& layout = layoutOf(recordClassOf(moduleType));
  FileName name;
  if (!buildSettingFileName(name, unit, module, kExtText)) return 0;
  // The layout is read to its end, so the parameters need somewhere to go and are dropped with
  // scratch. The record part comes first in the file: a line that fails further down gives 0 after
  // the caller's 16 bytes were already stored.
  Scratch scratch(layout, bytes(record));
  return readFile(name, layout, scratch.records) ? 1 : 0;
}

ZELIB_API int32_t WriteSettingFileRecord(int32_t unit, int32_t module, int32_t moduleType,
                                         const void* record) {
  if (record == nullptr) return 0;
  const FileLayout& layout = layoutOf(recordClassOf(moduleType));
  FileName name;
  if (!buildSettingFileName(name, unit, module, kExtText)) return 0;
  // The whole file is read as its class and written anew by that class's
  // writer with the caller's record part, so all of it comes back in the
  // writer's form.
  uint8_t oldRecord[rec::kSize] = {};
  // The read fills slot 0 as well, so it gets oldRecord; the caller's const record must not be
  // overwritten with the values that are about to be replaced.
  Scratch scratch(layout, oldRecord);
  // Stops before anything is written, so a missing file or one of another class is neither created
  // nor changed.
  if (!readFile(name, layout, scratch.records)) return 0;
  const uint8_t* records[std::size(scratch.records)];
  std::copy(std::begin(scratch.records), std::end(scratch.records), records);
  // Has to come after the copy, which would otherwise put oldRecord back into slot 0 and write the
  // old record part again. In the version-1 classes the caller's four Reserved1 bytes are still
  // written as 0, through the layout's ZeroInt8 lines.
  records[0] = bytes(record);
  return writeFile(name, layout, records) ? 1 : 0;
}

ZELIB_API int32_t RemoveSettingFile(int32_t unit, int32_t module) {
  return removeModule(Copy::Proper, unit, module);
}
ZELIB_API int32_t RemoveSettingFileTemp(int32_t unit, int32_t module) {
  return removeModule(Copy::Temporary, unit, module);
}
ZELIB_API int32_t RemoveSettingFileCom(int32_t unit) { return removeCom(Copy::Proper, unit); }
ZELIB_API int32_t RemoveSettingFileComTemp(int32_t unit) {
  return removeCom(Copy::Temporary, unit);
}
