/*
 * Runs pending Qt events, with an optional short sleep after them.
 */
#include "app/link/transport/EventPump.h"

#include <QCoreApplication>

#include <chrono>
#include <thread>

void pumpEvents() { QCoreApplication::processEvents(); }

void pumpEventsAndSleep() {
  pumpEvents();
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
