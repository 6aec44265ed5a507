#pragma once
// A main window started the way the program starts it, with the process
// list, the help viewer and the other subsystems' hooks replaced by
// recorders, and every global the start-up touches put back afterwards.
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
#include "app/shell/MainHooks.h"
#include "app/shell/RegistryValues.h"
#include "app/shell/StartUp.h"
#include "app/shell/frmMain.h"
#include "platform/Folders.h"
#include "platform/Help.h"
#include "platform/ProcessList.h"
#include "platform/Settings.h"
#include "tests/support/ScriptedDialogs.h"

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedCwd_ = QDir::currentPath();
    platform::setProcessLister([] { return std::vector<platform::ProcessEntry>{}; });
    platform::setHelpResponder([this](const platform::HelpRequest& r) { help.push_back(r); });
    resetShellState();
    MainHooks& h = mainHooks();
    h.link.loadLinkWindow = [this] { calls << "loadLinkWindow"; };
    h.link.unloadLinkWindow = [this] { calls << "unloadLinkWindow"; };
    h.link.openCommPort = [this](int16_t port) {
      calls << QStringLiteral("openCommPort %1").arg(port);
      return true;
    };
    h.link.closeCommPort = [this] { calls << "closeCommPort"; };
    h.link.startUsb = [this] {
      calls << "startUsb";
      return usbLoads;
    };
    h.link.endUsb = [this] { calls << "endUsb"; };
    h.files.OpenDropFile = [this](const QString& name) { opened << name; };
  }

  void TearDown() override {
    window.reset();
    resetShellState();
    mainHooks() = MainHooks{};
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

  static QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
  }

  // Puts a channel into slot ch (0..15) with the given save status.
  static void putChannel(int ch, int16_t saveStatus) {
    ChData[static_cast<size_t>(ch)] = std::make_unique<ClassData>();
    ChData[static_cast<size_t>(ch)]->SaveStatus = saveStatus;
  }

  std::unique_ptr<frmMain> window;
  std::vector<platform::HelpRequest> help;
  QStringList calls;
  bool usbLoads = true;
  QStringList opened;

 private:
  QString savedCwd_;
};
