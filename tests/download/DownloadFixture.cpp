#include "tests/download/DownloadFixture.h"

#include "app/link/BaseMemory.h"
#include "app/link/Download.h"
#include "app/link/DownloadDates.h"
#include "app/link/DownloadSelection.h"
#include "app/link/UsbTransport.h"
#include "app/link/frmConnectVesk.h"
#include "app/secondfamily/core/SecondFamilyGlobals.h"
#include "app/shell/ChData.h"
#include "app/shell/Language.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/Tables.h"
#include "tests/link/LinkFixture.h"
#include "tests/link/UsbFixture.h"
#include "tests/sim/SimUsb.h"

void resetDownloadState() {
  initIntervalTable();
  initUnitTable();
  initDotTable();
  initAlarmJudgeTable();
  for (auto& slot : ChData) slot.reset();
  for (ChannelHeader& h : ChHeader) h = ChannelHeader{};
  for (ChannelHeader& h : LoggerChInfo) h = ChannelHeader{};
  LoadFromMemory = 0;
  MemoryEntryNo = 0;
  LoadSensorKind = 0;
  LoadChCount = 1;
  LoadRingMode = 0;
  LoadSourceCh = {-1, 0};
  LoadDestCh = {1, 2};
  ClampChannel = 1;
  HeaderDateValid = {-1, -1};
  DataSumInfo = {};
  FirstPassSum = {};
  resetSecondFamilyState();
  clearBaseMemoryTable();
  AutoStartLoad = 0;
  AutoStartFromBase = false;
  LoadSucceeded = false;
}

void InstrumentTest::start(sim::DeviceKind kind, Transport transport) {
  transport_ = transport;
  resetLinkState();
  resetDownloadState();
  device = std::make_unique<sim::Instrument>(kind);
  memory = std::make_unique<sim::Memory>(*device);
  if (transport == Transport::Serial) {
    pty = std::make_unique<sim::PtyLink>(*device);
    pty->becomeCom(1);
    CommPortNo = 0;
  } else {
    sim::attachInstrument(*usbWorld().device, *device);
    CommPortNo = CommPortUsb;
  }
}

void InstrumentTest::TearDown() {
  if (transport_ == Transport::Usb && device) usbWorld().device->setResponder({});
  resetLinkState();
  resetDownloadState();
  pty.reset();
  memory.reset();
  device.reset();
}

std::vector<float> channelValues(int slot) {
  std::vector<float> out;
  const ClassData* data = ChData[static_cast<size_t>(slot)].get();
  if (data == nullptr) return out;
  for (int i = 0; i < data->DataNum; ++i) out.push_back(data->getDataY(i));
  return out;
}
