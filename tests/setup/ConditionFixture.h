#pragma once
// The condition window over a simulated base (a pseudo-terminal standing for
// COM1, or the simulated USB device), with the logger's condition commands,
// on a fake clock whose calendar time is fixed at 20 March 2024, 09:30:00.
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/setup/frmStart.h"
#include "tests/download/DownloadFixture.h"
#include "tests/sim/SimConditionCommands.h"
#include "tests/sim/SimLoadCommands.h"

// Loggers as the base sees them, by the type the link detects.
sim::Logger loggerOfType(int type);

class ConditionTest : public InstrumentTest {
 protected:
  void TearDown() override;
  // The base of the kind on the transport, with a logger of the type on it
  // (none for 0), and the window opened.
  void startUnit(sim::DeviceKind kind, int loggerType, Transport transport = Transport::Serial);
  // The window alone (nothing attached): for the checks and the rules.
  void openWindow();

  // Selects the tab (1..9).
  void selectTab(int tab);
  // The date lists at 30 June 2008, 14:05.
  void scheduleAt2008();

  // The lines received after the logger's clock was set (tabs 1 to 7), or
  // after the base clock (tabs 8 and 9).
  std::vector<std::string> sequence() const;
  // When the unit received the first line equal to text.
  std::optional<std::chrono::steady_clock::time_point> receivedAt(const std::string& text) const;

  std::unique_ptr<sim::LoadCommands> load;
  std::unique_ptr<sim::ConditionCommands> conditions;
  std::unique_ptr<frmStart> window;
};

// The clock lines of the fixed time.
inline const std::string BaseClockLine = ":system:time 2024,3,20,9,30,0";
inline const std::string LoggerClockLine = ":time 2024,3,20,9,30,0";
// The success and failure outcome texts.
QString completedText();
QString failedText();
