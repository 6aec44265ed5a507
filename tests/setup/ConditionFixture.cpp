/*
 * Builds a condition window over a simulated base and reads back what that base received.
 * startUnit starts the device, hangs the command sets on it, places the logger and fixes the
 * calendar before the window opens, while openWindow prepares a window alone. TearDown takes these
 * apart from the window down. Until then, sequence and receivedAt search the device's record of
 * received lines.
 */
#include "tests/setup/ConditionFixture.h"

#include <QComboBox>
#include <QTabWidget>

#include "app/link/protocol/Identification.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/shell/DateTime.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/Tables.h"

sim::Logger loggerOfType(int type) {
  switch (type) {
    case 1:
      return {"-1", "0", "0"};
    case 2:
      return {"2", "0", "0"};
    case 3:
      return {"3", "0", "0"};
    case 4:
      return {"2", "0", "14"};
    case 5:
      return {"2", "12", "0"};
    case 6:
      return {"2", "0", "16"};
    case 7:
      return {"3", "18", "0"};
    case 8:
      return {"3", "20", "0"};
    case 10:
      return {"2", "10", "0"};
    case 90:
      return {"90", "0", "0"};
    default:
      return {};
  }
}

namespace {

void fixCalendar() {
  const double now = makeDateTime({2024, 3, 20, 9, 30, 0});
  setLinkClock([now] { return now; });
}

}  // namespace

// The window goes first, then the command sets, and the device they were built on last. Tests that
// loop over cases also call this by hand, so it must bear running twice.
void ConditionTest::TearDown() {
  window.reset();
  conditions.reset();
  load.reset();
  InstrumentTest::TearDown();
  setLinkClock({});
}

void ConditionTest::startUnit(sim::DeviceKind kind, int loggerType, Transport transport) {
  start(kind, transport);
  load = std::make_unique<sim::LoadCommands>(*device, *memory);
  conditions = std::make_unique<sim::ConditionCommands>(*device, *load);
  if (loggerType != 0) device->placeLogger(loggerOfType(loggerType));
  fixCalendar();
  AppTitle = QStringLiteral("Telvyra");
  window = std::make_unique<frmStart>();
}

void ConditionTest::openWindow() {
  installLinkWindow();
  resetDownloadState();
  initPreheatTable();
  fixCalendar();
  AppTitle = QStringLiteral("Telvyra");
  window = std::make_unique<frmStart>();
}

void ConditionTest::selectTab(int tab) { window->TabStrip1->setCurrentIndex(tab - 1); }

// Month index 5 is June and day index 29 is the 30th, while hour and minute indexes equal their
// values.
void ConditionTest::scheduleAt2008() {
  window->cboYear->setEditText(QStringLiteral("2008"));
  window->cboMonth->setCurrentIndex(5);
  window->cboDay->setCurrentIndex(29);
  window->cboHour->setCurrentIndex(14);
  window->cboMinute->setCurrentIndex(5);
}

// Cuts at the first line that starts with the mark, so clock lines sent again later stay in the
// result. Without such a line the result is empty. It reads the window's mode, so call it before
// TearDown.
std::vector<std::string> ConditionTest::sequence() const {
  const std::vector<std::string> lines = device->lines();
  const bool base = window->LoxxCondition_.Mode >= ModeVesk;
  const std::string mark = base ? ":system:time " : ":time ";
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(mark, 0) == 0)
      return {lines.begin() + static_cast<long>(i) + 1, lines.end()};
  return {};
}

std::optional<std::chrono::steady_clock::time_point> ConditionTest::receivedAt(
    const std::string& text) const {
  for (const sim::TranscriptEntry& e : device->transcript()) {
    std::string l = e.line;
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    if (l == text) return e.at;
  }
  return std::nullopt;
}

QString completedText() { return QStringLiteral("Completing setting measurement conditions."); }

QString failedText() {
  return QStringLiteral(
      "Failed to send measurement conditions.\r\nPlease press send button again.");
}
