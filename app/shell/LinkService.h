#pragma once
// What the main window's start-up, shut-down and Communications menu ask of
// the link to the instruments: the hidden link window, the serial port, the
// USB library, the port choice and the communication commands. The link
// provides it (installed once at start-up); until then the quiet default
// stands in: every command does nothing and the USB library counts as
// loaded.
#include <cstdint>

class LinkService {
 public:
  virtual ~LinkService() = default;

  // Loads and unloads the hidden link window frmConnectVesk.
  virtual void loadLinkWindow() = 0;
  virtual void unloadLinkWindow() = 0;
  // openCommPort / closeCommPort of the serial transport (port 0..5); true
  // when the port opened.
  virtual bool openCommPort(int16_t port) = 0;
  virtual void closeCommPort() = 0;
  // startUsb / endUsb: the USB library in single-port mode. startUsb answers
  // false (after telling the user) when the library cannot be loaded.
  virtual bool startUsb() = 0;
  virtual void endUsb() = 0;

  // The port choice of the Communications menu (0..5 = COM1..COM6, 100 =
  // USB): sets CommPortNo, stores it and shows the check marks.
  virtual void mnuCommSelect_Click(int16_t port) = 0;
  // The commands of the Communications menu, without the menu bracket (the
  // main window's menu handlers add it).
  virtual void mnuLoadVeskSub() = 0;
  virtual void mnuLoadLoggerSub() = 0;
  virtual void mnuCommSetTimeSub() = 0;
  virtual void mnuCommClearSub() = 0;
  virtual void APSOn() = 0;
  virtual void APSOff() = 0;
  // The hidden debug command of the test menu.
  virtual void mnuTestDebugSet_Click() = 0;
};

class QuietLinkService : public LinkService {
 public:
  void loadLinkWindow() override {}
  void unloadLinkWindow() override {}
  bool openCommPort(int16_t) override { return false; }
  void closeCommPort() override {}
  // Nothing to load: the start-up goes on.
  bool startUsb() override { return true; }
  void endUsb() override {}
  void mnuCommSelect_Click(int16_t) override {}
  void mnuLoadVeskSub() override {}
  void mnuLoadLoggerSub() override {}
  void mnuCommSetTimeSub() override {}
  void mnuCommClearSub() override {}
  void APSOn() override {}
  void APSOff() override {}
  void mnuTestDebugSet_Click() override {}
};

// The installed link service, or the quiet default.
LinkService& linkService();
// Installs the provider (not owned); nullptr brings back the quiet default.
void installLinkService(LinkService* provider);
