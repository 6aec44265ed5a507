#include "tests/sim/SimUsb.h"

#include <chrono>

namespace sim {

void attachInstrument(UsbSimDevice& device, Instrument& instrument) {
  device.setResponder([&device, &instrument](const std::string& command) {
    const Reply reply = instrument.receive(command);
    // The pause before each packet; a line reply is one packet, so this
    // delays the whole answer (and is reset for the next one).
    device.setPacketInterval(std::chrono::milliseconds(reply.delayMs));
    return reply.bytes;
  });
}

}  // namespace sim
