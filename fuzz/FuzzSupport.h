#pragma once
// What every fuzz target needs around the code it feeds: one QApplication on
// the offscreen platform, HOME and the XDG folders in a private temporary
// folder (so no run reads or writes a real user's settings), and every message
// box answered with its default button, every file dialog and modal window
// cancelled, so that nothing waits for a person.
#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/support/ScriptedDialogs.h"

namespace fuzzsupport {

// Sets up the application once; later calls do nothing. Returns the dialogs'
// recorder, cleared, for the input about to run.
testsupport::ScriptedDialogs& prepare();

// The private temporary folder (HOME) of this run.
QString root();

// Writes the input to `name` inside the private folder and returns the path.
QString writeInput(const QString& name, const uint8_t* data, size_t size);

inline QByteArray bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Takes an input apart front to back: the choices a target makes from its
// first bytes, then the payload. Past the end every byte reads as 0.
struct InputReader {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  bool empty() const { return pos >= size; }
  uint8_t byte() { return pos < size ? data[pos++] : 0; }
  // Two bytes, low byte first.
  uint16_t word() {
    const uint16_t lo = byte();
    return static_cast<uint16_t>(lo | byte() << 8);
  }
  // At most n bytes (fewer at the end of the input).
  std::string take(size_t n) {
    n = std::min(n, size - std::min(pos, size));
    std::string s(reinterpret_cast<const char*>(data + pos), n);
    pos += n;
    return s;
  }
};

// Stops the run with a message: a property of the input's handling that must
// always hold was broken (the fuzzer keeps the input as a crash).
[[noreturn]] void fail(const char* what);

}  // namespace fuzzsupport
