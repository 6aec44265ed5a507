#include "ZeLibTextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ZeLibFileOpen.h"

namespace zelib {

namespace {

locale_t cLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Accumulates digits, held at the 64-bit limits instead of overflowing.
long long accumulate(long long value, int digit, int base) {
  if (value > (LLONG_MAX - digit) / base) return LLONG_MAX;
  return value * base + digit;
}

}  // namespace

CLocaleScope::CLocaleScope() {
  if (cLocale() != static_cast<locale_t>(nullptr)) previous_ = uselocale(cLocale());
}

CLocaleScope::~CLocaleScope() {
  if (previous_ != static_cast<locale_t>(nullptr)) uselocale(previous_);
}

std::string formatExponent(float value, int precision) {
  const CLocaleScope scope;
  char text[64];
  std::snprintf(text, sizeof text, "%.*E", precision, static_cast<double>(value));
  std::string result = text;
  // The exponent gets at least three digits: E+00 becomes E+000.
  const size_t e = result.find('E');
  if (e != std::string::npos && e + 1 < result.size()) {
    const size_t digits = result.size() - (e + 2);
    if (digits < 3) result.insert(e + 2, 3 - digits, '0');
  }
  return result;
}

std::string formatFixed(float value) {
  const CLocaleScope scope;
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return text;
}

int32_t leadingInteger(const char* text) {
  const CLocaleScope scope;
  errno = 0;
  const long long value = std::strtoll(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

float leadingFloat(const char* text) {
  const CLocaleScope scope;
  const double value = std::strtod(text, nullptr);
  // Halfway between the largest float and the next power of two: from here
  // on a double rounds to infinity.
  constexpr double kFloatOverflow = 3.4028235677973366e38;
  if (std::isfinite(value) && std::fabs(value) >= kFloatOverflow)
    return value > 0 ? INFINITY : -INFINITY;
  return static_cast<float>(value);
}

bool hasLineBreak(const uint8_t* text, size_t width) {
  for (size_t i = 0; i < width && text[i] != 0; ++i)
    if (text[i] == '\r' || text[i] == '\n') return true;
  return false;
}

std::string_view fieldText(const uint8_t* text, size_t width) {
  return {reinterpret_cast<const char*>(text), strnlen(reinterpret_cast<const char*>(text), width)};
}

LineSource::~LineSource() {
  if (file_ != nullptr) std::fclose(file_);
}

bool LineSource::open(const char* name) {
  file_ = openRegularForReading(name);
  return file_ != nullptr;
}

int LineSource::get() {
  if (taken_ >= kMostBytes) return EOF;
  const int c = std::getc(file_);
  if (c != EOF) ++taken_;
  return c;
}

int LineSource::next() {
  const int c = get();
  if (c == EOF) return EOF;
  if (c == '\r') {
    const int following = get();
    if (following == '\n') return '\n';
    if (following != EOF) {
      std::ungetc(following, file_);
      --taken_;
    }
  }
  return c;
}

bool LineSource::chunk(size_t bufferSize, std::string& line) {
  line.clear();
  while (line.size() + 1 < bufferSize) {
    const int c = next();
    if (c == EOF) break;
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return !line.empty();
}

bool LineSource::wholeLine(size_t keep, std::string& line) {
  line.clear();
  for (;;) {
    const int c = next();
    if (c == EOF) return false;
    if (c == '\n') return true;
    if (line.size() < keep) line.push_back(static_cast<char>(c));
  }
}

void dropLineEnd(std::string& line) {
  if (!line.empty() && line.back() == '\n') line.pop_back();
}

int scanLine(std::string_view line, const char* format, Scanned* values, int capacity) {
  size_t at = 0;
  int count = 0;
  const auto atEnd = [&] { return at >= line.size() || line[at] == '\0'; };
  const int inputFailure = -1;
  for (const char* f = format; *f != '\0'; ++f) {
    if (isBlank(*f)) {
      while (!atEnd() && isBlank(line[at])) ++at;
      continue;
    }
    if (*f != '%') {
      if (atEnd()) return count == 0 ? inputFailure : count;
      if (line[at] != *f) return count;
      ++at;
      continue;
    }
    // A conversion: %d, %f or %02X, or %*d, which scans a number and stores
    // and counts nothing.
    ++f;
    const bool store = *f != '*';
    if (!store) ++f;
    size_t width = SIZE_MAX;
    if (f[0] == '0' && f[1] == '2') {
      width = 2;
      f += 2;
    }
    while (!atEnd() && isBlank(line[at])) ++at;
    if (atEnd()) return count == 0 ? inputFailure : count;
    if (store && count >= capacity) return count;
    Scanned skipped;
    Scanned& value = store ? values[count] : skipped;
    if (*f == 'f') {
      // The number ends at the line's end: copy what is left so that the
      // conversion never reads past it.
      const std::string rest(line.substr(at, line.find('\0', at) - at));
      const CLocaleScope scope;
      char* end = nullptr;
      const float real = std::strtof(rest.c_str(), &end);
      if (end == rest.c_str()) return count;
      value.real = real;
      at += static_cast<size_t>(end - rest.c_str());
    } else {
      const int base = *f == 'X' ? 16 : 10;
      size_t taken = 0;
      bool negative = false;
      if (!atEnd() && (line[at] == '+' || line[at] == '-') && taken < width) {
        negative = line[at] == '-';
        ++at;
        ++taken;
      }
      long long number = 0;
      int digits = 0;
      while (!atEnd() && taken < width) {
        const int digit = hexDigit(line[at]);
        if (digit < 0 || digit >= base) break;
        number = accumulate(number, digit, base);
        ++digits;
        ++at;
        ++taken;
      }
      if (digits == 0) return count;
      value.integer = negative ? -number : number;
    }
    if (store) ++count;
  }
  return count;
}

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

namespace {

// A target the writer may not replace: anything but a regular file, and a
// file that is write-protected. The superuser is told by access() that it
// may write any file, so a file without its owner's write bit counts as
// protected too. The rename that puts the new file in place would pass over
// both, as it needs only the folder's permission.
bool refusedTarget(const std::string& target) {
  struct stat info;
  // A name that cannot be looked up (too long, a folder on the way that is
  // none) could not take the new file either: refused before anything is
  // written, so that no file of a call that writes several takes its name
  // while another cannot.
  if (::stat(target.c_str(), &info) != 0) return errno != ENOENT;
  return !S_ISREG(info.st_mode) || (info.st_mode & S_IWUSR) == 0 ||
         ::access(target.c_str(), W_OK) != 0;
}

}  // namespace

bool ReplacingFile::open() {
  static std::atomic<unsigned> counter{0};
  // A setting file that is a symbolic link is replaced where the link
  // points, and the link stays.
  struct stat link;
  if (::lstat(target_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char* resolved = ::realpath(target_.c_str(), nullptr)) {
      target_ = resolved;
      std::free(resolved);
    }
  }
  if (refusedTarget(target_)) return false;
  // The new file is written under a short name of fixed length in the
  // target's folder: every name the system takes for the target can be
  // written, however close it comes to the limit of a name's length.
  const size_t slash = target_.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, ".zl%08x%08x", static_cast<unsigned>(::getpid()),
                  counter.fetch_add(1));
    const std::string candidate = folder + name;
    // Created as any new file would be (the process's file-creation mask
    // applies); a file that replaces an older one keeps that one's mode.
    const int fd = openRegularFile(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      fd_ = fd;
      temporary_ = candidate;
      struct stat old;
      if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        static_cast<void>(::fchmod(fd_, old.st_mode & 07777));
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool ReplacingFile::write(const void* data, size_t size) {
  if (fd_ < 0 || failed_) return false;
  const char* from = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd_, from, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      failed_ = true;
      return false;
    }
    from += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool ReplacingFile::commit() {
  if (fd_ < 0 || failed_) return false;
  const bool synced = ::fsync(fd_) == 0;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!synced || !closed || refusedTarget(target_)) return false;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return false;
  temporary_.clear();
  return true;
}

bool replaceFile(const char* name, std::string_view content) {
  ReplacingFile file(name);
  return file.open() && file.write(content.data(), content.size()) && file.commit();
}

}  // namespace zelib
