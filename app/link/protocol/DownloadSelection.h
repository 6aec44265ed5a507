#pragma once
// What the next download reads and where it stores: the download selection
// that the load windows set and the information readers complete on every
// pass (its globals are in LinkGlobals.h), and the logger kinds it tells
// apart.
#include "app/link/protocol/LinkGlobals.h"

// True for the LoggerType codes of the loggers that answer the clamp queries.
inline bool isClampType(int code) {
  return code == 2 || code == 4 || code == 5 || code == 6 || code == 10;
}
// True for the logger kinds whose recordings hold up to 32,000 words and
// report a checksum on a Vosa or Vuri.
inline bool isFunctionCodeKind(int code) { return (code >= 2 && code <= 8) || code == 10; }
