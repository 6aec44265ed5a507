/*
 * Surrounds each load-command test with a main window and a simulated unit, and answers modal
 * dialogs in the user's place. SetUp builds the window and the link state, but the unit exists
 * only after the test has called startUnit. Handlers are queued before the command runs, since the
 * command blocks in its dialogs. The remaining helpers search the received lines and make sample
 * words.
 */
#include "tests/loadcommands/LoadFixture.h"

#include <QDialog>
#include <QPointer>

#include "app/graph/GraphWindowHost.h"
#include "app/link/protocol/CommandSteps.h"
#include "app/link/protocol/LinkGlobals.h"
#include "app/link/ui/LoadFromBase.h"
#include "app/link/ui/LoadFromLogger.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/link/ui/frmLoadBase.h"
#include "app/link/ui/frmLoadLogger.h"
#include "app/secondfamily/frmAskSerial.h"
#include "app/shell/IniFile.h"
#include "app/shell/MainGlobals.h"
#include "platform/Folders.h"
#include "tests/support/ScriptedDialogs.h"

#include <QDir>

void LoadCommandTest::SetUp() {
  initSettingsPaths();
  QDir().mkpath(SettingsPath);
  main = std::make_unique<frmMain>();
  main->show();
  installGraphServices();
  setGraphMdiArea(main->mdiArea());
  installAskSerialWindow();
  resetLinkForTest();
}

void LoadCommandTest::TearDown() {
  // The order matters: the graph window goes while its MDI area exists, the global pointer to that
  // area is cleared before main deletes it, and commands, built on device and memory, goes before
  // the base class clears up.
  unloadGraphWindow();
  setGraphMdiArea(nullptr);
  commands.reset();
  InstrumentTest::TearDown();
  main.reset();
}

void LoadCommandTest::startUnit(sim::DeviceKind kind, Transport transport) {
  start(kind, transport);
  commands = std::make_unique<sim::LoadCommands>(*device, *memory);
}

namespace {

template <class Window>
void onWindow(std::function<void(Window&)> act) {
  testsupport::dialogs().onModal([act = std::move(act)](QDialog& dialog) {
    // A cast to a reference throws when another kind of dialog opens, so act never works on the
    // wrong window.
    auto& window = dynamic_cast<Window&>(dialog);
    act(window);
    return dialog.result();
  });
}

}  // namespace

void onLoadBaseDialog(std::function<void(frmLoadFromVesk&)> act) { onWindow(std::move(act)); }
void onLoadLoggerDialog(std::function<void(frmLoadFromLogger&)> act) { onWindow(std::move(act)); }
void onAskSerial(std::function<void(frmAskSerial&)> act) { onWindow(std::move(act)); }

void runLinkWindows(int n) {
  for (int i = 0; i < n; ++i) {
    testsupport::dialogs().onModal([](QDialog& dialog) {
      // The window starts its download by itself, then hides and unloads.
      QPointer<QDialog> window(&dialog);
      waitRealUntil([&window] { return window.isNull(); });
      // The dialog is deleted by now, so its result() can no longer be asked.
      return static_cast<int>(QDialog::Accepted);
    });
  }
}

std::vector<std::string> linesStarting(const std::vector<std::string>& lines,
                                       const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

int indexOf(const std::vector<std::string>& lines, const std::string& text, int from) {
  for (size_t i = static_cast<size_t>(std::max(from, 0)); i < lines.size(); ++i)
    if (lines[i] == text) return static_cast<int>(i);
  return -1;
}

std::vector<uint16_t> rampWords(int n, int first) {
  std::vector<uint16_t> out;
  // Values wrap at 16 bits: 65535 is followed by 0.
  for (int i = 0; i < n; ++i) out.push_back(static_cast<uint16_t>(first + i));
  return out;
}
