/*
 * Builds a simulated instrument with its recordings on one transport and returns the shared
 * download globals to a known state around each test. start clears the globals first, then creates
 * the device, the memory on it and the link to it. TearDown clears them again and destroys the
 * parts in reverse, because memory and pty were built on the device.
 */
#include "tests/download/DownloadFixture.h"

#include "app/link/protocol/BaseMemory.h"
#include "app/link/protocol/Download.h"
#include "app/link/protocol/DownloadDates.h"
#include "app/link/protocol/DownloadSelection.h"
#include "app/link/transport/UsbTransport.h"
#include "app/link/ui/frmConnectVesk.h"
#include "app/secondfamilycore/MoxxRecords.h"
#include "app/secondfamilycore/SecondFamilyGlobals.h"
#include "app/shell/ChData.h"
#include "app/shell/Language.h"
#include "app/shell/MainGlobals.h"
#include "app/shell/Tables.h"
#include "tests/link/LinkFixture.h"
#include "tests/link/UsbFixture.h"
#include "tests/sim/SimUsb.h"

void resetDownloadState() {
  initRecordingTables();
  for (auto& slot : ChData) slot.reset();
  for (ChannelHeader& h : ChHeader) h = ChannelHeader{};
  resetLinkForTest();
  // The tests' download: source CH1 into CH1 (CH2 into CH2).
  LoadSourceCh = {-1, 0};
  LoadDestCh = {1, 2};
  resetSecondFamilyState();
  AutoStartLoad = 0;
}

void InstrumentTest::start(sim::DeviceKind kind, Transport transport) {
  transport_ = transport;
  installLinkWindow();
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
  // A test may call TearDown itself between rounds, and gtest calls it once more at the end; the
  // null check lets that repeat pass.
  if (transport_ == Transport::Usb && device) usbWorld().device->setResponder({});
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
