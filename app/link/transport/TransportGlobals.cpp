/*
 * Defines the state the serial and USB code share; the reset repeats the start-up values by hand,
 * so both places must agree.
 */
#include "app/link/transport/TransportGlobals.h"

#include "app/link/transport/SerialPort.h"
#include "app/link/transport/UsbWatchdog.h"

int CommHandle = -1;
bool CommPortOpen = false;
int16_t CommOpenedPortNo = 0;
CommSettingsRecord CommSettings;
bool CommAbort = false;

std::array<uint8_t, UsbReplyBufSize> UsbReplyBuf{};
int32_t UsbReplyCount = 0;
int16_t UsbStatus = UsbStatePending;
int32_t UsbReadPos = 0;
bool UsbStarted = false;
int32_t LinkTimeoutMs = 5000;
int32_t TimeOutTicks = 0;

void resetTransportState() {
  StopTimeOutTimer();
  CommAbort = false;
  initCommState();
  // With a count of 0, usbReadByte returns false despite old bytes in UsbReplyBuf.
  UsbReplyCount = 0;
  UsbStatus = UsbStatePending;
  UsbReadPos = 0;
  LinkTimeoutMs = 5000;
  TimeOutTicks = 0;
}
