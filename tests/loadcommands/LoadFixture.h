#pragma once
// A unit on COM1 (the simulator behind a pseudo-terminal) with its
// recordings and the load commands' side of the protocol, a main window whose
// menus the commands bracket, and helpers that answer the load windows.
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/frmMain.h"
#include "tests/download/DownloadFixture.h"
#include "tests/sim/SimLoadCommands.h"

class frmLoadFromVesk;
class frmLoadFromLogger;
class frmAskSerial;

class LoadCommandTest : public InstrumentTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The unit of the kind on COM1 (or on USB), identified by nothing yet.
  void startUnit(sim::DeviceKind kind, Transport transport = Transport::Serial);

  std::unique_ptr<frmMain> main;
  std::unique_ptr<sim::LoadCommands> commands;
};

// Queues the handler of the load-from-base dialog: act works on it (ticks,
// destinations, buttons); the dialog's result is handed back.
void onLoadBaseDialog(std::function<void(frmLoadFromVesk&)> act);
void onLoadLoggerDialog(std::function<void(frmLoadFromLogger&)> act);
void onAskSerial(std::function<void(frmAskSerial&)> act);
// Queues n handlers of the link window that let its automatic download run
// to its end, as the window's own event loop would.
void runLinkWindows(int n);

// The lines the unit received that start with prefix.
std::vector<std::string> linesStarting(const std::vector<std::string>& lines,
                                       const std::string& prefix);
// The index of the first line equal to text at or after from; -1 when none.
int indexOf(const std::vector<std::string>& lines, const std::string& text, int from = 0);

// A one-time recording of n words counting up from first.
std::vector<uint16_t> rampWords(int n, int first = 1);
