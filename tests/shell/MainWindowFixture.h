#pragma once
// A main window started the way the program starts it, with the process
// list, the help viewer and the link and file services replaced by fakes
// that record what they are asked, and every global the start-up touches put
// back afterwards.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <memory>
#include <vector>

#include "app/shell/ChData.h"
#include "app/shell/IniFile.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/RegistryValues.h"
#include "app/shell/StartUp.h"
#include "app/shell/frmMain.h"
#include "platform/Folders.h"
#include "platform/Help.h"
#include "platform/ProcessList.h"
#include "platform/Settings.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Services.h"

using testsupport::fileBytes;

// The link as the start-up and shut-down use it: each step goes into calls,
// each port choice into chosenPorts; the USB library loads when usbLoads.
class RecordingLink : public QuietLinkService {
 public:
  QStringList calls;
  bool usbLoads = true;
  QList<int16_t> chosenPorts;

  void loadLinkWindow() override { calls << "loadLinkWindow"; }
  void unloadLinkWindow() override { calls << "unloadLinkWindow"; }
  bool openCommPort(int16_t port) override {
    calls << QStringLiteral("openCommPort %1").arg(port);
    return true;
  }
  void closeCommPort() override { calls << "closeCommPort"; }
  bool startUsb() override {
    calls << "startUsb";
    return usbLoads;
  }
  void endUsb() override { calls << "endUsb"; }
  void mnuCommSelect_Click(int16_t port) override { chosenPorts << port; }
};

// The file module as the start-up uses it: the files it is asked to open.
class RecordingFiles : public QuietFileService {
 public:
  QStringList opened;
  void OpenDropFile(const QString& name) override { opened << name; }
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedCwd_ = QDir::currentPath();
    platform::setProcessLister([] { return std::vector<platform::ProcessEntry>{}; });
    platform::setHelpResponder([this](const platform::HelpRequest& r) { help.push_back(r); });
    resetShellState();
    installLinkService(&link);
    installFileService(&files);
  }

  void TearDown() override {
    testsupport::resetServices();
    window.reset();
    resetShellState();
    platform::setProcessLister({});
    platform::setHelpResponder({});
    QDir::setCurrent(savedCwd_);
  }

  // Makes the window and runs the start-up with these command-line words.
  StartUpResult start(const QStringList& words = {}) {
    window = std::make_unique<frmMain>();
    setCommandLine(words);
    return MDIForm_Load(*window);
  }

  // Shows the started window and lets the event loop open the files that
  // the command line named.
  void showAndOpenStartFiles() {
    window->showAfterLoad();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  // Leaves a settings file behind, so that the next start is not a first run.
  static void writeSettingsFile() {
    initSettingsPaths();
    QDir().mkpath(SettingsPath);
    writeIniFile();
  }

  static QString registryValue(const QString& key) {
    return platform::getSetting(AppTitle, QStringLiteral("Settings"), key);
  }
  static void setRegistryValue(const QString& key, const QString& value) {
    platform::saveSetting(AppTitle, QStringLiteral("Settings"), key, value);
  }

  // Puts a channel into slot ch (0..15) with the given save status.
  static void putChannel(int ch, int16_t saveStatus) {
    ChData[static_cast<size_t>(ch)] = std::make_unique<ClassData>();
    ChData[static_cast<size_t>(ch)]->SaveStatus = saveStatus;
  }

  std::unique_ptr<frmMain> window;
  std::vector<platform::HelpRequest> help;
  RecordingLink link;
  RecordingFiles files;
  QStringList& calls = link.calls;
  bool& usbLoads = link.usbLoads;
  QStringList& opened = files.opened;

 private:
  QString savedCwd_;
};
