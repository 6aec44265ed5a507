/*
 * Turns module types into display names and builds the paths of the setting files from a
 * process-wide folder prefix. setFolderPrefix and clearFolderPrefix change that shared buffer, and
 * both name builders read it at each call, so a new prefix affects only names built afterwards.
 * The builders print into the caller's buffer and pass snprintf's result to fits, which replaces a
 * truncated name with an empty one.
 */
#include "ZeLibFrame.h"

#include <cstdio>
#include <cstring>

namespace zelib {

const char ModuleNameTable[10][kModuleNameSlot] = {
    "Rabu (HUMIDITY MODULE)",
    "Reda (Pt MODULE)",
    "Ricu (TC MODULE)",
    "Rozu-01 (PULSE MODULE)",
    "Rufe (INSTRUMENTATION MODULE)",
    "Sopi (POWER METER MODULE)",
    "Sopi-01 (POWER METER MODULE)",
    "Tafa (AIR MODULE)",
    "Tegu (WIRE MODULE)",
    "Tihi (LAN MODULE)",
};

// Shift_JIS bytes: "Sebe 入力モジュール", "Sici 出力モジュール",
// "Sodo RSリンクモジュール", "Sarvo 多回路電力モジュール".
const char ModuleNameTableJp[4][kModuleNameSlot] = {
    "Sebe \x93\xfc\x97\xcd\x83\x82\x83\x57\x83\x85\x81\x5b\x83\x8b",
    "Sici \x8f\x6f\x97\xcd\x83\x82\x83\x57\x83\x85\x81\x5b\x83\x8b",
    "Sodo RS\x83\x8a\x83\x93\x83\x4e\x83\x82\x83\x57\x83\x85\x81\x5b\x83\x8b",
    "Sarvo \x91\xbd\x89\xf1\x98\x48\x93\x64\x97\xcd\x83\x82\x83\x57\x83\x85\x81\x5b\x83\x8b",
};

const char* moduleName(uint8_t type) {
  if (type < 10) return ModuleNameTable[type];
  if (type < kModuleTypeCount) return ModuleNameTableJp[type - 10];
  return nullptr;
}

char FolderPrefix[kFolderPrefixSize] = {};

bool setFolderPrefix(const char* path) {
  if (path == nullptr) return false;
  // The scan stops after 494 bytes, which is enough to tell that a path is too long.
  const size_t length = strnlen(path, kMaxFolderPath + 1);
  if (length > kMaxFolderPath) return false;
  // Zeroing the whole buffer first supplies the NUL behind the separator; an empty path gives the
  // prefix "/".
  std::memset(FolderPrefix, 0, sizeof FolderPrefix);
  std::memcpy(FolderPrefix, path, length);
  FolderPrefix[length] = kFolderSeparator;
  return true;
}

void clearFolderPrefix() { std::memset(FolderPrefix, 0, sizeof FolderPrefix); }

namespace {

// snprintf returns the length it needed, without the NUL: 511 still fits, 512 means the last
// character was cut off.
bool fits(FileName& name, int written) {
  if (written >= 0 && static_cast<size_t>(written) < kNameSize) return true;
  name[0] = '\0';
  return false;
}

}  // namespace

bool buildSettingFileName(FileName& name, int32_t unit, int32_t module, const char* extension) {
  const int written = std::snprintf(name, kNameSize, "%sH%04d_%04d.%s", FolderPrefix,
                                    static_cast<int>(unit), static_cast<int>(module), extension);
  return fits(name, written);
}

bool buildLanFileName(FileName& name, int32_t unit, const char* extension) {
  const int written = std::snprintf(name, kNameSize, "%sH%04d_lan.%s", FolderPrefix,
                                    static_cast<int>(unit), extension);
  return fits(name, written);
}

}  // namespace zelib
