#pragma once
// Setting files as lists of lines. Each class of file is described once, line
// by line (what the line holds, which record and offset it belongs to); one
// writer and one reader work through any such list, in the version-1 form
// (one value a line) or the version-2 form ("Key = value").
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zelib {

enum class LineKind : uint8_t {
  Exact,  // a header, a separator or the last line: the key is the whole line
  Int8,   // signed byte
  UInt8,  // unsigned byte
  Int16,
  UInt16,
  Int32,
  ZeroInt8,    // version 1 reserved byte: always written as 0, read into its field
  FloatE8,     // "%.8E"
  FloatFixed,  // "%f"
  FloatE5,     // "%.5E"
  Text,        // NUL-terminated text of width bytes
  Mac,         // six bytes as two hexadecimal digits each, joined by '-'
  Ip,          // four bytes as decimal numbers, joined by '.'
  HexList,     // width bytes, each as "%02X "
};

struct Line {
  LineKind kind;
  uint8_t record;  // which of the caller's records the field is in
  uint16_t offset;
  uint16_t width;  // Text and HexList: bytes of the field
  std::string key;
};

enum class FileForm : uint8_t { Version1, Version2 };

struct FileLayout {
  FileForm form;
  std::vector<Line> lines;
  // Records the lines refer to, and the size of each.
  std::vector<size_t> recordSizes;
};

// Which record a line's field is in.
enum : uint8_t { kRecordPart = 0, kParameters = 1, kFirstChannel = 2 };

enum class FileClass : uint8_t { Lowpower, Power, Com, Lan, PowerXch, RsLink, IoInput, IoOutput };
const FileLayout& layoutOf(FileClass fileClass);

// The file's text, from the caller's records. False when a text holds a line
// break (the file would no longer read back).
bool composeFile(const FileLayout& layout, const uint8_t* const* records, std::string& text);

// Reads a file into the caller's records, field by field as the lines come.
bool readFile(const char* name, const FileLayout& layout, uint8_t* const* records);
// Writes the file anew; false (the old file kept) on any failure.
bool writeFile(const char* name, const FileLayout& layout, const uint8_t* const* records);

}  // namespace zelib
