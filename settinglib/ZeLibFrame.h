#pragma once
// Internals shared by every family of ZeLib's functions: module types and
// names, the process-wide folder prefix and the names of the setting files.
// Nothing here is exported.
#include <cstddef>
#include <cstdint>

namespace zelib {

// Module types, as callers pass them (0 to 13).
enum ModuleType : uint8_t {
  MODULE_HUMIDITY = 0,
  MODULE_PT = 1,
  MODULE_TC = 2,
  MODULE_PULSE = 3,
  MODULE_INSTRUMENTATION = 4,
  MODULE_POWER_METER = 5,
  MODULE_POWER_METER_01 = 6,
  MODULE_AIR = 7,
  MODULE_WIRE = 8,
  MODULE_LAN = 9,
  MODULE_IO_INPUT = 10,
  MODULE_IO_OUTPUT = 11,
  MODULE_RS_LINK = 12,
  MODULE_POWER_XCH = 13,
};
constexpr int kModuleTypeCount = 14;

constexpr size_t kModuleNameSlot = 30;
// Names of module types 0 to 9, one NUL-terminated text per 30-byte slot.
extern const char ModuleNameTable[10][kModuleNameSlot];
// Names of module types 10 to 13, in Shift_JIS bytes.
extern const char ModuleNameTableJp[4][kModuleNameSlot];

// The name of a module type (its bytes, NUL-terminated), or nullptr for a type
// outside 0 to 13.
const char* moduleName(uint8_t type);

// Process-wide prefix of every setting-file name; empty at load.
constexpr size_t kFolderPrefixSize = 497;
extern char FolderPrefix[kFolderPrefixSize];

// Longest path accepted as folder: with the separator, the longest file name
// of four-digit numbers and the NUL, a name then fills at most kNameSize bytes.
constexpr size_t kMaxFolderPath = 493;
constexpr char kFolderSeparator = '/';

// Sets the prefix to path followed by the separator. Refuses (false, prefix
// unchanged) a missing path or one longer than kMaxFolderPath.
bool setFolderPrefix(const char* path);
// Empties the prefix.
void clearFolderPrefix();

// Extensions of the setting files and of their temporary copies.
inline constexpr const char* kExtText = "txt";      // module text file, LAN file
inline constexpr const char* kExtTextTemp = "tmp";  // their temporary copies
inline constexpr const char* kExtBlock = "bin";     // raw block file of the com record
inline constexpr const char* kExtBlockTemp = "tmpbin";

constexpr size_t kNameSize = 512;
using FileName = char[kNameSize];

// "<prefix>H<unit>_<module>.<extension>", the numbers printed with at least
// four digits. False (and an empty name) when the name would not fit.
bool buildSettingFileName(FileName& name, int32_t unit, int32_t module, const char* extension);
// "<prefix>H<unit>_lan.<extension>". False (and an empty name) when the name
// would not fit.
bool buildLanFileName(FileName& name, int32_t unit, const char* extension);

}  // namespace zelib
