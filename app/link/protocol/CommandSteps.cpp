/*
 * Small steps shared by the commands; drainLink does nothing on a closed line, so failure paths
 * may call it without knowing how far they got.
 */
#include "app/link/protocol/CommandSteps.h"

#include "app/link/protocol/LinkEngine.h"
#include "app/link/transport/LineTransport.h"
#include "app/shell/ChData.h"
#include "platform/Clock.h"

void drainLink() {
  if (linkTransport().isOpen()) linkEngine().RS_CommCloseVesk();
}

void waitMainTimer(int milliseconds) {
  // The condition is never true, so the wait lasts its full time.
  platform::waitUntil([] { return false; }, milliseconds);
}

std::array<bool, 16> heldChannels() {
  std::array<bool, 16> held{};
  for (size_t k = 0; k < held.size(); ++k) held[k] = ChData[k] != nullptr;
  return held;
}
