#pragma once
// Text setting files: number forms that do not depend on the caller's locale,
// the line reader with the files' reading rules, the line scanner of the
// key/value files and the writer that replaces a file only when it is whole.
#include <locale.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace zelib {

// While alive, the calling thread formats and parses numbers in the "C"
// locale, whatever locale the program that loaded the library has set.
class CLocaleScope {
 public:
  CLocaleScope();
  ~CLocaleScope();
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous_ = nullptr;
};

// "%.<precision>E" with the exponent in at least three digits
// (1.00000000E+000), as the files have always carried it.
std::string formatExponent(float value, int precision);
// "%f": six decimals.
std::string formatFixed(float value);

// The leading decimal integer of a text as the standard text-to-integer
// conversion reads it (blanks skipped, optional sign, 0 without digits),
// held to the 32-bit range.
int32_t leadingInteger(const char* text);
// The leading decimal number of a text as the standard text-to-floating
// conversion reads it, then rounded to a float (too large: infinity).
float leadingFloat(const char* text);

// True when a text of at most width bytes holds a carriage return or a line
// feed before its end: such a text would break the line format.
bool hasLineBreak(const uint8_t* text, size_t width);
// The text of a field of width bytes (up to its NUL or the field's end).
std::string_view fieldText(const uint8_t* text, size_t width);

// Reads a setting file as the platform's text mode presents it: CR LF reads
// as one line end ('\n'), every other byte as it is. Only a regular file is
// read, and no more of it than kMostBytes: the largest file the writers make
// holds a few kilobytes, so what lies beyond (a text line that never ends,
// a file that keeps growing) is read as the end of the file.
class LineSource {
 public:
  static constexpr size_t kMostBytes = size_t{1} << 20;
  ~LineSource();
  bool open(const char* name);
  // A line into a buffer of bufferSize bytes: at most bufferSize - 1
  // characters, up to and including the line end. False at the end of the
  // file when nothing was read.
  bool chunk(size_t bufferSize, std::string& line);
  // A whole line without its line end, of which the first keep characters
  // are kept and the rest skipped. False when the file ends before the line
  // end.
  bool wholeLine(size_t keep, std::string& line);

 private:
  int get();
  int next();
  std::FILE* file_ = nullptr;
  size_t taken_ = 0;
};

// Removes one line end from the end of a line, when there is one.
void dropLineEnd(std::string& line);

// One value scanned from a line.
struct Scanned {
  long long integer = 0;
  float real = 0;
};
// Scans a line the way the formatted-input function does with format, whose
// conversions are %d, %f and %02X, and %*d for a number that is matched but
// neither stored nor counted: a blank in the format matches any run of white
// space, other characters match themselves, a conversion skips white space
// first. Returns the number of values stored, or -1 when the line ended
// before the first value was stored.
int scanLine(std::string_view line, const char* format, Scanned* values, int capacity);

// Writes a file to a fresh name in the same folder and renames it over the
// target only once every byte was written, flushed and closed; until commit()
// succeeds the target is untouched, and an abandoned file is removed. A
// target that is no regular file, or that is write-protected, is refused by
// open() and left as it is.
class ReplacingFile {
 public:
  explicit ReplacingFile(std::string target) : target_(std::move(target)) {}
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  bool open();
  bool write(const void* data, size_t size);
  bool commit();

 private:
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  bool failed_ = false;
};

// Replaces the file name with content; false (the old file kept) on failure.
bool replaceFile(const char* name, std::string_view content);

}  // namespace zelib
