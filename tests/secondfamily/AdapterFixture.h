#pragma once
// The adapter on COM1 (the simulator behind a pseudo-terminal) or on USB,
// with its wireless loggers and registration list, the Settings folder for
// the loggers' record files, the link's clock fixed, and a status line that
// keeps every text shown.
#include <QDir>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "app/link/protocol/Identification.h"
#include "app/link/protocol/LinkMessages.h"
#include "app/secondfamily/MoxxCommands.h"
#include "app/secondfamilycore/SecondFamilyFiles.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/shell/DateTime.h"
#include "app/shell/IniFile.h"
#include "app/shell/MainGlobals.h"
#include "tests/download/DownloadFixture.h"
#include "tests/sim/SimAdapterCommands.h"
#include "tests/support/ScriptedDialogs.h"

class RecordingStatus final : public StatusLine {
 public:
  QString text() const override { return current; }
  void setText(const QString& text) override {
    shown << text;
    current = text;
  }
  QString current = QStringLiteral("ready");
  QStringList shown;
};

class AdapterTest : public InstrumentTest, public ::testing::WithParamInterface<Transport> {
 protected:
  void SetUp() override {
    initSettingsPaths();
    QDir().mkpath(SettingsPath);
    start(sim::DeviceKind::Wexa, GetParam());
    adapter = std::make_unique<sim::AdapterCommands>(*device);
    setLinkClock([] { return makeDateTime({2009, 10, 11, 12, 13, 14}); });
  }
  void TearDown() override {
    InstrumentTest::TearDown();
    adapter.reset();
  }
  // The next case of a table on a fresh adapter.
  void restart() {
    TearDown();
    testsupport::dialogs().clear();
    SetUp();
  }

  bool usb() const { return GetParam() == Transport::Usb; }
  // The lines the adapter received from the identification on (the serial
  // line's wake-ups before it left out).
  std::vector<std::string> linesFromIdn() const {
    const std::vector<std::string> all = device->lines();
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i] == "*IDN?") return {all.begin() + static_cast<std::ptrdiff_t>(i), all.end()};
    }
    return {};
  }

  std::unique_ptr<sim::AdapterCommands> adapter;
};

// A logger's record: the defaults of the model with the serial.
inline MoxxCondition loggerRecord(int32_t serial, int16_t model) {
  MoxxCondition r;
  r.Serial = serial;
  defaultMoxxCondition(r);
  r.Model = model;
  return r;
}

inline const char* transportName(const ::testing::TestParamInfo<Transport>& info) {
  return info.param == Transport::Serial ? "Serial" : "Usb";
}
