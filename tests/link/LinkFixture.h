#pragma once
// A serial link to a simulated instrument: the instrument behind a
// pseudo-terminal that stands for COM1, the program's link state reset
// before and after each test.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <QString>

#include <memory>
#include <ostream>

#include "tests/sim/SimInstrument.h"
#include "tests/sim/SimPty.h"

// Puts every global of the link back to its state after start-up, with the
// shortest reply time-out (1 s), and closes the serial port.
void resetLinkState();

class SerialLinkTest : public ::testing::Test {
 protected:
  explicit SerialLinkTest(sim::DeviceKind kind = sim::DeviceKind::Vesk) : device(kind) {}
  void SetUp() override;
  void TearDown() override;

  sim::Instrument device;
  std::unique_ptr<sim::PtyLink> pty;
};

// Milliseconds since the timer started.
inline qint64 elapsedMs(const QElapsedTimer& t) { return t.elapsed(); }

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
