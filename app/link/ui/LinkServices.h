#pragma once
// Installs what the link provides to the other modules: the link service
// (serial port, USB library, link window, port choice, the Communications
// commands) and the stop-date window service; and makes the link window the
// link engine's view. Run once at start-up.
void installLinkServices();
