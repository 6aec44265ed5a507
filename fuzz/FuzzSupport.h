#pragma once
// What every fuzz target needs around the code it feeds: one QApplication on
// the offscreen platform, HOME and the XDG folders in a private temporary
// folder (so no run reads or writes a real user's settings), and every message
// box answered with its default button, every file dialog and modal window
// cancelled, so that nothing waits for a person.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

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

// Stops the run with a message: a property of the input's handling that must
// always hold was broken (the fuzzer keeps the input as a crash).
[[noreturn]] void fail(const char* what);

}  // namespace fuzzsupport
