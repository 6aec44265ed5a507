#pragma once
// Carries a simulated instrument over the simulated USB device: every
// command write goes to the instrument, and its reply (late when the
// instrument says so) goes back in packets.
#include "tests/sim/SimInstrument.h"
#include "tests/sim/UsbSimDevice.h"

namespace sim {

// Makes the instrument the device's responder. Both must outlive the device's
// use of the responder (or the responder must be replaced first).
void attachInstrument(UsbSimDevice& device, Instrument& instrument);

}  // namespace sim
